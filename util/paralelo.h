#pragma once
// Work in batches on two threads, handed over in order.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

// Runs faz(k, vaga) for every batch k in 0..quantidade-1, on the calling thread and on one thread more,
// and entrega(k, vaga) on the calling thread in the order of k. 'vaga' (0..janela-1) is where batch k
// keeps what it made until it is handed over; at most 'janela' batches are ahead of the last one handed
// over. An exception of faz comes out when its batch is due, as if it had been raised there; one of
// entrega stops the whole. The other thread works under the caller's regional settings.
void EmLotesOrdenados(std::size_t quantidade, std::size_t janela,
                      const std::function<void(std::size_t lote, std::size_t vaga)>& faz,
                      const std::function<void(std::size_t lote, std::size_t vaga)>& entrega);

// The same with every batch kept until it is handed over (janela = quantidade), the batches made in the
// order 'ordem' gives (a permutation of 0..quantidade-1, the longest first for the two threads to end
// together), still handed over in the order of k; 'vaga' is k.
void EmLotesOrdenados(const std::vector<std::size_t>& ordem,
                      const std::function<void(std::size_t lote, std::size_t vaga)>& faz,
                      const std::function<void(std::size_t lote, std::size_t vaga)>& entrega);

// An answer of a chooser (below): no batch for the thread that asks, while the other makes one.
inline constexpr std::size_t LoteNenhum = SIZE_MAX;

// The same, every batch kept until it is handed over, each batch to make chosen as a thread is free to make
// one: 'escolhe' (called by that thread, one call at a time) is given the batches not yet taken, in the
// order of k, and answers the place in that list of the one to make (the first when it answers beyond the
// list or raises). It may answer LoteNenhum while the other thread is making a batch: the thread that asked
// makes no more (the calling thread still hands the batches over, and asks again once the next is handed
// over); with no batch being made, LoteNenhum takes the first.
void EmLotesOrdenados(std::size_t quantidade,
                      const std::function<std::size_t(std::span<const std::size_t> aFazer)>& escolhe,
                      const std::function<void(std::size_t lote, std::size_t vaga)>& faz,
                      const std::function<void(std::size_t lote, std::size_t vaga)>& entrega);

// An order for the batches whose costs are given, as close to their own as it can be: batches are made in
// their own order except where two neighbours swap places (each moved at most one place, among the last
// 16), chosen so that two threads, each taking the next batch as soon as it is free, end closest to each
// other (the time of the later one, costs adding up, the least; the own order when nothing is less). One
// thread is free now, the other busy for 'VfOcupado' more. For batches whose own order is worth keeping,
// such as files whose output goes out in that order.
std::vector<std::size_t> OrdemEquilibrada(const std::vector<std::uint64_t>& VfCustos, std::uint64_t VfOcupado = 0);

// The first batch of that order for the thread free now when each thread has its own time per unit of cost
// (the one free now 'VfTaxaLivre', the other 'VfTaxaOcupado', busy for the time 'VfOcupado' more), or
// LoteNenhum when the two end sooner with the other thread making them all (the one free now much slower).
std::size_t LoteEquilibrado(const std::vector<std::uint64_t>& VfCustos, double VfTaxaLivre, double VfTaxaOcupado,
                            double VfOcupado);

// The pace (time per unit of cost, in nanoseconds) of each thread making batches, measured on the batch it made
// last, and of each batch being made, for a chooser to weigh what is left by time: two threads need not go at one
// pace (a third one may share the core of one). Safe from any thread.
class TRitmos {
public:
    // Less done of a batch than this tells no pace.
    static constexpr std::uint64_t MinimoParaRitmo = std::uint64_t{4} << 20;
    // This thread begins batch 'lote' with 'feito' of it done (where its units are counted from).
    void Comeca(std::size_t lote, std::uint64_t feito);
    // This thread ended batch 'lote' with 'feito' done: the thread's pace is that batch's.
    void Termina(std::size_t lote, std::uint64_t feito);
    // This thread's pace; a batch's being made, with 'feito' done now. 0 where none is known.
    double DestaThread() const;
    double DoLote(std::size_t lote, std::uint64_t feito) const;

private:
    using TRelogio = std::chrono::steady_clock;
    struct TInicio {
        std::uint64_t Feito;
        TRelogio::time_point Quando;
    };
    static double Ritmo(const TInicio& inicio, std::uint64_t feito, TRelogio::time_point agora);
    mutable std::mutex MTrava;
    std::unordered_map<std::size_t, TInicio> MInicios;
    std::vector<std::pair<std::thread::id, double>> MDasThreads;
};
