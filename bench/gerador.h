#pragma once
// Generator of large EFD-Contribuições input sets for measuring the consolidation: one company, a head
// office and its branches, the same period and layout 006, the records of a retail and distribution company
// in its proportions, every other record code of the layout a few times, and lines of codes that are not
// of this layout. The same seed, file count and size always give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct TResumoGerado {
    std::vector<std::string> Arquivos;  // the head office's file first, then the branches
    std::uint64_t Bytes = 0;
    std::uint64_t Linhas = 0;
};

// Writes QuantidadeArquivos files (1 head office + QuantidadeArquivos - 1 branches) of about BytesAlvo
// bytes in all into Pasta (created when missing), named as NomeDoArquivo says. Throws std::runtime_error
// when a file cannot be written.
TResumoGerado GeraConjuntoResumo(std::uint64_t Semente, int QuantidadeArquivos, std::uint64_t BytesAlvo,
                                 const std::string& Pasta);

// The name of file Ordem (0 the head office) of a set of QuantidadeArquivos: matriz.txt, then filial-01.txt,
// filial-02.txt, ... with as many digits as the last branch needs (at least two), so that the names sort
// in the order of the files, as a shell's wildcard lists them.
std::string NomeDoArquivo(int Ordem, int QuantidadeArquivos);

// The same, returning only the paths (head office first).
std::vector<std::string> GeraConjunto(std::uint64_t Semente, int QuantidadeArquivos, std::uint64_t BytesAlvo,
                                      const std::string& Pasta);

// FNV-1a 64 over a file's bytes (throws std::runtime_error when it cannot be read).
std::uint64_t Fnv1a64Arquivo(const std::string& Caminho);
std::uint64_t Fnv1a64(const void* Dados, std::size_t Tamanho, std::uint64_t Base = 14695981039346656037ull);

}  // namespace bench
