/*
 * Implements the text replacement and search helpers, and the slow path for finding a line's
 * record code between its first two bars.
 */
#include "consolidation/FuncoesVaranex.h"

std::string SubstituiTodos(std::string_view texto, std::string_view antigo, std::string_view novo) {
    std::string r(texto);
    // An empty 'antigo' would match at every position forever, so the text comes back unchanged.
    if (antigo.empty() || antigo == novo) return r;
    std::string saida;
    saida.reserve(r.size());
    std::size_t inicio = 0;
    for (;;) {
        std::size_t p = r.find(antigo, inicio);
        if (p == std::string::npos) break;
        saida.append(r, inicio, p - inicio);
        saida += novo;
        // Searching resumes past the match, so matches never overlap ("aaa", "aa"→"b" gives "ba").
        inicio = p + antigo.size();
    }
    saida.append(r, inicio, std::string::npos);
    return saida;
}

bool ContemTexto(std::string_view parte, std::string_view texto) { return texto.find(parte) != std::string_view::npos; }

std::string_view CodigoDeOutraLinha(std::string_view linha) {
    std::size_t p = linha.find('|');
    if (p == std::string_view::npos) return {};
    std::size_t q = linha.find('|', p + 1);
    // With no second bar, the code is everything after the first.
    return q == std::string_view::npos ? linha.substr(p + 1) : linha.substr(p + 1, q - p - 1);
}
