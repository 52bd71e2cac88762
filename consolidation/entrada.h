#pragma once
// Input files, read once into memory: 8-bit text kept byte for byte, cut into lines.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/memoria.h"

struct TArquivoEntrada {
    std::string Caminho;                    // as the caller gave it
    // The file's bytes; held apart so that moving the file keeps the lines valid.
    std::unique_ptr<TBlocoBytes> Conteudo;
    std::vector<std::uint32_t> Codigos;     // each line's record code packed by CodigoCompacto (0 = none)

    // The lines up to and including the first 9999 line, without line breaks.
    std::size_t QuantidadeLinhas() const { return Codigos.size(); }
    std::string_view Linha(std::size_t i) const;
    std::vector<std::string_view> Linhas() const;

    // Where each line starts in the bytes, and where the one after the last would: 4 bytes a line for
    // files under 4 GB, 8 above. A line ends where the next starts, less its line break.
    std::vector<std::uint32_t> Inicios32;
    std::vector<std::uint64_t> Inicios64;
};

// A record code of four characters packed into one number, to compare codes quickly; 0 for any other text.
inline std::uint32_t CodigoCompacto(std::string_view codigo) {
    if (codigo.size() != 4) return 0;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(codigo[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(codigo[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(codigo[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(codigo[3])) << 24;
}

// Reads a file: a UTF-8 byte-order mark before the first line is dropped; CR LF, LF and CR end lines;
// what follows the first 9999 line (a digital signature) is not read. Only a regular file or a pipe is
// read. Raises EVaranex naming the file when it cannot be read (memory that runs out included).
TArquivoEntrada CarregaArquivo(const std::string& caminho);

// Cuts a text into lines as CarregaArquivo does (without the 9999 rule).
std::vector<std::string_view> CortaEmLinhas(std::string_view texto);
