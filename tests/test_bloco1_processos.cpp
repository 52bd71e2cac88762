// Court actions (1010) and administrative proceedings (1020) named once in the consolidated file, and the
// merging of a repeated action's description by SomaDescDecJud.
#include <gtest/gtest.h>

#include "apoio/apoio_testes.h"
#include "consolidation/uUnificaBloco1.h"
#include "efd/efd_bloco_1.h"
#include "util/configuracao_regional.h"
#include "util/erros.h"

namespace {

// Puts the existing description into a fresh 1010 record and returns what SomaDescDecJud gives for
// the new text against it, so each case checks only the returned string.
std::string Soma(const std::string& existente, const std::string& nova) {
    TEFD_Registro_1010_PisCofins r;
    r.SetDESC_DEC_JUD(existente);
    return SomaDescDecJud(nova, r);
}

// One worked case: the description already held by the record, the incoming description, and the
// merged text the test expects.
struct CasoSoma {
    std::string existente;
    std::string nova;
    std::string esperado;
};

// The non-ASCII byte in the head lets the cases check that the head passes through the merge byte
// for byte.
const std::string Icms = "Exclus\xE3o do ICMS";  // texts are in the 8-bit code page of the input files

// Each merged text is the head, " > ", the first label with "=R$" and its amount, " e ", then the
// second label and amount, with the spaces around "=" and after "R$" dropped. In the first case
// PIS gives 100,00 + 50,00 = 150,00 and COFINS gives 460,00 + 230,00 = 690,00.
TEST(SomaDescDecJud, WorkedExamples) {
    const std::vector<CasoSoma> casos = {
        // equal labels: the amounts are summed
        {Icms + " > PIS = R$ 100,00 e COFINS = R$ 460,00", Icms + " > PIS = R$ 50,00 e COFINS = R$ 230,00",
         Icms + " > PIS=R$150,00 e COFINS=R$690,00"},
        // a first label written differently: both amounts listed, each with its label
        {Icms + " > PIS = R$ 100,00 e COFINS = R$ 460,00", Icms + " > Pis = R$ 50,00 e COFINS = R$ 230,00",
         Icms + " > PIS=R$100,00 Pis=R$50,00 e COFINS=R$690,00"},
        // different free texts: both kept
        {Icms + " > PIS = R$ 100,00 e COFINS = R$ 460,00", "Exclusao ICMS > PIS = R$ 50,00 e COFINS = R$ 230,00",
         Icms + " Exclusao ICMS > PIS=R$150,00 e COFINS=R$690,00"},
        // sums of 0: both amounts listed
        {"X > PIS = R$ 0,00 e COFINS = R$ 0,00", "X > PIS = R$ 0,00 e COFINS = R$ 0,00",
         "X > PIS=R$0,00 PIS=R$0,00 e COFINS=R$0,00 COFINS=R$0,00"},
        // no marks at all
        {"Suspens\xE3o", "Suspens\xE3o", " > =R$0,00 =R$0,00 e =R$0,00 =R$0,00"},
        // the money form has thousands separators and two decimals
        {"X > PIS = R$ 1000 e COFINS = R$ 0", "X > PIS = R$ 234,5 e COFINS = R$ 0",
         "X > PIS=R$1.234,50 e COFINS=R$0,00 COFINS=R$0,00"},
        // amounts that do not convert count as 0
        {"X > PIS = R$ cem e COFINS = R$ 10,00", "X > PIS = R$ 5,00 e COFINS = R$ dez",
         "X > PIS=R$5,00 e COFINS=R$10,00"},
    };
    // SCOPED_TRACE puts the pair being merged into any failure message, so a failing case in the
    // table can be told apart.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.existente + " + " + c.nova);
        EXPECT_EQ(Soma(c.existente, c.nova), c.esperado);
    }
}

