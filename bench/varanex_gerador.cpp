// varanex-gerador PASTA TAMANHO [ARQUIVOS [SEMENTE]]
// Writes a generated input set (matriz.txt, filial-01.txt, ...; filial-001.txt, ... past 99 branches) of
// about TAMANHO bytes (suffixes K, M, G) into PASTA and prints the file count, bytes and lines, and the paths,
// one a line.
#include "bench/gerador.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {
bool LeTamanho(const std::string& t, std::uint64_t& saida) {
    char* fim = nullptr;
    const double v = std::strtod(t.c_str(), &fim);
    if (fim == t.c_str() || v <= 0) return false;
    double mult = 1;
    const std::string sufixo(fim);
    if (sufixo == "K" || sufixo == "k") mult = 1e3;
    else if (sufixo == "M" || sufixo == "m") mult = 1e6;
    else if (sufixo == "G" || sufixo == "g") mult = 1e9;
    else if (!sufixo.empty()) return false;
    saida = static_cast<std::uint64_t>(v * mult);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "uso: varanex-gerador PASTA TAMANHO[K|M|G] [ARQUIVOS=10] [SEMENTE=1]\n");
        return 2;
    }
    std::uint64_t bytes = 0;
    if (!LeTamanho(argv[2], bytes)) {
        std::fprintf(stderr, "tamanho inv\xE1lido: %s\n", argv[2]);
        return 2;
    }
    const int arquivos = argc > 3 ? std::atoi(argv[3]) : 10;
    const std::uint64_t semente = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
    if (arquivos < 1) {
        std::fprintf(stderr, "quantidade de arquivos inv\xE1lida: %s\n", argv[3]);
        return 2;
    }
    try {
        const auto inicio = std::chrono::steady_clock::now();
        const bench::TResumoGerado r = bench::GeraConjuntoResumo(semente, arquivos, bytes, argv[1]);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        std::printf("%zu arquivos, %llu bytes, %llu linhas, %.2f s\n", r.Arquivos.size(),
                    static_cast<unsigned long long>(r.Bytes), static_cast<unsigned long long>(r.Linhas), s);
        for (const std::string& a : r.Arquivos) std::printf("%s\n", a.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
