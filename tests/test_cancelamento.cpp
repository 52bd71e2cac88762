// A consolidation asked to stop: from the progress it reports (any thread may ask) and in the middle of
// writing. Nothing is left behind and an existing output stays as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "bench/gerador.h"
#include "consolidation/saida.h"
#include "consolidation/uConsolidacao.h"
#include "util/cancelamento.h"

namespace {

using apoio::TPastaTemporaria;

std::set<std::string> ArquivosDa(const std::filesystem::path& pasta) {
    std::set<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) nomes.insert(e.path().filename().string());
    return nomes;
}

// Stops the run when the progress names the step given: a file loaded (its name) or a pass done.
struct TCasoParada {
    const char* Etapa;
};
void PrintTo(const TCasoParada& VfCaso, std::ostream* VfSaida) { *VfSaida << VfCaso.Etapa; }

// A test name from letters and digits only.
std::string NomeDeTeste(std::string_view VfTexto) {
    std::string nome;
    for (const char c : VfTexto)
        if (std::isalnum(static_cast<unsigned char>(c))) nome += c;
    return nome;
}

class CancelamentoDaUnificacao : public ::testing::TestWithParam<TCasoParada> {};

TEST_P(CancelamentoDaUnificacao, StopsAtTheNextCheckWritesNothingAndKeepsTheTarget) {
    TPastaTemporaria p;
    const auto arquivos = bench::GeraConjunto(11, 3, 1500000, p / "entrada");
    const std::string anterior = "CONTEUDO ANTERIOR\r\n";
    const std::string saida = p.GravaBytes("entrada/consolidado.txt", anterior);
    const auto antes = ArquivosDa(p / "entrada");

    TCancelamento cancelamento;
    std::vector<std::string> etapas;
    bool depoisDoPedido = false;
    TAcompanhamento acompanhamento;
    acompanhamento.Cancelamento = &cancelamento;
    acompanhamento.AoProgredir = [&](const TProgresso& pr) {
        if (cancelamento.Pedido()) depoisDoPedido = true;
        const std::string nome = std::filesystem::path(pr.Etapa).filename().string();
        etapas.push_back(nome);
        if (nome == GetParam().Etapa) cancelamento.Cancela();
    };
    TRelatorioUnificacao relatorio;
    try {
        UnificaParaArquivo(arquivos.front(), arquivos, saida, relatorio, acompanhamento);
        FAIL() << "the run was not stopped";
    } catch (const EUnificacaoCancelada& e) {
        EXPECT_STREQ(e.what(), "Unificação cancelada.");
    }
    // The step asked at is the last one reported: nothing more was done.
    ASSERT_FALSE(etapas.empty());
    EXPECT_EQ(etapas.back(), GetParam().Etapa);
    EXPECT_FALSE(depoisDoPedido);
    EXPECT_EQ(apoio::LeBytes(saida), anterior);
    EXPECT_EQ(ArquivosDa(p / "entrada"), antes);
    EXPECT_TRUE(relatorio.SaidaPorBloco().empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, CancelamentoDaUnificacao,
                         ::testing::Values(TCasoParada{"matriz.txt"}, TCasoParada{"filial-01.txt"},
                                           TCasoParada{"Bloco C"}, TCasoParada{"Bloco M"}, TCasoParada{"Bloco 0"}),
                         [](const auto& VfInfo) { return NomeDeTeste(VfInfo.param.Etapa); });

TEST(CancelamentoNaoPedido, WithoutARequestTheRunEndsAsAlways) {
    TPastaTemporaria p;
    const auto arquivos = bench::GeraConjunto(11, 2, 300000, p / "entrada");
    TCancelamento cancelamento;
    TAcompanhamento acompanhamento;
    acompanhamento.Cancelamento = &cancelamento;
    TRelatorioUnificacao relatorio;
    ASSERT_TRUE(UnificaParaArquivo(arquivos.front(), arquivos, p / "com.txt", relatorio, acompanhamento));
    UnificaParaArquivo(arquivos.front(), arquivos, p / "sem.txt");
    EXPECT_EQ(apoio::LeBytes(p / "com.txt"), apoio::LeBytes(p / "sem.txt"));
}

// The writer sees the request between its buffers and before the rename.
struct TCasoEscrita {
    std::size_t BytesAntes;   // written before the request
    std::size_t BytesDepois;  // offered after it
};
void PrintTo(const TCasoEscrita& VfCaso, std::ostream* VfSaida) {
    *VfSaida << VfCaso.BytesAntes << " bytes before, " << VfCaso.BytesDepois << " after";
}

class CancelamentoDaGravacao : public ::testing::TestWithParam<TCasoEscrita> {};

TEST_P(CancelamentoDaGravacao, RemovesTheTemporaryFileAndKeepsTheTarget) {
    TPastaTemporaria p;
    const std::string saida = p.GravaBytes("saida.txt", "ANTES\r\n");
    TCancelamento cancelamento;
    const std::string linha = "|C170|1|ITEM|DESCRICAO|1,00000|UN|10,00|\r\n";
    std::size_t oferecidosDepois = 0;
    auto escreveBytes = [&](const auto& escreve, std::size_t bytes) {
        for (std::size_t n = 0; n < bytes; n += linha.size()) {
            if (cancelamento.Pedido()) oferecidosDepois += linha.size();
            escreve(linha);
        }
    };
    EXPECT_THROW(GravaArquivoSaida(
                     saida, {}, [&](const auto& escreve) {
                         escreveBytes(escreve, GetParam().BytesAntes);
                         cancelamento.Cancela();
                         escreveBytes(escreve, GetParam().BytesDepois);
                     },
                     &cancelamento),
                 EUnificacaoCancelada);
    EXPECT_EQ(apoio::LeBytes(saida), "ANTES\r\n");
    EXPECT_EQ(ArquivosDa(p.Caminho()), std::set<std::string>{"saida.txt"});
    // The writing stops within one buffer of the request, not at the end of what there is to write.
    EXPECT_LE(oferecidosDepois, std::size_t{300} << 10);
}

INSTANTIATE_TEST_SUITE_P(Moments, CancelamentoDaGravacao,
                         ::testing::Values(TCasoEscrita{0, 4u << 20}, TCasoEscrita{3u << 20, 3u << 20},
                                           TCasoEscrita{3u << 20, 0}, TCasoEscrita{100, 0}),
                         [](const auto& VfInfo) {
                             return "Before" + std::to_string(VfInfo.param.BytesAntes) + "After" +
                                    std::to_string(VfInfo.param.BytesDepois);
                         });

}  // namespace