// The tail " > PIS=R$150,00 e COFINS=R$690,00" has 33 characters, so only 100 - 33 = 67 of the 90
// 'A's of the head are kept.
TEST(SomaDescDecJud, HeadIsCutSoThatTheWholeHoldsAtMost100Characters) {
    // 90 characters of head plus the tail come to 123, which is over the 100 limit.
    const std::string cabeca(90, 'A');
    const std::string resultado = Soma(cabeca + " > PIS = R$ 100,00 e COFINS = R$ 460,00",
                                       cabeca + " > PIS = R$ 50,00 e COFINS = R$ 230,00");
    const std::string cauda = " > PIS=R$150,00 e COFINS=R$690,00";
    EXPECT_EQ(resultado, std::string(100 - cauda.size(), 'A') + cauda);
    EXPECT_EQ(resultado.size(), 100u);
}

// The tail here has 3 + 60 + 7 + 3 + 60 + 7 = 140 characters, so all of the head "Cabeca" is
// dropped. The tail is kept whole even though it is longer than 100. The amounts double: 1,00
// becomes 2,00 and 2,00 becomes 4,00.
TEST(SomaDescDecJud, TailLongerThan100CharactersDropsTheHead) {
    const std::string l1(60, 'L'), l2(60, 'M');
    const std::string d = "Cabeca > " + l1 + " = R$ 1,00 e " + l2 + " = R$ 2,00";
    EXPECT_EQ(Soma(d, d), " > " + l1 + "=R$2,00 e " + l2 + "=R$4,00");
}

// With eua given to temporaria, amounts are read and written with '.' for decimals and ',' for
// thousands. So 1,000.00 + 234.5 gives 1,234.50, and 0.5 + 0.5 gives 1.00.
TEST(SomaDescDecJud, OtherRegionalSettingsAreUsedForAmounts) {
    TConfiguracaoRegional eua;
    eua.SeparadorDecimal = '.';
    eua.SeparadorMilhar = ',';
    TConfiguracaoRegionalTemporaria temporaria(eua);
    EXPECT_EQ(Soma("X > PIS = R$ 1,000.00 e COFINS = R$ 0.5", "X > PIS = R$ 234.5 e COFINS = R$ 0.5"),
              "X > PIS=R$1,234.50 e COFINS=R$1.00");
}

// The merged text carries thousands separators; the next merge reads them back, so a third repeat of the
// same action adds up instead of counting the merged amount as 0.
TEST(SomaDescDecJud, ThirdRepeatAddsUpAmountsWithThousandsSeparators) {
    // 600,00 + 500,00 = 1.100,00 and 2.760,00 + 2.300,00 = 5.060,00. The results are written with
    // the thousands separator.
    std::string d = Soma("ICMS > PIS = R$ 600,00 e COFINS = R$ 2.760,00", "ICMS > PIS = R$ 500,00 e COFINS = R$ 2.300,00");
    EXPECT_EQ(d, "ICMS > PIS=R$1.100,00 e COFINS=R$5.060,00");
    // The merged text from before is read back with its separators: 1.100,00 + 400,00 = 1.500,00
    // and 5.060,00 + 1.840,00 = 6.900,00.
    d = Soma(d, "ICMS > PIS = R$ 400,00 e COFINS = R$ 1.840,00");
    EXPECT_EQ(d, "ICMS > PIS=R$1.500,00 e COFINS=R$6.900,00");
    // Merging a text with itself doubles both amounts: 3.000,00 and 13.800,00.
    EXPECT_EQ(Soma(d, d), "ICMS > PIS=R$3.000,00 e COFINS=R$13.800,00");
}

