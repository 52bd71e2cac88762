// varanex-sped: consolidates the EFD-Contribuições files of a head office and its branches.
#include <CLI/CLI.hpp>

#include <iostream>

#include "consolidation/uConsolidacao.h"
#include "util/erros.h"

int main(int argc, char** argv) {
    CLI::App app{"Unifica os arquivos EFD-Contribuições (SPED PIS/COFINS) da matriz e das filiais em um só arquivo.",
                 "varanex-sped"};
    std::string matriz;
    std::vector<std::string> filiais;
    std::string saida;
    app.add_option("MATRIZ", matriz, "Arquivo SPED da matriz")->required();
    app.add_option("FILIAL", filiais, "Arquivos SPED das filiais, na ordem desejada");
    app.add_option("-o,--saida", saida, "Arquivo consolidado a gravar")->required();
    app.set_version_flag("--version", std::string("varanex-sped ") + VARANEX_VERSAO);
    app.get_formatter()->label("REQUIRED", "OBRIGATÓRIO");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::cerr << e.what() << "\n\n" << app.help();
        return 2;
    }

    std::vector<std::string> arquivos{matriz};
    arquivos.insert(arquivos.end(), filiais.begin(), filiais.end());
    try {
        UnificaParaArquivo(matriz, arquivos, saida);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::cout << "Unificação Concluida." << "\n";
    return 0;
}
