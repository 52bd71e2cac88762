// The block 0 registry pass: every establishment with its own registries, accounts kept once per key,
// revenue compositions folded into one; and the whole command on a branch file with two establishments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "apoio/registros.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_leiaute.h"
#include "util/erros.h"

namespace {

using Linhas = std::vector<std::string>;

using apoio::Seguidas;

// The output's block 0 from its first 0140 up to (not including) its 0990.
Linhas Registros0(const Linhas& saida) {
    Linhas r;
    bool dentro = false;
    for (const auto& l : saida) {
        // The flag is raised before the 0990 check and before the push, so the first 0140 itself
        // is included; if no 0140 comes before the first 0990, the result is empty.
        if (l.rfind("|0140|", 0) == 0) dentro = true;
        // Only the first 0990 is looked for, so lines of the blocks after block 0 never enter the
        // result.
        if (l.rfind("|0990|", 0) == 0) break;
        if (dentro) r.push_back(l);
    }
    return r;
}

// The pipes on both sides make the code match exactly, so "0150" never picks a longer code, and a
// compound such as "9900|0500" picks the 9900 line that counts 0500 records.
Linhas ComCodigo(const Linhas& saida, const std::string& codigo) {
    Linhas r;
    for (const auto& l : saida)
        if (l.rfind("|" + codigo + "|", 0) == 0) r.push_back(l);
    return r;
}

// Returns the text of the EVaranex that consolidation throws, or "(no error)" when it finishes; an
// exception of any other type is not caught here and fails the test.
std::string Erro(const std::string& matriz, const std::vector<std::string>& filiais) {
    try {
        apoio::Consolida(matriz, filiais);
    } catch (const EVaranex& e) {
        return e.what();
    }
    return "(no error)";
}

const Linhas CabecalhoFilial = {
    "|0000|006|0|||01012024|31012024|EMPRESA MODELO LTDA|11222333000262|RJ|3304557||00|0|",
    "|0001|0|",
    "|0110|1|1|1|1|",
};

// The output must carry this line right after the head office's 0110, at index 4.
const std::string Matriz0140 = "|0140|MATRIZ|EMPRESA MODELO SP|11222333000181|SP|123456789012|3550308|||";
const std::string Filial0140a = "|0140|FILIAL1|EMPRESA MODELO RJ|11222333000262|RJ||3304557|||";
const std::string Filial0140b = "|0140|FILIAL2|EMPRESA MODELO MG|11222333000343|MG||3106200|||";

// Head office: one establishment; a branch file with two establishments.
Linhas Matriz() {
    // Besides its establishment, the head office carries the company-wide 0500 accounts and a
    // 0900; Esperado shows its 0150's IE field, ISENTO here, written empty.
    return Seguidas(apoio::CabecalhoMatriz(),
               {Matriz0140,
                "|0150|F001|FORNECEDOR MATRIZ|1058|44555666000177||ISENTO|3550308||RUA A|10||CENTRO|",
                "|0190|UN|UNIDADE|",
                "|0200|P1|PRODUTO 1|||UN|00|22030000||||18,00|",
                "|0400|5102|VENDA|",
                "|0450|I1|TEXTO MATRIZ|",
                "|0500|01012020|01|A|5|1.1.01|CAIXA MATRIZ|1.01||",
                "|0500|01012020|01|S|4|1.1|DISPONIVEL|||",
                "|0900|100,00|10,00|200,00||||||||||999,00|999,00|",
                "|0990|14|",
                "|A001|1|",
                "|A990|2|",
                "|9001|0|",
                "|9990|3|",
                "|9999|19|"});
}

Linhas FilialDoisEstabelecimentos() {
    // The second 0140 in the same file opens FILIAL2: the 0190, the 0200 S1 and the 0450 after it
    // go under FILIAL2. The first account has the same DT_ALT, COD_CTA and referential account as
    // the head office's CAIXA MATRIZ, so it is missing from Esperado. The other two differ in
    // referential account or DT_ALT and are kept. The 0200 S1's empty last field comes out as
    // 0,00.
    return Seguidas(CabecalhoFilial,
               {Filial0140a,
                "|0150|F001|FORNECEDOR FILIAL|1058|44555666000177|| isenta |3304557|12345678|||||",
                "|0200|P1|PRODUTO 1 RJ|||UN|00|22030000||||12,00|",
                Filial0140b,
                "|0190|KG|QUILOGRAMA|",
                "|0200|S1|SERVICO|||UN|09||||||",
                "|0450|I2|TEXTO FILIAL|",
                "|0500|01012020|01|A|4|1.1.01|CAIXA FILIAL|1.01|11222333000262|",
                "|0500|01012020|01|A|4|1.1.01|CAIXA FILIAL|1.02||",
                "|0500|01022020|01|A|4|1.1.01|CAIXA FILIAL|1.01||",
                "|0900|50,50|||||||||||1,50|0|0|",
                "|0990|14|",
                "|9999|15|"});
}

// What block 0 must hold for those two files, after the head office's 0000, 0001, 0100 and 0110.
const Linhas Esperado = {
    Matriz0140,
    "|0150|F001|FORNECEDOR MATRIZ|1058|44555666000177|||3550308||RUA A|10||CENTRO|",
    "|0190|UN|UNIDADE|",
    "|0200|P1|PRODUTO 1|||UN|00|22030000||||18,00|",
    "|0400|5102|VENDA|",
    "|0450|I1|TEXTO MATRIZ|",
    Filial0140a,
    "|0150|F001|FORNECEDOR FILIAL|1058|44555666000177|||3304557| 12345678|||||",
    "|0200|P1|PRODUTO 1 RJ|||UN|00|22030000||||12,00|",
    Filial0140b,
    "|0190|KG|QUILOGRAMA|",
    "|0200|S1|SERVICO|||UN|09|||||0,00|",
    "|0450|I2|TEXTO FILIAL|",
    "|0500|01012020|01|A|5|1.1.01|CAIXA MATRIZ|1.01||",
    "|0500|01012020|01|S|4|1.1|DISPONIVEL|||",
    "|0500|01012020|01|A|4|1.1.01|CAIXA FILIAL|1.02||",
    "|0500|01022020|01|A|4|1.1.01|CAIXA FILIAL|1.01||",
    "|0900|150,50|10,00|200,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|1,50|350,50|11,50|",
};

TEST(Bloco0Unificacao, EachEstablishmentKeepsItsOwnRegistriesInFileOrder) {
    apoio::TPastaTemporaria pasta;
    const auto saida = apoio::Consolida(pasta.Grava("matriz.txt", Matriz()),
                                        {pasta.Grava("filial.txt", FilialDoisEstabelecimentos())});
    ASSERT_GE(saida.size(), 4u);
    // The output opens with the head office's 0000, 0001, 0100 and 0110; for 0000 and 0100 only
    // the codes are checked, since their fields come from apoio::CabecalhoMatriz.
    EXPECT_EQ(saida[0].substr(0, 6), "|0000|");
    EXPECT_EQ(saida[1], "|0001|0|");
    EXPECT_EQ(saida[2].substr(0, 6), "|0100|");
    EXPECT_EQ(saida[3], "|0110|1|1|1|1|");
    EXPECT_EQ(saida[4], Matriz0140);
    // Accounts follow all establishments, with the head office's first. The 0900 adds the files
    // field by field, empties as 0,00: 100,00 + 50,50 = 150,50. Its last two fields are recomputed
    // rather than added: the first sums the first, third, and so on value fields (150,50 + 200,00
    // = 350,50), the second the others (10,00 + 1,50 = 11,50). The files' own 999,00 and 0 play no
    // part.
    EXPECT_EQ(Registros0(saida), Esperado);
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
}

TEST(Bloco0Unificacao, SameCodesInSeveralFilesAppearUnderEachEstablishment) {
    apoio::TPastaTemporaria pasta;
    // One branch file is given twice, so FILIAL1 comes out twice with its 0150 each time;
    // registries are not merged across establishments or files, even when code and content are
    // equal.
    const Linhas filial = Seguidas(CabecalhoFilial, {Filial0140a, "|0150|F001|FORNECEDOR|1058||||||||||"});
    const auto saida = apoio::Consolida(
        pasta.Grava("m.txt", Seguidas(apoio::CabecalhoMatriz(), {Matriz0140, "|0150|F001|FORNECEDOR|1058||||||||||"})),
        {pasta.Grava("f1.txt", filial), pasta.Grava("f2.txt", filial)});
    EXPECT_EQ(Registros0(saida), (Linhas{Matriz0140, "|0150|F001|FORNECEDOR|1058||||||||||", Filial0140a,
                                         "|0150|F001|FORNECEDOR|1058||||||||||", Filial0140a,
                                         "|0150|F001|FORNECEDOR|1058||||||||||"}));
}

TEST(Bloco0Unificacao, AccountsKeptOncePerKeyFirstFileWins) {
    struct Caso {
        const char* caso;
        std::string matriz, filial;
        Linhas esperado;
    };
    // Together, the cases show the account key is DT_ALT, COD_CTA and the referential account,
    // with COD_CTA compared case-sensitively. Lines whose other fields differ but whose key is
    // equal come out once, as the first file wrote them.
    const std::string caixa = "|0500|01012020|01|A|5|1.1.01|CAIXA|1.01||";
    const std::vector<Caso> casos = {
        {"same key: head office's name and level",
         caixa,
         "|0500|01012020|02|S|2|1.1.01|CAIXA FILIAL|1.01|11222333000262|",
         {caixa}},
        {"referential accounts differ",
         caixa,
         "|0500|01012020|01|A|5|1.1.01|CAIXA|1.02||",
         {caixa, "|0500|01012020|01|A|5|1.1.01|CAIXA|1.02||"}},
        {"DT_ALT differs",
         caixa,
         "|0500|02012020|01|A|5|1.1.01|CAIXA|1.01||",
         {caixa, "|0500|02012020|01|A|5|1.1.01|CAIXA|1.01||"}},
        {"COD_CTA differs only in case",
         "|0500|01012020|01|A|5|CX|CAIXA|||",
         "|0500|01012020|01|A|5|cx|CAIXA|||",
         {"|0500|01012020|01|A|5|CX|CAIXA|||", "|0500|01012020|01|A|5|cx|CAIXA|||"}},
        {"repeat inside one file", caixa, caixa, {caixa}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        apoio::TPastaTemporaria pasta;
        const auto saida =
            apoio::Consolida(pasta.Grava("m.txt", Seguidas(apoio::CabecalhoMatriz(), {c.matriz, c.matriz})),
                             {pasta.Grava("f.txt", Seguidas(CabecalhoFilial, {c.filial}))});
        EXPECT_EQ(ComCodigo(saida, "0500"), c.esperado);
    }
}

TEST(Bloco0Unificacao, RevenueCompositionFoldedWithPeriodTotalsRecomputed) {
    apoio::TPastaTemporaria pasta;
    const auto saida = apoio::Consolida(
        pasta.Grava("m.txt", Seguidas(apoio::CabecalhoMatriz(), {"|0900|100,00|1,00|||||||||||5000,00|5000,00|"})),
        {pasta.Grava("f1.txt", Seguidas(CabecalhoFilial, {"|0900|50,50||2,25||||||||||0|0|"})),
         pasta.Grava("f2.txt", Seguidas(CabecalhoFilial, {"|0900||x|||||||||1.000,00|3|||"}))});
    EXPECT_EQ(ComCodigo(saida, "0900"),
              (Linhas{"|0900|150,50|1,00|2,25|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|3,00|152,75|4,00|"}));
    // Attached to the 0001 after the accounts, last of block 0.
    const auto fim = std::find(saida.begin(), saida.end(), "|0990|6|");
    ASSERT_NE(fim, saida.end());
    EXPECT_EQ(*(fim - 1), ComCodigo(saida, "0900").front());
}

TEST(Bloco0Unificacao, NoAccountOrRevenueLineWhenNoFileHasOne) {
    apoio::TPastaTemporaria pasta;
    const auto saida = apoio::Consolida(pasta.Grava("m.txt", Seguidas(apoio::CabecalhoMatriz(), {Matriz0140})),
                                        {pasta.Grava("f.txt", Seguidas(CabecalhoFilial, {Filial0140a}))});
    // No file has a 0500 or 0900, so neither record is produced and 9900 has no count line for
    // either.
    EXPECT_TRUE(ComCodigo(saida, "0500").empty());
    EXPECT_TRUE(ComCodigo(saida, "0900").empty());
    EXPECT_TRUE(ComCodigo(saida, "9900|0500").empty() && ComCodigo(saida, "9900|0900").empty());
    EXPECT_EQ(Registros0(saida), (Linhas{Matriz0140, Filial0140a}));
}

TEST(Bloco0Unificacao, RegistryWithoutEstablishmentEarlierInItsOwnFileStops) {
    struct Caso {
        std::string linha;
        std::string codigo;
    };
    // Each of these codes goes under a 0140, so each fails when no establishment comes before it.
    const std::vector<Caso> casos = {
        {"|0150|F001|FORNECEDOR|1058||||||||||", "0150"}, {"|0190|UN|UNIDADE|", "0190"},
        {"|0200|P1|A|||UN|00||||||", "0200"},            {"|0400|5102|VENDA|", "0400"},
        {"|0450|I1|TEXTO|", "0450"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        apoio::TPastaTemporaria pasta;
        // The head office has an establishment, but the branch's line comes before the branch's own 0140.
        const std::string matriz = pasta.Grava("matriz.txt", Seguidas(apoio::CabecalhoMatriz(), {Matriz0140}));
        const std::string filial =
            pasta.Grava("filial.txt", Seguidas(CabecalhoFilial, {c.linha, Filial0140a, c.linha}));
        EXPECT_EQ(Erro(matriz, {filial}),
                  filial + ", linha 4: Registro " + c.codigo + " sem um registro 0140 antes dele no mesmo arquivo.");
        // In the head office's file, with no 0140 anywhere before it.
        const std::string sem0140 = pasta.Grava("sem0140.txt", Seguidas(apoio::CabecalhoMatriz(), {c.linha}));
        EXPECT_EQ(Erro(sem0140, {}),
                  sem0140 + ", linha 5: Registro " + c.codigo + " sem um registro 0140 antes dele no mesmo arquivo.");
    }
}

// The establishments' registries are read apart from the pass's other lines (as each file is read, when the
// documents go out as read): the first error is still the first in the order of the files and their lines, and
// comes after the errors of the passes before block 0's.
TEST(Bloco0Unificacao, FirstErrorIsTheFirstInFileAndLineOrderWhicheverLineItIs) {
    const std::string Conta = "|0500|01012020|01|A|5|1.1|CAIXA|||";
    const std::string ContaRuim = "|0500|01012020|01|A|X|1.1|CAIXA|||";
    const std::string ErroConta = "Registro 0500, campo 5 (NIVEL): 'X' is not a valid integer value";
    const std::string ParticipanteRuim = "|0150|F001|FORNECEDOR|1058||||35A||||||";
    const std::string ErroParticipante = "Registro 0150, campo 8 (COD_MUN): '35A' is not a valid integer value";
    const std::string ErroSem0140 = "Registro 0150 sem um registro 0140 antes dele no mesmo arquivo.";
    struct Caso {
        const char* nome;
        Linhas matriz, filial;
        bool daMatriz;  // where the error is expected
        int linha;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {"account line before the registry line", {Matriz0140}, {Filial0140a, ContaRuim, ParticipanteRuim}, false, 5,
         ErroConta},
        {"registry line before the account line", {Matriz0140}, {Filial0140a, ParticipanteRuim, ContaRuim}, false, 5,
         ErroParticipante},
        {"registry before any establishment, then a bad account", {Matriz0140}, {ParticipanteRuim, ContaRuim},
         false, 4, ErroSem0140},
        {"head office's registry before a branch's account", {Matriz0140, ParticipanteRuim}, {Filial0140a, ContaRuim},
         true, 6, ErroParticipante},
        {"head office's account before a branch's registry", {Conta, ContaRuim, Matriz0140},
         {Filial0140a, ParticipanteRuim}, true, 6, ErroConta},
        {"block M's error before block 0's", {Matriz0140, ParticipanteRuim},
         {Filial0140a, "|M001|0|", "|M205|08|810902|1|"}, false, 6,
         "Registro M205 sem um registro M200 antes dele nos arquivos lidos."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        apoio::TPastaTemporaria pasta;
        const std::string matriz = pasta.Grava("matriz.txt", Seguidas(apoio::CabecalhoMatriz(), c.matriz));
        const std::string filial = pasta.Grava("filial.txt", Seguidas(CabecalhoFilial, c.filial));
        EXPECT_EQ(Erro(matriz, {filial}),
                  (c.daMatriz ? matriz : filial) + ", linha " + std::to_string(c.linha) + ": " + c.mensagem);
    }
}

// The registries read as each file is read: the 0140 and every code the layout puts under it, at any depth,
// and nothing else.
TEST(Bloco0Unificacao, RegistriesReadWithTheFileAreThe0140AndWhatGoesUnderIt) {
    const std::vector<std::string_view> codigos = TClassUnificaArquivo::CodigosDosCadastros();
    auto sob0140 = [](std::string_view codigo) {
        // Walks up the parent codes until CodigoPaiNoLeiaute gives an empty code; the code itself
        // is tested first, so 0140 counts as under itself.
        for (std::string_view c = codigo; !c.empty(); c = CodigoPaiNoLeiaute(c))
            if (c == "0140") return true;
        return false;
    };
    std::vector<std::string_view> esperados;
    for (const TRegistroLeiaute& r : RegistrosDoLeiaute())
        if (r.Codigo[0] == '0' && sob0140(r.Codigo)) esperados.push_back(r.Codigo);
    // Sorting both copies makes the comparison ignore order, while a repeated code would still
    // make the lists differ.
    std::vector<std::string_view> lidos = codigos;
    std::sort(lidos.begin(), lidos.end());
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(lidos, esperados);
    // These codes are checked by name, so the test cannot pass if both lists come out empty.
    for (const char* c : {"0140", "0150", "0200", "0205", "0450"})
        EXPECT_NE(std::find(codigos.begin(), codigos.end(), c), codigos.end()) << c;
}

TEST(Bloco0Unificacao, CompanyWideRegistriesNeedNoEstablishment) {
    apoio::TPastaTemporaria pasta;
    const auto saida = apoio::Consolida(
        pasta.Grava("m.txt", Seguidas(apoio::CabecalhoMatriz(), {Matriz0140})),
        {pasta.Grava("f.txt",
                     Seguidas(CabecalhoFilial, {"|0500|01012020|01|A|5|1.1|CAIXA|||", "|0900|1|||||||||||||"}))});
    // Both lines come before any 0140 in the branch file and are still accepted, each written
    // once.
    EXPECT_EQ(ComCodigo(saida, "0500").size(), 1u);
    EXPECT_EQ(ComCodigo(saida, "0900").size(), 1u);
}

TEST(Bloco0Unificacao, ReadingErrorNamesFileAndLine) {
    struct Caso {
        std::string linha;
        std::string mensagem;
    };
    // The bad date is shown reformatted as '99/99/2020' in the message; the 0190 with only two
    // fields fails on its missing third field.
    const std::vector<Caso> casos = {
        {"|0500|01012020|01|A|X|1.1|CAIXA|||", "Registro 0500, campo 5 (NIVEL): 'X' is not a valid integer value"},
        {"|0500|99992020|01|A|5|1.1|CAIXA|||", "Registro 0500, campo 2 (DT_ALT): '99/99/2020' is not a valid date"},
        {"|0150|F001|FORNECEDOR|1058||||35A||||||",
         "Registro 0150, campo 8 (COD_MUN): '35A' is not a valid integer value"},
        {"|0200|P1|A|||UN|00|||||1,2,3|",
         "Registro 0200, campo 12 (ALIQ_ICMS): '1,2,3' is not a valid floating point value"},
        {"|0190|UN|", "Registro 0190, campo 3 (DESCR): List index out of bounds (3)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        apoio::TPastaTemporaria pasta;
        const std::string matriz = pasta.Grava("matriz.txt", Seguidas(apoio::CabecalhoMatriz(), {Matriz0140}));
        const std::string filial = pasta.Grava("filial.txt", Seguidas(CabecalhoFilial, {Filial0140a, c.linha}));
        EXPECT_EQ(Erro(matriz, {filial}), filial + ", linha 5: " + c.mensagem);
    }
}

TEST(Bloco0Unificacao, CommandConsolidatesBranchFileWithTwoEstablishments) {
    apoio::TPastaTemporaria pasta;
    const std::string matriz = pasta.Grava("matriz.txt", Matriz());
    const std::string filial = pasta.Grava("filial.txt", FilialDoisEstabelecimentos());
    const std::string saida = pasta / "consolidado.txt";
    // Even with --quiet, the completion line is printed on stdout, as the check below shows.
    const auto r = apoio::ExecutaCli({matriz, filial, "--quiet", "-o", saida});
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    EXPECT_EQ(r.Stdout, "Unificação Concluida.\n");
    const auto linhas = apoio::LeLinhasCrLf(saida);
    EXPECT_EQ(Registros0(linhas), Esperado);
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
    // 0990 counts the four head office opening lines, Esperado's 18 lines and itself: 4 + 18 + 1 =
    // 23.
    EXPECT_EQ(ComCodigo(linhas, "0990"), (Linhas{"|0990|" + std::to_string(4 + Esperado.size() + 1) + "|"}));
    // Three establishments: the head office's and the branch file's two.
    const auto n0140 = std::find(linhas.begin(), linhas.end(), "|9900|0140|3|");
    EXPECT_NE(n0140, linhas.end());
}

// A consolidated file is itself a valid input: consolidated again alone, its registries come out the same.
TEST(Bloco0Unificacao, ConsolidatedFileReadsBackToTheSameRegistries) {
    apoio::TPastaTemporaria pasta;
    const std::string primeira = pasta / "primeira.txt", segunda = pasta / "segunda.txt";
    ASSERT_EQ(apoio::ExecutaCli({pasta.Grava("matriz.txt", Matriz()),
                                 pasta.Grava("filial.txt", FilialDoisEstabelecimentos()), "-o", primeira})
                  .Saida,
              0);
    // The consolidated file is given alone, with no branch; its block 0 must equal Esperado, so
    // the 0500 key drops nothing more on a second pass.
    const auto r = apoio::ExecutaCli({primeira, "-o", segunda});
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    EXPECT_EQ(Registros0(apoio::LeLinhasCrLf(segunda)), Esperado);
}

TEST(Bloco0Unificacao, CommandStopsOnRegistryBeforeEstablishmentAndWritesNothing) {
    apoio::TPastaTemporaria pasta;
    const std::string matriz = pasta.Grava("matriz.txt", Matriz());
    const std::string filial =
        pasta.Grava("filial.txt", Seguidas(CabecalhoFilial, {"|0190|KG|QUILOGRAMA|", Filial0140a}));
    const std::string saida = pasta / "consolidado.txt";
    const auto r = apoio::ExecutaCli({matriz, filial, "-o", saida});
    // Exit code 1, and the check at the end shows no output file is left behind.
    EXPECT_EQ(r.Saida, 1);
    // The error, then what the checks of the files found: this branch has no 9999.
    EXPECT_EQ(r.Stderr, filial + ", linha 4: Registro 0190 sem um registro 0140 antes dele no mesmo arquivo.\n"
                                 "Avisos sobre os arquivos de entrada:\n  - " +
                            filial + ": o arquivo termina sem o registro 9999: pode estar incompleto.\n");
    EXPECT_FALSE(std::filesystem::exists(saida));
}

// The tax authority's own example of a file with two establishments, given as head office and again as
// a branch: four establishments, each with its registries, and the accounts once.
TEST(Bloco0Unificacao, OfficialExampleWithTwoEstablishments) {
    const std::string exemplo = apoio::DirReferencia() + "/samples/rfb-exemplo-dois-estabelecimentos.txt";
    // A missing sample skips the test instead of failing it.
    if (!std::filesystem::exists(exemplo)) GTEST_SKIP() << "official example not available: " << exemplo;
    apoio::TPastaTemporaria pasta;
    const std::string saida = pasta / "consolidado.txt";
    // The same file as head office and as branch gives its two establishments twice, hence four
    // 0140 lines with the third equal to the first.
    const auto r = apoio::ExecutaCli({exemplo, exemplo, "-o", saida});
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    const auto linhas = apoio::LeLinhasCrLf(saida);
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
    const auto estabelecimentos = ComCodigo(linhas, "0140");
    ASSERT_EQ(estabelecimentos.size(), 4u);
    EXPECT_EQ(estabelecimentos[0], "|0140|CE0000001|EMPRESA TESTE - PAULISTA|99999999000191|SP||3550308|||");
    EXPECT_EQ(estabelecimentos[1], "|0140|CE0000002|EMPRESA TESTE - COPACABANA|99999999000272|RJ||3304557|||");
    EXPECT_EQ(estabelecimentos[2], estabelecimentos[0]);
    EXPECT_EQ(ComCodigo(linhas, "0500").size(), 31u);
    EXPECT_EQ(ComCodigo(linhas, "0150").size(), 4u);
    const auto itens = ComCodigo(linhas, "0200");
    EXPECT_NE(std::find(itens.begin(), itens.end(), "|0200|P1|Produto 1|||UN|04|32081010||32||18,00|"), itens.end());
    EXPECT_NE(std::find(itens.begin(), itens.end(), "|0200|S1|servico estab2||||09|||||0,00|"), itens.end());
    // The second establishment's registries follow its 0140.
    const auto rj = std::find(linhas.begin(), linhas.end(), estabelecimentos[1]);
    ASSERT_NE(rj, linhas.end());
    EXPECT_EQ(*(rj + 1), "|0150|F1|Empresa teste|1058|66666666000191|||5200050||||||");
    EXPECT_EQ(*(rj + 2), "|0190|KG|Kilo|");
}

}  // namespace
