#pragma once
// Work in batches on two threads, handed over in order.
#include <cstddef>
#include <functional>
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
