// Work in batches on two threads, handed over in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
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

// Each batch chosen as a thread is free: the chooser sees those not yet taken in the order of k, the one it
// names is made, each once, and all handed over in the order of k; an answer beyond the list, or a choice that
// raises, takes the first.
TEST(LotesOrdenados, ChosenAsAThreadIsFreeHandedOverInTheirOwn) {
    constexpr std::size_t N = 60;
    std::vector<std::size_t> tomados;
    std::vector<std::atomic<int>> feitos(N);
    std::vector<std::size_t> entregues;
    int chamadas = 0;
    EmLotesOrdenados(
        N,
        [&](std::span<const std::size_t> aFazer) -> std::size_t {
            EXPECT_TRUE(std::is_sorted(aFazer.begin(), aFazer.end()));
            EXPECT_EQ(aFazer.size(), N - tomados.size());
            const int vez = ++chamadas % 3;
            const std::size_t escolhido = vez == 1 ? aFazer.size() - 1 : vez == 2 ? 0 : 1000;
            tomados.push_back(aFazer[escolhido >= aFazer.size() ? 0 : escolhido]);
            if (vez == 2) throw std::runtime_error("sem escolha");
            return escolhido;
        },
        [&](std::size_t lote, std::size_t vaga) {
            EXPECT_EQ(vaga, lote);
            ++feitos[lote];
        },
        [&](std::size_t lote, std::size_t) {
            EXPECT_EQ(feitos[lote], 1);
            entregues.push_back(lote);
        });
    ASSERT_EQ(entregues.size(), N);
    for (std::size_t k = 0; k < N; ++k) EXPECT_EQ(entregues[k], k);
    // The chooser's answers, in turn: the last, an error (the first), beyond the list (the first).
    ASSERT_GE(tomados.size(), 3u);
    EXPECT_EQ(tomados[0], N - 1);
    EXPECT_EQ(tomados[1], 0u);
    EXPECT_EQ(tomados[2], 1u);
}

// A chooser may leave a thread no batch while the other makes one: that thread makes no more, the other makes the
// rest, every batch once, all handed over in order; with no batch being made, that answer takes the first
// (nothing waits for ever).
TEST(LotesOrdenados, AThreadLeftNoBatchLeavesTheRestToTheOther) {
    constexpr std::size_t N = 40;
    const std::thread::id chamador = std::this_thread::get_id();
    for (const bool soAjudante : {true, false}) {
        SCOPED_TRACE(soAjudante ? "the helper is left none" : "every answer is none");
        std::vector<std::atomic<int>> feitos(N);
        std::vector<std::size_t> entregues;
        std::atomic<int> emCurso{0};
        // Set when the helper was left none while a batch was being made (it then stops), and what it made after.
        std::atomic<bool> ajudanteParou{false};
        std::atomic<int> depoisDeParar{0};
        EmLotesOrdenados(
            N,
            [&](std::span<const std::size_t>) -> std::size_t {
                const bool ajudante = std::this_thread::get_id() != chamador;
                if (soAjudante && !ajudante) return 0;
                if (ajudante && emCurso.load() > 0) ajudanteParou = true;
                return LoteNenhum;
            },
            [&](std::size_t lote, std::size_t) {
                ++emCurso;
                ++feitos[lote];
                if (std::this_thread::get_id() != chamador && ajudanteParou.load()) ++depoisDeParar;
                --emCurso;
            },
            [&](std::size_t lote, std::size_t) { entregues.push_back(lote); });
        ASSERT_EQ(entregues.size(), N);
        for (std::size_t k = 0; k < N; ++k) {
            EXPECT_EQ(entregues[k], k);
            EXPECT_EQ(feitos[k], 1) << k;
        }
        EXPECT_EQ(depoisDeParar.load(), 0);
    }
}

