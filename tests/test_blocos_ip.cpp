// Blocks I and P: in the official order when the head office's file has them or when some file brings
// content for them; their IND_MOV says whether they have children.
#include <gtest/gtest.h>

#include "apoio/apoio_testes.h"
#include "apoio/registros.h"

namespace {

// Keeps only the opening (register code 001) and closing (990) record of each block, read from the
// three characters after the block letter, so a test can compare block order and IND_MOV values
// without the contents.
std::vector<std::string> Codigos(const std::vector<std::string>& linhas) {
    std::vector<std::string> r;
    for (const auto& l : linhas)
        if (l.substr(2, 3) == "001" || l.substr(2, 3) == "990") r.push_back(l);
    return r;
}

TEST(BlocosIP, FollowTheHeadOfficeFile) {
    apoio::TPastaTemporaria p;
    auto cab = apoio::CabecalhoMatriz();
    auto comIP = cab;
    comIP.insert(comIP.end(), {"|I001|0|", "|I010|11222333000181|01|", "|I990|3|", "|P001|0|", "|P990|2|"});
    auto m = p.Grava("m.txt", comIP);
    auto semIP = p.Grava("s.txt", cab);
    // The branch declares both blocks with IND_MOV 1 and no children between opening and closer.
    auto filialComIP = p.Grava("f.txt", {"|0000|006|", "|I001|1|", "|I990|2|", "|P001|1|", "|P990|2|"});

    const std::vector<std::string> esperado = {"|0001|0|", "|0990|5|", "|A001|1|", "|A990|2|", "|C001|1|", "|C990|2|",
                                               "|D001|1|", "|D990|2|", "|F001|1|", "|F990|2|", "|I001|0|", "|I990|3|",
                                               "|M001|1|", "|M990|2|", "|P001|1|", "|P990|2|", "|1001|1|", "|1990|2|",
                                               "|9001|0|", "|9990|29|"};
    auto saida = apoio::Consolida(m, {semIP});
    EXPECT_EQ(Codigos(saida), esperado);
    EXPECT_EQ(apoio::ConfereTotais(saida), "");

    auto semBlocos = Codigos(apoio::Consolida(semIP, {filialComIP}));
    EXPECT_EQ(std::count_if(semBlocos.begin(), semBlocos.end(), [](auto& l) { return l[1] == 'I' || l[1] == 'P'; }), 0);
}

TEST(BlocosIP, PresentWhenABranchBringsContent) {
    apoio::TPastaTemporaria p;
    auto m = p.Grava("m.txt", apoio::CabecalhoMatriz());
    auto f = p.Grava("f.txt", {"|0000|006|", "|I001|0|", "|I010|11222333000262|01|", "|I990|3|", "|P001|0|",
                               "|P010|11222333000262|", "|P990|3|"});
    const auto saida = apoio::Consolida(m, {f});
    // The branch's records come out unchanged, closer counting opening, child and itself as 3.
    const auto blocos = apoio::DoBloco(saida, 'I');
    EXPECT_EQ(blocos, (std::vector<std::string>{"|I001|0|", "|I010|11222333000262|01|", "|I990|3|"}));
    EXPECT_EQ(apoio::DoBloco(saida, 'P'), (std::vector<std::string>{"|P001|0|", "|P010|11222333000262|", "|P990|3|"}));
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
}

TEST(BlocosIP, OnlyOneOfThem) {
    apoio::TPastaTemporaria p;
    auto cab = apoio::CabecalhoMatriz();
    // Only P is added to the head office header; no branch files are passed below.
    cab.insert(cab.end(), {"|P001|1|", "|P990|2|"});
    auto saida = Codigos(apoio::Consolida(p.Grava("m.txt", cab)));
    EXPECT_EQ(std::count(saida.begin(), saida.end(), "|P001|1|"), 1);
    EXPECT_EQ(std::count(saida.begin(), saida.end(), "|I001|1|"), 0);
}

}  // namespace
