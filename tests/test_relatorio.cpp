// The consolidation report: figures against hand-counted fixtures, the checks of the inputs, progress,
// and the command's report and --quiet option.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "apoio/bloco9.h"
#include "apoio/registros.h"
#include "consolidation/uConsolidacao.h"
#include "consolidation/uRelatorio.h"
#include "util/erros.h"

namespace {

using apoio::TPastaTemporaria;
using TPorBloco = std::vector<std::pair<char, long>>;

using apoio::Seguidas;

// A branch of the head office's company (same CNPJ root, period and layout) with its own establishment.
std::vector<std::string> Filial(const std::string& cnpj = "11222333000262", const std::string& periodo = "01012024|31012024",
                                const std::string& versao = "006") {
    // Builds a branch file of three lines: the 0000 with the given layout version, the period as
    // its two date fields and the CNPJ, then 0001 and a 0140 for the same CNPJ. The default CNPJ
    // shares its first eight digits with the head office's 11222333000181, so that pair raises no
    // root warning. No block 9 is added here; callers that need it wrap the lines with ComBloco9.
    return {"|0000|" + versao + "|0|||" + periodo + "|FILIAL|" + cnpj + "|SP|3550308||00|0|",
            "|0001|0|",
            "|0140||FILIAL|" + cnpj + "|SP||3550308|||"};
}

// Gathers what one run yields: the report, the lines read back from the written output, every
// progress notice in order, and each list of warnings put to the confirmation callback.
struct TExecucao {
    TRelatorioUnificacao Relatorio;
    std::vector<std::string> Saida;
    std::vector<TProgresso> Progresso;
    std::vector<std::vector<std::string>> AvisosPerguntados;
};

// Consolidates into a file of the folder, following the run; 'confirma' answers the warnings question.
void Executa(TExecucao& e, const TPastaTemporaria& p, const std::vector<std::string>& arquivos, bool confirma = true,
             bool* gravou = nullptr) {
    // The callbacks capture the execution by reference and live only for this call, so every
    // notice lands in 'e' before Executa returns.
    TAcompanhamento a;
    a.AoProgredir = [&](const TProgresso& pr) { e.Progresso.push_back(pr); };
    // Records each list of warnings it is asked about and answers with 'confirma'; answering false
    // is what makes the run stop without writing.
    a.ConfirmaAvisos = [&](const std::vector<std::string>& avisos) {
        e.AvisosPerguntados.push_back(avisos);
        return confirma;
    };
    // The first path is passed both as the head office and inside the list of inputs, so the list
    // must not be empty. The report is filled into e.Relatorio.
    const bool ok = UnificaParaArquivo(arquivos.front(), arquivos, p / "saida.txt", e.Relatorio, a);
    if (gravou) *gravou = ok;
    // The output is read back only after a successful write, so Saida stays empty when the run
    // stopped.
    if (ok) e.Saida = apoio::LeLinhasCrLf(p / "saida.txt");
}

// Hand count for the head office: the four header lines plus the eleven listed give 15 lines. Of
// these, 10 are carried and 5 are not, and 10 + 5 = 15.
TEST(Relatorio, FiguresOfEachFileMergesAndOutputAgainstHandCounts) {
    TPastaTemporaria p;
    const auto matriz = p.Grava("matriz.txt", Seguidas(apoio::CabecalhoMatriz(), {
        "|0140||EMPRESA MODELO LTDA|11222333000181|SP||3550308|||",
        "|0200|SRV01|SERVICO|||UN|09|||00|1101|0,00|0300100|",         // CEST, beyond this layout: not carried
        "|0500|01012020|04|A|5|3.01|RECEITA|3.01.01||",
        "|A001|0|",
        "|A010|11222333000181|",
        "|C001|0|",
        "|C010|11222333000181|2|",
        "|C180|55|01012024|31012024|ITEM|0000|100,00|",               // carried as it stands
        "|C186|1|",                                                   // not a code of the layout
        "|C990|5|",
        "|9999|15|",
    }));
    // Branch: the three lines from Filial plus three more give 6. Its 0140, 0500 and A010 are
    // carried (2 in block 0 and 1 in block A), and 0000, 0001 and 9999 are not (3), again summing
    // to 6.
    const auto filial = p.Grava("filial.txt", Seguidas(Filial(), {
        "|0500|01012020|04|A|4|3.01|RECEITA BRUTA|3.01.01||",          // a repeat with another name and level
        "|A010|11222333000262|",
        "|9999|6|",
    }));
    TExecucao e;
    Executa(e, p, {matriz, filial});
    const auto& arquivos = e.Relatorio.Arquivos();
    ASSERT_EQ(arquivos.size(), 2u);

    const TArquivoRelatorio& m = arquivos[0];
    EXPECT_EQ(m.Caminho, matriz);
    EXPECT_EQ(m.Nome, "EMPRESA MODELO LTDA");
    EXPECT_EQ(m.Cnpj, "11222333000181");
    EXPECT_EQ(m.DtIni, "01012024");
    EXPECT_EQ(m.DtFin, "31012024");
    EXPECT_EQ(m.Estabelecimentos, std::vector<std::string>{"11222333000181"});
    EXPECT_EQ(m.Linhas, 15);
    // 0000, 0001, 0100, 0110, 0140, 0200, 0500; A010; C010, C180.
    EXPECT_EQ(m.LevadasPorBloco(), (TPorBloco{{'0', 7}, {'A', 1}, {'C', 2}}));
    // A001, C001, C990 and 9999 are made afresh for the output.
    EXPECT_EQ(m.NaoLevadasPorCodigo(),
              (std::map<std::string, long>{{"A001", 1}, {"C001", 1}, {"C186", 1}, {"C990", 1}, {"9999", 1}}));

    const TArquivoRelatorio& f = arquivos[1];
    EXPECT_EQ(f.Nome, "FILIAL");
    EXPECT_EQ(f.Estabelecimentos, (std::vector<std::string>{"11222333000262"}));
    EXPECT_EQ(f.Linhas, 6);
    EXPECT_EQ(f.LevadasPorBloco(), (TPorBloco{{'0', 2}, {'A', 1}}));
    EXPECT_EQ(f.NaoLevadasPorCodigo(), (std::map<std::string, long>{{"0000", 1}, {"0001", 1}, {"9999", 1}}));

    // The branch's 0500 repeats the head office's and is merged into it, which makes the single
    // merge. The values where the repeat differs (level 4 against 5, and the account name) are
    // counted as omitted under file 2, while the CEST item of the 0200 is omitted from file 1.
    EXPECT_EQ(e.Relatorio.Mesclas(), (std::map<std::string, long>{{"0500", 1}}));
    EXPECT_EQ(e.Relatorio.ValoresOmitidos(),
              (std::map<std::string, std::map<int, long>>{
                  {"0200 CEST", {{1, 1}}}, {"0500 NIVEL", {{2, 1}}}, {"0500 NOME_CTA", {{2, 1}}}}));
    // The line of no code of the layout is the one warning: the counts agree with the lines.
    const std::vector<std::string> avisos = {
        matriz + ": 1 linha que não é um registro do leiaute e não vai para o arquivo gerado: linha 13, \"|C186|1|\"."};
    EXPECT_EQ(e.Relatorio.Avisos(), avisos);
    EXPECT_EQ(e.AvisosPerguntados, std::vector<std::vector<std::string>>{avisos});

    // Output: 0000 0001 0100 0110 0140 0200 0140 0500 0990; A001 A010 A010 A990; C001 C010 C180 C990; D, F,
    // M and 1 with opening and closer; block 9 with one 9900 for each of the 27 codes.
    EXPECT_EQ(e.Relatorio.SaidaPorBloco(), (TPorBloco{{'0', 9}, {'A', 4}, {'C', 4}, {'D', 2}, {'F', 2},
                                                      {'M', 2}, {'1', 2}, {'9', 30}}));
    // The block counts sum to 9 + 4 + 4 + 2 + 2 + 2 + 2 + 30 = 55, the 55 lines named in the text.
    // The 30 lines of block 9 are the 9001, one 9900 for each of the 27 codes, the 9990 and the
    // 9999. The total must also equal the lines actually read back from the file.
    EXPECT_EQ(e.Relatorio.LinhasSaida(), static_cast<long>(e.Saida.size()));

    // The text is checked by fragments, so its order and any other lines may change. The 4 blocks
    // remade are the head office's A001, C001, C990 and 9999.
    const std::string texto = e.Relatorio.Texto();
    for (const char* trecho : {"Arquivo 1 (matriz): ", "Arquivo 2 (filial): ", "Empresa: EMPRESA MODELO LTDA",
                               "Período: 01/01/2024 a 31/01/2024", "Linhas: 15", "Linhas levadas por bloco: 0 7, A 1, C 2",
                               "    C186: 1", "Aberturas, encerramentos de bloco e bloco 9 refeitos na saída: 4",
                               "  0500: 1", "  0500 NOME_CTA: 1 (arquivo 2: 1)", "Arquivo gerado: 55 linhas",
                               "  Bloco 9: 30"})
        EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
}

TEST(Relatorio, ValuesOfValidLinesAreCarriedAndOnlyItemsBeyondTheLayoutAreCounted) {
    TPastaTemporaria p;
    const std::vector<std::string> documentos = {
        "|A001|0|",
        "|A010|11222333000181|",
        "|A100|1|0|PART01|00|A|1|123|CHAVE01|05012024|06012024|1000,00|0|10,00|990,00|6,44|990,00|29,70|1,00|2,00|50,00|",
        "|A170|0002|SERV01||100,00|0,00|||03|100,00|1,65|1,65|03|100,00|7,60|7,60|||",
        "|C001|0|",
        "|C010|11222333000181|2|",
        "|C100|0|1|PART01|55|00|1|123||05012024|05012024|100,00|0|0,00|0,00|100,00|0|0,00|0,00|0,00|0,00|0,00|0,00|"
        "0,00|0,00|1,65|7,60|0,00|0,00|",
        "|C170|1|ITEM01|DESCRICAO|2,00000|UN|100,00|0,00|0|000|5102||0,00|18,00|0,00|0,00|0,00|0,00|0|||0,00|0,00|"
        "0,00|01|100,00|1,6500|10,000|0,1650|1,65|01|100,00|7,6000|||7,60||",
        "|C500|PART01|06|00|001|1|9|05012024|06012024|150,00|27,00|ABC|0,98|4,50||",
        "|D001|0|",
        "|D010|11222333000181|",
        "|D100|0|1|PART01|57|00|1|A|12345||05012024|05012024|0|CHAVEREF|100,00|0,00|1|100,00|0,00|0,00|0,00|||",
    };
    // Two items after COD_CTA: the municipality codes of another layout.
    const std::string d100Longo = "|D100|0|1|PART01|57|00|1|A|12346||05012024|05012024|0||100,00|0,00|1|100,00|0,00|0,00|0,00|||3550308|3304557|";
    const auto matriz = p.Grava("matriz.txt", Seguidas(apoio::CabecalhoMatriz(), documentos));
    // The branch's D100 has two items past the last field of the layout; they are counted for file
    // 2 under the names given in the expected map.
    const auto filial = p.Grava("filial.txt", Seguidas(Filial(), {"|D001|0|", "|D010|11222333000262|", d100Longo}));
    TExecucao e;
    Executa(e, p, {matriz, filial});
    // Only those two extra items are reported, so no item of the head office's lines is omitted.
    // The loop below skips the openings (substring at 2 of length 3 equal to "001") because
    // openings are remade for the output.
    EXPECT_EQ(e.Relatorio.ValoresOmitidos(), (std::map<std::string, std::map<int, long>>{
                                                 {"D100 COD_MUN_DEST", {{2, 1}}},
                                                 {"D100 COD_MUN_ORIG", {{2, 1}}},
                                             }));
    // Every line of the head office's documents goes out as it came in.
    for (const auto& linha : documentos)
        if (linha.substr(2, 3) != "001") EXPECT_NE(std::find(e.Saida.begin(), e.Saida.end(), linha), e.Saida.end()) << linha;
}

TEST(Relatorio, MergesOfRegistriesAssessmentAndProceedingsAreCounted) {
    TPastaTemporaria p;
    const std::vector<std::string> comuns = {
        "|0500|01012020|04|A|5|3.01|RECEITA|3.01.01||",
        "|0900|100,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|100,00|0,00|",
        "|M001|0|",
        "|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|10,00|0,00|0,00|10,00|10,00|",
        "|1001|0|",
        "|1010|P1|SJSP|01|01|X||",
        "|1020|PA-1|01|10012024|",
    };
    // The head office's 0140 goes ahead of the shared lines, as in the other fixtures.
    const auto matriz = p.Grava("matriz.txt", Seguidas(Seguidas(apoio::CabecalhoMatriz(),
                                                       {"|0140||EMPRESA MODELO LTDA|11222333000181|SP||3550308|||"}),
                                                   comuns));
    const auto filial1 = p.Grava("f1.txt", Seguidas(Filial("11222333000262"), comuns));
    const auto filial2 = p.Grava("f2.txt", Seguidas(Filial("11222333000343"), comuns));
    TExecucao e;
    // The same seven lines follow each of the three headers. The openings M001 and 1001 are
    // remade, so only 0500, 0900, M200, 1010 and 1020 repeat; each appears three times, which
    // gives two merges each.
    Executa(e, p, {matriz, filial1, filial2});
    // Each repeat of the three files is merged into the first file's record.
    EXPECT_EQ(e.Relatorio.Mesclas(),
              (std::map<std::string, long>{{"0500", 2}, {"0900", 2}, {"1010", 2}, {"1020", 2}, {"M200", 2}}));
}

TEST(Relatorio, AssessmentDetailsWithoutTheirRecordAreCountedAsDropped) {
    TPastaTemporaria p;
    const auto matriz = p.Grava("matriz.txt", Seguidas(apoio::CabecalhoMatriz(), {
        "|M001|0|",
        "|M105|01|50|0|0|0|0|9|0||",                  // no M100 before it
        "|M410|101|1,00|||",                          // no M400 before it
    }));
    TExecucao e;
    Executa(e, p, {matriz});
    // Details whose record is missing are dropped rather than merged. The text lists them under
    // their own heading, one code per indented line, in the map's key order.
    EXPECT_EQ(e.Relatorio.Descartes(), (std::map<std::string, long>{{"M105", 1}, {"M410", 1}}));
    EXPECT_TRUE(e.Relatorio.Mesclas().empty());
    EXPECT_NE(e.Relatorio.Texto().find("Linhas lidas e descartadas (sem o registro a que pertencem):\n  M105: 1\n  M410: 1\n"),
              std::string::npos)
        << e.Relatorio.Texto();
}

// ---- Checks of the inputs ---------------------------------------------------------------------------

struct TCasoAviso {
    // Used as the test's name both by the name generator of the suite and by PrintTo.
    const char* Nome;
    // Lines of the branch before block 9 is added; ignored when MesmoConteudo is set.
    std::vector<std::string> Filial;
    bool MesmoConteudo;  // the branch is a copy of the head office's file under another name
    std::vector<std::string> Avisos;  // starts of the expected warnings ("" = none); %m and %f = the paths
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const TCasoAviso& VfCaso, std::ostream* VfSaida) { *VfSaida << VfCaso.Nome; }

class AvisosDasEntradas : public ::testing::TestWithParam<TCasoAviso> {};

TEST_P(AvisosDasEntradas, WarnWithoutStopping) {
    const TCasoAviso& caso = GetParam();
    TPastaTemporaria p;
    // Whole files, with their block 9: the checks of each file against itself find nothing.
    const auto matriz = p.Grava("matriz.txt", apoio::ComBloco9(Seguidas(apoio::CabecalhoMatriz(),
                                                                         {"|0140||EMPRESA MODELO LTDA|11222333000181|SP||3550308|||"})));
    // The copy is written from the head office's bytes, so both files are identical byte for byte,
    // block 9 included.
    const auto filial = caso.MesmoConteudo ? p.GravaBytes("copia.txt", apoio::LeBytes(matriz))
                                           : p.Grava("filial.txt", apoio::ComBloco9(caso.Filial));
    TExecucao e;
    bool gravou = false;
    // Warnings are confirmed, so every case must still write its output.
    Executa(e, p, {matriz, filial}, true, &gravou);
    EXPECT_TRUE(gravou);
    EXPECT_FALSE(e.Saida.empty());
    std::vector<std::string> esperados;
    // Each marker is replaced repeatedly until none is left, so a warning that names a path twice
    // gets both replaced. Working on the copy 'a' leaves the case itself unchanged.
    for (std::string a : caso.Avisos) {
        for (auto [marca, caminho] : {std::pair{std::string("%m"), matriz}, std::pair{std::string("%f"), filial}})
            for (std::size_t q; (q = a.find(marca)) != std::string::npos;) a.replace(q, 2, caminho);
        esperados.push_back(a);
    }
    EXPECT_EQ(e.Relatorio.Avisos(), esperados);
    // When there are warnings, they are put to the callback once, all in one list, and the report
    // text opens its list of warnings with the first of them.
    if (esperados.empty()) {
        EXPECT_TRUE(e.AvisosPerguntados.empty());
    } else {
        ASSERT_EQ(e.AvisosPerguntados.size(), 1u);
        EXPECT_EQ(e.AvisosPerguntados[0], esperados);
        EXPECT_NE(e.Relatorio.Texto().find("Avisos:\n  - " + esperados[0]), std::string::npos);
    }
}

// The cases are: a branch that differs in nothing; one each for the root, the period, the end date
// alone and the layout version; one that declares the head office's establishment; and a byte
// copy. The byte copy raises both the duplicate-establishment warning and the same-content
// warning, in that order.
INSTANTIATE_TEST_SUITE_P(
    InputWarnings, AvisosDasEntradas,
    ::testing::Values(
        TCasoAviso{"BranchOfTheSameCompany", Filial(), false, {}},
        TCasoAviso{"AnotherCnpjRoot", Filial("99888777000162"), false,
                   {"A filial \"%f\" tem o CNPJ 99888777000162, de raiz diferente da matriz (11222333000181)."}},
        TCasoAviso{"AnotherPeriod", Filial("11222333000262", "01022024|29022024"), false,
                   {"A filial \"%f\" é do período 01/02/2024 a 29/02/2024, diferente do período da matriz "
                    "(01/01/2024 a 31/01/2024)."}},
        TCasoAviso{"OnlyThePeriodsEndDiffers", Filial("11222333000262", "01012024|30012024"), false,
                   {"A filial \"%f\" é do período 01/01/2024 a 30/01/2024, diferente do período da matriz "
                    "(01/01/2024 a 31/01/2024)."}},
        TCasoAviso{"AnotherLayoutVersion", Filial("11222333000262", "01012024|31012024", "005"), false,
                   {"A filial \"%f\" usa a versão de leiaute 005, diferente da matriz (006)."}},
        TCasoAviso{"OneEstablishmentInTwoFiles",
                   Seguidas(Filial(), {"|C001|0|", "|C010|11222333000181|2|"}), false,
                   {"O estabelecimento de CNPJ 11222333000181 aparece em mais de um arquivo: \"%m\" e \"%f\"."}},
        TCasoAviso{"SameContentUnderAnotherName", {}, true,
                   {"O estabelecimento de CNPJ 11222333000181 aparece em mais de um arquivo: \"%m\" e \"%f\".",
                    "Os arquivos \"%m\" e \"%f\" têm o mesmo conteúdo."}}),
    [](const ::testing::TestParamInfo<TCasoAviso>& i) { return std::string(i.param.Nome); });

TEST(Relatorio, SameContentTwiceDiffersByOneByteIsNoWarning) {
    TPastaTemporaria p;
    auto linhas = Filial();
    const auto a = p.Grava("a.txt", linhas);
    // Files a and c have the same size and differ only in one byte of the 0140, and b differs in
    // its CNPJ, so no pair may be taken as having the same content.
    linhas[2] = "|0140||FILIAL|11222333000262|SP||3550309|||";  // same size, another byte
    const auto b = p.Grava("b.txt", Seguidas(Filial("11222333000343"), {}));
    const auto c = p.Grava("c.txt", linhas);
    TExecucao e;
    // The head office here is just the header.
    Executa(e, p, {p.Grava("m.txt", apoio::CabecalhoMatriz()), a, b, c});
    for (const auto& aviso : e.Relatorio.Avisos())
        EXPECT_EQ(aviso.find("mesmo conteúdo"), std::string::npos) << aviso;
}

TEST(Relatorio, WarningsNotConfirmedStopWithNothingWritten) {
    TPastaTemporaria p;
    const auto matriz = p.Grava("matriz.txt", apoio::CabecalhoMatriz());
    const auto filial = p.Grava("filial.txt", Filial("99888777000162"));
    TExecucao e;
    bool gravou = true;
    // The warning comes from the other CNPJ root; answering no must leave nothing written, and
    // 'gravou' starts true so the test sees it cleared.
    Executa(e, p, {matriz, filial}, false, &gravou);
    EXPECT_FALSE(gravou);
    EXPECT_EQ(e.AvisosPerguntados.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(p / "saida.txt"));
    // Only the two inputs remain in the folder, so the stopped run left no file of any kind
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.Caminho()), {}), 2);
}