// Whatever the texts hold, the merge never fails: it gives a merged text or, on an error, the new text.
TEST(SomaDescDecJud, NeverFails) {
    // These are malformed inputs: empty text, bare marks, descriptions cut inside their marks,
    // control bytes, long runs of '>' and 'e', and amounts that are negative or in exponent form.
    // Every pair is tried in both roles.
    const std::vector<std::string> textos = {
        "", " ", ">", "=", "R$", " e ", "e", "R$ e >=", "= R$ 5 > e", " e  e = R$ = >", "R$1 e R$2",
        "X > A = R$", "X > A = R$ 1 e", "X > A = R$ 1 e B =", "X > A = R$ 1 e B = R$", "\x01\x02\xFF",
        std::string(1000, '>'), std::string(500, 'e'), "X > A = R$ -5,00 e B = R$ 1e5",
        Icms + " > PIS = R$ 100,00 e COFINS = R$ 460,00",
    };
    for (const auto& e : textos)
        for (const auto& n : textos) {
            std::string r;
            EXPECT_NO_THROW(r = Soma(e, n)) << e << " + " << n;
            // A merged text always contains " > ", so any other result must be the new text
            // returned unchanged.
            EXPECT_TRUE(r == n || r.find(" > ") != std::string::npos) << r;
        }
    // every cut of a well-formed description, on either side
    const std::string modelo = Icms + " > PIS = R$ 1.100,00 e COFINS = R$ 460,00";
    // The loop runs up to and including the full size, so an empty text on either side is tried
    // too.
    for (std::size_t i = 0; i <= modelo.size(); ++i) {
        EXPECT_NO_THROW(Soma(modelo.substr(0, i), modelo.substr(i)));
        EXPECT_NO_THROW(Soma(modelo.substr(i), modelo.substr(0, i)));
    }
}

TEST(SomaDescDecJud, ErrorInsideGivesTheNewDescriptionUnchanged) {
    // The sum of the first amounts is beyond the range of a number.
    const std::string existente = "X > PIS = R$ 1e308 e COFINS = R$ 1,00";
    const std::string nova = "X > PIS = R$ 1e308 e COFINS = R$ 2,00";
    // 1e308 + 1e308 falls outside the range of a double, so the new description comes back exactly
    // as given.
    EXPECT_EQ(Soma(existente, nova), nova);
    // The record itself is not changed.
    TEFD_Registro_1010_PisCofins r;
    r.SetDESC_DEC_JUD(existente);
    // The return value is thrown away; only the record's description is checked afterwards.
    SomaDescDecJud("X > PIS = R$ 1 e COFINS = R$ 2", r);
    EXPECT_EQ(r.DESC_DEC_JUD(), existente);
}

// ---------------------------------------------------------------------------------------------------
// Readers over whole files.

std::vector<std::string> Arquivo(std::vector<std::string> bloco1) {
    // The lines are the matrix header, a 1001 opening with indicator 0, and then the given block 1
    // lines; no closing line is added.
    auto linhas = apoio::CabecalhoMatriz();
    linhas.push_back("|1001|0|");
    linhas.insert(linhas.end(), bloco1.begin(), bloco1.end());
    return linhas;
}

// Keeps the lines whose register code starts with '1'; 1001 and 1990 are included.
std::vector<std::string> LinhasBloco1(const std::vector<std::string>& saida) {
    std::vector<std::string> r;
    for (const auto& l : saida)
        if (l.size() > 1 && l[1] == '1') r.push_back(l);
    return r;
}

// The proceeding number is matched exactly. "pa-001" (lower case) and "PA-0010" are new
// proceedings, while the short line "|1020|PA-001|" counts as a repeat. 1990 counts 5 lines: 1001,
// three 1020 lines and 1990 itself.
TEST(ProcessosBloco1, AdministrativeProceedingKeptOncePerNumberWithFirstValues) {
    apoio::TPastaTemporaria pasta;
    const auto matriz = pasta.Grava("matriz.txt", Arquivo({"|1020|PA-001|01|10012024|", "|1020|PA-001|02|11012024|"}));
    // repeats are dropped unread, even with an empty date
    const auto filial1 = pasta.Grava("filial1.txt", Arquivo({"|1020|PA-001|99||", "|1020|pa-001|01|12012024|"}));
    const auto filial2 = pasta.Grava("filial2.txt", Arquivo({"|1020|PA-0010|01|13012024|", "|1020|PA-001|"}));
    const auto saida = apoio::Consolida(matriz, {filial1, filial2});
    EXPECT_EQ(LinhasBloco1(saida), (std::vector<std::string>{"|1001|0|", "|1020|PA-001|01|10012024|",
                                                             "|1020|pa-001|01|12012024|",
                                                             "|1020|PA-0010|01|13012024|", "|1990|5|"}));
    // ConfereTotais is expected to report nothing for the consolidated output.
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
}

