#pragma once
// Work in batches on two threads, handed over in order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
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

// The same, every batch kept until it is handed over, each batch to make chosen as a thread is free to make
// one: 'escolhe' (called by that thread, one call at a time) is given the batches not yet taken, in the
// order of k, and answers the place in that list of the one to make (the first when it answers beyond the
// list or raises).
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
