// Fuzz target: the whole consolidation on one to three input files cut from the data at "\n====\n".
// Bad input must end in a message; a consolidation that succeeds gives lines whose counts agree.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_arquivo.h"

namespace {
const std::filesystem::path& Pasta() {
    static const std::filesystem::path p = [] {
        auto d = std::filesystem::temp_directory_path() / ("varanex-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return p;
}

void ConfereLinhas(const std::vector<std::string>& linhas) {
    std::map<char, long> porBloco;
    for (const auto& l : linhas) {
        if (l.size() < 6 || l.front() != '|' || l.back() != '|') __builtin_trap();
        for (char c : l)
            if (c == '\r' || c == '\n') __builtin_trap();
        porBloco[l[1]]++;
    }
    for (const auto& l : linhas)
        if (l.compare(2, 3, "990") == 0 && std::stol(l.substr(6)) != porBloco[l[1]]) __builtin_trap();
    if (linhas.back() != "|9999|" + std::to_string(linhas.size()) + "|") __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n) {
    const std::string tudo(reinterpret_cast<const char*>(dados), n);
    std::vector<std::string> caminhos;
    std::size_t inicio = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t fim = i == 2 ? std::string::npos : tudo.find("\n====\n", inicio);
        const std::string parte = tudo.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        const auto caminho = (Pasta() / ("f" + std::to_string(i) + ".txt")).string();
        std::ofstream(caminho, std::ios::binary) << parte;
        caminhos.push_back(caminho);
        if (fim == std::string::npos) break;
        inicio = fim + 6;
    }
    try {
        TClassUnificaArquivo unifica;
        auto raiz = unifica.GeraRegistros(caminhos[0], caminhos);
        TEFD_Arquivo arquivo;
        ConfereLinhas(arquivo.MontaArquivo(raiz.get()));
    } catch (const EVaranex& e) {
        if (e.what()[0] == '\0') __builtin_trap();
    }
    return 0;
}
