#pragma once
// Bytes tested eight at a time: a word of eight bytes loaded from a line, each byte that passes marked by
// the top bit of its byte; sixty-four at a time, each byte that passes a bit of a mask; and runs of bytes
// searched sixteen at a time where the machine can.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace palavras {
inline constexpr std::uint64_t Uns = 0x0101010101010101ull;
inline constexpr std::uint64_t Altos = Uns * 0x80;

// The bytes of the word equal to c, exactly: no carry passes from one byte to the next.
inline std::uint64_t MarcasDe(std::uint64_t w, char c) {
    constexpr std::uint64_t baixos = Uns * 0x7F;
    const std::uint64_t x = w ^ (Uns * static_cast<unsigned char>(c));
    return ~(((x & baixos) + baixos) | x | baixos);
}
// The bars ("|") of the word.
inline std::uint64_t MarcasDeBarras(std::uint64_t w) { return MarcasDe(w, '|'); }

// Not zero when some byte of the word is below 0x20 (a control character): exact as to whether, not as to
// which, since a borrow may pass from such a byte to the next.
inline std::uint64_t MarcasDeControle(std::uint64_t w) { return (w - Uns * 0x20) & ~w & Altos; }

// The marks of a word as eight bits, byte 0 the lowest: every mark lands on a bit of its own in the top
// byte of the product, with no carry into it.
inline std::uint64_t Comprime(std::uint64_t marcas) { return ((marcas >> 7) * 0x0102040810204080ull) >> 56; }

// Sixty-four bytes: bit i of Barras is byte i being a bar; Controle whether any byte is below 0x20.
struct TBloco64 {
    std::uint64_t Barras;
    bool Controle;
};

inline TBloco64 Bloco64PorPalavras(const char* p) {
    std::uint64_t barras = 0, controle = 0;
    for (int i = 0; i < 8; ++i) {
        std::uint64_t w;
        std::memcpy(&w, p + 8 * i, 8);
        controle |= MarcasDeControle(w);
        barras |= Comprime(MarcasDeBarras(w)) << (8 * i);
    }
    return {barras, controle != 0};
}

inline TBloco64 Bloco64(const char* p) {
#if defined(__SSE2__)
    const __m128i barra = _mm_set1_epi8('|'), ultimoControle = _mm_set1_epi8(0x1F);
    std::uint64_t barras = 0;
    __m128i controle = _mm_setzero_si128();
    for (int i = 0; i < 4; ++i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        barras |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, barra)))} << (16 * i);
        // x <= 0x1F, unsigned: the smaller of the two is x itself.
        controle = _mm_or_si128(controle, _mm_cmpeq_epi8(_mm_min_epu8(x, ultimoControle), x));
    }
    return {barras, _mm_movemask_epi8(controle) != 0};
#else
    if constexpr (std::endian::native == std::endian::little) return Bloco64PorPalavras(p);
    std::uint64_t barras = 0;
    bool controle = false;
    for (int i = 0; i < 64; ++i) {
        barras |= std::uint64_t{p[i] == '|'} << i;
        controle = controle || static_cast<unsigned char>(p[i]) < 0x20;
    }
    return {barras, controle};
#endif
}

// Where the first "\n" or "\r" of the n bytes at p is; n when there is none.
inline std::size_t PrimeiraQuebra(const char* p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int marcas = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr)));
        if (marcas) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(marcas)));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\n' || p[i] == '\r') return i;
    return n;
}

// Where the first byte above 127 of the n bytes at p is; n when there is none.
inline std::size_t PrimeiroAlto(const char* p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const int marcas = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        if (marcas) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(marcas)));
    }
    if (i < n && n >= 16) {
        // The last sixteen bytes, overlapping those already looked at (none of which is above 127).
        const int marcas = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16)));
        return marcas ? n - 16 + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(marcas))) : n;
    }
#endif
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) > 127) return i;
    return n;
}

}  // namespace palavras
