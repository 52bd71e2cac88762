#include "util/itens_linha.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "util/erros.h"

void FalhaIndiceLista(int n) { throw EVaranex(Formata("List index out of bounds (%d)", {std::int64_t{n}})); }

void TItensLinha::Corta(std::string_view linha, bool duravel) {
    MLinha = linha;
    MDuravel = duravel;
    MItens.clear();
    MProximo = 0;
    MCompleta = false;
}

namespace {
constexpr std::uint64_t Uns = 0x0101010101010101ull;
constexpr std::uint64_t Barras = Uns * static_cast<unsigned char>('|');
constexpr std::uint64_t Baixos = Uns * 0x7F;

// The first bar at or after 'de', or 'tamanho': eight bytes at a time, each byte that is a bar marked by its
// top bit (exactly: no carry passes from one byte to the next).
std::size_t ProximaBarra(const char* base, std::size_t de, std::size_t tamanho) {
    std::size_t p = de;
    if constexpr (std::endian::native == std::endian::little) {
        for (; p + 8 <= tamanho; p += 8) {
            std::uint64_t w;
            std::memcpy(&w, base + p, 8);
            const std::uint64_t x = w ^ Barras;
            const std::uint64_t marcas = ~(((x & Baixos) + Baixos) | x | Baixos);
            if (marcas) return p + static_cast<std::size_t>(std::countr_zero(marcas) >> 3);
        }
    }
    while (p < tamanho && base[p] != '|') ++p;
    return p;
}
}  // namespace

bool TItensLinha::CortaAte(int n) const {
    if (n < 0) return false;
    const std::size_t alvo = static_cast<std::size_t>(n);
    const char* const base = MLinha.data();
    const std::size_t tamanho = MLinha.size();
    while (!MCompleta && MItens.size() <= alvo) {
        const std::size_t p = ProximaBarra(base, MProximo, tamanho);
        if (p < tamanho) {
            MItens.emplace_back(base + MProximo, p - MProximo);
            MProximo = p + 1;
            continue;
        }
        // The last piece: an item only when it is not empty, or when it is the whole line.
        if (MProximo < tamanho || MItens.empty()) MItens.emplace_back(base + MProximo, tamanho - MProximo);
        MProximo = tamanho;
        MCompleta = true;
    }
    return alvo < MItens.size();
}

int TItensLinha::QuantidadeAte(int maximo) const {
    CortaAte(maximo);
    return static_cast<int>(MItens.size());
}

int TItensLinha::Count() const {
    while (!MCompleta) CortaAte(static_cast<int>(MItens.size()) + 1024);
    return static_cast<int>(MItens.size());
}
