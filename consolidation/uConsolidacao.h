#pragma once
// A whole consolidation, as the command and the window run it: read the files, assemble the lines and
// write them safely to the output file.
#include <functional>
#include <string>
#include <vector>

#include "consolidation/uRelatorio.h"
#include "util/cancelamento.h"

// VfArquivos: the head office's path first, then the branch files. Raises EVaranex on any failure,
// having written nothing.
void UnificaParaArquivo(const std::string& VfMatriz, const std::vector<std::string>& VfArquivos,
                        const std::string& VfSaida);

// Who follows a consolidation while it runs.
struct TAcompanhamento {
    // After each file loaded, each pass over the files and the writing of the output.
    TAoProgredir AoProgredir;
    // Asked, once the files are read and before anything is written, when the checks of the inputs found
    // something; false stops the consolidation with nothing written. Without it the run goes on.
    std::function<bool(const std::vector<std::string>& VfAvisos)> ConfirmaAvisos;
    // A stop asked for here (from any thread) ends the run at the next batch of lines with
    // EUnificacaoCancelada: the temporary output is removed and an existing target stays as it was.
    const TCancelamento* Cancelamento = nullptr;
};

// What the user chose for a consolidation, beyond its files.
struct TOpcoesUnificacao {
    // Input files whose text is UTF-8 are written as ISO-8859-1; a character ISO-8859-1 cannot hold stops
    // the run naming its file and line. Without it every byte is kept as read.
    bool ConverteUtf8 = false;
};

// The same, filling the report. Returns false when the warnings were not confirmed (nothing written).
// Raises EUnificacaoCancelada, having written nothing, when the run was asked to stop.
bool UnificaParaArquivo(const std::string& VfMatriz, const std::vector<std::string>& VfArquivos,
                        const std::string& VfSaida, TRelatorioUnificacao& VfRelatorio,
                        const TAcompanhamento& VfAcompanhamento, const TOpcoesUnificacao& VfOpcoes = {});
