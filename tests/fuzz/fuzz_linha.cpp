// Fuzz target: cutting a line into items and the four conversions of each item; whatever converts is
// written back and reads as the same value.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "consolidation/FuncoesVaranex.h"
#include "util/conversoes.h"
#include "util/erros.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n) {
    const std::string linha(reinterpret_cast<const char*>(dados), n);
    TItensLinha itens(linha);
    if (itens.Count() < 1) __builtin_trap();
    std::size_t total = 0;
    for (int i = 0; i < itens.Count(); ++i) {
        const std::string_view item = itens[i];
        total += item.size();
        if (item.find('|') != std::string_view::npos) __builtin_trap();
        // A value read is written back as a text that reads as the same value.
        try {
            const auto v = TextoParaInteiro(item);
            if (TextoParaInteiro(std::to_string(v)) != v) __builtin_trap();
        } catch (const EVaranex&) {}
        try {
            const auto v = TextoParaInteiro64(item);
            if (TextoParaInteiro64(std::to_string(v)) != v) __builtin_trap();
        } catch (const EVaranex&) {}
        try {
            const double v = TextoParaDecimal(item);
            if (std::isfinite(v) && std::fabs(v) < 1e15 &&
                std::fabs(TextoParaDecimal(FormataDecimal(v, 6)) - v) > 1e-6 * std::max(1.0, std::fabs(v)))
                __builtin_trap();
        } catch (const EVaranex&) {}
        (void)TextoParaDecimalOuZero(item);
        try {
            TData d = TextoParaData(item);
            const std::string texto = FormataDataDDMMAAAA(d);
            if (texto.size() != 8 || !(TextoParaData(texto) == d)) __builtin_trap();
        } catch (const EVaranex&) {}
    }
    if (total > linha.size()) __builtin_trap();
    (void)CodigoDaLinha(linha);
    (void)SubstituiTodos(linha, "|", "\r");
    return 0;
}
