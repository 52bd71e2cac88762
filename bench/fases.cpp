// varanex-fases SAIDA MATRIZ [FILIAL ...]
// Runs the consolidation phase by phase, and prints for each phase its wall time, the heap in use at its end
// (glibc's mallinfo2) and the resident set (current and peak, from /proc/self/status). First as the command
// does it: reading, the documents going out to a body file as each file is read; assembling and writing the
// output, the body copied in; releasing the tree. Then holding every line: reading the files alone (then
// released), the engine's passes (which read the files again and keep them until the engine is released),
// the release of the engine, rendering every line of the tree without writing, assembling, rendering and
// writing the output file, releasing the tree.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "consolidation/corpo.h"
#include "consolidation/entrada.h"
#include "consolidation/saida.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_arquivo.h"
#include "efd/efd_bloco_0.h"

namespace {
long KbDoStatus(const char* campo) {
    std::ifstream f("/proc/self/status");
    std::string linha;
    const std::string prefixo = std::string(campo) + ":";
    while (std::getline(f, linha))
        if (linha.compare(0, prefixo.size(), prefixo) == 0) return std::stol(linha.substr(prefixo.size()));
    return -1;
}

class TFase {
public:
    explicit TFase(const char* nome) : MNome(nome), MInicio(std::chrono::steady_clock::now()) {}
    ~TFase() {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - MInicio).count();
        const struct mallinfo2 m = mallinfo2();
        std::printf("| %-44s | %8.2f | %9.1f | %9.1f | %9.1f |\n", MNome, s,
                    static_cast<double>(m.uordblks + m.hblkhd) / 1e6,
                    static_cast<double>(KbDoStatus("VmRSS")) * 1024 / 1e6,
                    static_cast<double>(KbDoStatus("VmHWM")) * 1024 / 1e6);
        std::fflush(stdout);
    }

private:
    const char* MNome;
    std::chrono::steady_clock::time_point MInicio;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: varanex-fases SAIDA MATRIZ [FILIAL ...]\n");
        return 2;
    }
    const std::string saida = argv[1];
    std::vector<std::string> arquivos(argv + 2, argv + argc);
    try {
        std::printf("| %-44s | %8s | %9s | %9s | %9s |\n", "phase", "seconds", "heap MB", "RSS MB", "peak MB");
        std::printf("|%s|---------:|----------:|----------:|----------:|\n", std::string(46, '-').c_str());
        // First the way the command runs (its peak is the process's until then): the documents going out as
        // each file is read, to a body file beside the output or, where they stand as they go out, left in the
        // inputs; both copied into the output after block 0.
        {
            TArvore<TEFD_Registro_0000> raizFluxo;
            TCorpoDaSaida corpo(saida);
            std::vector<TClassUnificaArquivo::TEntradaLida> lidas;
            {
                TFase f("reading, documents going out to the body");
                TClassUnificaArquivo unifica;
                unifica.MEmFluxo = true;
                unifica.MCorpo = [&](std::string_view bytes) { return corpo.Acrescenta(bytes); };
                raizFluxo = unifica.GeraRegistros(arquivos[0], arquivos);
                lidas = unifica.EntradasLidas();
            }
            {
                TFase f("assembly and writing, the body copied in");
                corpo.Confere();
                TEFD_Arquivo arquivo;
                GravaSaidaComCorpo(saida, arquivos, raizFluxo.get(), arquivo, corpo, lidas);
            }
            TFase f("tree and body released");
            raizFluxo.reset();
        }
        // Then every line held, as the passes hold them when nothing goes out.
        {
            std::vector<TArquivoEntrada> lidos;
            {
                TFase f("reading and cutting the files into lines");
                for (const auto& a : arquivos) lidos.push_back(CarregaArquivo(a));
            }
            TFase f("(the files released)");
            lidos.clear();
            lidos.shrink_to_fit();
        }
        TArvore<TEFD_Registro_0000> raiz;
        {
            auto unifica = std::make_unique<TClassUnificaArquivo>();
            {
                TFase f("passes holding every line (files read again)");
                raiz = unifica->GeraRegistros(arquivos[0], arquivos);
            }
            TFase f("engine released (its copy of the files)");
            unifica.reset();
        }
        TEFD_Arquivo arquivo;
        {
            TFase f("assembly and rendering, no writing");
            std::size_t bytes = 0;
            arquivo.MontaArquivoEmBlocos(raiz.get(), "\r\n", [&](std::string_view b) { bytes += b.size(); });
            std::printf("(%zu bytes rendered)\n", bytes);
        }
        {
            TFase f("assembly, rendering and writing the output");
            TEFD_Arquivo outro;
            GravaArquivoSaida(saida, arquivos,
                              [&](const auto& escreve) { outro.MontaArquivoEmBlocos(raiz.get(), "\r\n", escreve); });
        }
        {
            TFase f("tree released");
            raiz.reset();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
