// The varanex-sped command, run for real on files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "apoio/apoio_testes.h"

namespace {

using apoio::ExecutaCli;
using apoio::TPastaTemporaria;

TEST(Comando, HeadOfficeAloneWritesAFileWithCrLfAndNoBom) {
    TPastaTemporaria p;
    auto m = p.Grava("m.txt", apoio::CabecalhoMatriz());
    // Without the report: the message alone.
    auto r = ExecutaCli({m, "--quiet", "-o", p / "saida.txt"});
    EXPECT_EQ(r.Saida, 0) << r.Stderr;
    EXPECT_EQ(r.Stdout, "Unificação Concluida.\n");
    EXPECT_EQ(r.Stderr, "");
    const std::string bytes = apoio::LeBytes(p / "saida.txt");
    ASSERT_FALSE(bytes.empty());
    // The first six bytes must be the 0000 record itself, so no byte-order mark may precede it.
    EXPECT_EQ(bytes.substr(0, 6), "|0000|");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    auto linhas = apoio::LeLinhasCrLf(p / "saida.txt");
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
    // The file read back must equal what the in-process consolidation returns for the same head
    // office.
    EXPECT_EQ(linhas, apoio::Consolida(m));
}

TEST(Comando, AccentedTextsAreKeptByteForByte) {
    TPastaTemporaria p;
    auto cab = apoio::CabecalhoMatriz();
    // The company name holds raw bytes above 0x7F; the output must carry them unchanged, with no
    // re-encoding.
    cab[0] = "|0000|006|0|||01012024|31012024|COM\xC9RCIO S\xC3O JO\xC3O \x80 LTDA|11222333000181|SP|3550308||00|0|";
    auto m = p.Grava("m.txt", cab);
    auto f = p.Grava("f.txt", {"|0000|006|0|||01012024|31012024|FILIAL|11222333000262|RJ|3304557||00|0|",
                               "|0140|E2|FILIAL A\xC7\xDA\x43\x41R|11222333000262|RJ||3304557|||"});
    auto r = ExecutaCli({m, f, "-o", p / "saida.txt"});
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    auto linhas = apoio::LeLinhasCrLf(p / "saida.txt");
    // The output header equals the head office header byte for byte.
    EXPECT_EQ(linhas[0], cab[0]);
    EXPECT_NE(
        std::find(linhas.begin(), linhas.end(), "|0140|E2|FILIAL A\xC7\xDA\x43\x41R|11222333000262|RJ||3304557|||"),
        linhas.end());
}

TEST(Comando, ExamplesConsolidateIntoAFileWhoseCountsAgree) {
    TPastaTemporaria p;
    const std::string d = apoio::DirExemplos();
    auto r = ExecutaCli({d + "/matriz.txt", d + "/filial-campinas.txt", d + "/filial-recife.txt", "-o", p / "c.txt"});
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    auto linhas = apoio::LeLinhasCrLf(p / "c.txt");
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
    // rfind with position 0 is a prefix test; exactly three 0140 records are expected across the
    // three inputs.
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), [](auto& l) { return l.rfind("|0140|", 0) == 0; }), 3);
    // Every block carries records: its opening record says so and it holds more than opening and closer.
    for (const std::string bloco : {"0", "A", "C", "D", "F", "M", "1"}) {
        const std::string abertura = "|" + bloco + "001|0|";
        EXPECT_NE(std::find(linhas.begin(), linhas.end(), abertura), linhas.end()) << bloco;
        EXPECT_GT(std::count_if(linhas.begin(), linhas.end(), [&](auto& l) { return l.compare(1, 1, bloco) == 0; }), 5)
            << bloco;
    }
    // Blocks I and P as the head office's file has them, empty.
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), "|I001|1|"), linhas.end());
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), "|P001|1|"), linhas.end());
}

TEST(Comando, ReadingErrorStopsWithFileAndLineAndWritesNothing) {
    TPastaTemporaria p;
    auto m = p.Grava("m.txt", apoio::CabecalhoMatriz());
    auto f = p.Grava("f.txt", {"|0000|006|", "", "|9999|3|"});
    auto r = ExecutaCli({m, f, "-o", p / "saida.txt"});
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr, f + ", linha 2: List index out of bounds (1)\n");
    EXPECT_FALSE(std::filesystem::exists(p / "saida.txt"));
    // An existing target is left untouched, and no temporary file is left behind.
    p.GravaBytes("saida.txt", "conteudo anterior");
    r = ExecutaCli({m, f, "-o", p / "saida.txt"});
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(apoio::LeBytes(p / "saida.txt"), "conteudo anterior");
    // Exactly three entries remain, m.txt, f.txt and saida.txt, so no temporary file survived the
    // failed run.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.Caminho()), {}), 3);
}