// The paces of the threads and of the batches being made, from what each has done and the time it took.
TEST(Ritmos, PaceOfEachThreadAndOfTheBatchesBeingMade) {
    TRitmos ritmos;
    EXPECT_EQ(ritmos.DestaThread(), 0);
    ritmos.Comeca(3, 1000);
    EXPECT_EQ(ritmos.DoLote(3, 1000 + TRitmos::MinimoParaRitmo - 1), 0);  // too little done to tell
    EXPECT_EQ(ritmos.DoLote(4, 1000 + TRitmos::MinimoParaRitmo), 0);      // not being made
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double emCurso = ritmos.DoLote(3, 1000 + TRitmos::MinimoParaRitmo);
    EXPECT_GT(emCurso, 0);
    ritmos.Termina(3, 1000 + 2 * TRitmos::MinimoParaRitmo);
    const double proprio = ritmos.DestaThread();
    EXPECT_GT(proprio, 0);
    EXPECT_LT(proprio, emCurso);  // twice the units in (about) the same time
    EXPECT_EQ(ritmos.DoLote(3, 1000 + 3 * TRitmos::MinimoParaRitmo), 0);  // ended
    double daOutra = -1;
    std::thread([&] { daOutra = ritmos.DestaThread(); }).join();
    EXPECT_EQ(daOutra, 0);  // another thread's own is not this one's
    // A batch ended with too little done leaves the thread's pace as it was.
    ritmos.Comeca(5, 0);
    ritmos.Termina(5, 10);
    EXPECT_EQ(ritmos.DestaThread(), proprio);
}

// The batch for the thread free now when the two go at their own paces, or none when the other is better
// left to make them all.
TEST(OrdemEquilibrada, BatchForTheFreeThreadByEachThreadsPace) {
    struct TCaso {
        const char* caso;
        std::vector<std::uint64_t> custos;
        double livre, ocupadoRitmo, ocupado;
        std::size_t esperado;
    };
    const TCaso casos[] = {
        {"one pace: as the order by costs", {162, 72, 78, 95, 106, 75, 74, 115, 116, 102}, 1, 1, 0, 0},
        {"one pace, the other busy for long: the large one now", {2, 10}, 1, 1, 9, 1},
        {"one pace: never none", {5}, 1, 1, 1, 0},
        {"slow, the other about to end: none", {60}, 4.5, 3, 20, LoteNenhum},
        {"slow, the other busy for long: the last one", {60}, 4.5, 3, 300, 0},
        {"nothing being made: never none", {60}, 10, 1, 0, 0},
        {"the fast one free: the large one first", {40, 100}, 3, 4.5, 50, 1},
        {"the slow one free: the small one first", {40, 100}, 4.5, 3, 30, 0},
        {"nothing left", {}, 1, 1, 0, 0},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(LoteEquilibrado(c.custos, c.livre, c.ocupadoRitmo, c.ocupado), c.esperado) << c.caso;
}

// The order closest to the batches' own in which two threads end closest together.
TEST(OrdemEquilibrada, NeighboursSwappedOnlyWhereTheThreadsEndCloser) {
    struct TCaso {
        std::vector<std::uint64_t> custos;
        std::uint64_t ocupado;
        std::vector<std::size_t> esperada;
    };
    const TCaso casos[] = {
        // A benchmark's files by size: in their own order one thread ends 39 units after the other.
        {{162, 72, 78, 95, 106, 75, 74, 115, 116, 102}, 0, {0, 1, 2, 3, 4, 5, 7, 6, 8, 9}},
        {{5, 5, 5, 5}, 0, {0, 1, 2, 3}},
        {{10, 1, 1, 10}, 0, {0, 1, 3, 2}},
        // Ends alike either way: the own order.
        {{10, 2}, 0, {0, 1}},
        // The other thread busy for 9 more: the large one goes to the thread free now.
        {{2, 10}, 9, {1, 0}},
        {{10, 2}, 9, {0, 1}},
        {{}, 0, {}},
        {{7}, 3, {0}},
    };
    for (const TCaso& c : casos) EXPECT_EQ(OrdemEquilibrada(c.custos, c.ocupado), c.esperada) << c.custos.size();
    // Of twenty, only the last sixteen may move: the last large one goes a place earlier.
    std::vector<std::uint64_t> vinte(20, 1);
    vinte[0] = 50;
    vinte[19] = 50;
    const std::vector<std::size_t> ordem = OrdemEquilibrada(vinte);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(ordem[k], k);
    EXPECT_EQ(ordem[19], 18u);
    EXPECT_EQ(ordem[18], 19u);
}

}  // namespace
