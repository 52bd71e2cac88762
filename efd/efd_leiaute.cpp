/*
 * Answers lookups by four-character code in the generated layout table. At compile time it packs
 * each code into a 32-bit key and records each record's parent as the nearest earlier record one
 * level up. It then sorts the keys by insertion, carrying their table positions along. Static
 * asserts require every code to have four characters, to appear once and to have a record kind.
 * Posicao binary-searches the sorted keys, and the public functions turn the position it finds
 * into the record, its order or its parent's code.
 */
#include "efd/efd_leiaute.h"

#include <array>

#include "efd/efd_consts.h"

namespace {
#include "efd/efd_leiaute_tabela.inc"

constexpr std::size_t QuantidadeRegistros = std::size(RegistrosLeiaute);

// Codes are four characters: a packed key searched in a table sorted once.
struct TIndice {
    std::array<std::uint32_t, QuantidadeRegistros> Chaves{};
    std::array<std::uint16_t, QuantidadeRegistros> Posicoes{};
    std::array<std::int16_t, QuantidadeRegistros> Pais{};
};

// Packs the characters with the first one in the highest byte, so comparing keys orders codes as
// their bytes compare.
constexpr std::uint32_t Chave(std::string_view c) {
    std::uint32_t k = 0;
    for (char ch : c) k = (k << 8) | static_cast<unsigned char>(ch);
    return k;
}

constexpr TIndice FazIndice() {
    TIndice ind{};
    for (std::size_t i = 0; i < QuantidadeRegistros; ++i) {
        ind.Chaves[i] = Chave(RegistrosLeiaute[i].Codigo);
        ind.Posicoes[i] = static_cast<std::uint16_t>(i);
        ind.Pais[i] = -1;
        // Walks back to the nearest record exactly one level up; a record with none before it,
        // such as level 0, keeps -1.
        for (std::size_t j = i; j-- > 0;)
            if (RegistrosLeiaute[j].Nivel + 1 == RegistrosLeiaute[i].Nivel) {
                ind.Pais[i] = static_cast<std::int16_t>(j);
                break;
            }
    }
    // insertion sort of the keys, carrying their positions
    for (std::size_t i = 1; i < QuantidadeRegistros; ++i)
        for (std::size_t j = i; j > 0 && ind.Chaves[j - 1] > ind.Chaves[j]; --j) {
            // Only Chaves and Posicoes move; Pais stays indexed by table position, which is the
            // value Posicao returns.
            std::swap(ind.Chaves[j - 1], ind.Chaves[j]);
            std::swap(ind.Posicoes[j - 1], ind.Posicoes[j]);
        }
    return ind;
}

constexpr TIndice Indice = FazIndice();

constexpr bool CodigosUnicosDeQuatro() {
    // With the keys sorted, a repeated code sits next to its twin, so comparing neighbours is
    // enough.
    for (std::size_t i = 0; i < QuantidadeRegistros; ++i)
        if (RegistrosLeiaute[i].Codigo.size() != 4 || (i > 0 && Indice.Chaves[i - 1] == Indice.Chaves[i])) return false;
    return true;
}
static_assert(CodigosUnicosDeQuatro(), "every layout code has four characters and appears once");

constexpr bool TodoCodigoTemTipo() {
    std::array<std::uint32_t, QuantidadeTiposRegistro> tipos{};
    for (std::size_t t = 0; t < tipos.size(); ++t) tipos[t] = Chave(CodigosRegistro[t]);
    for (const TRegistroLeiaute& r : RegistrosLeiaute) {
        const std::uint32_t k = Chave(r.Codigo);
        bool achou = false;
        for (std::uint32_t t : tipos) achou = achou || t == k;
        if (!achou) return false;
    }
    return true;
}
static_assert(TodoCodigoTemTipo(), "every code of the layout has a record kind");

// Lower-bound search: a stops at the first key not less than k. A code of another length is
// refused first, because Chave would pack any length.
int Posicao(std::string_view c) {
    if (c.size() != 4) return -1;
    const std::uint32_t k = Chave(c);
    std::size_t a = 0, b = QuantidadeRegistros;
    while (a < b) {
        const std::size_t m = (a + b) / 2;
        if (Indice.Chaves[m] < k) a = m + 1;
        else b = m;
    }
    return a < QuantidadeRegistros && Indice.Chaves[a] == k ? Indice.Posicoes[a] : -1;
}
}  // namespace

std::span<const TRegistroLeiaute> RegistrosDoLeiaute() { return RegistrosLeiaute; }

std::span<const TCampoLeiaute> CamposDoRegistro(const TRegistroLeiaute& VfRegistro) {
    return std::span<const TCampoLeiaute>(CamposLeiaute).subspan(VfRegistro.PrimeiroCampo, VfRegistro.QuantidadeCampos);
}

const TRegistroLeiaute* RegistroDoLeiaute(std::string_view VfCodigo) {
    const int p = Posicao(VfCodigo);
    return p < 0 ? nullptr : &RegistrosLeiaute[p];
}

int OrdemNoLeiaute(std::string_view VfCodigo) { return Posicao(VfCodigo); }

std::string_view CodigoPaiNoLeiaute(std::string_view VfCodigo) {
    const int p = Posicao(VfCodigo);
    // Level-0 records and codes not in the layout both give an empty view.
    if (p < 0 || Indice.Pais[static_cast<std::size_t>(p)] < 0) return {};
    return RegistrosLeiaute[static_cast<std::size_t>(Indice.Pais[static_cast<std::size_t>(p)])].Codigo;
}
