// Blocks I and P: kept, empty and in the official order, exactly when the head office's file has them.
#include <gtest/gtest.h>

#include "apoio/apoio_testes.h"

namespace {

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
    auto filialComIP = p.Grava("f.txt", {"|0000|006|", "|I001|1|", "|I990|2|", "|P001|1|", "|P990|2|"});

    const std::vector<std::string> esperado = {"|0001|0|", "|0990|5|", "|A001|1|", "|A990|2|", "|C001|1|", "|C990|2|",
                                               "|D001|1|", "|D990|2|", "|F001|1|", "|F990|2|", "|I001|1|", "|I990|2|",
                                               "|M001|1|", "|M990|2|", "|P001|1|", "|P990|2|", "|1001|1|", "|1990|2|",
                                               "|9001|0|", "|9990|28|"};
    auto saida = apoio::Consolida(m, {semIP});
    EXPECT_EQ(Codigos(saida), esperado);
    EXPECT_EQ(apoio::ConfereTotais(saida), "");

    auto semBlocos = Codigos(apoio::Consolida(semIP, {filialComIP}));
    EXPECT_EQ(std::count_if(semBlocos.begin(), semBlocos.end(), [](auto& l) { return l[1] == 'I' || l[1] == 'P'; }), 0);
}

TEST(BlocosIP, OnlyOneOfThem) {
    apoio::TPastaTemporaria p;
    auto cab = apoio::CabecalhoMatriz();
    cab.insert(cab.end(), {"|P001|1|", "|P990|2|"});
    auto saida = Codigos(apoio::Consolida(p.Grava("m.txt", cab)));
    EXPECT_EQ(std::count(saida.begin(), saida.end(), "|P001|1|"), 1);
    EXPECT_EQ(std::count(saida.begin(), saida.end(), "|I001|1|"), 0);
}

}  // namespace