TEST(Relatorio, ProgressCountsFilesPassesAndBytesUpToTheWriting) {
    TPastaTemporaria p;
    const auto matriz = p.Grava("matriz.txt", apoio::CabecalhoMatriz());
    const auto filial = p.Grava("filial.txt", Filial());
    TExecucao e;
    Executa(e, p, {matriz, filial});
    ASSERT_FALSE(e.Progresso.empty());
    // Two files, ten passes, then the writing: one call each, always forward.
    EXPECT_EQ(e.Progresso.size(), 13u);
    for (std::size_t i = 0; i < e.Progresso.size(); ++i) {
        EXPECT_EQ(e.Progresso[i].Total(), 13);
        EXPECT_EQ(e.Progresso[i].Feito(), static_cast<int>(i + 1));
    }
    // The first notice comes after the head office has been read, so its whole size is already
    // counted.
    EXPECT_EQ(e.Progresso[0].BytesLidos, apoio::LeBytes(matriz).size());
    const TProgresso& fim = e.Progresso.back();
    EXPECT_EQ(fim.ArquivosLidos, 2);
    EXPECT_EQ(fim.BytesLidos, apoio::LeBytes(matriz).size() + apoio::LeBytes(filial).size());
    EXPECT_EQ(fim.Etapa, "Gravação");
}

