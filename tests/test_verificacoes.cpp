// Damaged input files, each kept under tests/dados/danificados/, through the real command: the warnings each
// must raise, in the report of a run that goes on and, with --estrito, on standard error of a run that stops
// with nothing written. Then UTF-8 text written as ISO-8859-1 (--converter-utf8), and the examples and the
// public sample files, which must raise no warning they should not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"

namespace fs = std::filesystem;

namespace {

using apoio::ExecutaCli;
using apoio::TPastaTemporaria;

// Every damaged input is looked up under the tests' own dados/danificados folder, and the first
// test asserts each one is a regular file before running it.
std::string Danificado(const std::string& nome) { return apoio::DirTestes() + "/dados/danificados/" + nome; }

// The head file given first in every run here; the "%m" marker in expected warnings is replaced by
// this path, so a warning that compares two inputs names it.
const std::string Matriz = Danificado("matriz.txt");
// The trailing newline matters: ConfereEstrito compares standard error exactly, this line first,
// then the heading and the list of warnings.
const std::string EstritoNadaGravado =
    "Nada foi gravado: com --estrito, qualquer aviso sobre os arquivos de entrada interrompe a unificação.\n";

// Each warning becomes one "  - " line ending in a newline, the same form in the report and on
// standard error, so one helper builds both expected texts; an empty list gives an empty string.
std::string ListaDeAvisos(const std::vector<std::string>& avisos) {
    std::string r;
    for (const auto& a : avisos) r += "  - " + a + "\n";
    return r;
}

// Runs the command on the inputs with --estrito: it stops with exactly these warnings (none: it writes).
void ConfereEstrito(const std::vector<std::string>& entradas, const std::vector<std::string>& avisos,
                    const std::string& caso) {
    // A fresh temporary folder for each call, so the emptiness check below sees only what this run
    // left behind.
    TPastaTemporaria p;
    std::vector<std::string> argumentos = entradas;
    // The inputs keep their order, and the options follow them.
    argumentos.insert(argumentos.end(), {"--estrito", "-o", p / "saida.txt"});
    const auto r = ExecutaCli(argumentos);
    // With no warnings expected, a strict run must succeed silently and leave the output file.
    if (avisos.empty()) {
        EXPECT_EQ(r.Saida, 0) << caso << ": " << r.Stderr;
        EXPECT_EQ(r.Stderr, "") << caso;
        EXPECT_TRUE(fs::exists(p / "saida.txt")) << caso;
        return;
    }
    // With warnings, the run must fail with status 1, print nothing on standard output, and give
    // exactly these warnings in this order; any extra, missing or reordered warning fails the
    // comparison.
    EXPECT_EQ(r.Saida, 1) << caso;
    EXPECT_EQ(r.Stdout, "") << caso;
    EXPECT_EQ(r.Stderr, EstritoNadaGravado + "Avisos sobre os arquivos de entrada:\n" + ListaDeAvisos(avisos)) << caso;
    // A strict run that stops must leave no partial output file in the folder.
    EXPECT_TRUE(fs::is_empty(p.Caminho())) << caso << ": a file was left in the output folder";
}

// A damaged file, always given after Matriz so that it is read as a branch, with its warnings in
// the order the command lists them.
struct TCasoDanificado {
    const char* Descricao;
    const char* Arquivo;               // given as a branch of danificados/matriz.txt
    std::vector<std::string> Avisos;  // "%f" stands for the file's path
};

// Each case is run twice: once without --estrito, where the warnings appear in the report, and
// once with it, where they stop the run.
TEST(ArquivosDanificados, EachDamageRaisesItsWarningsWhichStopAStrictRun) {
    const TCasoDanificado casos[] = {
        {"the whole file", "filial.txt", {}},
        {"cut short at a line's end", "sem-9999.txt",
         {"%f: o arquivo termina sem o registro 9999: pode estar incompleto."}},
        {"the last lines of a long file", "fragmento-final.txt",
         {"%f, linha 1: o arquivo não começa pelo registro 0000: pode ser só uma parte de um arquivo.",
          "%f: as contagens do arquivo não conferem com as suas linhas (6 diferenças): linha 1: 9900 de C990 informa "
          "1, o arquivo tem 0; linha 2: 9900 de 9001 informa 1, o arquivo tem 0; linha 3: 9900 de 9900 informa 14, o "
          "arquivo tem 4; linha 5: 9990 informa 17, o bloco 9 tem 6; linha 6: 9999 informa 114913 linhas, o arquivo "
          "tem 6; e mais 1; o arquivo pode ter sido alterado depois de gerado."}},
        {"9999 count edited", "contagem-9999.txt",
         {"%f: as contagens do arquivo não conferem com as suas linhas (1 diferença): linha 27: 9999 informa 28 "
          "linhas, o arquivo tem 27; o arquivo pode ter sido alterado depois de gerado."}},
        {"a line removed, its counts left", "linha-removida.txt",
         {"%f: as contagens do arquivo não conferem com as suas linhas (3 diferenças): linha 9: C990 informa 5, o "
          "bloco C tem 4; linha 19: 9900 de C170 informa 1, o arquivo tem 0; linha 26: 9999 informa 27 linhas, o "
          "arquivo tem 26; o arquivo pode ter sido alterado depois de gerado."}},
        {"its last line twice", "dois-9999.txt",
         {"%f, linha 28: registro 9999 depois do registro 9999 da linha 27; o que segue o primeiro 9999 não é lido."}},
        {"two files in one", "dois-arquivos.txt",
         {"%f, linha 28: registro 0000 depois do registro 9999 da linha 27; o que segue o primeiro 9999 não é lido."}},
        {"a line that lost its leading bar", "sem-barra-inicial.txt",
         {"%f: as contagens do arquivo não conferem com as suas linhas (2 diferenças): linha 5: 0990 informa 5, o "
          "bloco 0 tem 4; linha 15: 9900 de 0150 informa 1, o arquivo tem 0; o arquivo pode ter sido alterado depois "
          "de gerado.",
          "%f: 1 linha que não é um registro do leiaute e não vai para o arquivo gerado: linha 4, \"0150|F1|"
          "DISTRIBUIDORA DE GRÃOS LTDA|0105...\"."}},
        {"text in UTF-8", "utf8.txt",
         {"%f: o texto está em UTF-8, não em ISO-8859-1 (1 linha com caracteres UTF-8, a primeira a linha 4): o "
          "validador da Receita mostrará esses caracteres trocados, a menos que sejam convertidos para ISO-8859-1.",
          "Arquivos de codificações diferentes na mesma unificação: em UTF-8 \"%f\"; em ISO-8859-1 \"%m\". O arquivo "
          "gerado misturaria as duas."}},
        {"UTF-8 and ISO-8859-1 in one file", "misto.txt",
         {"%f: o texto mistura UTF-8 (1 linha, a primeira a linha 4) e ISO-8859-1 (1 linha, a primeira a linha 9).",
          "Arquivos de codificações diferentes na mesma unificação: em UTF-8 \"%f\"; em ISO-8859-1 \"%m\". O arquivo "
          "gerado misturaria as duas."}},
    };
    // The cases are checked in sequence, and one failure does not stop the rest, except the ASSERT
    // on a missing file.
    for (const auto& c : casos) {
        const std::string arquivo = Danificado(c.Arquivo);
        ASSERT_TRUE(fs::is_regular_file(arquivo)) << arquivo;
        std::vector<std::string> avisos;
        // The warning is taken by value, so the case's own text keeps its markers; "%m" is
        // replaced before "%f", and every occurrence of each. For example, "%f: o arquivo
        // termina..." for sem-9999.txt becomes its full path followed by ": o arquivo termina...".
        for (std::string a : c.Avisos) {
            for (auto [marca, caminho] : {std::pair{std::string("%m"), Matriz}, std::pair{std::string("%f"), arquivo}})
                for (std::size_t q; (q = a.find(marca)) != std::string::npos;) a.replace(q, 2, caminho);
            avisos.push_back(a);
        }
        // Without --estrito the file is consolidated and the report lists the warnings first.
        TPastaTemporaria p;
        // Matriz comes first in every run, so the case's file is always the second input.
        const auto r = ExecutaCli({Matriz, arquivo, "-o", p / "saida.txt"});
        EXPECT_EQ(r.Saida, 0) << c.Descricao << ": " << r.Stderr;
        EXPECT_EQ(r.Stderr, "") << c.Descricao;
        // When the file raises no warning, the report goes straight from its title to the per-file
        // sections.
        const std::string avisosNoRelatorio = avisos.empty() ? "" : "\nAvisos:\n" + ListaDeAvisos(avisos);
        // Only the part before the head file's section is compared; if that section is missing,
        // find gives npos and substr keeps all of standard output, which then fails the
        // comparison.
        EXPECT_EQ(r.Stdout.substr(0, r.Stdout.find("\nArquivo 1 (matriz)")),
                  "Unificação Concluida.\n\nRelatório da unificação\n" + avisosNoRelatorio)
            << c.Descricao;
        // The same inputs, now with --estrito, must stop with exactly these warnings, or write
        // when there are none.
        ConfereEstrito({Matriz, arquivo}, avisos, c.Descricao);
    }
}

// Here the failure is an error, not a strict stop: standard error gives the error first, then the
// warning that explains it, without the "Nada foi gravado" line. There is no output file.
TEST(ArquivosDanificados, AReadingErrorIsFollowedByTheWarningsThatExplainIt) {
    // A copy interrupted inside a line: the line cannot be read, and the file has no 9999.
    const std::string cortado = Danificado("cortado-no-meio.txt");
    TPastaTemporaria p;
    const auto r = ExecutaCli({Matriz, cortado, "-o", p / "saida.txt"});
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr, cortado + ", linha 9: Registro C170, campo 8 (VL_DESC): List index out of bounds (8)\n"
                                  "Avisos sobre os arquivos de entrada:\n  - " +
                            cortado + ": o arquivo termina sem o registro 9999: pode estar incompleto.\n");
    EXPECT_TRUE(fs::is_empty(p.Caminho()));
}

