// The generator of large input sets and the end-to-end guard that keeps the consolidated output of a
// generated input byte for byte the same while the engine is made faster.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "bench/gerador.h"
#include "efd/efd_leiaute.h"

namespace {

using apoio::TPastaTemporaria;

std::set<std::string> CodigosDe(const std::vector<std::string>& linhas) {
    std::set<std::string> codigos;
    for (const auto& l : linhas) codigos.insert(l.substr(1, 4));
    return codigos;
}

TEST(GeradorDeEntradas, SameSeedGivesIdenticalBytesAndAnotherSeedDiffers) {
    TPastaTemporaria p;
    const auto a = bench::GeraConjunto(42, 3, 400000, p / "a");
    const auto b = bench::GeraConjunto(42, 3, 400000, p / "b");
    const auto c = bench::GeraConjunto(43, 3, 400000, p / "c");
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    ASSERT_EQ(c.size(), 3u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string bytesA = apoio::LeBytes(a[i]);
        EXPECT_EQ(bytesA, apoio::LeBytes(b[i])) << a[i];
        EXPECT_NE(bytesA, apoio::LeBytes(c[i])) << c[i];
    }
}

TEST(GeradorDeEntradas, FilesAreValidAndHoldEveryCodeOfTheLayoutPlusOthers) {
    TPastaTemporaria p;
    const bench::TResumoGerado r = bench::GeraConjuntoResumo(7, 4, 2000000, p / "e");
    ASSERT_EQ(r.Arquivos.size(), 4u);
    EXPECT_NEAR(static_cast<double>(r.Bytes), 2000000.0, 200000.0);
    std::uint64_t linhas = 0;
    std::set<std::string> todos;
    for (const auto& a : r.Arquivos) {
        const auto l = apoio::LeLinhasCrLf(a);
        EXPECT_EQ(apoio::ConfereTotais(l), "") << a;
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l[0].substr(0, 6), "|0000|");
        linhas += l.size();
        const auto codigos = CodigosDe(l);
        todos.insert(codigos.begin(), codigos.end());
    }
    EXPECT_EQ(linhas, r.Linhas);
    // Every record code of the layout, and codes of other layouts that are not carried.
    for (const TRegistroLeiaute& l : RegistrosDoLeiaute()) EXPECT_TRUE(todos.count(std::string(l.Codigo))) << l.Codigo;
    for (const char* c : {"0175", "C410", "C420"}) EXPECT_TRUE(todos.count(c)) << c;
}

TEST(GeradorDeEntradas, HeadOfficeAndBranchesAreEstablishmentsOfOneCompany) {
    TPastaTemporaria p;
    const auto a = bench::GeraConjunto(1, 3, 300000, p / "e");
    const char* cnpjs[] = {"12345678000195", "12345678000276", "12345678000357"};
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto l = apoio::LeLinhasCrLf(a[i]);
        ASSERT_GT(l.size(), 8u);
        EXPECT_NE(l[0].find("|12345678000195|"), std::string::npos) << a[i];
        // The establishment follows the opening records (0001, 0035, 0100, 0110, 0111, 0120).
        EXPECT_EQ(l[7].substr(0, 6), "|0140|");
        EXPECT_NE(l[7].find(cnpjs[i]), std::string::npos) << l[7];
    }
}

