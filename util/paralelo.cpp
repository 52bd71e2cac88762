#include "util/paralelo.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "util/configuracao_regional.h"

void EmLotesOrdenados(std::size_t quantidade, std::size_t janela,
                      const std::function<void(std::size_t, std::size_t)>& faz,
                      const std::function<void(std::size_t, std::size_t)>& entrega) {
    if (janela == 0) janela = 1;
    std::mutex trava;
    std::condition_variable mudou;
    std::vector<char> feito(quantidade, 0);
    std::vector<std::exception_ptr> falhas(janela);
    std::size_t proximo = 0;    // the next batch nobody took yet
    std::size_t entregues = 0;  // batches handed over
    bool parar = false;

    // Takes the next batch when it is within the window (under the lock).
    auto toma = [&](std::size_t& k) {
        if (parar || proximo >= quantidade || proximo >= entregues + janela) return false;
        k = proximo++;
        return true;
    };
    auto executa = [&](std::size_t k) {
        std::exception_ptr falha;
        try {
            faz(k, k % janela);
        } catch (...) {
            falha = std::current_exception();
        }
        std::lock_guard l(trava);
        falhas[k % janela] = falha;
        feito[k] = 1;
        mudou.notify_all();
    };

    std::thread ajudante;
    const TConfiguracaoRegional configuracao = ConfiguracaoRegional();
    try {
        ajudante = std::thread([&] {
            ConfiguracaoRegional() = configuracao;
            for (;;) {
                std::size_t k;
                {
                    std::unique_lock l(trava);
                    mudou.wait(l, [&] { return parar || proximo >= quantidade || proximo < entregues + janela; });
                    if (!toma(k)) return;
                }
                executa(k);
            }
        });
    } catch (const std::system_error&) {
        // Without a second thread the calling one makes every batch.
    }
    struct TEncerra {
        std::mutex& Trava;
        std::condition_variable& Mudou;
        bool& Parar;
        std::thread& Ajudante;
        ~TEncerra() {
            {
                std::lock_guard l(Trava);
                Parar = true;
            }
            Mudou.notify_all();
            if (Ajudante.joinable()) Ajudante.join();
        }
    } encerra{trava, mudou, parar, ajudante};

    while (entregues < quantidade) {
        std::unique_lock l(trava);
        if (feito[entregues]) {
            const std::size_t k = entregues;
            const std::exception_ptr falha = falhas[k % janela];
            l.unlock();
            if (falha) std::rethrow_exception(falha);
            entrega(k, k % janela);
            l.lock();
            ++entregues;
            mudou.notify_all();
            continue;
        }
        std::size_t k;
        if (toma(k)) {
            l.unlock();
            executa(k);
            continue;
        }
        mudou.wait(l, [&] { return feito[entregues] != 0; });
    }
}
