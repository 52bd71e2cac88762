/*
 * Executa runs UnificaParaArquivo on a worker thread and spins a local QEventLoop on the caller's
 * thread until the worker posts its end. Progress and the warnings question reach the window's
 * thread through blocking queued calls on MContexto. Every exception is caught on the worker and
 * turned into a TResultadoUnificacao, so none crosses threads. The TFim guard clears the running
 * flag and the cancel request on any exit from Executa.
 */
#include "app/gui/uUnificacaoEmSegundoPlano.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <thread>

#include "consolidation/uConsolidacao.h"
#include "util/configuracao_regional.h"
#include "util/erros.h"

TUnificacaoEmSegundoPlano::TUnificacaoEmSegundoPlano(QObject* VfContexto,
                                                     std::function<void(const TProgresso&)> VfAoProgredir,
                                                     std::function<bool(const std::vector<std::string>&)> VfConfirmaAvisos)
    : MContexto(VfContexto), MAoProgredir(std::move(VfAoProgredir)), MConfirmaAvisos(std::move(VfConfirmaAvisos)) {}

TResultadoUnificacao TUnificacaoEmSegundoPlano::Executa(const std::string& VfMatriz,
                                                        const std::vector<std::string>& VfArquivos,
                                                        const std::string& VfSaida,
                                                        const TOpcoesUnificacao& VfOpcoes) {
    // A request of its own for each run: a Cancel of an earlier run is not carried over.
    MCancelamento = std::make_unique<TCancelamento>();
    MEmAndamento = true;
    struct TFim {
        TUnificacaoEmSegundoPlano& Dono;
        ~TFim() {
            Dono.MEmAndamento = false;
            Dono.MCancelamento.reset();
        }
    } fim{*this};

    auto relatorio = std::make_shared<TRelatorioUnificacao>();
    TResultadoUnificacao resultado;
    QEventLoop laco;
    bool terminou = false;  // touched on the window's thread only
    // The regional settings are per thread: the run takes those of the thread that starts it.
    const TConfiguracaoRegional regional = ConfiguracaoRegional();

    // The lambda captures Executa's locals by reference; they outlive it because Executa joins the
    // thread before it returns.
    std::thread trabalho([&] {
        ConfiguracaoRegional() = regional;
        TAcompanhamento acompanhamento;
        acompanhamento.Cancelamento = MCancelamento.get();
        acompanhamento.AoProgredir = [&](const TProgresso& p) {
            // The blocking call holds the worker until MAoProgredir has run, so p is still valid
            // while the window reads it.
            QMetaObject::invokeMethod(MContexto, [&] { MAoProgredir(p); }, Qt::BlockingQueuedConnection);
        };
        acompanhamento.ConfirmaAvisos = [&](const std::vector<std::string>& avisos) {
            bool continua = false;
            // continua is written on the window's thread and read here only after the blocking
            // call has returned.
            QMetaObject::invokeMethod(MContexto, [&] { continua = MConfirmaAvisos(avisos); },
                                      Qt::BlockingQueuedConnection);
            return continua;
        };
        try {
            resultado.Fim = UnificaParaArquivo(VfMatriz, VfArquivos, VfSaida, *relatorio, acompanhamento, VfOpcoes)
                                ? TFimUnificacao::Concluida
                                : TFimUnificacao::AvisosRecusados;
        } catch (const EUnificacaoCancelada& e) {
            resultado.Fim = TFimUnificacao::Cancelada;
            resultado.Mensagem = QString::fromUtf8(e.what());
        } catch (const std::exception& e) {
            resultado.Fim = TFimUnificacao::Falhou;
            resultado.Mensagem = QString::fromUtf8(e.what());
            // Set only when the exception is an EErroLeitura or derives from it.
            resultado.ErroDeLeitura = dynamic_cast<const EErroLeitura*>(&e) != nullptr;
        } catch (...) {
            resultado.Fim = TFimUnificacao::Falhou;
            resultado.Mensagem = QStringLiteral("Erro inesperado.");
        }
        // The last thing the thread does: nothing of it waits on the window's thread any more.
        QMetaObject::invokeMethod(
            MContexto,
            [&] {
                terminou = true;
                laco.quit();
            },
            Qt::QueuedConnection);
    });
    while (!terminou) laco.exec();
    trabalho.join();
    // The report is handed over whatever the ending, cancelled or failed runs included.
    resultado.Relatorio = std::move(relatorio);
    return resultado;
}