// ---- UTF-8 text ---------------------------------------------------------------------------------------

TEST(ConversaoUtf8, UtfTextConvertedGivesTheFileItsIso88591CopyGives) {
    // The ISO-8859-1 branch consolidated without conversion is the reference that the converted
    // UTF-8 branch must match byte for byte.
    TPastaTemporaria p;
    const auto latin1 = ExecutaCli({Matriz, Danificado("filial.txt"), "-o", p / "latin1.txt"});
    ASSERT_EQ(latin1.Saida, 0) << latin1.Stderr;
    const auto convertido =
        ExecutaCli({Matriz, Danificado("utf8.txt"), "--converter-utf8", "--estrito", "-o", p / "convertido.txt"});
    ASSERT_EQ(convertido.Saida, 0) << convertido.Stderr;
    const std::string esperado = apoio::LeBytes(p / "latin1.txt");
    // The reference must hold the one-byte form \xC3; otherwise the byte comparison below could
    // pass on two files that both kept UTF-8.
    ASSERT_NE(esperado.find("|0150|F1|DISTRIBUIDORA DE GR\xC3OS LTDA|"), std::string::npos);
    EXPECT_EQ(apoio::LeBytes(p / "convertido.txt"), esperado);
    // The file's section in the report states that it was read as UTF-8 and written as ISO-8859-1.
    EXPECT_NE(convertido.Stdout.find("  Codificação: UTF-8, gravado em ISO-8859-1\n"), std::string::npos)
        << convertido.Stdout;
    // Without the option the bytes go out as read.
    const auto comoLido = ExecutaCli({Matriz, Danificado("utf8.txt"), "-o", p / "como-lido.txt"});
    ASSERT_EQ(comoLido.Saida, 0) << comoLido.Stderr;
    EXPECT_NE(apoio::LeBytes(p / "como-lido.txt").find("|0150|F1|DISTRIBUIDORA DE GR\xC3\x83OS LTDA|"),
              std::string::npos);
}

