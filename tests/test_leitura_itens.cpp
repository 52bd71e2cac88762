// The test of a line's items made by the compiler from a class's fields says, of every line, what the table of
// the class's readings says: lines built field by field from items that stand as written and from items that do
// not (a leading zero, other decimals, a sign, a blank at the end, too long, letters in a number, a bad date).
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "efd/efd_bloco_C.h"
#include "efd/efd_bloco_D.h"
#include "efd/efd_leitura_itens.h"
#include "util/itens_linha.h"

namespace {

struct TClasseCompilada {
    const char* Classe;
    std::span<const TDefCampo> Campos;
    TConfereItens Compilada;
};

template <const auto& Campos>
TClasseCompilada Compilada(const char* classe) {
    return {classe, Campos, ItensComoEscritosDe<Campos>};
}

void PrintTo(const TClasseCompilada& c, std::ostream* saida) { *saida << c.Classe; }

// An item that stands as the field writes it, when there is one.
std::string ItemComoEscrito(const TLeituraCampo& c) {
    switch (c.Classe) {
        case TClasseLeitura::Texto: return "A";
        case TClasseLeitura::TextoFixo: return std::string(c.Tamanho, '7');
        case TClasseLeitura::Decimal: return c.Decimais ? "12," + std::string(c.Decimais, '5') : "12";
        case TClasseLeitura::Inteiro: return "3";
        case TClasseLeitura::InteiroFixo: return std::string(c.Tamanho, '0');
        case TClasseLeitura::Data: return "31012026";
        default: return "";
    }
}

const std::vector<std::string> OutrosItens = {
    "", "0", "00", "01", "-1", "-0", "1", "12", "0,00", "00,00", "1,5", "12,50", "-3,25", "0,0000", "1,0000",
    "1,00000", "-0,00", "1.000,00", "12345678901234,56", "1234567890123456", "A", "AB ", " AB", "5102", "000",
    "01012026", "31022026", "1a", "1,5a", ",50", "x,00", "0000000000000000000000000000000000000000000000000000000000000"};

class LeituraCompilada : public ::testing::TestWithParam<TClasseCompilada> {};

TEST_P(LeituraCompilada, SaysOfEveryLineWhatTheTableOfReadingsSays) {
    const TClasseCompilada& classe = GetParam();
    const auto leituras = LeiturasDosCampos(classe.Campos);
    const int campos = static_cast<int>(classe.Campos.size());
    std::mt19937 sorte(20261214);
    int sim = 0, nao = 0;
    for (int volta = 0; volta < 4000; ++volta) {
        // Every field as written, then a few of them (none in a quarter of the lines) changed.
        std::vector<std::string> itens;
        for (int n = 2; n <= campos + 1; ++n) itens.push_back(ItemComoEscrito(leituras[n - 2]));
        const int trocas = volta % 4 == 0 ? 0 : 1 + static_cast<int>(sorte() % 3);
        for (int t = 0; t < trocas; ++t)
            itens[sorte() % itens.size()] = OutrosItens[sorte() % OutrosItens.size()];
        // The line with all its fields, or with fewer.
        const int ultimo = volta % 5 == 1 ? 2 + static_cast<int>(sorte() % campos) : campos + 1;
        std::string linha = "|XXXX|";
        for (int n = 2; n <= ultimo; ++n) linha += itens[static_cast<std::size_t>(n - 2)] + "|";
        TItensLinha corte(linha);
        const int cortados = corte.QuantidadeAte(ultimo + 1);
        ASSERT_EQ(cortados, ultimo + 1) << linha;
        const bool semInvalidos = corte.CortadosSemControle();
        const bool pelaTabela = leitura_itens::ItensComoEscritosPorTabela(leituras.data(), corte.Cortados(), cortados,
                                                                          ultimo, semInvalidos, true);
        EXPECT_EQ(classe.Compilada(corte.Cortados(), cortados, ultimo, semInvalidos, true), pelaTabela) << linha;
        (pelaTabela ? sim : nao)++;
    }
    // Both answers given many times, or the lines test nothing.
    EXPECT_GT(sim, 300);
    EXPECT_GT(nao, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, LeituraCompilada,
    ::testing::Values(Compilada<TEFD_Registro_C170::Campos>("C170"), Compilada<TEFD_Registro_C381::Campos>("C381"),
                      Compilada<TEFD_Registro_C385::Campos>("C385"), Compilada<TEFD_Registro_C481::Campos>("C481"),
                      Compilada<TEFD_Registro_C485::Campos>("C485"), Compilada<TEFD_Registro_C491::Campos>("C491"),
                      Compilada<TEFD_Registro_C495::Campos>("C495"), Compilada<TEFD_Registro_C501::Campos>("C501"),
                      Compilada<TEFD_Registro_C505::Campos>("C505"), Compilada<TEFD_Registro_D101::Campos>("D101"),
                      Compilada<TEFD_Registro_D105::Campos>("D105")),
    [](const auto& p) { return std::string(p.param.Classe); });

}  // namespace
