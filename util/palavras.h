#pragma once
// Bytes tested eight at a time: a word of eight bytes loaded from a line, each byte that passes marked by
// the top bit of its byte.
#include <cstdint>

namespace palavras {
inline constexpr std::uint64_t Uns = 0x0101010101010101ull;
inline constexpr std::uint64_t Altos = Uns * 0x80;

// The bars ("|") of the word, exactly: no carry passes from one byte to the next.
inline std::uint64_t MarcasDeBarras(std::uint64_t w) {
    constexpr std::uint64_t baixos = Uns * 0x7F;
    const std::uint64_t x = w ^ (Uns * static_cast<unsigned char>('|'));
    return ~(((x & baixos) + baixos) | x | baixos);
}

// Not zero when some byte of the word is below 0x20 (a control character): exact as to whether, not as to
// which, since a borrow may pass from such a byte to the next.
inline std::uint64_t MarcasDeControle(std::uint64_t w) { return (w - Uns * 0x20) & ~w & Altos; }
}  // namespace palavras