TEST(Comando, OutputThatIsAnInputIsRefused) {
    TPastaTemporaria p;
    auto m = p.Grava("m.txt", apoio::CabecalhoMatriz());
    auto f = p.Grava("f.txt", {"|0000|006|"});
    const std::string antes = apoio::LeBytes(f);
    // The second path reaches f.txt through a "." segment, so the refusal must compare resolved
    // paths rather than strings, and the message echoes the path as it was given.
    for (const std::string& saida : {f, (p.Caminho() / "." / "f.txt").string(), m}) {
        auto r = ExecutaCli({m, f, "-o", saida});
        EXPECT_EQ(r.Saida, 1) << saida;
        EXPECT_EQ(r.Stderr, "O arquivo de saída \"" + saida + "\" é um dos arquivos de entrada; escolha outro nome.\n");
    }
    // The branch file was not overwritten by any of the refused runs.
    EXPECT_EQ(apoio::LeBytes(f), antes);
}

TEST(Comando, OutputFolderMissingOrNotWritable) {
    TPastaTemporaria p;
    auto m = p.Grava("m.txt", apoio::CabecalhoMatriz());
    auto r = ExecutaCli({m, "-o", p / "nao-existe/saida.txt"});
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Stderr,
              "Não foi possível gravar o arquivo \"" + (p / "nao-existe/saida.txt") + "\": a pasta não existe.\n");
    // A device is refused, not replaced.
    r = ExecutaCli({m, "-o", "/dev/full"});
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Stderr, "Não foi possível gravar o arquivo \"/dev/full\": o destino não é um arquivo comum.\n");
    // Checking that /dev/full is still a character device shows no regular file took its place.
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(Comando, UsageHelpAndVersion) {
    auto semArgs = ExecutaCli({});
    // Usage errors (no arguments, no output option, unknown option) exit with 2, while --help and
    // --version exit with 0 and write to stdout.
    EXPECT_EQ(semArgs.Saida, 2);
    EXPECT_NE(semArgs.Stderr.find("MATRIZ"), std::string::npos);
    auto semSaida = ExecutaCli({"m.txt"});
    EXPECT_EQ(semSaida.Saida, 2);
    EXPECT_NE(semSaida.Stderr.find("--saida"), std::string::npos);
    auto opcaoDesconhecida = ExecutaCli({"m.txt", "-o", "x", "--nada"});
    EXPECT_EQ(opcaoDesconhecida.Saida, 2);
    auto ajuda = ExecutaCli({"--help"});
    EXPECT_EQ(ajuda.Saida, 0);
    EXPECT_NE(ajuda.Stdout.find("FILIAL"), std::string::npos);
    auto versao = ExecutaCli({"--version"});
    EXPECT_EQ(versao.Saida, 0);
    EXPECT_EQ(versao.Stdout.rfind("varanex-sped ", 0), 0u);
}

TEST(Comando, SameOutputWhateverTheMachineLocale) {
    TPastaTemporaria p;
    const std::string d = apoio::DirExemplos();
    auto r1 = ExecutaCli({d + "/matriz.txt", "-o", p / "a.txt"});
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    auto r2 = ExecutaCli({d + "/matriz.txt", "-o", p / "b.txt"});
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
    ASSERT_EQ(r1.Saida, 0);
    ASSERT_EQ(r2.Saida, 0);
    EXPECT_EQ(apoio::LeBytes(p / "a.txt"), apoio::LeBytes(p / "b.txt"));
    // The decimal comma in 2500,00 survives, so number formatting does not follow the machine
    // locale.
    EXPECT_NE(apoio::LeBytes(p / "a.txt").find("|0900|2500,00|"), std::string::npos);
}

TEST(Comando, StandardOutputThatCannotBeWrittenIsAFailure) {
    TPastaTemporaria p;
    auto m = p.Grava("m.txt", apoio::CabecalhoMatriz());
    const struct {
        const char* Descricao;
        std::vector<std::string> Opcoes;
    } casos[] = {{"the message alone", {"--quiet"}}, {"the message and the report", {}}};
    for (const auto& c : casos) {
        std::vector<std::string> argumentos{m, "-o", p / "saida.txt"};
        argumentos.insert(argumentos.end(), c.Opcoes.begin(), c.Opcoes.end());
        // Standard output goes to /dev/full, where every write fails for lack of space; both the
        // quiet and the reporting modes must exit with 1 and say so on stderr.
        const auto r = ExecutaCli(argumentos, {.SaidaPadrao = "/dev/full"});
        EXPECT_EQ(r.Saida, 1) << c.Descricao;
        EXPECT_EQ(r.Stderr, "Não foi possível escrever na saída padrão: não há espaço no disco.\n") << c.Descricao;
    }
}

}  // namespace