// Both runs must succeed before their outputs are compared, and with an ISO-8859-1 file the option
// must change no byte.
TEST(ConversaoUtf8, OnlyUtf8FilesAreConverted) {
    TPastaTemporaria p;
    // ISO-8859-1 files are left as they are.
    const auto semOpcao = ExecutaCli({Matriz, Danificado("filial.txt"), "-o", p / "a.txt"});
    const auto comOpcao = ExecutaCli({Matriz, Danificado("filial.txt"), "--converter-utf8", "-o", p / "b.txt"});
    ASSERT_EQ(semOpcao.Saida, 0) << semOpcao.Stderr;
    ASSERT_EQ(comOpcao.Saida, 0) << comOpcao.Stderr;
    EXPECT_EQ(apoio::LeBytes(p / "a.txt"), apoio::LeBytes(p / "b.txt"));
    // A file that mixes both is no UTF-8 file: it stays as read, and the warnings stay.
    const std::string misto = Danificado("misto.txt");
    // Under --estrito the mixing warning still stops the run, which shows the option neither
    // converted the file nor silenced its warning.
    const auto m = ExecutaCli({Matriz, misto, "--converter-utf8", "--estrito", "-o", p / "c.txt"});
    EXPECT_EQ(m.Saida, 1);
    EXPECT_NE(m.Stderr.find(misto + ": o texto mistura UTF-8"), std::string::npos) << m.Stderr;
}

