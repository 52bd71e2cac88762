#include "util/itens_linha.h"

#include "util/erros.h"

void FalhaIndiceLista(int n) { throw EVaranex(Formata("List index out of bounds (%d)", {std::int64_t{n}})); }

void TItensLinha::Corta(std::string_view linha, bool duravel) {
    MLinha = linha;
    MDuravel = duravel;
    MItens.clear();
    std::size_t inicio = 0;
    for (;;) {
        std::size_t p = linha.find('|', inicio);
        if (p == std::string_view::npos) {
            if (inicio < linha.size() || MItens.empty()) MItens.push_back(linha.substr(inicio));
            break;
        }
        MItens.push_back(linha.substr(inicio, p - inicio));
        inicio = p + 1;
    }
}

std::string_view TItensLinha::operator[](int n) const {
    if (n < 0 || n >= Count()) FalhaIndiceLista(n);
    return MItens[static_cast<std::size_t>(n)];
}
