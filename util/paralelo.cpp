#include "util/paralelo.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "util/configuracao_regional.h"

namespace {
using TPasso = std::function<void(std::size_t lote, std::size_t vaga)>;
using TEscolha = std::function<std::size_t(std::span<const std::size_t> aFazer)>;

// One run: the calling thread hands the batches over in order and makes batches while it waits; one helper
// thread makes batches. What the two share (which batch is next, which are done, their failures, the stop)
// is read and written under MTrava only.
class TLotesOrdenados {
public:
    // The batches are taken in the order 'ordem' gives (null: in the order of k), but where 'escolhe' is given:
    // it chooses among those not yet taken.
    TLotesOrdenados(std::size_t quantidade, std::size_t janela, const TPasso& faz, const TPasso& entrega,
                    const std::vector<std::size_t>* ordem = nullptr, const TEscolha* escolhe = nullptr)
        : MQuantidade(quantidade), MJanela(janela == 0 ? 1 : janela), MFaz(faz), MEntrega(entrega), MEscolhe(escolhe),
          MFeito(quantidade, 0), MFalhas(MJanela) {
        if (ordem) MAFazer = *ordem;
        else {
            MAFazer.resize(quantidade);
            for (std::size_t k = 0; k < quantidade; ++k) MAFazer[k] = k;
        }
    }
    TLotesOrdenados(const TLotesOrdenados&) = delete;
    TLotesOrdenados& operator=(const TLotesOrdenados&) = delete;
    // However the run ends, the helper stops and is waited for.
    ~TLotesOrdenados() { Para(); }

    void Executa() {
        IniciaAjudante();
        EntregaEmOrdem();
    }

private:
    std::size_t Vaga(std::size_t lote) const { return lote % MJanela; }

    // Takes the next batch when it is within the window (under the lock).
    bool Toma(std::size_t& lote) {
        if (MParar || MProximo >= MQuantidade || MProximo >= MEntregues + MJanela) return false;
        const std::span<const std::size_t> aFazer(MAFazer.data() + MProximo, MAFazer.size() - MProximo);
        std::size_t escolhido = 0;
        if (MEscolhe) {
            // A choice that cannot be made leaves the next in order.
            try {
                escolhido = (*MEscolhe)(aFazer);
            } catch (...) {
            }
            if (escolhido >= aFazer.size()) escolhido = 0;
        }
        // The one chosen comes first among those left, which keep their order.
        std::rotate(MAFazer.begin() + static_cast<std::ptrdiff_t>(MProximo),
                    MAFazer.begin() + static_cast<std::ptrdiff_t>(MProximo + escolhido),
                    MAFazer.begin() + static_cast<std::ptrdiff_t>(MProximo + escolhido + 1));
        lote = MAFazer[MProximo];
        ++MProximo;
        return true;
    }

    // Makes a batch outside the lock, then notes it done, with its failure if it raised one.
    void Faz(std::size_t lote) {
        std::exception_ptr falha;
        try {
            MFaz(lote, Vaga(lote));
        } catch (...) {
            falha = std::current_exception();
        }
        std::lock_guard l(MTrava);
        MFalhas[Vaga(lote)] = falha;
        MFeito[lote] = 1;
        MMudou.notify_all();
    }

    // The helper: under the caller's regional settings, makes every batch it can take until none is left
    // or the run stops. Without a second thread the calling one makes every batch.
    void IniciaAjudante() {
        const TConfiguracaoRegional configuracao = ConfiguracaoRegional();
        try {
            MAjudante = std::thread([this, configuracao] {
                ConfiguracaoRegional() = configuracao;
                for (std::size_t lote; EsperaLote(lote);) Faz(lote);
                // It ends with the run, not before: a process ended meanwhile (by a stopping signal, whose
                // handler exits at once) leaves no thread behind that ended and was never joined.
                std::unique_lock l(MTrava);
                MMudou.wait(l, [&] { return MParar; });
            });
        } catch (const std::system_error&) {
        }
    }

    // The helper waits for a batch within the window; false when there is none to take any more.
    bool EsperaLote(std::size_t& lote) {
        std::unique_lock l(MTrava);
        MMudou.wait(l, [&] { return MParar || MProximo >= MQuantidade || MProximo < MEntregues + MJanela; });
        return Toma(lote);
    }