TEST(GeradorDeEntradas, FileNamesSortInTheOrderOfTheFiles) {
    struct TCaso {
        int Ordem, Quantidade;
        const char* Nome;
    };
    for (const TCaso& c : {TCaso{0, 1, "matriz.txt"}, TCaso{0, 100, "matriz.txt"}, TCaso{1, 2, "filial-01.txt"},
                           TCaso{9, 10, "filial-09.txt"}, TCaso{99, 100, "filial-99.txt"},
                           TCaso{1, 101, "filial-001.txt"}, TCaso{100, 101, "filial-100.txt"},
                           TCaso{7, 1001, "filial-0007.txt"}})
        EXPECT_EQ(bench::NomeDoArquivo(c.Ordem, c.Quantidade), c.Nome) << c.Ordem << " of " << c.Quantidade;
    // Byte order (a shell's wildcard in the C locale) lists the branches in their order, at every width.
    for (int quantidade : {2, 10, 11, 100, 101, 1000, 1001}) {
        std::vector<std::string> filiais;
        for (int k = 1; k < quantidade; ++k) filiais.push_back(bench::NomeDoArquivo(k, quantidade));
        EXPECT_TRUE(std::is_sorted(filiais.begin(), filiais.end())) << quantidade;
        EXPECT_EQ(std::set<std::string>(filiais.begin(), filiais.end()).size(), filiais.size()) << quantidade;
    }
    // A set of 101 files, listed as a folder lists them, comes in the order it was generated.
    TPastaTemporaria p;
    const auto gerados = bench::GeraConjunto(3, 101, 101 * 20000, p / "e");
    std::vector<std::string> listados;
    for (const auto& a : std::filesystem::directory_iterator(p / "e"))
        if (a.path().filename() != "matriz.txt") listados.push_back(a.path().string());
    std::sort(listados.begin(), listados.end());
    ASSERT_EQ(gerados.size(), 101u);
    EXPECT_EQ(std::vector<std::string>(gerados.begin() + 1, gerados.end()), listados);
}

// Taken from the engine as it stood before any work on speed; every later change must keep it. The input's
// own checksum is pinned too, so that a change of the generator is told apart from a change of the output.
constexpr std::uint64_t ChecksumEntradaGerada = 0x49c0f67e8efa1351ull;
constexpr std::uint64_t ChecksumSaidaGerada = 0x458a220e842d8d23ull;

TEST(ConsolidacaoDeEntradaGerada, OutputChecksumStaysTheSameAndTotalsAgree) {
    TPastaTemporaria p;
    const auto arquivos = bench::GeraConjunto(20261212, 4, 4000000, p / "entrada");
    std::uint64_t entrada = 14695981039346656037ull;
    for (const auto& a : arquivos) {
        const std::string bytes = apoio::LeBytes(a);
        entrada = bench::Fnv1a64(bytes.data(), bytes.size(), entrada);
    }
    ASSERT_EQ(entrada, ChecksumEntradaGerada) << "the generator changed: 0x" << std::hex << entrada;
    std::vector<std::string> argumentos = arquivos;
    argumentos.push_back("-o");
    argumentos.push_back(p / "consolidado.txt");
    argumentos.push_back("--quiet");
    const auto r = apoio::ExecutaCli(argumentos);
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    EXPECT_EQ(r.Stdout, "Unificação Concluida.\n");
    const auto linhas = apoio::LeLinhasCrLf(p / "consolidado.txt");
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
    // One establishment record per file in each block of documents; block M and the registries merged.
    const auto codigos = CodigosDe(linhas);
    for (const char* c : {"0140", "A010", "C010", "D010", "F010", "M200", "M600", "1010", "1020"})
        EXPECT_TRUE(codigos.count(c)) << c;
    // Every record code of the layout is carried; codes the layout does not have are not.
    for (const char* c : {"C180", "C190", "D501", "F120", "M110", "M211", "1011", "1101"})
        EXPECT_TRUE(codigos.count(c)) << c;
    for (const char* c : {"0175", "C410", "C420"}) EXPECT_FALSE(codigos.count(c)) << c;
    EXPECT_EQ(bench::Fnv1a64Arquivo(p / "consolidado.txt"), ChecksumSaidaGerada)
        << std::hex << "0x" << bench::Fnv1a64Arquivo(p / "consolidado.txt");
}

TEST(ConsolidacaoDeEntradaGerada, Fnv1a64MatchesKnownValues) {
    EXPECT_EQ(bench::Fnv1a64("", 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(bench::Fnv1a64("a", 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(bench::Fnv1a64("foobar", 6), 0x85944171f73967e8ull);
}

}  // namespace
