#pragma once
// One consolidation on a thread of its own, while the window's thread goes on handling its events
// (repaints, moves, the Cancel button). What the run reports (progress, the question about the inputs'
// warnings) is handed to the window's thread, and the run waits until it has been handled there: the
// window always shows where the run stands, and a Cancel clicked in answer to a step is seen by the run
// before its next step.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "consolidation/uConsolidacao.h"
#include "consolidation/uRelatorio.h"
#include "util/cancelamento.h"

class QObject;

enum class TFimUnificacao { Concluida, AvisosRecusados, Cancelada, Falhou };

struct TResultadoUnificacao {
    TFimUnificacao Fim = TFimUnificacao::Falhou;
    QString Mensagem;  // the failure's message
    bool ErroDeLeitura = false;  // the failure was a line of an input that could not be read
    std::shared_ptr<const TRelatorioUnificacao> Relatorio;
};

class TUnificacaoEmSegundoPlano {
public:
    // VfContexto: an object of the window's thread, on which the calls below are made.
    TUnificacaoEmSegundoPlano(QObject* VfContexto, std::function<void(const TProgresso&)> VfAoProgredir,
                              std::function<bool(const std::vector<std::string>&)> VfConfirmaAvisos);

    // Runs the consolidation (as the command does, to a temporary file renamed at the end) and returns
    // how it ended; meanwhile the window's thread handles its events. Called on the window's thread.
    TResultadoUnificacao Executa(const std::string& VfMatriz, const std::vector<std::string>& VfArquivos,
                                 const std::string& VfSaida, const TOpcoesUnificacao& VfOpcoes = {});
    bool EmAndamento() const { return MEmAndamento; }
    // Asks the run under way, if any, to stop at its next check.
    void Cancela() {
        if (MCancelamento) MCancelamento->Cancela();
    }

private:
    QObject* MContexto;
    std::function<void(const TProgresso&)> MAoProgredir;
    std::function<bool(const std::vector<std::string>&)> MConfirmaAvisos;
    std::unique_ptr<TCancelamento> MCancelamento;  // the run's own, from its start to its end
    bool MEmAndamento = false;
};