TEST(ProcessosBloco1, NewAdministrativeProceedingWithoutDateStopsNamingFileAndLine) {
    apoio::TPastaTemporaria pasta;
    const auto matriz = pasta.Grava("matriz.txt", Arquivo({"|1020|PA-001|01|10012024|"}));
    const auto filial = pasta.Grava("filial.txt", Arquivo({"|1020|PA-002|01||"}));
    try {
        apoio::Consolida(matriz, {filial});
        FAIL() << "no error";
    } catch (const EVaranex& e) {
        EXPECT_EQ(std::string(e.what()), filial + ", linha 6: Registro 1020, campo 4 (DT_DEC_ADM): '//' is not a valid date");
    }
}

// The first two filial lines differ from the matrix action only in the fourth field and only in
// the fifth field. The third differs in the section. Only the line that differs in the fifth field
// is merged: PIS 1,00 + 5,00 = 6,00 and COFINS 2,00 + 6,00 = 8,00.
TEST(ProcessosBloco1, CourtActionKeyIsNumberSectionAndCourt) {
    apoio::TPastaTemporaria pasta;
    // 150 'S' characters as the section.
    const std::string secao(150, 'S');  // the section has no size limit
    const auto matriz = pasta.Grava("matriz.txt", Arquivo({
        "|1010|0001234-56.2020|" + secao + "|01|01|X > PIS = R$ 1,00 e COFINS = R$ 2,00||",
        "|1100|122023|01||101|1,00|0,00|1,00|0,00|0,00|0,00|1,00|0,00|0,00|0,00|0,00|0,00|1,00|",
    }));
    const auto filial = pasta.Grava("filial.txt", Arquivo({
        "|1010|0001234-56.2020|" + secao + "|02|01|X > PIS = R$ 3,00 e COFINS = R$ 4,00|05022021|",
        "|1010|0001234-56.2020|" + secao + "|01|02|X > PIS = R$ 5,00 e COFINS = R$ 6,00|05022021|",
        "|1010|0001234-56.2020|SP|01|01|X > PIS = R$ 7,00 e COFINS = R$ 8,00|05022021|",
    }));
    const auto saida = apoio::Consolida(matriz, {filial});
    EXPECT_EQ(LinhasBloco1(saida),
              (std::vector<std::string>{
                  "|1001|0|",
                  // the repeat keeps the first IND_NAT_ACAO and the empty date; only its amounts are added
                  "|1010|0001234-56.2020|" + secao + "|01|01|X > PIS=R$6,00 e COFINS=R$8,00||",
                  "|1010|0001234-56.2020|" + secao + "|02|01|X > PIS = R$ 3,00 e COFINS = R$ 4,00|05022021|",
                  "|1010|0001234-56.2020|SP|01|01|X > PIS = R$ 7,00 e COFINS = R$ 8,00|05022021|",
                  // block 1 in the layout's order
                  "|1100|122023|01||101|1,00|0,00|1,00|0,00|0,00|0,00|1,00|0,00|0,00|0,00|0,00|0,00|1,00|",
                  "|1990|6|",
              }));
    // 1990 counts 6 lines: 1001, three 1010, 1100 and 1990 itself.
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
}