// ---- The command ------------------------------------------------------------------------------------

TEST(Relatorio, CommandPrintsTheReportAfterTheMessageAndQuietLeavesItOut) {
    TPastaTemporaria p;
    const auto matriz = p.Grava("matriz.txt", apoio::CabecalhoMatriz());
    const auto filial = p.Grava("filial.txt", Filial("99888777000162"));
    // Runs the built command with the head office, a branch of another root and the output path;
    // standard error is not a terminal here.
    auto r = apoio::ExecutaCli({matriz, filial, "-o", p / "saida.txt"});
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    // rfind at position 0 works as a prefix test: the message, a blank line, then the report's
    // title.
    EXPECT_EQ(r.Stdout.rfind("Unificação Concluida.\n\nRelatório da unificação\n", 0), 0u) << r.Stdout;
    EXPECT_NE(r.Stdout.find("de raiz diferente da matriz"), std::string::npos) << r.Stdout;
    EXPECT_NE(r.Stdout.find("Arquivo gerado: "), std::string::npos) << r.Stdout;
    EXPECT_EQ(r.Stderr, "");  // no progress line when standard error is not a terminal
    const std::string gerado = apoio::LeBytes(p / "saida.txt");
    // Both spellings must print only the message and write the same bytes as the run without the
    // option.
    for (const char* opcao : {"--quiet", "-q"}) {
        r = apoio::ExecutaCli({matriz, filial, opcao, "-o", p / "saida.txt"});
        EXPECT_EQ(r.Saida, 0) << r.Stderr;
        EXPECT_EQ(r.Stdout, "Unificação Concluida.\n") << opcao;
        EXPECT_EQ(r.Stderr, "");
        EXPECT_EQ(apoio::LeBytes(p / "saida.txt"), gerado);
    }
}

