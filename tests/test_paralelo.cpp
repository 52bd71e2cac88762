// Work in batches on two threads, handed over in order.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/configuracao_regional.h"
#include "util/paralelo.h"

namespace {

TEST(LotesOrdenados, HandedOverInOrderWithinTheWindowUnderTheCallersSettings) {
    TConfiguracaoRegional outra;
    outra.SeparadorDecimal = '.';
    TConfiguracaoRegionalTemporaria temporaria(outra);
    constexpr std::size_t Janela = 3;
    std::vector<int> vagas(Janela, -1);
    std::vector<int> entregues;
    std::atomic<int> separadorErrado{0};
    EmLotesOrdenados(
        500, Janela,
        [&](std::size_t lote, std::size_t vaga) {
            if (ConfiguracaoRegional().SeparadorDecimal != '.') ++separadorErrado;
            vagas[vaga] = static_cast<int>(lote);
        },
        [&](std::size_t lote, std::size_t vaga) {
            EXPECT_EQ(vagas[vaga], static_cast<int>(lote));  // not overwritten before it is handed over
            entregues.push_back(static_cast<int>(lote));
        });
    ASSERT_EQ(entregues.size(), 500u);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(entregues[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(separadorErrado, 0);
}

TEST(LotesOrdenados, AFailureComesAtItsTurnAndStopsTheRest) {
    std::vector<int> entregues;
    try {
        EmLotesOrdenados(
            100, 8,
            [&](std::size_t lote, std::size_t) {
                if (lote == 40 || lote == 70) throw std::runtime_error("lote " + std::to_string(lote));
            },
            [&](std::size_t lote, std::size_t) { entregues.push_back(static_cast<int>(lote)); });
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "lote 40");
    }
    ASSERT_EQ(entregues.size(), 40u);
    EXPECT_EQ(entregues.back(), 39);
    // A failure of the one handing over stops the whole too.
    int vistos = 0;
    EXPECT_THROW(EmLotesOrdenados(
                     100, 4, [](std::size_t, std::size_t) {},
                     [&](std::size_t lote, std::size_t) {
                         ++vistos;
                         if (lote == 10) throw std::runtime_error("parou");
                     }),
                 std::runtime_error);
    EXPECT_EQ(vistos, 11);
    EmLotesOrdenados(0, 4, [](std::size_t, std::size_t) {}, [](std::size_t, std::size_t) { FAIL(); });
}

// Made in the order given (here the last first), each once, handed over in the order of k; the failure that
// comes out is that of the first batch in that order, though another failed earlier.
TEST(LotesOrdenados, MadeInTheOrderGivenHandedOverInTheirOwn) {
    constexpr std::size_t N = 200;
    std::vector<std::size_t> ordem;
    for (std::size_t k = N; k-- > 0;) ordem.push_back(k);
    std::vector<std::atomic<int>> feitos(N);
    std::vector<std::size_t> entregues;
    EmLotesOrdenados(
        ordem, [&](std::size_t lote, std::size_t) { ++feitos[lote]; },
        [&](std::size_t lote, std::size_t vaga) {
            EXPECT_EQ(vaga, lote);
            EXPECT_EQ(feitos[lote], 1);
            entregues.push_back(lote);
        });
    ASSERT_EQ(entregues.size(), N);
    for (std::size_t k = 0; k < N; ++k) EXPECT_EQ(entregues[k], k);

    entregues.clear();
    try {
        EmLotesOrdenados(
            ordem,
            [&](std::size_t lote, std::size_t) {
                if (lote == 150 || lote == 30) throw std::runtime_error("lote " + std::to_string(lote));
            },
            [&](std::size_t lote, std::size_t) { entregues.push_back(lote); });
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "lote 30");
    }
    EXPECT_EQ(entregues.size(), 30u);
    // An order that is no permutation is refused before anything is made.
    for (const std::vector<std::size_t>& ruim : {std::vector<std::size_t>{0, 0}, std::vector<std::size_t>{1, 2}})
        EXPECT_THROW(EmLotesOrdenados(
                         ruim, [](std::size_t, std::size_t) { FAIL(); }, [](std::size_t, std::size_t) { FAIL(); }),
                     std::invalid_argument);
}

}  // namespace
