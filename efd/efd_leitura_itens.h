#pragma once
// Whether a line's items stand as their fields write them: the tests of one item by its field's reading
// (TLeituraCampo), and of a line's fields 2 to 'ultimo' in turn, by the table of a record's readings or by a
// test made by the compiler from a record's field descriptions (ItensComoEscritosDe), which does the same
// tests with each field's reading known where it is compiled.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "efd/efd_campos.h"
#include "efd/efd_construtor_linha.h"
#include "util/conversoes.h"

namespace leitura_itens {
// Whether every byte of w is a decimal digit: each byte 0x3_, and none of them above 0x39 (adding 0x46 sets
// its top bit, with no carry into the next byte).
[[gnu::always_inline]] inline bool PalavraDeDigitos(std::uint64_t w) {
    return (w & 0xF0F0F0F0F0F0F0F0ull) == 0x3030303030303030ull &&
           ((w + 0x4646464646464646ull) & 0x8080808080808080ull) == 0;
}

// Whether the n bytes at p are all decimal digits: four or eight at a time, the loads overlapping so that
// nothing outside them is read.
[[gnu::always_inline]] inline bool SoDigitos(const char* p, std::size_t n) {
    std::uint64_t w;
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, p + i, 8);
            if (!PalavraDeDigitos(w)) return false;
        }
        std::memcpy(&w, p + n - 8, 8);
        return PalavraDeDigitos(w);
    }
    if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        return PalavraDeDigitos(a | std::uint64_t{b} << 32);
    }
    if (n == 0) return true;
    auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    return PalavraDeDigitos(byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16 | 0x3030303030000000ull);
}

// Whether an item stands as a decimal field with this many decimals writes its value under the Brazilian
// settings: "[-]digits[,decimals]", the comma right before the last 'decimais' characters, no leading zero,
// at most 15 significant digits (so that the value read is exactly the one written), no "-0". 'linhaAntes':
// the line has at least four bytes before the item (an item of a field after the line's code).
[[gnu::always_inline]] inline bool DecimalCanonico(std::string_view t, std::size_t decimais, bool linhaAntes) {
    const std::size_t n = t.size();
    // Zero, the amount files hold most, with the decimals of values and of rates: compared whole.
    if (decimais == 2 && n == 4 && std::memcmp(t.data(), "0,00", 4) == 0) return true;
    if (decimais == 4 && n == 6 && std::memcmp(t.data(), "0,00", 4) == 0 && std::memcmp(t.data() + 4, "00", 2) == 0)
        return true;
    const std::size_t inicio = t[0] == '-' ? 1 : 0;
    if (n < inicio + 1 + (decimais ? decimais + 1 : 0)) return false;
    const std::size_t virgula = decimais ? n - decimais - 1 : n;
    if (decimais && t[virgula] != ',') return false;
    const std::size_t nInteiro = virgula - inicio;
    if (nInteiro > 1 && t[inicio] == '0') return false;
    if (std::endian::native == std::endian::little && linhaAntes && n >= 4 && n <= 8 && !(inicio && t[inicio] == '0')) {
        // The usual amount, in one word ending where the item ends (the up to four bytes before it are the
        // line's): the bytes before the item, the sign and the comma stand in as digits. Eight characters never
        // hold more than 15 significant digits.
        std::uint64_t w;
        std::memcpy(&w, t.data() + n - 8, 8);
        const std::uint64_t antes = (~std::uint64_t{0} >> (8 * n - 1)) >> 1;
        w = (w & ~antes) | (0x3030303030303030ull & antes);
        if (inicio) w ^= std::uint64_t{'-' ^ '0'} << (64 - 8 * n);
        if (decimais) w ^= std::uint64_t{',' ^ '0'} << (56 - 8 * decimais);
        return PalavraDeDigitos(w);
    }
    if (!SoDigitos(t.data() + inicio, nInteiro) || !SoDigitos(t.data() + virgula + 1, decimais)) return false;
    std::size_t significativos = nInteiro + decimais;
    if (t[inicio] == '0') {  // "0,...": the digits from the first one that is not 0
        std::size_t k = virgula + 1;
        while (k < n && t[k] == '0') ++k;
        significativos = n - k;
    }
    if (significativos == 0) return inicio == 0;
    return significativos <= 15;
}

// "[-]digits" with no leading zero (nor "-0") and at most 'maximo' digits.
[[gnu::always_inline]] inline bool InteiroCanonico(std::string_view t, std::size_t maximo) {
    const std::size_t n = t.size();
    const std::size_t inicio = t[0] == '-' ? 1 : 0;
    if (n - inicio == 0 || n - inicio > maximo || (t[inicio] == '0' && (n - inicio > 1 || inicio == 1))) return false;
    return SoDigitos(t.data() + inicio, n - inicio);
}

// ddmmyyyy, a valid date.
inline bool DataCanonica(std::string_view t) {
    if (t.size() != 8 || !SoDigitos(t.data(), 8)) return false;
    auto num = [&](std::size_t i, std::size_t k) {
        int v = 0;
        for (std::size_t j = i; j < i + k; ++j) v = v * 10 + (t[j] - '0');
        return v;
    };
    return DataValida(num(4, 4), num(2, 2), num(0, 2));
}