    // The calling thread: hands over the next batch when it is done (raising its failure in its place),
    // makes one itself when the window allows, or waits.
    void EntregaEmOrdem() {
        while (MEntregues < MQuantidade) {
            std::unique_lock l(MTrava);
            if (MFeito[MEntregues]) {
                const std::size_t lote = MEntregues;
                const std::exception_ptr falha = MFalhas[Vaga(lote)];
                l.unlock();
                if (falha) std::rethrow_exception(falha);
                MEntrega(lote, Vaga(lote));
                l.lock();
                ++MEntregues;
                MMudou.notify_all();
                continue;
            }
            std::size_t lote;
            if (Toma(lote)) {
                l.unlock();
                Faz(lote);
                continue;
            }
            MMudou.wait(l, [&] { return MFeito[MEntregues] != 0; });
        }
    }

    void Para() {
        {
            std::lock_guard l(MTrava);
            MParar = true;
        }
        MMudou.notify_all();
        if (MAjudante.joinable()) MAjudante.join();
    }

    const std::size_t MQuantidade;
    const std::size_t MJanela;
    const TPasso& MFaz;
    const TPasso& MEntrega;
    const TEscolha* MEscolhe;
    std::vector<std::size_t> MAFazer;  // the batches in the order they are taken, those before MProximo taken
    std::mutex MTrava;
    std::condition_variable MMudou;
    std::vector<char> MFeito;
    std::vector<std::exception_ptr> MFalhas;  // by slot: the failure of the batch kept there
    std::size_t MProximo = 0;                 // batches taken
    std::size_t MEntregues = 0;               // batches handed over
    bool MParar = false;
    std::thread MAjudante;
};
}  // namespace

void EmLotesOrdenados(std::size_t quantidade, std::size_t janela, const TPasso& faz, const TPasso& entrega) {
    TLotesOrdenados(quantidade, janela, faz, entrega).Executa();
}

void EmLotesOrdenados(const std::vector<std::size_t>& ordem, const TPasso& faz, const TPasso& entrega) {
    std::vector<char> visto(ordem.size(), 0);
    for (std::size_t k : ordem) {
        if (k >= ordem.size() || visto[k]) throw std::invalid_argument("EmLotesOrdenados: ordem inválida");
        visto[k] = 1;
    }
    TLotesOrdenados(ordem.size(), ordem.size(), faz, entrega, &ordem).Executa();
}

void EmLotesOrdenados(std::size_t quantidade, const TEscolha& escolhe, const TPasso& faz, const TPasso& entrega) {
    TLotesOrdenados(quantidade, quantidade, faz, entrega, nullptr, &escolhe).Executa();
}

namespace {
// When the later of two threads ends, each taking the next batch of 'ordem' as soon as it is free, from
// the ends 'a' and 'b' on.
std::uint64_t FimDosDois(const std::vector<std::uint64_t>& custos, const std::vector<std::size_t>& ordem,
                         std::size_t de, std::uint64_t a, std::uint64_t b) {
    for (std::size_t i = de; i < ordem.size(); ++i) (a <= b ? a : b) += custos[ordem[i]];
    return std::max(a, b);
}
}  // namespace

std::vector<std::size_t> OrdemEquilibrada(const std::vector<std::uint64_t>& VfCustos, std::uint64_t VfOcupado) {
    constexpr std::size_t Trocaveis = 16;
    const std::size_t n = VfCustos.size();
    std::vector<std::size_t> ordem(n);
    for (std::size_t k = 0; k < n; ++k) ordem[k] = k;
    // The two threads' ends where the batches that may move begin.
    const std::size_t inicio = n > Trocaveis ? n - Trocaveis : 0;
    std::uint64_t a = 0, b = VfOcupado;
    for (std::size_t i = 0; i < inicio; ++i) (a <= b ? a : b) += VfCustos[i];
    std::vector<std::size_t> melhor = ordem;
    std::uint64_t menor = FimDosDois(VfCustos, ordem, inicio, a, b);
    // Every choice of neighbours swapped (no batch in two swaps), the own order first.
    auto tenta = [&](auto& proprio, std::size_t i) -> void {
        if (i + 1 >= n) {
            const std::uint64_t fim = FimDosDois(VfCustos, ordem, inicio, a, b);
            if (fim < menor) {
                menor = fim;
                melhor = ordem;
            }
            return;
        }
        proprio(proprio, i + 1);
        std::swap(ordem[i], ordem[i + 1]);
        proprio(proprio, i + 2);
        std::swap(ordem[i], ordem[i + 1]);
    };
    tenta(tenta, inicio);
    return melhor;
}
