// varanex-sped: consolidates the EFD-Contribuições files of a head office and its branches.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "consolidation/saida.h"
#include "consolidation/uConsolidacao.h"
#include "util/erros.h"

namespace {
// "Arquivos lidos: 2 de 3; etapas: 4 de 11; 1,5 MB lidos (Bloco C)"
std::string LinhaDeProgresso(const TProgresso& p) {
    // One decimal, with the point swapped for a comma: 1572864 bytes gives "1.5" and then "1,5".
    char mb[32];
    std::snprintf(mb, sizeof mb, "%.1f", static_cast<double>(p.BytesLidos) / (1024.0 * 1024.0));
    for (char* c = mb; *c; ++c)
        if (*c == '.') *c = ',';
    return "Arquivos lidos: " + std::to_string(p.ArquivosLidos) + " de " + std::to_string(p.TotalArquivos) +
           "; etapas: " + std::to_string(p.EtapasFeitas) + " de " + std::to_string(p.TotalEtapas) + "; " + mb +
           " MB lidos";
}

// Writes every byte to standard output; 0 or the error.
int EscreveNaSaidaPadrao(std::string_view texto) {
    // Loops over partial writes and retries on EINTR; a write of zero bytes returns EIO, so the
    // loop cannot spin.
    while (!texto.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, texto.data(), texto.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        texto.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Unifica os arquivos EFD-Contribuições (SPED PIS/COFINS) da matriz e das filiais em um só arquivo.",
                 "varanex-sped"};
    std::string matriz;
    std::vector<std::string> filiais;
    std::string saida;
    // MATRIZ is the first positional argument; FILIAL takes every positional argument after it, in
    // the order given.
    app.add_option("MATRIZ", matriz, "Arquivo SPED da matriz")->required();
    app.add_option("FILIAL", filiais, "Arquivos SPED das filiais, na ordem desejada");
    app.add_option("-o,--saida", saida, "Arquivo consolidado a gravar")->required();
    bool silencioso = false;
    app.add_flag("-q,--quiet", silencioso, "Não mostra o relatório da unificação");
    bool estrito = false;
    app.add_flag("--estrito", estrito,
                 "Para diante de qualquer aviso sobre os arquivos de entrada, sem gravar nada (saída 1)");
    TOpcoesUnificacao opcoes;
    app.add_flag("--converter-utf8", opcoes.ConverteUtf8,
                 "Grava em ISO-8859-1 o texto dos arquivos que estão em UTF-8");
    app.set_version_flag("--version", std::string("varanex-sped ") + VARANEX_VERSAO);
    app.get_formatter()->label("REQUIRED", "OBRIGATÓRIO");

    InstalaTratamentoDeSinais();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as a ParseError with exit code 0, and app.exit prints
        // them. Any other parse error prints the message and the help, then exits with 2.
        if (e.get_exit_code() == 0) return app.exit(e);
        std::cerr << e.what() << "\n\n" << app.help();
        return 2;
    }

    // The list passed on starts with the head office, followed by the branches.
    std::vector<std::string> arquivos{matriz};
    arquivos.insert(arquivos.end(), filiais.begin(), filiais.end());
    TRelatorioUnificacao relatorio;
    TAcompanhamento acompanhamento;
    // A progress line, rewritten in place, only when someone watches the terminal.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::size_t largura = 0;
    if (terminal)
        acompanhamento.AoProgredir = [&](const TProgresso& p) {
            const std::string linha = LinhaDeProgresso(p);
            // '\r' returns to the start of the line. When the new line is shorter, spaces cover
            // the rest of the old one: after a 60-character line, a 58-character line gets 2
            // spaces.
            std::cerr << '\r' << linha << std::string(linha.size() < largura ? largura - linha.size() : 0, ' ')
                      << std::flush;
            largura = linha.size();
        };
    auto apagaProgresso = [&] {
        // largura stays 0 when stderr is not a terminal, so this does nothing there. It runs
        // before anything else is written to stderr, so messages never start in the middle of a
        // progress line.
        if (largura > 0) std::cerr << '\r' << std::string(largura, ' ') << '\r' << std::flush;
        largura = 0;
    };
    // The warnings about the inputs, on standard error, after a failure or when they stop the run.
    auto mostraAvisos = [&] {
        if (relatorio.Avisos().empty()) return;
        std::cerr << "Avisos sobre os arquivos de entrada:\n";
        for (const auto& a : relatorio.Avisos()) std::cerr << "  - " << a << "\n";
    };
    // With --estrito the answer to any warning is no, so UnificaParaArquivo returns false and the
    // branch below exits with 1.
    if (estrito) acompanhamento.ConfirmaAvisos = [](const std::vector<std::string>&) { return false; };
    try {
        const bool gravou = UnificaParaArquivo(matriz, arquivos, saida, relatorio, acompanhamento, opcoes);
        if (!gravou) {
            apagaProgresso();
            std::cerr << "Nada foi gravado: com --estrito, qualquer aviso sobre os arquivos de entrada interrompe a "
                         "unificação.\n";
            mostraAvisos();
            return 1;
        }
    } catch (const EErroLeitura& e) {
        // A line that cannot be read: what the checks found about the files often tells why.
        apagaProgresso();
        std::cerr << e.what() << "\n";
        mostraAvisos();
        return 1;
    } catch (const std::bad_alloc&) {
        apagaProgresso();
        std::cerr << "Memória insuficiente para a unificação.\n";
        return 1;
    } catch (const std::exception& e) {
        apagaProgresso();
        std::cerr << e.what() << "\n";
        return 1;
    }
    apagaProgresso();
    // Success goes to standard output through the write loop, so a failed write is reported on
    // stderr and ends with 1. Exit codes: 0 on success, 1 on any failure or refusal, 2 on bad
    // arguments.
    std::string texto = "Unificação Concluida.\n";
    if (!silencioso) texto += "\n" + relatorio.Texto();
    if (const int erro = EscreveNaSaidaPadrao(texto)) {
        std::cerr << "Não foi possível escrever na saída padrão: " << DescricaoErroGravacao(erro) << ".\n";
        return 1;
    }
    return 0;
}
