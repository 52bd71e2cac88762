#pragma once
// Helpers used by every reader: text replacement and search, the cutting of a line into items and the
// conversions of items into values.
#include <string>
#include <string_view>

#include "util/conversoes.h"
#include "util/itens_linha.h"

// Text with every occurrence of 'antigo' replaced by 'novo'.
std::string SubstituiTodos(std::string_view texto, std::string_view antigo, std::string_view novo);
// Whether 'parte' occurs in 'texto'.
bool ContemTexto(std::string_view parte, std::string_view texto);
// The record code of a line (its item 1) without cutting the whole line; empty when it has none.
// Inline for the usual line, "|" and a code of four characters: every line read asks for its code.
std::string_view CodigoDeOutraLinha(std::string_view linha);
inline std::string_view CodigoDaLinha(std::string_view linha) {
    if (linha.size() >= 6 && linha[0] == '|' && linha[5] == '|' && linha[1] != '|' && linha[2] != '|' &&
        linha[3] != '|' && linha[4] != '|')
        return linha.substr(1, 4);
    return CodigoDeOutraLinha(linha);
}