// Runs the command on a pseudo-terminal (standard output and error both go to it); returns what it wrote.
std::string ExecutaNoTerminal(const std::vector<std::string>& argumentos, int& saida) {
    int mestre = -1;
    // forkpty gives the child a new pseudo-terminal as its standard input, output and error, and
    // hands the parent the master side.
    const pid_t filho = ::forkpty(&mestre, nullptr, nullptr, nullptr);
    if (filho == 0) {
        // argv[0] is the program path. The casts only drop const to fit execv's signature, since
        // the strings are not changed, and the list ends with the null pointer execv needs. The
        // _exit(127) below runs only if execv fails, and it skips the test process's exit handlers
        // in the child.
        std::vector<char*> argv{const_cast<char*>(VARANEX_CLI)};
        for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(VARANEX_CLI, argv.data());
        ::_exit(127);
    }
    std::string lido;
    // A fork failure returns empty text and leaves 'saida' as the caller set it.
    if (filho < 0) return lido;
    char buf[4096];
    // Reads until read returns 0 or fails, which on Linux happens once the child's side is closed,
    // so everything the child wrote is collected.
    for (ssize_t n; (n = ::read(mestre, buf, sizeof buf)) > 0;) lido.append(buf, static_cast<std::size_t>(n));
    ::close(mestre);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    // -1 stands for a child that did not exit normally.
    saida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return lido;
}

