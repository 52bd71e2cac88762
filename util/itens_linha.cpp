#include "util/itens_linha.h"

#include "util/erros.h"

void FalhaIndiceLista(int n) { throw EVaranex(Formata("List index out of bounds (%d)", {std::int64_t{n}})); }

void TItensLinha::Corta(std::string_view linha, bool duravel) {
    MLinha = linha;
    MDuravel = duravel;
    MItens.clear();
    MProximo = 0;
    MCompleta = false;
}

bool TItensLinha::CortaAte(int n) const {
    if (n < 0) return false;
    const std::size_t alvo = static_cast<std::size_t>(n);
    // Items are short: a plain scan beats a library search per item.
    const char* const base = MLinha.data();
    const std::size_t tamanho = MLinha.size();
    std::size_t p = MProximo;
    while (!MCompleta && MItens.size() <= alvo) {
        while (p < tamanho && base[p] != '|') ++p;
        if (p < tamanho) {
            MItens.emplace_back(base + MProximo, p - MProximo);
            MProximo = ++p;
            continue;
        }
        // The last piece: an item only when it is not empty, or when it is the whole line.
        if (MProximo < tamanho || MItens.empty()) MItens.emplace_back(base + MProximo, tamanho - MProximo);
        MProximo = tamanho;
        MCompleta = true;
    }
    return alvo < MItens.size();
}

int TItensLinha::QuantidadeAte(int maximo) const {
    CortaAte(maximo);
    return static_cast<int>(MItens.size());
}

int TItensLinha::Count() const {
    while (!MCompleta) CortaAte(static_cast<int>(MItens.size()) + 1024);
    return static_cast<int>(MItens.size());
}
