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

// Every line is whole (a bar, a code of four characters, a bar, and the fields, if any: a record carried as it
// was read keeps a line that had none); each block's closer, each 9900 and the 9990 and 9999 agree with the
// lines; no code is counted twice or listed without lines.
void ConfereLinhas(const std::vector<std::string>& linhas) {
    if (linhas.empty() || linhas.front().compare(0, 6, "|0000|") != 0) __builtin_trap();
    std::map<char, long> porBloco;
    std::map<std::string, long> porCodigo, declarados;
    for (const auto& l : linhas) {
        if (l.size() < 6 || l.front() != '|' || l.back() != '|' || l[5] != '|') __builtin_trap();
        for (char c : l)
            if (c == '\r' || c == '\n') __builtin_trap();
        porBloco[l[1]]++;
        porCodigo[l.substr(1, 4)]++;
    }
    long fechamentos = 0;
    for (const auto& l : linhas) {
        const std::string codigo = l.substr(1, 4), resto = l.substr(6, l.size() - 7);
        if (codigo == "9900") {
            const auto barra = resto.find('|');
            if (barra == std::string::npos) __builtin_trap();
            if (!declarados.emplace(resto.substr(0, barra), std::stol(resto.substr(barra + 1))).second)
                __builtin_trap();
        } else if (codigo.compare(1, 3, "990") == 0) {
            ++fechamentos;
            if (std::stol(resto) != porBloco[codigo[0]]) __builtin_trap();
        } else if (codigo == "9999" && std::stol(resto) != static_cast<long>(linhas.size())) {
            __builtin_trap();
        }
    }
    if (declarados != porCodigo) __builtin_trap();
    for (const auto& [bloco, quantidade] : porBloco)
        if (!porCodigo.count(std::string(1, bloco) + "990")) __builtin_trap();
    if (fechamentos != static_cast<long>(porBloco.size())) __builtin_trap();
    if (linhas.back().compare(0, 6, "|9999|") != 0) __builtin_trap();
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
