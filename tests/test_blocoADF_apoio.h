#pragma once
// Helpers of the block A, D and F tests: records read from one line, and consolidations of small files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "apoio/registros.h"
#include "efd/efd_base.h"

namespace blocoadf {

using apoio::DoBloco;
using apoio::Erro;
using apoio::Le;

// Input files in a temporary folder: each file is the usual header followed by the given lines.
class TArquivos {
public:
    std::string Grava(const std::string& nome, const std::vector<std::string>& linhas) {
        std::vector<std::string> todas = apoio::CabecalhoMatriz();
        todas.insert(todas.end(), linhas.begin(), linhas.end());
        todas.push_back("|9999|" + std::to_string(todas.size() + 1) + "|");
        return MPasta.Grava(nome, todas);
    }
    // The 1-based line, in the written file, of the first of the lines given to Grava.
    static int LinhaDoPrimeiroBloco() { return static_cast<int>(apoio::CabecalhoMatriz().size()) + 1; }

    // Consolidates a head office file and branch files made of these lines.
    std::vector<std::string> Consolida(const std::vector<std::vector<std::string>>& arquivos) {
        std::vector<std::string> caminhos;
        for (std::size_t i = 0; i < arquivos.size(); ++i)
            caminhos.push_back(Grava("arquivo" + std::to_string(i + 1) + ".txt", arquivos[i]));
        std::vector<std::string> filiais(caminhos.begin() + 1, caminhos.end());
        return apoio::Consolida(caminhos.front(), filiais);
    }
    std::string Caminho(int i) const { return MPasta / ("arquivo" + std::to_string(i) + ".txt"); }

private:
    apoio::TPastaTemporaria MPasta;
};

}  // namespace blocoadf
