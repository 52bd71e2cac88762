#pragma once
// Helpers shared by the tests of records and lines: a record read from one line, the message of the error
// an action raises, lines made of fields and fields taken back out of lines.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "util/erros.h"
#include "util/itens_linha.h"

namespace apoio {

// A record of type T (built with 'args') read from one input line.
template <class T, class... A>
std::unique_ptr<T> Le(const std::string& linha, A&&... args) {
    auto r = std::make_unique<T>(std::forward<A>(args)...);
    const TItensLinha itens(linha);
    r->LeCampos(itens);
    return r;
}

// The message of the error the action raises, or "(no error)".
template <class F>
std::string Erro(F&& acao) {
    try {
        std::forward<F>(acao)();
    } catch (const EVaranex& e) {
        return e.what();
    }
    return "(no error)";
}

// "|a|b|...|" from the fields, field 1 (the code) first.
inline std::string Linha(const std::vector<std::string>& campos) {
    std::string l = "|";
    for (const auto& c : campos) l += c + "|";
    return l;
}

// The fields with some of them replaced (key = field number, 1 = the code).
inline std::vector<std::string> Com(std::vector<std::string> campos, const std::map<int, std::string>& trocas) {
    for (const auto& [n, v] : trocas) campos.at(static_cast<std::size_t>(n - 1)) = v;
    return campos;
}

// The lines followed by more lines.
inline std::vector<std::string> Seguidas(std::vector<std::string> linhas, const std::vector<std::string>& mais) {
    linhas.insert(linhas.end(), mais.begin(), mais.end());
    return linhas;
}

// The pieces of a line between its bars, numbered as fields: [0] is what stands before the first bar,
// [1] the record code, [n] field n. Nothing after the last bar counts.
inline std::vector<std::string> Campos(const std::string& linha) {
    std::vector<std::string> r;
    std::size_t inicio = 0;
    for (std::size_t barra = linha.find('|'); barra != std::string::npos; barra = linha.find('|', inicio)) {
        r.push_back(linha.substr(inicio, barra - inicio));
        inicio = barra + 1;
    }
    if (inicio < linha.size() || r.empty()) r.push_back(linha.substr(inicio));
    return r;
}

// Field n of a line (1 = the code); throws when the line has no such field.
inline std::string Campo(const std::string& linha, int n) { return Campos(linha).at(static_cast<std::size_t>(n)); }

// How many fields a "|...|" line has, the code included.
inline int QuantidadeCampos(const std::string& linha) { return static_cast<int>(Campos(linha).size()) - 1; }

// The code of each line ("|C100|...|" gives "C100").
inline std::vector<std::string> Codigos(const std::vector<std::string>& linhas) {
    std::vector<std::string> r;
    for (const auto& l : linhas) r.push_back(Campos(l).size() > 1 ? Campos(l)[1] : std::string{});
    return r;
}

// The lines whose record code begins with the block's letter.
inline std::vector<std::string> DoBloco(const std::vector<std::string>& linhas, char bloco) {
    std::vector<std::string> r;
    for (const auto& l : linhas)
        if (l.size() > 1 && l[1] == bloco) r.push_back(l);
    return r;
}

}  // namespace apoio