TEST(ConversaoUtf8, ACharacterIso88591CannotHoldStopsNamingFileAndLine) {
    TPastaTemporaria p;
    const std::string euro = Danificado("utf8-euro.txt");
    const auto r = ExecutaCli({Matriz, euro, "--converter-utf8", "-o", p / "saida.txt"});
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr,
              euro + ", linha 4: o caractere \"€\" (U+20AC) não existe em ISO-8859-1 e não pode ser gravado.\n");
    EXPECT_TRUE(fs::is_empty(p.Caminho()));
}

// ---- Files that must raise no warning they should not ------------------------------------------------

TEST(ArquivosSemDano, TheExamplesRaiseNoWarning) {
    // The three bundled examples, consolidated together under --estrito, must raise no warning and
    // produce the output file.
    const std::string d = apoio::DirExemplos();
    ConfereEstrito({d + "/matriz.txt", d + "/filial-campinas.txt", d + "/filial-recife.txt"}, {}, "examples");
}

TEST(ArquivosSemDano, ThePublicSamplesRaiseOnlyTheWarningsTheyEarn) {
    // The public samples are optional, and without their folder the test is skipped rather than
    // failed.
    const std::string amostras = apoio::DirReferencia() + "/samples";
    if (!fs::is_directory(amostras)) GTEST_SKIP() << "no public samples at " << amostras;
    // The RFB's own examples are sound; the rust-sped file's counts are wrong on purpose (its README says so),
    // while its Windows-1252 quotes and euro sign are no UTF-8.
    const std::string rust = amostras + "/rust-sped-efd-data-random.txt";
    const struct {
        std::string Arquivo;
        std::vector<std::string> Avisos;
    } casos[] = {
        {amostras + "/rfb-exemplo-dois-estabelecimentos.txt", {}},
        {amostras + "/rfb-exemplo-apropriacao-direta.txt", {}},
        {amostras + "/rfb-exemplo-creditos-vinculados.txt", {}},
        {amostras + "/rfb-exemplo-rateio-receita-bruta.txt", {}},
        {rust,
         {rust + ": as contagens do arquivo não conferem com as suas linhas (30 diferenças): linha 51: 0990 informa "
                 "62, o bloco 0 tem 51; linha 128: C990 informa 50, o bloco C tem 75; linha 214: D990 informa 60, o "
                 "bloco D tem 86; linha 225: F990 informa 7, o bloco F tem 11; linha 453: M990 informa 214, o bloco M "
                 "tem 226; e mais 25; o arquivo pode ter sido alterado depois de gerado."}},
    };
    // Each sample is consolidated alone under --estrito, so a sample with no expected warnings
    // must write and the other must stop with exactly its warning.
    for (const auto& c : casos) {
        ASSERT_TRUE(fs::is_regular_file(c.Arquivo)) << c.Arquivo;
        ConfereEstrito({c.Arquivo}, c.Avisos, c.Arquivo);
    }
}

}  // namespace
