// Fuzz target: the line builder on arbitrary values, through every operation. Whatever it is given, a line
// it produces has one field per Add, no bar or control character inside a field, no field past its limit,
// an empty field where a field is ignored, and a failure is always a message that adds nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "efd/efd_base.h"

namespace {
// Feeds values from the fuzz data. Once the data runs out, each byte reads as 0, so Inteiro pads
// with zeros. Inteiro takes 8 bytes, most significant first. Decimal reuses those bits as a
// double, so NaN and infinities can occur. Texto takes a length byte modulo 64, clipped to the
// bytes that are left.
struct TLeitor {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t Byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    std::int64_t Inteiro() {
        std::int64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
        return v;
    }
    double Decimal() {
        std::uint64_t b = static_cast<std::uint64_t>(Inteiro());
        double d;
        std::memcpy(&d, &b, sizeof d);
        return d;
    }
    std::string Texto() {
        std::size_t t = Byte() % 64;
        if (t > n) t = n;
        std::string s(reinterpret_cast<const char*>(p), t);
        p += t;
        n -= t;
        return s;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n) {
    TLeitor l{dados, n};
    TEFD_LineBuilder b;
    // The limit on fields generated is between 0 and 7; the check near the end applies it only
    // when it is above 0.
    b.SetNaoGerarApos(l.Byte() % 8);
    const std::vector<std::int32_t> ignorados{l.Byte() % 8, l.Byte() % 8};
    b.SetIgnorados(ignorados);
    std::uint64_t mascara = 0;
    if (l.Byte() & 1) {
        // Masking with 0xFE keeps bits 1 to 7 and clears bit 0, since field numbering starts at 1.
        mascara = static_cast<std::uint64_t>(l.Inteiro()) & 0xFEull;  // fields 1 to 7
        b.SetMascaraIgnorados(mascara);
    }
    // The ignored-field test the builder should follow, built from both the list and the mask, to
    // check the output fields against.
    const auto ignorado = [&](int campo) {
        return (campo < 64 && (mascara >> campo & 1u)) ||
               std::find(ignorados.begin(), ignorados.end(), campo) != ignorados.end();
    };
    std::vector<int> limites;  // the limit each field was added with (0 = none)
    int esperados = 0;
    while (l.n > 0) {
        const int antes = b.QuantidadeCampos();
        // The size runs from -2 to 37, so negative and zero sizes are exercised as well.
        const int tamanho = static_cast<int>(l.Byte() % 40) - 2;
        int limite = 0;
        try {
            switch (l.Byte() % 15) {
                // The expected limit for AddString: a size of 0 means 255, and a negative size
                // means 0, which leaves the length unchecked. A size of 10 means 10.
                case 0: limite = tamanho == 0 ? 255 : std::max(tamanho, 0); b.AddString(l.Texto(), tamanho); break;
                case 1: limite = std::max(tamanho, 0); b.AddStringFixo(l.Texto(), tamanho); break;
                case 2: limite = std::max(tamanho, 0); b.AddInteiro(l.Inteiro(), tamanho); break;
                case 3:
                    // A negative remainder keeps its sign in C++, so a size of -2 stays -2 and
                    // gets limit 0. Taking the value modulo 10^12 keeps it under 13 digits.
                    limite = std::max(tamanho % 20, 0);
                    b.AddInteiroFixo(l.Inteiro() % 1000000000000LL, tamanho % 20);
                    break;
                case 4: limite = std::max(tamanho, 0); b.AddFloat(l.Decimal(), tamanho, l.Byte() % 8); break;
                case 5: limite = 8; b.AddDate(TData{static_cast<std::int32_t>(l.Inteiro() % 3000000)}); break;
                case 6: limite = 6; b.AddMesAno(l.Texto()); break;
                case 7: limite = 4; b.AddAno(static_cast<int>(l.Inteiro() % 20000)); break;
                case 8: limite = 6; b.AddHora(l.Texto()); break;
                case 9: b.AddVazio(); break;
                case 10: limite = 6; b.AddMesAno(static_cast<int>(l.Inteiro())); break;
                case 11: limite = 4; b.AddAno(static_cast<int>(l.Inteiro())); break;
                case 12: limite = std::max(tamanho, 0); b.AddCampo(l.Texto(), tamanho); break;
                case 13: {
                    // This case adds no field; it exercises the static helpers. The byte becomes
                    // an int before % and -, so the decimals run from -2 to 9. Each mask must
                    // begin with "#0".
                    const std::string m = TEFD_LineBuilder::MascaraDecimais(l.Byte() % 12 - 2);
                    if (m.rfind("#0", 0) != 0) __builtin_trap();
                    const std::string t = l.Texto();
                    try { TEFD_LineBuilder::ValidaCampo(t, tamanho); } catch (const EVaranex& e) {
                        if (std::strlen(e.what()) == 0) __builtin_trap();
                    }
                    break;
                }
                default:
                    limite = 4;
                    b.AddTipo(static_cast<TEFD_TipoRegistro>(l.Byte() % QuantidadeTiposRegistro));
                    break;
            }
        } catch (const EVaranex& e) {
            if (std::strlen(e.what()) == 0) __builtin_trap();
            if (b.QuantidadeCampos() != antes) __builtin_trap();  // a failed field adds nothing
        }
        // Each operation adds at most one field. A limit is recorded only when a field was added,
        // so limites[i] stays aligned with field i + 1. AddVazio and a failed Add record nothing.
        if (b.QuantidadeCampos() > antes + 1) __builtin_trap();
        if (b.QuantidadeCampos() == antes + 1) limites.push_back(limite);
        esperados = b.QuantidadeCampos();
    }
    // When a limit on fields is set, the count the builder reports may not exceed it.
    if (b.NaoGerarApos() > 0 && esperados > b.NaoGerarApos()) __builtin_trap();
    // Field numbers start at 1 with the first Add. An ignored field must come out empty, and a
    // limit is checked only when it is above 0.
    const std::vector<std::string> campos = b.Campos();
    if (static_cast<int>(campos.size()) != esperados) __builtin_trap();
    std::string junta = "|";
    for (std::size_t i = 0; i < campos.size(); ++i) {
        junta += campos[i] + "|";
        if (ignorado(static_cast<int>(i + 1)) && !campos[i].empty()) __builtin_trap();
        if (limites[i] > 0 && static_cast<int>(campos[i].size()) > limites[i]) __builtin_trap();
    }
    // The text must be exactly the fields joined by bars. No byte below 0x20 may appear, and the
    // bars must number one more than the fields, so no field holds a bar.
    if (junta != b.GetText()) __builtin_trap();
    const std::string& linha = b.GetText();
    if (linha.empty() || linha[0] != '|' || linha.back() != '|') __builtin_trap();
    int barras = 0;
    for (char c : linha) {
        if (c == '|') ++barras;
        else if (static_cast<unsigned char>(c) < 0x20) __builtin_trap();
    }
    if (barras != esperados + 1) __builtin_trap();
    return 0;
}
