// Fuzz target: the line builder on arbitrary values. Whatever it is given, a line it produces has one
// field per Add, no bar or control character inside a field, and a failure is always a message.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "efd/efd_base.h"

namespace {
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
    b.SetNaoGerarApos(l.Byte() % 8);
    b.SetIgnorados({l.Byte() % 8, l.Byte() % 8});
    int esperados = 0;
    while (l.n > 0) {
        const int antes = b.QuantidadeCampos();
        const int tamanho = static_cast<int>(l.Byte() % 40) - 2;
        try {
            switch (l.Byte() % 11) {
                case 0: b.AddString(l.Texto(), tamanho); break;
                case 1: b.AddStringFixo(l.Texto(), tamanho); break;
                case 2: b.AddInteiro(l.Inteiro(), tamanho); break;
                case 3: b.AddInteiroFixo(l.Inteiro() % 1000000000000LL, tamanho % 20); break;
                case 4: b.AddFloat(l.Decimal(), tamanho, l.Byte() % 8); break;
                case 5: b.AddDate(TData{static_cast<std::int32_t>(l.Inteiro() % 3000000)}); break;
                case 6: b.AddMesAno(l.Texto()); break;
                case 7: b.AddAno(static_cast<int>(l.Inteiro() % 20000)); break;
                case 8: b.AddHora(l.Texto()); break;
                case 9: b.AddVazio(); break;
                default: b.AddTipo(static_cast<TEFD_TipoRegistro>(l.Byte() % QuantidadeTiposRegistro)); break;
            }
        } catch (const EVaranex& e) {
            if (std::strlen(e.what()) == 0) __builtin_trap();
            if (b.QuantidadeCampos() != antes) __builtin_trap();  // a failed field adds nothing
        }
        esperados = b.QuantidadeCampos();
    }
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
