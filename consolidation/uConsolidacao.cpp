/*
 * Runs one consolidation from inputs to output file. A TClassUnificaArquivo engine reads the
 * head-office and branch files into a record tree, streaming bytes into a TCorpoDaSaida body while
 * TDocumentosAntecipados places Block C parts early. After the engine is gone, the run checks for
 * cancellation, checks the body and asks to confirm warnings. Only then does GravaSaidaComCorpo
 * write the output.
 */
#include "consolidation/uConsolidacao.h"

#include <malloc.h>

#include "consolidation/corpo.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_arquivo.h"
#include "efd/efd_bloco_0.h"

void UnificaParaArquivo(const std::string& VfMatriz, const std::vector<std::string>& VfArquivos,
                        const std::string& VfSaida) {
    TRelatorioUnificacao relatorio;
    // Passes an empty TAcompanhamento, so there is no progress, confirmation or cancellation, and
    // the bool result is dropped.
    UnificaParaArquivo(VfMatriz, VfArquivos, VfSaida, relatorio, {});
}

bool UnificaParaArquivo(const std::string& VfMatriz, const std::vector<std::string>& VfArquivos,
                        const std::string& VfSaida, TRelatorioUnificacao& VfRelatorio,
                        const TAcompanhamento& VfAcompanhamento, const TOpcoesUnificacao& VfOpcoes) {
    // The head-office path goes last so that every input is checked against the output. The same
    // list feeds the early documents and the final write.
    std::vector<std::string> entradas = VfArquivos;
    entradas.push_back(VfMatriz);
    ChecaSaidaDiferenteDasEntradas(VfSaida, entradas);
    TProgresso progresso;
    // The writing of the output is one step more than the engine's.
    auto avisa = [&](const TProgresso& p) {
        progresso = p;
        // For example, an engine step reported as 2 of 3 is shown as 2 of 4.
        progresso.TotalEtapas = p.TotalEtapas + 1;
        if (VfAcompanhamento.AoProgredir) VfAcompanhamento.AoProgredir(progresso);
    };
    TArvore<TEFD_Registro_0000> raiz;
    TCorpoDaSaida corpo(VfSaida);
    // Block C's parts go into the output while the files are read, where the run allows it.
    TDocumentosAntecipados antecipados(VfSaida, entradas, corpo, VfAcompanhamento.Cancelamento);
    std::vector<TClassUnificaArquivo::TEntradaLida> lidas;
    {
        // The engine lives only in this block, so its memory is freed before the trim below. Its
        // read entries are copied out first.
        TClassUnificaArquivo unifica;
        unifica.MEmFluxo = true;
        unifica.MCorpo = [&](std::string_view bytes) { return corpo.Acrescenta(bytes); };
        unifica.MAntecipacao = &antecipados;
        antecipados.MEntradas = [&unifica] { return unifica.EntradasLidas(); };
        unifica.SetRelatorio(&VfRelatorio);
        unifica.MAoProgredir = avisa;
        unifica.MCancelamento = VfAcompanhamento.Cancelamento;
        unifica.MConverteUtf8 = VfOpcoes.ConverteUtf8;
        raiz = unifica.GeraRegistros(VfMatriz, VfArquivos);
        lidas = unifica.EntradasLidas();
    }
    // The engine's line indexes are gone: their memory goes back to the system before the output is made.
    ::malloc_trim(0);
    VerificaCancelamento(VfAcompanhamento.Cancelamento);
    corpo.Confere();
    // Only a ConfirmaAvisos callback that returns false stops the run here, before the output is
    // written.
    if (!VfRelatorio.Avisos().empty() && VfAcompanhamento.ConfirmaAvisos &&
        !VfAcompanhamento.ConfirmaAvisos(VfRelatorio.Avisos()))
        return false;
    TEFD_Arquivo arquivo;
    GravaSaidaComCorpo(VfSaida, entradas, raiz.get(), arquivo, corpo, lidas, VfAcompanhamento.Cancelamento,
                       &antecipados);
    // The per-block line counts come from what the write filled into arquivo.
    VfRelatorio.DefineSaida(arquivo.LinhasPorBloco());
    ++progresso.EtapasFeitas;
    progresso.Etapa = "Gravação";
    if (VfAcompanhamento.AoProgredir) VfAcompanhamento.AoProgredir(progresso);
    return true;
}
