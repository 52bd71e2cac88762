#pragma once
// Input files, read once into memory: 8-bit text kept byte for byte, cut into lines.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TArquivoEntrada {
    std::string Caminho;                    // as the caller gave it
    std::unique_ptr<std::string> Conteudo;  // the file's bytes; held apart so that moving the file keeps the lines valid
    std::vector<std::string_view> Linhas;   // up to and including the first 9999 line, without line breaks
};

// Reads a file: a UTF-8 byte-order mark before the first line is dropped; CR LF, LF and CR end lines;
// what follows the first 9999 line (a digital signature) is not read. Raises EVaranex naming the file
// when it cannot be read.
TArquivoEntrada CarregaArquivo(const std::string& caminho);

// Cuts a text into lines as CarregaArquivo does (without the 9999 rule).
std::vector<std::string_view> CortaEmLinhas(std::string_view texto);
