// The block M pass: assessments of a head office and its branches summed into one block M.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "util/configuracao_regional.h"
#include "util/erros.h"

namespace {

using TLinhas = std::vector<std::string>;

// Files made of the usual header and the given block M lines; the first is the head office's.
struct TArquivosM {
    apoio::TPastaTemporaria Pasta;
    std::vector<std::string> Caminhos;

    explicit TArquivosM(const std::vector<TLinhas>& arquivos, const std::string& versao = "006") {
        for (std::size_t i = 0; i < arquivos.size(); ++i) {
            TLinhas linhas = apoio::CabecalhoMatriz(versao);
            linhas.push_back("|M001|0|");
            linhas.insert(linhas.end(), arquivos[i].begin(), arquivos[i].end());
            linhas.push_back("|M990|99|");
            Caminhos.push_back(Pasta.Grava(i == 0 ? "matriz.txt" : "filial" + std::to_string(i) + ".txt", linhas));
        }
    }
    TLinhas Consolida() const {
        return apoio::Consolida(Caminhos[0], TLinhas(Caminhos.begin() + 1, Caminhos.end()));
    }
    std::string Erro() const {
        try {
            Consolida();
        } catch (const EVaranex& e) {
            return e.what();
        }
        return "(no error)";
    }
};

// The block M lines of the consolidation of the files, from M001 to M990.
TLinhas BlocoM(const std::vector<TLinhas>& arquivos, const std::string& versao = "006") {
    const TLinhas saida = TArquivosM(arquivos, versao).Consolida();
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
    TLinhas m;
    for (const auto& l : saida)
        if (l.rfind("|M", 0) == 0) m.push_back(l);
    return m;
}

// The block M lines without the opening record and the closer.
TLinhas Registros(const std::vector<TLinhas>& arquivos, const std::string& versao = "006") {
    TLinhas m = BlocoM(arquivos, versao);
    if (m.size() < 2) {
        ADD_FAILURE() << "block M without its opening and closing records";
        return m;
    }
    return TLinhas(m.begin() + 1, m.end() - 1);
}

std::string M100(const std::string& cod, const std::string& ind, const std::string& vlCred,
                 const std::string& aliq = "1,65", const std::string& indDesc = "0") {
    return "|M100|" + cod + "|" + ind + "|1000|" + aliq + "|2|0,8|" + vlCred + "|1|2|3|4|" + indDesc + "|5|6|";
}
// The M100 made from one line of M100(cod, ind, vlCred, aliq, indDesc); n lines summed double the rest.
std::string M100Saida(const std::string& cod, const std::string& ind, const std::string& vlCred,
                      const std::string& aliq = "1,6500", const std::string& indDesc = "0", int n = 1) {
    auto v = [n](int x) { return std::to_string(x * n); };
    return "|M100|" + cod + "|" + ind + "|" + v(1000) + ",00|" + aliq + "|" + v(2) + ",000|0,8000|" + vlCred + "|" + v(1) +
           ",00|" + v(2) + ",00|" + v(3) + ",00|" + v(4) + ",00|" + indDesc + "|" + v(5) + ",00|" + v(6) + ",00|";
}
std::string M105(const std::string& nat, const std::string& cst, const std::string& vl, const std::string& quant,
                 const std::string& desc) {
    return "|M105|" + nat + "|" + cst + "|" + vl + "|" + vl + "|0|" + vl + "|9|" + quant + "|" + desc + "|";
}
std::string M105Saida(const std::string& nat, const std::string& cst, const std::string& vl, const std::string& quant,
                      const std::string& desc, const std::string& codigo = "M105") {
    return "|" + codigo + "|" + nat + "|" + cst + "|" + vl + "|" + vl + "|0,00|" + vl + "||" + quant + "|" + desc + "|";
}
std::string M200(const std::string& v, const std::string& codigo = "M200") {
    std::string l = "|" + codigo + "|";
    for (int i = 0; i < 12; ++i) l += v + "|";
    return l;
}
std::string M210(const std::string& cod, const std::string& aliq, const std::string& v, const std::string& codigo = "M210") {
    return "|" + codigo + "|" + cod + "|" + v + "|" + v + "|1|2|" + v + "|" + aliq + "|3|0,8|" + v + "|0|0|0|0|" + v + "|";
}
std::string M210Saida(const std::string& cod, const std::string& aliq, const std::string& v, int n = 1,
                      const std::string& codigo = "M210") {
    return "|" + codigo + "|" + cod + "|" + v + "|" + v + "|" + std::to_string(n) + ",00|" + std::to_string(2 * n) +
           ",00|" + v + "|" + aliq + "|" + std::to_string(3 * n) + ",000||" + v + "|0,00|0,00|0,00|0,00|" + v + "|";
}

// ---- Credits -----------------------------------------------------------------------------------------

struct CasoChave {
    std::string nome;
    std::vector<TLinhas> arquivos;
    TLinhas esperado;
};

TEST(BlocoMUnificacao, CreditKeyIsTheTextCodeTheIntegerOriginAndBothRatesAsNumbers) {
    const std::vector<CasoChave> casos = {
        {"same key in head office and branch: summed",
         {{M100("101", "0", "100")}, {M100("101", "0", "50", "1,6500")}},
         {M100Saida("101", "0", "150,00", "1,6500", "0", 2)}},
        {"another rate: another credit, whose amount is still its base times its rate",
         {{M100("101", "0", "100")}, {M100("101", "0", "50", "0,65")}},
         {M100Saida("101", "0", "100,00"), M100Saida("101", "0", "50,00", "0,6500")}},
        {"another rate per quantity: another credit",
         {{M100("101", "0", "100")}, {"|M100|101|0|1000|1,65|2|0,9|50|1|2|3|4|0|5|6|"}},
         {M100Saida("101", "0", "100,00"), "|M100|101|0|1000,00|1,6500|2,000|0,9000|50,00|1,00|2,00|3,00|4,00|0|5,00|6,00|"}},
        {"an empty rate per quantity is 0, and stays empty as the first line had it",
         {{"|M100|101|0|1000|1,65|||50|1|2|3|4|0|5|6|"}, {"|M100|101|0|1000|1,65||0|50|1|2|3|4|0|5|6|"}},
         {"|M100|101|0|2000,00|1,6500|0,000||100,00|2,00|4,00|6,00|8,00|0|10,00|12,00|"}},
        {"'0' and '00' are the same integer",
         {{M100("101", "0", "100")}, {M100("101", "00", "50")}},
         {M100Saida("101", "0", "150,00", "1,6500", "0", 2)}},
        {"another origin",
         {{M100("101", "0", "100")}, {M100("101", "1", "50")}},
         {M100Saida("101", "0", "100,00"), M100Saida("101", "1", "50,00")}},
        {"a trailing blank makes another code",
         {{M100("101", "0", "100")}, {M100("101 ", "0", "50")}},
         {M100Saida("101", "0", "100,00"), M100Saida("101", "0", "50,00")}},
        {"three files, the middle one with another code",
         {{M100("101", "0", "100")}, {M100("201", "0", "7")}, {M100("101", "0", "1")}},
         {M100Saida("101", "0", "101,00", "1,6500", "0", 2), M100Saida("201", "0", "7,00")}},
    };
    for (const auto& c : casos) EXPECT_EQ(Registros(c.arquivos), c.esperado) << c.nome;
}

TEST(BlocoMUnificacao, DiscountIndicatorBecomesOneWhenAnyLineSaysExactlyOne) {
    struct Caso {
        std::string matriz, filial, esperado;
    };
    const std::vector<Caso> casos = {{"0", "1", "1"}, {"1", "0", "1"}, {"0", "0", "0"}, {"", "1", "1"}, {"0", "", "0"}};
    for (const auto& c : casos) {
        auto m = Registros({{M100("101", "0", "1", "1,65", c.matriz)}, {M100("101", "0", "1", "1,65", c.filial)}});
        EXPECT_EQ(m, TLinhas{M100Saida("101", "0", "2,00", "1,6500", c.esperado, 2)}) << c.matriz << " then " << c.filial;
    }
    // The COFINS credit follows the same rule.
    auto m = Registros({{"|M500|101|0|1|7,6|0|0|1|0|0|0|1|0|0|0|"}, {"|M500|101|0|1|7,6|0|0|1|0|0|0|1|1|0|0|"}});
    EXPECT_EQ(m, TLinhas{"|M500|101|0|2,00|7,6000|0,000|0,0000|2,00|0,00|0,00|0,00|2,00|1|0,00|0,00|"});
}

TEST(BlocoMUnificacao, CreditDetailsFollowTheCreditOfTheirLine) {
    // Branch 1 sums into the head office's M100: its M105 with the same NAT_BC_CRED and CST is summed,
    // its quantity and description replace the head office's; another CST is a new M105 there.
    // Branch 2 makes a new M100 (other origin): its M105 records are all new, under that M100, even
    // two with the same key.
    const auto m = Registros({
        {M100("101", "0", "100"), M105("01", "50", "100", "1", "HEAD")},
        {M100("101", "0", "10"), M105("01", "50", "10", "2", "BRANCH"), M105("01", "51", "5", "3", "OTHER CST")},
        {M100("101", "1", "7"), M105("01", "50", "7", "4", "X"), M105("01", "50", "8", "5", "Y")},
    });
    EXPECT_EQ(m, (TLinhas{
                     M100Saida("101", "0", "110,00", "1,6500", "0", 2),
                     M105Saida("01", "50", "110,00", "2,000", "BRANCH"),
                     M105Saida("01", "51", "5,00", "3,000", "OTHER CST"),
                     M100Saida("101", "1", "7,00"),
                     M105Saida("01", "50", "7,00", "4,000", "X"),
                     M105Saida("01", "50", "8,00", "5,000", "Y"),
                 }));
}

TEST(BlocoMUnificacao, CreditDetailsWithoutACreditInTheRunAreDropped) {
    const auto m = Registros({
        {M105("01", "50", "1", "1", "DROPPED"), M100("101", "0", "100"), M105("01", "50", "100", "1", "A")},
        {M100("201", "0", "5"), M105("02", "50", "3", "1", "B")},
    });
    EXPECT_EQ(m, (TLinhas{
                     M100Saida("101", "0", "100,00"),
                     M105Saida("01", "50", "100,00", "1,000", "A"),
                     M100Saida("201", "0", "5,00"),
                     M105Saida("02", "50", "3,00", "1,000", "B"),
                 }));
}

TEST(BlocoMUnificacao, ADetailWhoseParentIsOnlyInAnEarlierFileStops) {
    struct Caso {
        std::string pai, linha, codigo, codigoPai;
    };
    const std::vector<Caso> casos = {
        {M100("101", "0", "1"), M105("01", "50", "1", "1", "D"), "M105", "M100"},
        {"|M500|101|0|0|7,6|0|0|1|0|0|0|1|0|0|0|", M105("01", "50", "1", "1", "D").replace(1, 4, "M505"), "M505", "M500"},
        {"|M400|06|1|||", "|M410|101|1|||", "M410", "M400"},
        {"|M800|06|1|||", "|M810|101|1|||", "M810", "M800"},
    };
    for (const auto& c : casos) {
        // The head office's record does not count for the branch's line, which stands sixth.
        TArquivosM arquivos({{c.pai}, {c.linha, c.pai}});
        EXPECT_EQ(arquivos.Erro(), arquivos.Caminhos[1] + ", linha 6: Registro " + c.codigo + " sem um registro " +
                                       c.codigoPai + " antes dele no mesmo arquivo.")
            << c.codigo;
    }
}

TEST(BlocoMUnificacao, CofinsDetailsGoUnderTheCurrentM500AndAreAlwaysSearched) {
    const std::string m500a = "|M500|101|0|0|7,6|0|0|10|0|0|0|10|0|0|0|";
    const std::string m500b = "|M500|201|0|0|7,6|0|0|20|0|0|0|20|0|0|0|";
    const auto m = Registros({
        // Unlike M105, the details of an M500 that the line created are searched as well (B1 and B2).
        {"|M505|01|50|9|9|0|9|0|0|DROPPED|", m500a, M105("01", "50", "1", "1", "A1").replace(1, 4, "M505"), m500b,
         M105("01", "50", "2", "1", "B1").replace(1, 4, "M505"), M105("01", "50", "3", "7", "B2").replace(1, 4, "M505")},
        // The branch's M500 sums into the head office's first one; its M505 records merge into or join it,
        // and a repeated key within the file merges too.
        {m500a, M105("01", "50", "10", "2", "A2").replace(1, 4, "M505"), M105("02", "50", "4", "3", "A3").replace(1, 4, "M505"),
         M105("02", "50", "1", "5", "A4").replace(1, 4, "M505")},
    });
    EXPECT_EQ(m, (TLinhas{
                     "|M500|101|0|0,00|7,6000|0,000|0,0000|20,00|0,00|0,00|0,00|20,00|0|0,00|0,00|",
                     M105Saida("01", "50", "11,00", "2,000", "A2", "M505"),
                     M105Saida("02", "50", "5,00", "5,000", "A4", "M505"),
                     "|M500|201|0|0,00|7,6000|0,000|0,0000|20,00|0,00|0,00|0,00|20,00|0|0,00|0,00|",
                     M105Saida("01", "50", "5,00", "7,000", "B2", "M505"),
                 }));
}

// ---- Totals, debits, contributions and adjustments ----------------------------------------------------

TEST(BlocoMUnificacao, ContributionKeyIsTheCodeAndTheSameRate) {
    const std::vector<CasoChave> casos = {
        {"1,65 and 1,6500 are the same rate",
         {{M200("0"), M210("01", "1,65", "100")}, {M200("0"), M210("01", "1,6500", "50")}},
         {M200("0,00"), M210Saida("01", "1,6500", "150,00", 2)}},
        {"1,65 and 0,65 are two rates",
         {{M200("0"), M210("01", "1,65", "100")}, {M200("0"), M210("01", "0,65", "50")}},
         {M200("0,00"), M210Saida("01", "1,6500", "100,00"), M210Saida("01", "0,6500", "50,00")}},
        {"another code",
         {{M200("0"), M210("01", "1,65", "100")}, {M200("0"), M210("02", "1,65", "50")}},
         {M200("0,00"), M210Saida("01", "1,6500", "100,00"), M210Saida("02", "1,6500", "50,00")}},
        {"COFINS twin",
         {{M200("0", "M600"), M210("01", "7,6", "100", "M610")}, {M200("0", "M600"), M210("01", "7,60", "50", "M610")}},
         {M200("0,00", "M600"), M210Saida("01", "7,6000", "150,00", 2, "M610")}},
    };
    for (const auto& c : casos) EXPECT_EQ(Registros(c.arquivos), c.esperado) << c.nome;
}

TEST(BlocoMUnificacao, RatesCompareAsReadUnderTheRegionalSettings) {
    TConfiguracaoRegional c;
    c.SeparadorDecimal = '.';
    c.SeparadorMilhar = ',';
    TConfiguracaoRegionalTemporaria t(c);
    const auto m = Registros({{M200("0"), M210("01", "1.65", "1,000")}, {M200("0"), M210("01", "1.6500", "0.5")}});
    EXPECT_EQ(m, (TLinhas{M200("0.00"), "|M210|01|1000.50|1000.50|2.00|4.00|1000.50|1.6500|6.000||1000.50|0.00|0.00|0.00|0.00|1000.50|"}));
}

TEST(BlocoMUnificacao, DebitKeyIsNumberAndRevenueCodeAsText) {
    const auto m = Registros({
        {M200("1"), "|M205|08|810902|10|", M200("1", "M600"), "|M605|08|217201|1|"},
        {M200("2"), "|M205|08|810902|5|", "|M205|08|691201|1|", "|M205|12|810902|2|", M200("2", "M600"),
         "|M605|08|217201|2|"},
    });
    EXPECT_EQ(m, (TLinhas{M200("3,00"), "|M205|08|810902|15,00|", "|M205|08|691201|1,00|", "|M205|12|810902|2,00|",
                          M200("3,00", "M600"), "|M605|08|217201|3,00|"}));
}

// Head office: M200, M205 ('08', A), M210 ('01', 1,65), M215 a. Branch: M200, M205 ('08', A), M205 ('12', B),
// M210 ('01', 1,65), M220 b.
TEST(BlocoMUnificacao, WorkedExampleOfTwoFilesInOutputOrder) {
    const std::string a = "|M215|0|10|01|DOC1|AJUSTE A|01012024|3.01|11222333000181|INFO A|";
    const std::string b = "|M220|1|5|02|DOC2|AJUSTE B|15012024|";
    const auto m = BlocoM({
        {M200("100"), "|M205|08|810902|100|", M210("01", "1,65", "100"), a},
        {M200("40"), "|M205|08|810902|30|", "|M205|12|691201|10|", M210("01", "1,65", "40"), b},
    });
    EXPECT_EQ(m, (TLinhas{
                     "|M001|0|",
                     M200("140,00"),
                     "|M205|08|810902|130,00|",
                     "|M205|12|691201|10,00|",
                     M210Saida("01", "1,6500", "140,00", 2),
                     "|M215|0|10,00|01|DOC1|AJUSTE A|01012024|3.01|11222333000181|INFO A|",
                     "|M220|1|5,00|02|DOC2|AJUSTE B|15012024|",
                     "|M990|8|",
                 }));
}

TEST(BlocoMUnificacao, AdjustmentsGoUnderTheContributionTheirContributionLineWentInto) {
    // The branch's M220 follows its M210, which merged into the head office's first one: it goes under
    // that record, not after the head office's second contribution. The COFINS adjustments behave alike.
    const auto m = Registros({
        {M200("0"), M210("01", "1,65", "1"), "|M215|0|1|01|H1|X|||||", M210("02", "1,65", "1"), "|M220|1|1|02|H2|X||",
         M200("0", "M600"), M210("01", "7,6", "1", "M610"), "|M615|0|1|01|H3|X|||||"},
        {M200("0"), M210("01", "1,65", "1"), "|M220|1|2|02|F1|X||", M210("03", "1,65", "1"), "|M215|0|2|01|F2|X|||||",
         M200("0", "M600"), M210("01", "7,6", "1", "M610"), "|M620|1|2|02|F3|X||"},
    });
    EXPECT_EQ(m, (TLinhas{
                     M200("0,00"),
                     M210Saida("01", "1,6500", "2,00", 2),
                     "|M215|0|1,00|01|H1|X|||||",
                     "|M220|1|2,00|02|F1|X||",
                     M210Saida("02", "1,6500", "1,00"),
                     "|M220|1|1,00|02|H2|X||",
                     M210Saida("03", "1,6500", "1,00"),
                     "|M215|0|2,00|01|F2|X|||||",
                     M200("0,00", "M600"),
                     M210Saida("01", "7,6000", "2,00", 2, "M610"),
                     "|M615|0|1,00|01|H3|X|||||",
                     "|M620|1|2,00|02|F3|X||",
                 }));
}

TEST(BlocoMUnificacao, ChildrenGatheredFromSeveralFilesComeInTheLayoutsOrder) {
    // Under the merged M210 the branch's M215 comes before the head office's M220; one file's own
    // children keep their order.
    const auto m = Registros({
        {M200("0"), M210("01", "1,65", "1"), "|M220|1|1|02|H1|X||", "|M220|1|3|02|H2|X||"},
        {M200("0"), M210("01", "1,65", "1"), "|M215|0|2|01|F1|X|||||", M210("02", "1,65", "1"), "|M220|1|4|02|F2|X||",
         "|M215|0|5|01|F3|X|||||"},
    });
    EXPECT_EQ(m, (TLinhas{
                     M200("0,00"),
                     M210Saida("01", "1,6500", "2,00", 2),
                     "|M215|0|2,00|01|F1|X|||||",
                     "|M220|1|1,00|02|H1|X||",
                     "|M220|1|3,00|02|H2|X||",
                     M210Saida("02", "1,6500", "1,00"),
                     "|M220|1|4,00|02|F2|X||",
                     "|M215|0|5,00|01|F3|X|||||",
                 }));
}

TEST(BlocoMUnificacao, AnAdjustmentWithoutAContributionEarlierInItsFileStops) {
    struct Caso {
        std::string linha, codigo, pai;
    };
    const std::vector<Caso> casos = {
        {"|M215|0|1|01|D|X|||||", "M215", "M210"},
        {"|M220|1|1|02|D|X||", "M220", "M210"},
        {"|M615|0|1|01|D|X|||||", "M615", "M610"},
        {"|M620|1|1|02|D|X||", "M620", "M610"},
    };
    for (const auto& c : casos) {
        // The head office's contribution does not count for the branch's line, which stands seventh.
        const std::string totais = c.pai == "M210" ? M200("1") : M200("1", "M600");
        const std::string contribuicao = c.pai == "M210" ? M210("01", "1,65", "1") : M210("01", "7,6", "1", "M610");
        TArquivosM arquivos({{totais, contribuicao}, {totais, c.linha}});
        EXPECT_EQ(arquivos.Erro(), arquivos.Caminhos[1] + ", linha 7: Registro " + c.codigo + " sem um registro " +
                                       c.pai + " antes dele no mesmo arquivo.")
            << c.codigo;
    }
}

TEST(BlocoMUnificacao, TotalsAreSummedFieldByFieldAndNeverRecomputed) {
    const auto m = Registros({
        {"|M200|1|2|3|4|5|6|7|8|9|10|11|12|", M210("01", "1,65", "1000")},
        {"|M200|0,5|0|0|0|0|0|0|0|0|0|0|100|"},
    });
    EXPECT_EQ(m, (TLinhas{"|M200|1,50|2,00|3,00|4,00|5,00|6,00|7,00|8,00|9,00|10,00|11,00|112,00|",
                          M210Saida("01", "1,6500", "1000,00")}));
}

TEST(BlocoMUnificacao, ValuesAreSummedUnroundedAndRoundedWhenWritten) {
    // Each 0,004 alone would be written 0,00; their sums are rounded only once.
    const auto m = Registros({
        {M200("0,004"), "|M205|08|810902|0,004|", "|M400|06|0,004|||", "|M410|101|0,004|||"},
        {M200("0,004"), "|M205|08|810902|0,004|", "|M400|06|0,004|||", "|M410|101|0,004|||"},
        {M200("0,004"), "|M205|08|810902|0,004|", "|M400|06|0,004|||", "|M410|101|0,004|||"},
    });
    EXPECT_EQ(m, (TLinhas{M200("0,01"), "|M205|08|810902|0,01|", "|M400|06|0,01|||", "|M410|101|0,01|||"}));
    EXPECT_EQ(Registros({{M200("0,004")}}), TLinhas{M200("0,00")});
}

// ---- Untaxed revenue -----------------------------------------------------------------------------------

TEST(BlocoMUnificacao, UntaxedRevenueByCstAndItsDetails) {
    // A branch M400 that merges keeps the head office's account and description; its M410 with the same
    // NAT_REC is summed, another joins that M400. A new CST brings new details. M410 before any M400 is dropped.
    const auto m = Registros({
        {"|M410|999|1|||", "|M400|06|100|3.01|HEAD|", "|M410|101|60|C1|D1|", "|M410|102|40|||"},
        {"|M400|06|10|3.01|BRANCH|", "|M410|101|6|C1|D9|", "|M410|103|4|||", "|M400|07|5|||", "|M410|101|5|||",
         "|M410|101|1|||"},
    });
    EXPECT_EQ(m, (TLinhas{"|M400|06|110,00|3.01|HEAD|", "|M410|101|66,00|C1|D1|", "|M410|102|40,00|||",
                          "|M410|103|4,00|||", "|M400|07|5,00|||", "|M410|101|5,00|||", "|M410|101|1,00|||"}));
    // The COFINS twin, with a CST of one character; its first M810 has no M800 yet and is dropped.
    const auto c = Registros({{"|M810|999|1|||", "|M800|06|100|3.01|HEAD|", "|M810|101|60|||"},
                              {"|M800|06|10|3.01||", "|M810|101|6|||", "|M800|7|5|||", "|M810|101|5|||"}});
    EXPECT_EQ(c, (TLinhas{"|M800|06|110,00|3.01|HEAD|", "|M810|101|66,00|||", "|M800|7|5,00|||", "|M810|101|5,00|||"}));
}

TEST(BlocoMUnificacao, UntaxedRevenueAndItsDetailsAreKeptApartByAccount) {
    // Two accounts of one CST are two records; a detail merges only with one of its NAT_REC and account.
    const auto m = Registros({
        {"|M400|06|100|3.01|A|", "|M410|101|60|C1||", "|M400|06|10|3.02|B|", "|M410|101|6|C1||"},
        {"|M400|06|1|3.01||", "|M410|101|1|C1||", "|M410|101|2|C2||", "|M400|06|3|3.02||", "|M410|101|3|C1||"},
    });
    EXPECT_EQ(m, (TLinhas{"|M400|06|101,00|3.01|A|", "|M410|101|61,00|C1||", "|M410|101|2,00|C2||",
                          "|M400|06|13,00|3.02|B|", "|M410|101|9,00|C1||"}));
    const auto c = Registros({{"|M800|06|100|3.01||", "|M810|101|60|C1||"},
                              {"|M800|06|1|3.09||", "|M810|101|1|C1||"}});
    EXPECT_EQ(c, (TLinhas{"|M800|06|100,00|3.01||", "|M810|101|60,00|C1||", "|M800|06|1,00|3.09||", "|M810|101|1,00|C1||"}));
}

// ---- The block as a whole --------------------------------------------------------------------------------

// Every code of the block is carried, each child under the record its parent line went into, and the
// block comes out in the layout's order.
TEST(BlocoMUnificacao, HeadOfficeAloneInLayoutOrderWithEveryCodeCarried) {
    const auto m = BlocoM({{
        "|M800|06|1|||",
        "|M400|08|1|||",
        "|M400|06|2|||",
        "|M500|101|0|0|7,6|0|0,8|0|0|0|0|0|0|0|0|",
        "|M505|01|50|0|0|0|0|9|0||",
        "|M510|01|0|0|0|0|0|0|0|0|",
        "|M100|101|0|0|1,65|0|0,8|0|0|0|0|0|0|0|0|",
        "|M105|01|50|0|0|0|0|9|0||",
        "|M110|1|1|01|D||1|",
        "|M200|0|0|0|0|0|0|0|0|0|0|0|0|",
        "|M210|01|0|0|0|0|0|1,65|0|0,8|0|0|0|0|0|0|",
        "|M211|1|0|0|0|",
        "|M205|08|810902|0|",
        "|M230|1|0|0|0|0|0|",
        "|M300|01|0|0|0|0|0|0|",
        "|M350|0|0|0|0|",
        "|M600|0|0|0|0|0|0|0|0|0|0|0|0|",
        "|M700|01|0|0|0|0|0|0|",
    }});
    EXPECT_EQ(m, (TLinhas{
                     "|M001|0|",
                     "|M100|101|0|0,00|1,6500|0,000|0,8000|0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|",
                     "|M105|01|50|0,00|0,00|0,00|0,00||0,000||",
                     "|M110|1|1|01|D||1|",
                     M200("0,00"),
                     "|M205|08|810902|0,00|",
                     "|M210|01|0,00|0,00|0,00|0,00|0,00|1,6500|0,000||0,00|0,00|0,00|0,00|0,00|0,00|",
                     "|M211|1|0|0|0|",
                     "|M230|1|0|0|0|0|0|",
                     "|M300|01|0|0|0|0|0|0|",
                     "|M350|0|0|0|0|",
                     "|M400|08|1,00|||",
                     "|M400|06|2,00|||",
                     "|M500|101|0|0,00|7,6000|0,000|0,8000|0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|",
                     "|M505|01|50|0,00|0,00|0,00|0,00||0,000||",
                     "|M510|01|0|0|0|0|0|0|0|0|",
                     M200("0,00", "M600"),
                     "|M700|01|0|0|0|0|0|0|",
                     "|M800|06|1,00|||",
                     "|M990|20|",
                 }));
}

TEST(BlocoMUnificacao, NoBlockMLinesGiveAnEmptyBlock) {
    EXPECT_EQ(BlocoM({{}, {}}), (TLinhas{"|M001|1|", "|M990|2|"}));
}

TEST(BlocoMUnificacao, LayoutBelowFiveReadsAndWritesThirteenFields) {
    const std::string m210 = "|M210|01|100|90|1,65|3|0,8|1,49|0|0|0|0|1,49|";
    const std::string m610 = "|M610|01|100|90|7,6|3|0,8|6,84|0|0|0|0|6,84|";
    const auto m = Registros({{M200("0"), m210, M200("0", "M600"), m610}, {M200("0"), m210, M200("0", "M600"), m610}}, "004");
    EXPECT_EQ(m, (TLinhas{M200("0,00"), "|M210|01|200,00|180,00|1,6500|6,000||2,98|0,00|0,00|0,00|0,00|2,98|",
                          M200("0,00", "M600"), "|M610|01|200,00|180,00|7,6000|6,000||13,68|0,00|0,00|0,00|0,00|13,68|"}));
}

// The official example of two establishments (layout 002, M210/M610 of 13 fields) consolidated with
// itself: every key meets its twin, so block M keeps its shape and doubles its values.
TEST(BlocoMUnificacao, OfficialExampleConsolidatedWithItself) {
    const std::string exemplo = apoio::DirReferencia() + "/samples/rfb-exemplo-dois-estabelecimentos.txt";
    if (!std::ifstream(exemplo)) GTEST_SKIP() << "reference samples not available";
    auto blocoM = [](const TLinhas& saida) {
        TLinhas m;
        for (const auto& l : saida)
            if (l.rfind("|M", 0) == 0) m.push_back(l);
        return m;
    };
    const TLinhas sozinho = blocoM(apoio::Consolida(exemplo));
    const TLinhas dobrado = blocoM(apoio::Consolida(exemplo, {exemplo}));
    ASSERT_EQ(dobrado.size(), sozinho.size());
    // M001; 3 M100 with 21 M105; M200 with 3 M210; 2 M400 with 2 M410; the COFINS twins; M990.
    ASSERT_EQ(sozinho.size(), 66u);
    auto tem = [&dobrado](const std::string& l) { return std::find(dobrado.begin(), dobrado.end(), l) != dobrado.end(); };
    EXPECT_TRUE(tem("|M100|201|0|9336000,00|1,6500|0,000||154044,00|0,00|0,00|0,00|154044,00|1|88451,20|65592,80|"));
    EXPECT_TRUE(tem("|M105|02|56|22200000,00|1998000,00|20202000,00|6660000,00||0,000||"));
    EXPECT_TRUE(tem("|M200|376000,00|376000,00|0,00|0,00|0,00|0,00|0,00|23400,00|0,00|0,00|23400,00|23400,00|"));
    EXPECT_TRUE(tem("|M210|31|3600000,00|3600000,00|0,6500|0,000||23400,00|0,00|0,00|0,00|0,00|23400,00|"));
    EXPECT_TRUE(tem("|M400|08|2000000,00|3100.1.0004|Exporta\xE7\xF5" "es|"));
    EXPECT_TRUE(tem("|M410|101|12000000,00|3100.1.0003|Venda a empreda preponderantemente exportadora|"));
    EXPECT_TRUE(tem("|M610|02|2000000,00|2000000,00|10,3000|0,000||206000,00|0,00|0,00|0,00|0,00|206000,00|"));
}

// A child of M200 (M600) with no M200 (M600) read before it in the run stops the consolidation.
TEST(BlocoMUnificacao, ChildrenOfTheTotalsWithoutTotalsStopTheConsolidation) {
    struct Caso {
        std::string linha, codigo, pai;
    };
    const std::vector<Caso> casos = {
        {"|M205|08|810902|1|", "M205", "M200"}, {M210("01", "1,65", "1"), "M210", "M200"},
        {"|M605|08|217201|1|", "M605", "M600"}, {M210("01", "7,6", "1", "M610"), "M610", "M600"},
    };
    for (const auto& c : casos) {
        // The other contribution's totals do not count; the line stands sixth in the branch's file.
        const std::string outros = c.pai == "M200" ? M200("1", "M600") : M200("1");
        TArquivosM arquivos({{outros}, {c.linha}});
        EXPECT_EQ(arquivos.Erro(), arquivos.Caminhos[1] + ", linha 6: Registro " + c.codigo + " sem um registro " +
                                       c.pai + " antes dele nos arquivos lidos.")
            << c.codigo;
    }
    // A debit read before the totals of its own file, when no earlier file had totals.
    TArquivosM antes({{"|M205|08|810902|1|", M200("1")}});
    EXPECT_EQ(antes.Erro(), antes.Caminhos[0] + ", linha 6: Registro M205 sem um registro M200 antes dele nos arquivos lidos.");
    // Totals read in an earlier file are the parent of a branch whose own file has none.
    EXPECT_EQ(Registros({{M200("1")}, {"|M205|08|810902|1|", M210("01", "1,65", "1")}}),
              (TLinhas{M200("1,00"), "|M205|08|810902|1,00|", M210Saida("01", "1,6500", "1,00")}));
}

TEST(BlocoMUnificacao, ReadingErrorsNameTheFileAndLine) {
    struct Caso {
        std::string linha, mensagem;
    };
    const std::vector<Caso> casos = {
        {M100("101", "x", "1"), "Registro M100, campo 3 (IND_CRED_ORI): 'x' is not a valid integer value"},
        {M100("101", "", "1"), "Registro M100, campo 3 (IND_CRED_ORI): '' is not a valid integer value"},
        {M100("101", "0", "1,2,3"), "Registro M100, campo 8 (VL_CRED): '1,2,3' is not a valid floating point value"},
        {"|M100|101|0|1|", "Registro M100, campo 5 (ALIQ_PIS): List index out of bounds (5)"},
        {"|M400|06|abc|||", "Registro M400, campo 3 (VL_TOT_REC): 'abc' is not a valid floating point value"},
    };
    for (const auto& c : casos) {
        TArquivosM arquivos({{M200("0")}, {M200("0"), c.linha}});
        EXPECT_EQ(arquivos.Erro(), arquivos.Caminhos[1] + ", linha 7: " + c.mensagem) << c.linha;
    }
    // A malformed line is refused even when its key would merge it.
    TArquivosM soma({{M200("0"), M210("01", "1,65", "1")}, {M200("0"), "|M210|01|y|1|1|2|1|1,65|3|0,8|1|0|0|0|0|1|"}});
    EXPECT_EQ(soma.Erro(), soma.Caminhos[1] + ", linha 7: Registro M210, campo 3 (VL_REC_BRT): 'y' is not a valid floating point value");
}

}  // namespace