// A repeat's date is not read, so '3102' passes. The same date on a new action (P2) is read and
// refused, and appears as '31/02/'.
TEST(ProcessosBloco1, RepeatedCourtActionWithBadDateCausesNoError) {
    apoio::TPastaTemporaria pasta;
    const auto matriz = pasta.Grava("matriz.txt", Arquivo({"|1010|P1|SP|01|01|X > PIS = R$ 1,00 e COFINS = R$ 2,00|05022021|"}));
    const auto filial = pasta.Grava("filial.txt", Arquivo({"|1010|P1|SP|01|02|X > PIS = R$ 1,00 e COFINS = R$ 2,00|3102|"}));
    // Index 1 is the first line after 1001; the matrix keeps its own date and its fifth field.
    EXPECT_EQ(LinhasBloco1(apoio::Consolida(matriz, {filial}))[1], "|1010|P1|SP|01|01|X > PIS=R$2,00 e COFINS=R$4,00|05022021|");
    const auto nova = pasta.Grava("nova.txt", Arquivo({"|1010|P2|SP|01|02|X|3102|"}));
    try {
        apoio::Consolida(matriz, {nova});
        FAIL() << "no error";
    } catch (const EVaranex& e) {
        EXPECT_EQ(std::string(e.what()), nova + ", linha 6: Registro 1010, campo 7 (DT_SENT_JUD): '31/02/' is not a valid date");
    }
}

// The case: three establishments name the same action, 600,00 + 500,00 + 400,00 of PIS.
TEST(ProcessosBloco1, ThreeFilesRepeatingTheSameActionAddUp) {
    apoio::TPastaTemporaria pasta;
    // Every line has the same key and date; only the PIS and COFINS amounts vary.
    const auto acao = [](const std::string& pis, const std::string& cofins) {
        return "|1010|0001234-56.2020|SJSP|01|01|Exclusao do ICMS > PIS = R$ " + pis + " e COFINS = R$ " + cofins +
               "|10032021|";
    };
    const auto matriz = pasta.Grava("matriz.txt", Arquivo({acao("600,00", "2.760,00")}));
    const auto filial1 = pasta.Grava("filial1.txt", Arquivo({acao("500,00", "2.300,00")}));
    const auto filial2 = pasta.Grava("filial2.txt", Arquivo({acao("400,00", "1.840,00")}));
    // COFINS 2.760,00 + 2.300,00 + 1.840,00 = 6.900,00; 1990 counts 3 lines.
    const auto saida = apoio::Consolida(matriz, {filial1, filial2});
    EXPECT_EQ(LinhasBloco1(saida),
              (std::vector<std::string>{
                  "|1001|0|",
                  "|1010|0001234-56.2020|SJSP|01|01|Exclusao do ICMS > PIS=R$1.500,00 e COFINS=R$6.900,00|10032021|",
                  "|1990|3|",
              }));
}

// Consolida is given only the matrix file. Its repeated 1010 doubles the amounts, and its repeated
// 1020 is dropped; 1990 counts 4.
TEST(ProcessosBloco1, RepeatsWithinOneFileMergeLikeRepeatsAcrossFiles) {
    apoio::TPastaTemporaria pasta;
    const auto matriz = pasta.Grava("matriz.txt", Arquivo({
        "|1010|P1|SP|01|01|X > PIS = R$ 1,00 e COFINS = R$ 2,00|05022021|",
        "|1020|PA-1|01|10012024|",
        "|1010|P1|SP|01|01|X > PIS = R$ 1,00 e COFINS = R$ 2,00|05022021|",
        "|1020|PA-1|01|10012024|",
    }));
    EXPECT_EQ(LinhasBloco1(apoio::Consolida(matriz)),
              (std::vector<std::string>{"|1001|0|", "|1010|P1|SP|01|01|X > PIS=R$2,00 e COFINS=R$4,00|05022021|",
                                        "|1020|PA-1|01|10012024|", "|1990|4|"}));
}

}  // namespace
