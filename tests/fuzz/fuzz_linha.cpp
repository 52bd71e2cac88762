// Fuzz target: cutting a line into items and the four conversions of each item.
#include <cstddef>
#include <cstdint>
#include <string>

#include "consolidation/FuncoesVaranex.h"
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
        try { (void)TextoParaInteiro(item); } catch (const EVaranex&) {}
        try { (void)TextoParaInteiro64(item); } catch (const EVaranex&) {}
        try { (void)TextoParaDecimal(item); } catch (const EVaranex&) {}
        (void)TextoParaDecimalOuZero(item);
        try {
            TData d = TextoParaData(item);
            if (FormataDataDDMMAAAA(d).size() != 8) __builtin_trap();
        } catch (const EVaranex&) {}
    }
    if (total > linha.size()) __builtin_trap();
    (void)CodigoDaLinha(linha);
    (void)SubstituiTodos(linha, "|", "\r");
    return 0;
}