// Whether a non-empty item already stands as a number or date field of this reading writes its value under
// the Brazilian settings: such an item reads without fail and is written as it is, with no conversion either
// way. Widths are not looked at.
[[gnu::always_inline]] inline bool NumeroCanonico(const TLeituraCampo& c, std::string_view t, bool linhaAntes) {
    switch (c.Classe) {
        case TClasseLeitura::Decimal: return DecimalCanonico(t, c.Decimais, linhaAntes);
        case TClasseLeitura::Inteiro: return InteiroCanonico(t, c.Maximo);
        case TClasseLeitura::InteiroFixo:
            return t.size() == c.Tamanho && t.size() <= c.Maximo && SoDigitos(t.data(), t.size());
        case TClasseLeitura::Data: return DataCanonica(t);
        default: return false;
    }
}

// Whether a text item stands as its field writes it: trimmed at its end, within its limit (and its width when
// fixed), no character a field refuses. 'semInvalidos' tells that the item holds none (the cut of its line saw
// no control character).
[[gnu::always_inline]] inline bool TextoComoEscrito(const TLeituraCampo& c, std::string_view t, bool semInvalidos) {
    if (c.Classe == TClasseLeitura::TextoVazio) return t.empty();
    if (c.Classe != TClasseLeitura::Texto && c.Classe != TClasseLeitura::TextoFixo) return false;
    if (!t.empty() && static_cast<unsigned char>(t.back()) <= 0x20) return false;
    if (c.Classe == TClasseLeitura::TextoFixo && !t.empty() && t.size() != c.Tamanho) return false;
    if (c.Limite > 0 && t.size() > c.Limite) return false;
    return semInvalidos || PrimeiroInvalido(t) == std::string_view::npos;
}

// How a field reads its item with no conversion, the line being the one the record keeps: SemConversao
// when it cannot (the item is converted, which may fail); otherwise it refers to the item, and the item
// stands as the field writes it or not. 'padrao': the usual settings are in force. 'semInvalidos' and
// 'linhaAntes' as TextoComoEscrito and DecimalCanonico take them.
enum TSemConversao : unsigned { SemConversao = 0, Refere = 1, RefereComoEscrito = 3 };
[[gnu::always_inline]] inline TSemConversao LeituraSemConversao(const TLeituraCampo& c, std::string_view t, bool padrao,
                                                                bool semInvalidos, bool linhaAntes) {
    switch (c.Classe) {
        case TClasseLeitura::Lenta: return SemConversao;
        case TClasseLeitura::TextoVazio:
        case TClasseLeitura::TextoRefere:
        case TClasseLeitura::Texto:
        case TClasseLeitura::TextoFixo: return TextoComoEscrito(c, t, semInvalidos) ? RefereComoEscrito : Refere;
        default: break;
    }
    if (!padrao) return SemConversao;
    // A number or date standing as written needs only its width checked to go out as it is.
    if (t.empty()) return c.VazioComoEscrito ? RefereComoEscrito : SemConversao;  // no value, written empty
    if (!NumeroCanonico(c, t, linhaAntes)) return SemConversao;
    return c.Limite == 0 || t.size() <= c.Limite ? RefereComoEscrito : Refere;
}

// Fields 2 to 'ultimo' of a line cut into 'cortados' items, each by its reading in the table: whether all stand
// as written. 'semInvalidos' and 'linhaAntes' as LeituraSemConversao takes them.
inline bool ItensComoEscritosPorTabela(const TLeituraCampo* leituras, const std::string_view* itens, int cortados,
                                       int ultimo, bool semInvalidos, bool linhaAntes) {
    for (int n = 2; n <= ultimo; ++n) {
        const TLeituraCampo& c = leituras[n - 2];
        if (c.Item >= cortados ||
            LeituraSemConversao(c, itens[c.Item], true, semInvalidos, linhaAntes) != RefereComoEscrito)
            return false;
    }
    return true;
}

template <TLeituraCampo C>
[[gnu::always_inline]] inline bool CampoComoEscrito(const std::string_view* itens, int cortados, bool semInvalidos,
                                                    bool linhaAntes) {
    if constexpr (C.Classe == TClasseLeitura::Lenta) return false;
    else
        return C.Item < cortados &&
               LeituraSemConversao(C, itens[C.Item], true, semInvalidos, linhaAntes) == RefereComoEscrito;
}
}  // namespace leitura_itens

// ItensComoEscritosPorTabela for the readings of these fields, made by the compiler field by field.
template <const auto& Campos>
bool ItensComoEscritosDe(const std::string_view* itens, int cortados, int ultimo, bool semInvalidos, bool linhaAntes) {
    static constexpr auto Leituras = LeiturasDosCampos(Campos);
    constexpr std::size_t N = std::min(std::size(Campos), CamposComLeitura);
    if (ultimo > static_cast<int>(N) + 1) return false;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((static_cast<int>(I) + 2 > ultimo ||
                 leitura_itens::CampoComoEscrito<Leituras[I]>(itens, cortados, semInvalidos, linhaAntes)) &&
                ...);
    }
    (std::make_index_sequence<N>{});
}

// The description of a record class whose lines are read the most (items and summaries under documents): its
// test of a line's items made by the compiler.
template <const auto& Campos>
TDescritorRegistro DescritorLido(TEFD_TipoRegistro VfTipo, const TTEfd_RegistrosArray* VfFilhos) {
    return {VfTipo, Campos, VfFilhos, {}, false, ItensComoEscritosDe<Campos>};
}
