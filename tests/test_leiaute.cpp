// The table of the official layout, checked against the published CSV it was generated from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "efd/efd_leiaute.h"

namespace {
// The quoted fields of one CSV line (the published files quote every field and hold no quotes inside).
std::vector<std::string> CamposCsv(const std::string& linha) {
    std::vector<std::string> r;
    std::size_t i = 0;
    // Pairs each opening quote with the next quote and resumes past the closing one, so the commas
    // between fields are never looked at; "\"C181\",\"3\"" yields C181, then 3.
    while (i < linha.size()) {
        const std::size_t a = linha.find('"', i);
        if (a == std::string::npos) break;
        const std::size_t b = linha.find('"', a + 1);
        r.push_back(linha.substr(a + 1, b - a - 1));
        i = b + 1;
    }
    return r;
}
}  // namespace

TEST(Leiaute, HierarchyAndLookups) {
    EXPECT_EQ(RegistrosDoLeiaute().size(), 203u);
    // Parents are looked up one step at a time: C181 climbs through C180, C010 and C001 to 0000,
    // whose parent is the empty string.
    EXPECT_EQ(CodigoPaiNoLeiaute("C181"), "C180");
    EXPECT_EQ(CodigoPaiNoLeiaute("C180"), "C010");
    EXPECT_EQ(CodigoPaiNoLeiaute("C010"), "C001");
    EXPECT_EQ(CodigoPaiNoLeiaute("C001"), "0000");
    EXPECT_EQ(CodigoPaiNoLeiaute("0111"), "0110");
    EXPECT_EQ(CodigoPaiNoLeiaute("M110"), "M100");
    EXPECT_EQ(CodigoPaiNoLeiaute("1809"), "1800");
    EXPECT_EQ(CodigoPaiNoLeiaute("0000"), "");
    // A one-character code and an unlisted code are both refused, while 9999 is listed.
    EXPECT_FALSE(CodigoDoLeiaute("5"));
    EXPECT_FALSE(CodigoDoLeiaute("C999"));
    EXPECT_TRUE(CodigoDoLeiaute("9999"));
    // OrdemNoLeiaute gives a record's place in the table, so earlier records compare lower; an
    // unknown code gives -1.
    EXPECT_LT(OrdemNoLeiaute("M105"), OrdemNoLeiaute("M110"));
    EXPECT_LT(OrdemNoLeiaute("0150"), OrdemNoLeiaute("0200"));
    EXPECT_EQ(OrdemNoLeiaute("XXXX"), -1);
    // M210 as in force since 2019: 15 fields after REG, the rate seventh.
    const auto m210 = CamposDoRegistro(*RegistroDoLeiaute("M210"));
    ASSERT_EQ(m210.size(), 15u);
    // CamposDoRegistro leaves REG out, so index 6 is the eighth item of the line when REG counts
    // as the first.
    EXPECT_EQ(m210[6].Nome, "ALIQ_PIS");
    EXPECT_EQ(m210[6].Tipo, TTipoCampoLeiaute::Decimal);
    EXPECT_EQ(m210[6].Decimais, 4);
    const auto c0111 = CamposDoRegistro(*RegistroDoLeiaute("0111"));
    ASSERT_EQ(c0111.size(), 5u);
    EXPECT_EQ(c0111[4].Nome, "REC_BRU_TOTAL");
    EXPECT_EQ(c0111[4].Decimais, 2);
}

TEST(Leiaute, TableEqualsThePublishedCsv) {
    const std::string d = apoio::DirReferencia() + "/layout/akretion-sped-extractor/efd_pis_cofins/6";
    // Skipped, not failed, when the reference CSV files are absent.
    if (!std::filesystem::exists(d + "/registers.csv")) GTEST_SKIP() << "layout tables not found at " << d;
    std::ifstream regs(d + "/registers.csv");
    std::string linha;
    // Discards the CSV's header row before the data rows are compared.
    std::getline(regs, linha);
    std::size_t i = 0;
    const auto tabela = RegistrosDoLeiaute();
    while (std::getline(regs, linha)) {
        const auto c = CamposCsv(linha);
        ASSERT_LT(i, tabela.size());
        // Rows and table entries must agree one for one and in order: column 1 holds the code,
        // column 3 the level.
        EXPECT_EQ(tabela[i].Codigo, c[1]);
        EXPECT_EQ(std::to_string(tabela[i].Nivel), c[3]) << c[1];
        ++i;
    }
    EXPECT_EQ(i, tabela.size());
    std::ifstream campos(d + "/fields.csv");
    std::getline(campos, linha);
    while (std::getline(campos, linha)) {
        const auto c = CamposCsv(linha);
        if (c[2] == "REG" || c[0] == "M210" || c[0] == "M610") continue;  // M210/M610 come from the 2019 layout
        const auto* r = RegistroDoLeiaute(c[0]);
        ASSERT_NE(r, nullptr) << c[0];
        // Column 1 numbers fields with REG as 1, so field n sits at index n - 2 of the list; the
        // assert below keeps that index in range.
        const std::size_t n = std::stoul(c[1]);
        const auto lista = CamposDoRegistro(*r);
        ASSERT_LE(n - 1, lista.size()) << c[0] << " " << c[2];
        EXPECT_EQ(lista[n - 2].Nome, c[2]) << c[0];
        EXPECT_EQ(lista[n - 2].Tipo == TTipoCampoLeiaute::Decimal, c[3] == "float") << c[0] << " " << c[2];
        if (c[3] == "float") {
            // Prefixing 0 makes an empty decimals column read as 0, and "2" read as "02", that is
            // 2.
            EXPECT_EQ(lista[n - 2].Decimais, std::stoi("0" + c[7])) << c[0] << " " << c[2];
        }
    }
}
