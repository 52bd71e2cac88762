#include "util/itens_linha.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "util/erros.h"
#include "util/palavras.h"

void FalhaIndiceLista(int n) { throw EVaranex(Formata("List index out of bounds (%d)", {std::int64_t{n}})); }

void TItensLinha::Reserva(std::size_t n) const {
    if (n <= MCapacidade) return;
    const std::size_t capacidade = std::max({n, 2 * MCapacidade, std::size_t{64}});
    auto novos = std::make_unique<std::string_view[]>(capacidade);
    std::copy(MItens.get(), MItens.get() + MQuantidade, novos.get());
    MItens = std::move(novos);
    MCapacidade = capacidade;
}

void TItensLinha::Corta(std::string_view linha, bool duravel) {
    MLinha = linha;
    MDuravel = duravel;
    MQuantidade = 0;
    MProximo = 0;
    MCompleta = false;
    MControle = false;
}

bool TItensLinha::CortaAte(int n) const {
    if (n < 0) return false;
    const std::size_t alvo = static_cast<std::size_t>(n);
    if (MCompleta || alvo < MQuantidade) return alvo < MQuantidade;
    const char* const base = MLinha.data();
    const std::size_t tamanho = MLinha.size();
    std::size_t inicio = MProximo;  // where the next item starts
    std::size_t p = inicio;         // where the bars are looked for
    // Room for every item this cut can give: up to the one asked, and no more than the bytes left allow; and
    // for the bars of one block of 64 bytes past it, written before the count is looked at.
    std::size_t k = MQuantidade;
    Reserva(std::min(alvo + 1, k + (tamanho - inicio) + 1) + 64);
    std::string_view* const itens = MItens.get();
    std::uint64_t controle = 0;
    auto para = [&](bool completa) {
        MQuantidade = k;
        MProximo = completa ? tamanho : inicio;
        MCompleta = completa;
        MControle = MControle || controle != 0;
        return alvo < k;
    };
    // Every bar of a block of 64 bytes taken in turn; once past the item asked, the cut steps back to it. The
    // last bytes (fewer than 64) are a block filled up with a byte that is neither a bar nor a control character.
    for (; p < tamanho; p += 64) {
        char resto[64];
        const char* bytes = base + p;
        if (tamanho - p < 64) {
            std::memset(resto, 'x', sizeof resto);
            std::memcpy(resto, bytes, tamanho - p);
            bytes = resto;
        }
        const palavras::TBloco64 bloco = palavras::Bloco64(bytes);
        controle |= bloco.Controle;
        for (std::uint64_t barras = bloco.Barras; barras; barras &= barras - 1) {
            const std::size_t barra = p + static_cast<std::size_t>(std::countr_zero(barras));
            itens[k++] = std::string_view(base + inicio, barra - inicio);
            inicio = barra + 1;
        }
        if (k > alvo + 1) {
            k = alvo + 1;
            inicio = static_cast<std::size_t>(itens[alvo].data() + itens[alvo].size() - base) + 1;
        }
        if (k > alvo) return para(false);
    }
    // The last piece: an item only when it is not empty, or when it is the whole line.
    if (inicio < tamanho || k == 0) itens[k++] = std::string_view(base + inicio, tamanho - inicio);
    return para(true);
}

int TItensLinha::QuantidadeAte(int maximo) const {
    CortaAte(maximo);
    return static_cast<int>(MQuantidade);
}

int TItensLinha::Count() const {
    while (!MCompleta) CortaAte(static_cast<int>(MQuantidade) + 1024);
    return static_cast<int>(MQuantidade);
}
