#include "util/paralelo.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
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
            // None for this thread while the other makes one: this one makes no more for now.
            if (escolhido == LoteNenhum && MProximo > MFeitos) return false;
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
        ++MFeitos;
        MMudou.notify_all();
    }

    // The helper: under the caller's regional settings, makes every batch it can take until none is left,
    // the chooser leaves it none, or the run stops. Without a second thread the calling one makes every batch.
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
    std::size_t MFeitos = 0;                  // batches made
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
// Two threads' time ahead: the one free now (A) and the other (B), each with its time per unit of cost.
struct TDoisFins {
    double A = 0, B = 0;
    double TaxaA = 1, TaxaB = 1;
    // The next batch goes to the thread that is free first (A when both are).
    void Acrescenta(std::uint64_t custo) {
        if (A <= B) A += static_cast<double>(custo) * TaxaA;
        else B += static_cast<double>(custo) * TaxaB;
    }
};

// When the later of two threads ends, each taking the next batch of 'ordem' as soon as it is free, from 'de'.
double FimDosDois(const std::vector<std::uint64_t>& custos, const std::vector<std::size_t>& ordem, std::size_t de,
                  TDoisFins fins) {
    for (std::size_t i = de; i < ordem.size(); ++i) fins.Acrescenta(custos[ordem[i]]);
    return std::max(fins.A, fins.B);
}

// The order of OrdemEquilibrada, and when the later thread then ends.
std::pair<std::vector<std::size_t>, double> Equilibra(const std::vector<std::uint64_t>& custos, TDoisFins fins) {
    constexpr std::size_t Trocaveis = 16;
    const std::size_t n = custos.size();
    std::vector<std::size_t> ordem(n);
    for (std::size_t k = 0; k < n; ++k) ordem[k] = k;
    // The two threads' ends where the batches that may move begin.
    const std::size_t inicio = n > Trocaveis ? n - Trocaveis : 0;
    for (std::size_t i = 0; i < inicio; ++i) fins.Acrescenta(custos[i]);
    std::vector<std::size_t> melhor = ordem;
    double menor = FimDosDois(custos, ordem, inicio, fins);
    // Every choice of neighbours swapped (no batch in two swaps), the own order first.
    auto tenta = [&](auto& proprio, std::size_t i) -> void {
        if (i + 1 >= n) {
            const double fim = FimDosDois(custos, ordem, inicio, fins);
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
    return {std::move(melhor), menor};
}
}  // namespace

std::vector<std::size_t> OrdemEquilibrada(const std::vector<std::uint64_t>& VfCustos, std::uint64_t VfOcupado) {
    return Equilibra(VfCustos, TDoisFins{0, static_cast<double>(VfOcupado)}).first;
}

std::size_t LoteEquilibrado(const std::vector<std::uint64_t>& VfCustos, double VfTaxaLivre, double VfTaxaOcupado,
                            double VfOcupado) {
    if (VfCustos.empty()) return 0;
    const auto [ordem, fim] = Equilibra(VfCustos, TDoisFins{0, VfOcupado, VfTaxaLivre, VfTaxaOcupado});
    // The other thread making them all, one after the other, once it is free.
    double soOutro = VfOcupado;
    for (const std::uint64_t c : VfCustos) soOutro += static_cast<double>(c) * VfTaxaOcupado;
    return VfOcupado > 0 && soOutro < fim ? LoteNenhum : ordem.front();
}

double TRitmos::Ritmo(const TInicio& inicio, std::uint64_t feito, TRelogio::time_point agora) {
    if (feito < inicio.Feito || feito - inicio.Feito < MinimoParaRitmo) return 0;
    const double ns = std::chrono::duration<double, std::nano>(agora - inicio.Quando).count();
    return ns > 0 ? ns / static_cast<double>(feito - inicio.Feito) : 0;
}

void TRitmos::Comeca(std::size_t lote, std::uint64_t feito) {
    const TInicio inicio{feito, TRelogio::now()};
    std::lock_guard l(MTrava);
    MInicios[lote] = inicio;
}

void TRitmos::Termina(std::size_t lote, std::uint64_t feito) {
    const auto agora = TRelogio::now();
    std::lock_guard l(MTrava);
    const auto i = MInicios.find(lote);
    if (i == MInicios.end()) return;
    const double ritmo = Ritmo(i->second, feito, agora);
    MInicios.erase(i);
    if (ritmo <= 0) return;
    const std::thread::id eu = std::this_thread::get_id();
    for (auto& [thread, r] : MDasThreads)
        if (thread == eu) {
            r = ritmo;
            return;
        }
    MDasThreads.emplace_back(eu, ritmo);
}

double TRitmos::DestaThread() const {
    const std::thread::id eu = std::this_thread::get_id();
    std::lock_guard l(MTrava);
    for (const auto& [thread, r] : MDasThreads)
        if (thread == eu) return r;
    return 0;
}

double TRitmos::DoLote(std::size_t lote, std::uint64_t feito) const {
    const auto agora = TRelogio::now();
    std::lock_guard l(MTrava);
    const auto i = MInicios.find(lote);
    return i == MInicios.end() ? 0 : Ritmo(i->second, feito, agora);
}
