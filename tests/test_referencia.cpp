// The tax authority's published example files, consolidated end to end by the real command.
#include <gtest/gtest.h>

#include <filesystem>

#include "apoio/apoio_testes.h"

namespace {

// Runs the command once with four sample files and the quiet flag. It checks that the run
// succeeds, that the only output is the completion message, that the totals check, and that five
// 0140 lines come out.
TEST(Referencia, TwoEstablishmentsWithNoMovementBranches) {
    const std::string d = apoio::DirReferencia() + "/samples";
    // A missing sample skips the test instead of failing it, so builds without the samples still
    // pass.
    if (!std::filesystem::exists(d + "/rfb-exemplo-dois-estabelecimentos.txt"))
        GTEST_SKIP() << "reference samples not found at " << d;
    apoio::TPastaTemporaria p;
    auto r = apoio::ExecutaCli({d + "/rfb-exemplo-dois-estabelecimentos.txt", d + "/rfb-exemplo-apropriacao-direta.txt",
                                d + "/rfb-exemplo-creditos-vinculados.txt", d + "/rfb-exemplo-rateio-receita-bruta.txt",
                                "--quiet", "-o", p / "consolidado.txt"});
    // The command's stderr goes into the failure message, so a nonzero exit shows its cause.
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    EXPECT_EQ(r.Stdout, "Unificação Concluida.\n");
    auto linhas = apoio::LeLinhasCrLf(p / "consolidado.txt");
    // An empty string from ConfereTotais is what these tests take as every count agreeing.
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
    // Two establishments of the head office and one of each branch.
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), [](auto& l) { return l.rfind("|0140|", 0) == 0; }), 5);
}

// This input's own counts are wrong; the run must still succeed and give counts that check.
TEST(Referencia, FileWithWrongCountsAndBlocksIAndP) {
    const std::string d = apoio::DirReferencia() + "/samples";
    if (!std::filesystem::exists(d + "/rust-sped-efd-data-random.txt"))
        GTEST_SKIP() << "reference samples not found at " << d;
    apoio::TPastaTemporaria p;
    auto r = apoio::ExecutaCli({d + "/rust-sped-efd-data-random.txt", "-o", p / "consolidado.txt"});
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    auto linhas = apoio::LeLinhasCrLf(p / "consolidado.txt");
    // Counts are made afresh, whatever the input said.
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), "|I001|1|"), linhas.end());
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), "|P001|1|"), linhas.end());
}

}  // namespace
