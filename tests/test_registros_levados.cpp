// Every record of the official layout is carried: where each line goes (under the record of its official
// parent read last in its file, or under the record its parent line went into), which company-level records
// are merged by key, and that a valid file consolidated alone keeps every line of every code.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "apoio/registros.h"
#include "consolidation/entrada.h"
#include "consolidation/uRelatorio.h"
#include "consolidation/FuncoesVaranex.h"
#include "consolidation/uConsolidacao.h"
#include "efd/efd_leiaute.h"

namespace {

using Linhas = std::vector<std::string>;

// A PIS credit of code 101 as its writer writes it: base, rate and credit.
std::string M100(const std::string& base, const std::string& aliquota, const std::string& credito) {
    // Builds an M100 line in which the credit text fills three fields and the other amounts are
    // fixed zeros. For example, M100("100,00", "1,6500", "1,65") gives
    // "|M100|101|0|100,00|1,6500|0,000||1,65|0,00|0,00|0,00|1,65|1|1,65|0,00|".
    return "|M100|101|0|" + base + "|" + aliquota + "|0,000||" + credito + "|0,00|0,00|0,00|" + credito + "|1|" + credito +
           "|0,00|";
}

// Every branch file in these tests starts with this one 0000 line, followed by the case's Filial
// lines.
const std::string Filial0000 = "|0000|006|0|||01012024|31012024|EMPRESA MODELO LTDA|11222333000262|SP|3550308||00|0|";

struct CasoLevado {
    // Shown through SCOPED_TRACE, so a failure names its case.
    const char* Descricao;
    Linhas Matriz;  // after the head office's opening records
    Linhas Filial;  // after the branch's 0000; none: the head office alone
    char Bloco;     // the block compared
    // The whole block as it should come out, closer included; its count covers the opening and the
    // closer. In the first case C001, C010, C180, C181, C185 and C990 give "|C990|6|".
    Linhas Esperado;
};

// The cases are built once, on the first call, in a function-local static, and returned by
// reference, so the loop below never copies them.
const std::vector<CasoLevado>& Casos() {
    // In the merge cases the sums follow the numbers. Two M100 lines of one code and rate give
    // base 100,00+100,00=200,00 and credit 1,65+1,65=3,30, with the head office's M110 before the
    // branch's. The 1300 amounts 100 and 50,5 come out as 150,50, while the unmatched 1300 keeps
    // its text "7". The M350 rates "1" and "1,0000" match as numbers, giving 200,00.
    static const std::vector<CasoLevado> casos = {
        {"a child of an establishment and the children of that child, as read",
         {"|C001|0|", "|C010|11222333000181|2|", "|C180|55|01012024|31012024|ITEM|0000|100|",
          "|C181|01|5102|100|0|01|100|1,65||1,65|CTA|", "|C185|01|5102|100|0|01|100|7,6||7,6|CTA|"},
         {},
         'C',
         {"|C001|0|", "|C010|11222333000181|2|", "|C180|55|01012024|31012024|ITEM|0000|100|",
          "|C181|01|5102|100|0|01|100|1,65||1,65|CTA|", "|C185|01|5102|100|0|01|100|7,6||7,6|CTA|", "|C990|6|"}},
        {"a line without its last bar keeps every field",
         {"|F001|0|", "|F010|11222333000181|", "|F600|01|15012024|100|1,5|5952|1|11222333000181|1|0"},
         {},
         'F',
         {"|F001|0|", "|F010|11222333000181|", "|F600|01|15012024|100|1,5|5952|1|11222333000181|1|0|", "|F990|4|"}},
        {"children of carried registries: 0145 under its 0140, 0205 and 0206 under their 0200",
         {"|0140||EMPRESA|11222333000181|SP||3550308|||", "|0145|1|1000,00|900,00|100,00|0||",
          "|0200|IT1|ITEM|||UN|00|||00||0,00|", "|0205|DESCRICAO ANTIGA|01012023|31122023||",
          "|0206|01|"},
         {},
         '0',
         {apoio::CabecalhoMatriz()[0], "|0001|0|", apoio::CabecalhoMatriz()[2], "|0110|1|1|1|1|",
          "|0140||EMPRESA|11222333000181|SP||3550308|||", "|0145|1|1000,00|900,00|100,00|0||",
          "|0200|IT1|ITEM|||UN|00|||00||0,00|", "|0205|DESCRICAO ANTIGA|01012023|31122023||", "|0206|01|",
          "|0990|10|"}},
        {"A100, C500 and D500 under their establishment; a C600 follows the C500 of its own establishment",
         {"|C001|0|", "|C010|11222333000181|2|", "|C500|PART01|06|00|001||9|05012024|06012024|150,00|27,00||0,98|4,50||",
          "|C010|11222333000262|2|", "|C500|PART02|06|00|001||7|05012024|06012024|10,00|0,00||0,07|0,30||",
          "|C600|06|3550308|10|||1|1|100|0|0|0|0|0|0|0|0|"},
         {},
         'C',
         {"|C001|0|", "|C010|11222333000181|2|", "|C500|PART01|06|00|001||9|05012024|06012024|150,00|27,00||0,98|4,50||",
          "|C010|11222333000262|2|", "|C500|PART02|06|00|001||7|05012024|06012024|10,00|0,00||0,07|0,30||",
          "|C600|06|3550308|10|||1|1|100|0|0|0|0|0|0|0|0|", "|C990|7|"}},
        {"block I carried as its files have it",
         {"|I001|0|", "|I010|11222333000181|01|", "|I100|1000,00|01|||1000,00|0,65|6,50|1000,00|4,00|40,00||",
          "|I199|PROC1|1|", "|I990|5|"},
         {"|I001|0|", "|I010|11222333000262|01|", "|I990|3|"},
         'I',
         {"|I001|0|", "|I010|11222333000181|01|", "|I100|1000,00|01|||1000,00|0,65|6,50|1000,00|4,00|40,00||",
          "|I199|PROC1|1|", "|I010|11222333000262|01|", "|I990|6|"}},
        {"under a merged record: each file's M110 under the M100 its credit line was summed into",
         {"|M001|0|", M100("100,00", "1,6500", "1,65"), "|M110|1|1,00|01|AJUSTE A||01012024|"},
         {"|M001|0|", M100("100,00", "1,6500", "1,65"), "|M110|1|2,00|01|AJUSTE B||01012024|"},
         'M',
         {"|M001|0|", M100("200,00", "1,6500", "3,30"),
          "|M110|1|1,00|01|AJUSTE A||01012024|", "|M110|1|2,00|01|AJUSTE B||01012024|", "|M990|5|"}},
        {"under a merged record: each file's 1011 under its court action, 1101 under the credit control",
         {"|1001|0|", "|1010|P1|SP|01|01|X > PIS = R$ 1,00 e COFINS = R$ 2,00|05022021|", "|1011|A|",
          "|1100|122023|01||101|10,00|0,00|10,00|0,00|0,00|0,00|10,00|0,00|0,00|0,00|0,00|0,00|10,00|",
          "|1101|PART|ITEM|55|1|1|01012024|1|"},
         {"|1001|0|", "|1010|P1|SP|01|01|X > PIS = R$ 1,00 e COFINS = R$ 2,00|05022021|", "|1011|B|",
          "|1100|122023|01||101|5,00|0,00|5,00|0,00|0,00|0,00|5,00|0,00|0,00|0,00|0,00|0,00|5,00|",
          "|1101|PART|ITEM|55|1|2|01012024|1|"},
         '1',
         {"|1001|0|", "|1010|P1|SP|01|01|X > PIS=R$2,00 e COFINS=R$4,00|05022021|", "|1011|A|", "|1011|B|",
          "|1100|122023|01||101|15,00|0,00|15,00|0,00|0,00|0,00|15,00|0,00|0,00|0,00|0,00|0,00|15,00|",
          "|1101|PART|ITEM|55|1|1|01012024|1|", "|1101|PART|ITEM|55|1|2|01012024|1|", "|1990|8|"}},
        {"company-level records merged by key: 1300 by nature and period, amounts summed in the layout's decimals",
         {"|1001|0|", "|1300|01|122023|100|0|0|0|100|", "|1300|02|122023|7|0|0|0|7|"},
         {"|1001|0|", "|1300|01|122023|50,5|0|0|0|50,5|"},
         '1',
         {"|1001|0|", "|1300|01|122023|150,50|0,00|0,00|0,00|150,50|", "|1300|02|122023|7|0|0|0|7|", "|1990|4|"}},
        {"company-level records merged by key: 0035 repeated once, 0111 summed under the head office's 0110",
         {"|0035|SCP1|DESCRICAO|", "|0111|1000,00|0,00|0,00|0,00|1000,00|"},
         {"|0001|0|", "|0035|SCP1|DESCRICAO|", "|0035|SCP2|OUTRA|", "|0111|500,00|0,00|0,00|0,00|500,00|"},
         '0',
         {apoio::CabecalhoMatriz()[0], "|0001|0|", "|0035|SCP1|DESCRICAO|", "|0035|SCP2|OUTRA|",
          apoio::CabecalhoMatriz()[2], "|0110|1|1|1|1|", "|0111|1500,00|0,00|0,00|0,00|1500,00|", "|0990|8|"}},
        {"company-level records merged by key: rates compared as numbers (M350 one per rate)",
         {"|M001|0|", "|M350|100|0|100|1|1|"},
         {"|M001|0|", "|M350|100|0|100|1,0000|1|", "|M350|10|0|10|2|0,2|"},
         'M',
         {"|M001|0|", "|M350|200,00|0,00|200,00|1|2,00|", "|M350|10|0|10|2|0,2|", "|M990|4|"}},
        {"block 1 in the layout's order whatever the files' order",
         {"|1001|0|", "|1900|11222333000181|65|1||00|500,00|10|01|01|5102|||"},
         {"|1001|0|", "|1050|15012024|01|11222333000262|10,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|01|||",
          "|1020|PA-1|01|13012024|"},
         '1',
         {"|1001|0|", "|1020|PA-1|01|13012024|",
          "|1050|15012024|01|11222333000262|10,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|01|||",
          "|1900|11222333000181|65|1||00|500,00|10|01|01|5102|||", "|1990|5|"}},
        {"credits at two rates stay two credits",
         {"|M001|0|", M100("100,00", "1,6500", "1,65"), M100("100,00", "0,6500", "0,65")},
         {},
         'M',
         {"|M001|0|", M100("100,00", "1,6500", "1,65"), M100("100,00", "0,6500", "0,65"), "|M990|4|"}},
        {"untaxed revenue of one CST in two accounts stays two records",
         {"|M001|0|", "|M400|06|100,00|3.01|A|", "|M400|06|50,00|3.02|B|"},
         {},
         'M',
         {"|M001|0|", "|M400|06|100,00|3.01|A|", "|M400|06|50,00|3.02|B|", "|M990|4|"}},
    };
    return casos;
}

// For each case, writes the head office file and, if the case has branch lines, a branch file,
// then consolidates them. Only the chosen block is compared, but the totals must check across the
// whole output.
TEST(RegistrosLevados, EachLineGoesWhereItsRuleSays) {
    for (const auto& c : Casos()) {
        SCOPED_TRACE(c.Descricao);
        apoio::TPastaTemporaria p;
        Linhas matriz = apoio::CabecalhoMatriz();
        matriz.insert(matriz.end(), c.Matriz.begin(), c.Matriz.end());
        std::vector<std::string> filiais;
        // An empty Filial list consolidates the head office alone, with an empty branch list.
        if (!c.Filial.empty()) {
            Linhas filial = {Filial0000};
            filial.insert(filial.end(), c.Filial.begin(), c.Filial.end());
            // Grava returns the path of the file it wrote, and that path is what Consolida takes.
            filiais.push_back(p.Grava("filial.txt", filial));
        }
        const auto saida = apoio::Consolida(p.Grava("matriz.txt", matriz), filiais);
        // DoBloco narrows the output to the case's block letter, so the other blocks' contents do
        // not enter the comparison.
        EXPECT_EQ(apoio::DoBloco(saida, c.Bloco), c.Esperado);
        EXPECT_EQ(apoio::ConfereTotais(saida), "");
    }
}

// One case of a carried line whose official parent is absent earlier in its own file.
struct CasoOrfao {
    const char* Descricao;
    Linhas Matriz;
    Linhas Filial;
    std::string Mensagem;  // after "<file>, linha <n>: "
};

// A carried line whose official parent was not read earlier in its own file stops the consolidation,
// naming the file, the line and both codes; the error is in the last line of the file that has it.
TEST(RegistrosLevados, ChildWithoutItsParentEarlierInTheSameFileStops) {
    // The second and third cases show that a parent in another file does not count: the head
    // office's C180 or M100 does not take the branch's child.
    const std::vector<CasoOrfao> casos = {
        {"a C181 with no C180", {"|C001|0|", "|C010|11222333000181|2|", "|C181|01|5102|100|0|01|100|1,65||1,65||"}, {},
         "Registro C181 sem um registro C180 antes dele no mesmo arquivo."},
        {"a branch's C181 whose C180 is in the head office's file",
         {"|C001|0|", "|C010|11222333000181|2|", "|C180|55|01012024|31012024|ITEM|0000|100|"},
         {"|C001|0|", "|C010|11222333000262|2|", "|C181|01|5102|100|0|01|100|1,65||1,65||"},
         "Registro C181 sem um registro C180 antes dele no mesmo arquivo."},
        {"a branch's M110 whose M100 is in the head office's file",
         {"|M001|0|", M100("100,00", "1,6500", "1,65")},
         {"|M001|0|", "|M110|1|1,00|01|AJUSTE||01012024|"},
         "Registro M110 sem um registro M100 antes dele no mesmo arquivo."},
        {"a 0205 with no 0200", {"|0140||EMPRESA|11222333000181|SP||3550308|||", "|0205|DESCRICAO|01012023|31122023||"},
         {}, "Registro 0205 sem um registro 0200 antes dele no mesmo arquivo."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        apoio::TPastaTemporaria p;
        Linhas matriz = apoio::CabecalhoMatriz();
        matriz.insert(matriz.end(), c.Matriz.begin(), c.Matriz.end());
        const std::string m = p.Grava("matriz.txt", matriz);
        std::vector<std::string> filiais;
        // By default the error is on the head office file's last line, numbered by the file's line
        // count. With the standard opening plus three case lines, the orphan C181 is the opening's
        // size plus three.
        std::string onde = m + ", linha " + std::to_string(matriz.size());
        if (!c.Filial.empty()) {
            Linhas filial = {Filial0000};
            filial.insert(filial.end(), c.Filial.begin(), c.Filial.end());
            filiais.push_back(p.Grava("filial.txt", filial));
            onde = filiais.back() + ", linha " + std::to_string(filial.size());
        }
        // The whole message must match: the path, ", linha ", the number, ": ", then the case's
        // text.
        EXPECT_EQ(apoio::Erro([&] { apoio::Consolida(m, filiais); }), onde + ": " + c.Mensagem);
    }
}

// A line whose code is not a record code of the layout is not carried, and the report lists it; the
// merges of company-level records are counted with the others.
TEST(RegistrosLevados, OnlyCodesOutsideTheLayoutAreLeftOutAndTheReportSaysSo) {
    apoio::TPastaTemporaria p;
    Linhas matriz = apoio::CabecalhoMatriz();
    // Besides the carried lines, the head office file holds a C186 line and the stray line
    // "3,5|5|". The report below lists these under C186 and "5". C001 appears there as well, since
    // openings are made afresh rather than carried.
    matriz.insert(matriz.end(), {"|0111|1000,00|0,00|0,00|0,00|1000,00|", "|C001|0|", "|C010|11222333000181|2|",
                                 "|C186|1|", "|C180|55|01012024|31012024|ITEM|0000|100|", "3,5|5|"});
    const std::string m = p.Grava("matriz.txt", matriz);
    const std::string f = p.Grava("filial.txt", {Filial0000, "|0111|1,00|0,00|0,00|0,00|1,00|"});
    TRelatorioUnificacao relatorio;
    TAcompanhamento acompanhamento;
    // The head office path is given on its own and again as the first entry of the file list. The
    // call returns true when the consolidation is written.
    ASSERT_TRUE(UnificaParaArquivo(m, {m, f}, p / "saida.txt", relatorio, acompanhamento));
    const auto& arquivos = relatorio.Arquivos();
    // The report keeps one entry per input file, in the order given, so index 1 is the branch.
    ASSERT_EQ(arquivos.size(), 2u);
    EXPECT_EQ(arquivos[0].NaoLevadasPorCodigo(),
              (std::map<std::string, long>{{"5", 1}, {"C001", 1}, {"C186", 1}}));
    // The branch's own 0000 is not carried, and so is counted as left out.
    EXPECT_EQ(arquivos[1].NaoLevadasPorCodigo(), (std::map<std::string, long>{{"0000", 1}}));
    // The branch's 0111, summed into the head office's, counts as one merge under its code.
    EXPECT_EQ(relatorio.Mesclas(), (std::map<std::string, long>{{"0111", 1}}));
}

// Each public sample consolidated alone: for every record code, as many lines out as in (block 9 and the
// openings and closers aside, which are made afresh). The rust-sped file is random data, not a valid file:
// it repeats credits of one key (four M100 lines of one code, origin and rate), which merge as the rules
// say; every code carried one for one keeps its lines there too.
TEST(RegistrosLevados, SamplesConsolidatedAloneKeepEveryLineOfEveryCode) {
    const std::string pasta = apoio::DirReferencia() + "/samples";
    if (!std::filesystem::exists(pasta)) GTEST_SKIP() << "reference samples not found at " << pasta;
    int arquivos = 0;
    for (const auto& arquivo : std::filesystem::directory_iterator(pasta)) {
        if (arquivo.path().extension() != ".txt") continue;
        SCOPED_TRACE(arquivo.path().filename().string());
        // Files whose names start with "rfb-" are held to one-for-one counts; the other sample may
        // merge credits.
        const bool valido = arquivo.path().filename().string().rfind("rfb-", 0) == 0;
        apoio::TPastaTemporaria p;
        const auto r = apoio::ExecutaCli({arquivo.path().string(), "-o", p / "saida.txt", "--quiet"});
        ASSERT_EQ(r.Saida, 0) << r.Stderr;
        std::map<std::string, long> entrada, saida;
        // Input codes come from the loader's lines and output codes from the written file, both
        // through CodigoDaLinha, so both sides split codes the same way.
        const TArquivoEntrada lido = CarregaArquivo(arquivo.path().string());
        for (std::string_view l : lido.Linhas()) ++entrada[std::string(CodigoDaLinha(l))];
        for (const auto& l : apoio::LeLinhasCrLf(p / "saida.txt")) ++saida[std::string(CodigoDaLinha(l))];
        for (const auto& [codigo, n] : entrada) {
            // Codes the output remakes (block 9, openings and closers) are skipped, since their
            // counts are not kept one for one.
            if (CodigoRefeitoNaSaida(codigo)) continue;
            // Only these four codes may shrink in the random file. Its four M100 lines of one key
            // merge into fewer lines, so the check there is at most as many out as in.
            const bool mescla = codigo == "M100" || codigo == "M105" || codigo == "M500" || codigo == "M505";
            if (valido || !mescla) EXPECT_EQ(saida[codigo], n) << codigo;
            else EXPECT_LE(saida[codigo], n) << codigo;
        }
        ++arquivos;
    }
    // The samples directory must hold exactly five .txt files; adding or removing a sample changes
    // this count.
    EXPECT_EQ(arquivos, 5);
}

}  // namespace
