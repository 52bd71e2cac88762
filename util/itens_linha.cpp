#include "util/itens_linha.h"

#include "util/erros.h"

void FalhaIndiceLista(int n) { throw EVaranex(Formata("List index out of bounds (%d)", {std::int64_t{n}})); }

void TItensLinha::Corta(std::string_view linha, bool duravel) {
    MLinha = linha;
    MDuravel = duravel;
    MItens.clear();
    // Items are short: a plain scan beats a library search per item.
    const char* const base = linha.data();
    const std::size_t n = linha.size();
    std::size_t inicio = 0;
    for (std::size_t p = 0; p < n; ++p) {
        if (base[p] != '|') continue;
        MItens.emplace_back(base + inicio, p - inicio);
        inicio = p + 1;
    }
    if (inicio < n || MItens.empty()) MItens.emplace_back(base + inicio, n - inicio);
}

