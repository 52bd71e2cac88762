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
    MControle = false;
}

namespace {
constexpr std::uint64_t Uns = 0x0101010101010101ull;
constexpr std::uint64_t Barras = Uns * static_cast<unsigned char>('|');
constexpr std::uint64_t Baixos = Uns * 0x7F;

// The bars among eight bytes, each marked by the top bit of its byte (exactly: no carry passes from one
// byte to the next).
std::uint64_t MarcasDeBarras(std::uint64_t w) {
    const std::uint64_t x = w ^ Barras;
    return ~(((x & Baixos) + Baixos) | x | Baixos);
}
// Not zero when some of the eight bytes is below 0x20 (exact as to whether, not as to which).
std::uint64_t MarcasDeControle(std::uint64_t w) { return (w - Uns * 0x20) & ~w & (Uns * 0x80); }
}  // namespace

bool TItensLinha::CortaAte(int n) const {
    if (n < 0) return false;
    const std::size_t alvo = static_cast<std::size_t>(n);
    if (MCompleta || alvo < MItens.size()) return alvo < MItens.size();
    const char* const base = MLinha.data();
    const std::size_t tamanho = MLinha.size();
    std::size_t inicio = MProximo;  // where the next item starts
    std::size_t p = inicio;         // where the bars are looked for
    // Every bar of a word taken in turn, eight bytes read at a time.
    if constexpr (std::endian::native == std::endian::little) {
        for (; p + 8 <= tamanho; p += 8) {
            std::uint64_t w;
            std::memcpy(&w, base + p, 8);
            MControle |= MarcasDeControle(w) != 0;
            for (std::uint64_t marcas = MarcasDeBarras(w); marcas; marcas &= marcas - 1) {
                const std::size_t barra = p + static_cast<std::size_t>(std::countr_zero(marcas) >> 3);
                MItens.emplace_back(base + inicio, barra - inicio);
                inicio = barra + 1;
                if (alvo < MItens.size()) {
                    MProximo = inicio;
                    return true;
                }
            }
        }
    }
    for (; p < tamanho; ++p) {
        MControle |= static_cast<unsigned char>(base[p]) < 0x20;
        if (base[p] != '|') continue;
        MItens.emplace_back(base + inicio, p - inicio);
        inicio = p + 1;
        if (alvo < MItens.size()) {
            MProximo = inicio;
            return true;
        }
    }
    // The last piece: an item only when it is not empty, or when it is the whole line.
    if (inicio < tamanho || MItens.empty()) MItens.emplace_back(base + inicio, tamanho - inicio);
    MProximo = tamanho;
    MCompleta = true;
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