TEST(Relatorio, CommandShowsProgressOnATerminalAndClearsIt) {
    TPastaTemporaria p;
    const auto matriz = p.Grava("matriz.txt", apoio::CabecalhoMatriz());
    int saida = -1;
    const std::string tela = ExecutaNoTerminal({matriz, "-q", "-o", p / "saida.txt"}, saida);
    EXPECT_EQ(saida, 0) << tela;
    // The first progress line shows the one file read and no step done yet. It starts with a
    // carriage return so each update overwrites the last one.
    EXPECT_NE(tela.find("\rArquivos lidos: 1 de 1; etapas: 0 de 11; 0,0 MB lidos"), std::string::npos) << tela;
    const std::string ultima = "\rArquivos lidos: 1 de 1; etapas: 11 de 11; 0,0 MB lidos";
    const std::size_t fim = tela.find(ultima);
    ASSERT_NE(fim, std::string::npos) << tela;
    // The line is blanked before the message.
    const std::string depois = tela.substr(fim + ultima.size());
    // After the last update come a carriage return, spaces as wide as the line without its leading
    // \r, another carriage return, and then the message. The terminal turns the message's \n into
    // \r\n.
    EXPECT_EQ(depois, "\r" + std::string(ultima.size() - 1, ' ') + "\rUnificação Concluida.\r\n") << tela;
}

}  // namespace
