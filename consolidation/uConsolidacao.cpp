#include "consolidation/uConsolidacao.h"

#include <malloc.h>

#include <mutex>
#include <optional>

#include "consolidation/saida.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_arquivo.h"
#include "efd/efd_bloco_0.h"

void UnificaParaArquivo(const std::string& VfMatriz, const std::vector<std::string>& VfArquivos,
                        const std::string& VfSaida) {
    TRelatorioUnificacao relatorio;
    UnificaParaArquivo(VfMatriz, VfArquivos, VfSaida, relatorio, {});
}

namespace {
// The body of the output (the documents' lines) in a temporary file of the output's folder, made when the
// first lines come. A failure to make or write it waits until the inputs are read: their errors come first.
class TCorpoDaSaida {
public:
    explicit TCorpoDaSaida(std::string VfDestino) : MDestino(std::move(VfDestino)) {}
    std::uint64_t Acrescenta(std::string_view VfBytes) {
        {
            std::lock_guard trava(MTrava);
            if (MErro) return 0;
            try {
                if (!MCorpo) MCorpo.emplace(MDestino);
            } catch (...) {
                MErro = std::current_exception();
                return 0;
            }
        }
        try {
            return MCorpo->Acrescenta(VfBytes);
        } catch (...) {
            std::lock_guard trava(MTrava);
            if (!MErro) MErro = std::current_exception();
            return 0;
        }
    }
    // Raises the failure met, if any.
    void Confere() {
        if (MErro) std::rethrow_exception(MErro);
    }
    int Descritor() const { return MCorpo ? MCorpo->Descritor() : -1; }

private:
    std::string MDestino;
    std::mutex MTrava;
    std::optional<TArquivoCorpo> MCorpo;
    std::exception_ptr MErro;
};
}  // namespace

bool UnificaParaArquivo(const std::string& VfMatriz, const std::vector<std::string>& VfArquivos,
                        const std::string& VfSaida, TRelatorioUnificacao& VfRelatorio,
                        const TAcompanhamento& VfAcompanhamento, const TOpcoesUnificacao& VfOpcoes) {
    std::vector<std::string> entradas = VfArquivos;
    entradas.push_back(VfMatriz);
    ChecaSaidaDiferenteDasEntradas(VfSaida, entradas);
    TProgresso progresso;
    // The writing of the output is one step more than the engine's.
    auto avisa = [&](const TProgresso& p) {
        progresso = p;
        progresso.TotalEtapas = p.TotalEtapas + 1;
        if (VfAcompanhamento.AoProgredir) VfAcompanhamento.AoProgredir(progresso);
    };
    TArvore<TEFD_Registro_0000> raiz;
    TCorpoDaSaida corpo(VfSaida);
    {
        TClassUnificaArquivo unifica;
        unifica.MEmFluxo = true;
        unifica.MCorpo = [&](std::string_view bytes) { return corpo.Acrescenta(bytes); };
        unifica.SetRelatorio(&VfRelatorio);
        unifica.MAoProgredir = avisa;
        unifica.MCancelamento = VfAcompanhamento.Cancelamento;
        unifica.MConverteUtf8 = VfOpcoes.ConverteUtf8;
        raiz = unifica.GeraRegistros(VfMatriz, VfArquivos);
    }
    // The engine's line indexes are gone: their memory goes back to the system before the output is made.
    ::malloc_trim(0);
    VerificaCancelamento(VfAcompanhamento.Cancelamento);
    corpo.Confere();
    if (!VfRelatorio.Avisos().empty() && VfAcompanhamento.ConfirmaAvisos &&
        !VfAcompanhamento.ConfirmaAvisos(VfRelatorio.Avisos()))
        return false;
    TEFD_Arquivo arquivo;
    GravaArquivoSaida(
        VfSaida, entradas,
        TProdutorComCopias([&](const auto& escreve, const TCopiaPedaco& copia) {
            arquivo.MontaArquivoEmBlocos(raiz.get(), "\r\n", escreve, [&](const TEFD_Trecho& trecho) {
                for (const auto& [inicio, tamanho] : trecho.Pedacos) copia(corpo.Descritor(), inicio, tamanho);
                if (!trecho.Texto.empty()) escreve(trecho.Texto);
            });
        }),
        VfAcompanhamento.Cancelamento);
    VfRelatorio.DefineSaida(arquivo.LinhasPorBloco());
    ++progresso.EtapasFeitas;
    progresso.Etapa = "Gravação";
    if (VfAcompanhamento.AoProgredir) VfAcompanhamento.AoProgredir(progresso);
    return true;
}
