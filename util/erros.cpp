/*
 * Builds error messages and converts between single-byte Windows-1252 text and UTF-8. Formata
 * fills placeholders in order from typed arguments, EVaranex shows NUL bytes visibly, and
 * EErroLeitura prefixes file and line. TextoParaExibicao and Utf8ParaTexto convert in opposite
 * directions through one table covering bytes 0x80..0x9F.
 */
#include "util/erros.h"

#include <array>

namespace {
// NUL is written as the two characters '\' and '0', so "a\0b" shows as a\0b instead of what()
// ending at 'a'.
std::string NulVisivel(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (char c : texto) {
        if (c == '\0') r += "\\0";
        else r += c;
    }
    return r;
}
}  // namespace

EVaranex::EVaranex(std::string_view mensagem) : std::runtime_error(NulVisivel(mensagem)) {}

EErroLeitura::EErroLeitura(std::string arquivo, long linha, std::string mensagem)
    : EVaranex(Formata("%s, linha %d: %s", {arquivo, static_cast<std::int64_t>(linha), mensagem})),
      MArquivo(std::move(arquivo)), MLinha(linha), MMensagem(std::move(mensagem)) {}

// %s and %d both take the next argument, printed as text or as a decimal integer by its held type;
// %% gives '%'. Once arguments run out, placeholders stay as written, so Formata("%s, linha %d",
// {"a.txt", 12}) gives "a.txt, linha 12".
std::string Formata(std::string_view formato, std::initializer_list<TArgMensagem> args) {
    std::string r;
    r.reserve(formato.size() + 32);
    auto arg = args.begin();
    for (std::size_t i = 0; i < formato.size(); ++i) {
        char c = formato[i];
        if (c == '%' && i + 1 < formato.size()) {
            char t = formato[i + 1];
            if (t == '%') { r += '%'; ++i; continue; }
            if ((t == 's' || t == 'd') && arg != args.end()) {
                if (const auto* s = std::get_if<std::string_view>(&*arg)) r += *s;
                else r += std::to_string(std::get<std::int64_t>(*arg));
                ++arg;
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

namespace {
// Unicode code points of Windows-1252 bytes 0x80..0x9F (0 = undefined, shown as the byte's Latin-1 value).
constexpr std::array<char16_t, 32> Cp1252Alto = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Only code points below 0x10000 arrive here, so three bytes always suffice.
void AcrescentaUtf8(std::string& r, char32_t cp) {
    if (cp < 0x80) {
        r += static_cast<char>(cp);
    } else if (cp < 0x800) {
        r += static_cast<char>(0xC0 | (cp >> 6));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        r += static_cast<char>(0xE0 | (cp >> 12));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::string TextoParaExibicao(std::string_view dado) {
    std::string r;
    r.reserve(dado.size() + 8);
    for (unsigned char b : dado) {
        char32_t cp = b;
        // Bytes below 0x80 and from 0xA0 map to the same code point; a 0x80..0x9F byte with no
        // table entry keeps its own value.
        if (b >= 0x80 && b <= 0x9F && Cp1252Alto[b - 0x80] != 0) cp = Cp1252Alto[b - 0x80];
        AcrescentaUtf8(r, cp);
    }
    return r;
}

std::string Utf8ParaTexto(std::string_view utf8) {
    std::string r;
    r.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        int n;
        if (b < 0x80) { cp = b; n = 1; }
        else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) { cp = ((b & 0x1F) << 6) | (utf8[i + 1] & 0x3F); n = 2; }
        else if ((b & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            cp = ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F); n = 3;
        } else if ((b & 0xF8) == 0xF0 && i + 3 < utf8.size()) { cp = 0x110000; n = 4; }
        else { cp = b; n = 1; }  // not UTF-8: keep the byte as it stands
        i += n;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { r += static_cast<char>(cp); continue; }
        char c = '?';
        for (int k = 0; k < 32; ++k)
            if (Cp1252Alto[k] == cp && cp != 0) c = static_cast<char>(0x80 + k);
        // A stray single byte in 0x80..0x9F is kept, while a two-byte UTF-8 character in that
        // range has no table entry and becomes '?'.
        if (cp >= 0x80 && cp <= 0x9F && n == 1) c = static_cast<char>(cp);
        r += c;
    }
    return r;
}
