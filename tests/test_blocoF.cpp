// Block F: other operations (F100) and accrual revenues (F550) under each establishment's F010.
#include <gtest/gtest.h>

#include "efd/efd_bloco_F.h"
#include "test_blocoADF_apoio.h"

using blocoadf::DoBloco;
using blocoadf::Erro;
using blocoadf::Le;

namespace {

const std::string F100Entrada = "|F100|0|PART01|ITEM01|15012024|1000|01|1000|1,65|16,50|01|1000|7,6|76,00|13|0|CONTA|CCUS|ALUGUEL|";
const std::string F100Saida =
    "|F100|0|PART01|ITEM01|15012024|1000,00|01|1000,0000|1,6500|16,50|01|1000,0000|7,6000|76,00|13|0|CONTA|CCUS|ALUGUEL|";
const std::string F550Entrada = "|F550|1000|1|0|1000|0,65|6,50|1|0|1000|3|30,00|55|5102|CONTA|INFO|";
const std::string F550Saida = "|F550|1000,00|01|0,00|1000,00|0,6500|6,50|01|0,00|1000,00|3,0000|30,00|55|5102|CONTA|INFO|";

std::string F550ComCsts(const std::string& pis, const std::string& cofins) {
    return "|F550|1|" + pis + "|0|1|0,65|0,01|" + cofins + "|0|1|3|0,03|||||";
}

// Reading fills the fields from the input line, and TextoLinha renders them again in the fixed
// formats. The date 15012024 is read as day, month, year, so it comes back as 15 January 2024.
// CampoEspecial finds the description under its lowercase name.
TEST(BlocoF_F100, BasesWithFourDecimalsAndAmountsWithTwo) {
    auto r = Le<TEFD_Registro_F100>(F100Entrada);
    EXPECT_EQ(r->TextoLinha(), F100Saida);
    EXPECT_EQ(r->DtOper(), CodificaData(2024, 1, 15));
    EXPECT_EQ(r->CampoEspecial("desc_doc_oper"), TVariante(std::string("ALUGUEL")));
}

TEST(BlocoF_F100, OperationDateIsRequired) {
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_F100>("|F100|0|||||01|||||||||||"); }),
              "Registro F100, campo 5 (DT_OPER): " + Erro([] { TextoParaData(""); }));
    // A line cut off after field 7 fails while field 8 is being read, and the message repeats the
    // missing index (8).
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_F100>("|F100|0|||15012024|1|01|"); }), "Registro F100, campo 8 (VL_BC_PIS): List index out of bounds (8)");
}

// The length and character checks run only when the line is rendered, so each bad record is read
// without complaint and fails inside TextoLinha.
TEST(BlocoF_F100, DescriptionWithoutThe255Cap) {
    const std::string longa(1000, 'x');
    auto r = Le<TEFD_Registro_F100>("|F100|0|||15012024|1|01||||||||||||" + longa + "|");
    EXPECT_EQ(r->TextoLinha(), "|F100|0|||15012024|1,00|01|0,0000|0,0000|0,00||0,0000|0,0000|0,00|||||" + longa + "|");
    // The literal is split after \x01 because a hex escape swallows every hex digit that follows
    // it, and 'B' is a hex digit. Joining the pieces would make one other character instead of
    // 0x01 followed by 'B'.
    auto controle = Le<TEFD_Registro_F100>("|F100|0|||15012024|1|01||||||||||||A\x01" "B|");
    EXPECT_EQ(Erro([&] { controle->TextoLinha(); }),
              "Registro F100, campo 19 (DESC_DOC_OPER): O string \"A\x01" "B\" possui um caracter inválido na posição 2.");
    // COD_CCUS is field 18 and keeps the 255 cap, so 256 'c' characters fail where the
    // 1000-character description in field 19 passed.
    auto ccus = Le<TEFD_Registro_F100>("|F100|0|||15012024|1|01|||||||||||" + std::string(256, 'c') + "||");
    EXPECT_EQ(Erro([&] { ccus->TextoLinha(); }),
              "Registro F100, campo 18 (COD_CCUS): O string \"" + std::string(256, 'c') + "\" ultrapassou o limite de 255 caracteres.");
}

// One CST case: the PIS and COFINS texts to read, and the expected rendering.
struct CasoCst {
    std::string pis;
    std::string cofins;
    // An expected value that begins with "Registro" is an error message; any other value is the
    // rendered text of fields 3 to 8.
    std::string escrito;  // fields 3 to 8 as written, or the error
};

TEST(BlocoF_F550, SituationCodesWrittenWithTwoDigits) {
    const std::vector<CasoCst> casos = {
        {"1", "1", "|01|0,00|1,00|0,6500|0,01|01|"},
        {"01", "9", "|01|0,00|1,00|0,6500|0,01|09|"},
        {"99", "50", "|99|0,00|1,00|0,6500|0,01|50|"},
        {"100", "1", "Registro F550, campo 3 (Cst_Pis): O string \"100\" ultrapassou o limite de 2 caracteres."},
        {"1", "100", "Registro F550, campo 8 (Cst_Cofins): O string \"100\" ultrapassou o limite de 2 caracteres."},
    };
    // Every case reads without error, because "01", "99" and "100" are all valid integers. Only
    // the two-character width check on rendering can fail.
    for (const auto& c : casos) {
        auto r = Le<TEFD_Registro_F550>(F550ComCsts(c.pis, c.cofins));
        std::string linha;
        // The error text is taken from rendering alone, and linha is filled only when rendering
        // succeeds.
        const std::string erro = Erro([&] { linha = r->TextoLinha(); });
        if (c.escrito.rfind("Registro", 0) == 0) {
            EXPECT_EQ(erro, c.escrito) << c.pis << " " << c.cofins;
        } else {
            // The comparison skips the rendered prefix "|F550|1,00" and checks the next
            // c.escrito.size() characters. For ("01", "9") those are
            // "|01|0,00|1,00|0,6500|0,01|09|": both CSTs are padded to two digits.
            EXPECT_EQ(linha.substr(std::string("|F550|1,00").size(), c.escrito.size()), c.escrito) << c.pis << " " << c.cofins;
        }
    }
    // Unlike an over-long CST, an empty or non-numeric CST already fails when the line is read.
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_F550>(F550ComCsts("", "1")); }), "Registro F550, campo 3 (Cst_Pis): '' is not a valid integer value");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_F550>(F550ComCsts("1", "X")); }), "Registro F550, campo 8 (Cst_Cofins): 'X' is not a valid integer value");
}

TEST(BlocoF_F550, ReadAndWrittenAndComplementWithoutThe255Cap) {
    EXPECT_EQ(Le<TEFD_Registro_F550>(F550Entrada)->TextoLinha(), F550Saida);
    const std::string longa(600, 'i');
    auto r = Le<TEFD_Registro_F550>("|F550|1|1|0|1|0|0|1|0|1|0|0||||" + longa + "|");
    EXPECT_EQ(r->TextoLinha(), "|F550|1,00|01|0,00|1,00|0,0000|0,00|01|0,00|1,00|0,0000|0,00||||" + longa + "|");
    EXPECT_EQ(r->CampoEspecial("INFO_COMPL"), TVariante(longa));
    // CST_PIS is held as an integer, so "1" comes back as int64 1 and not as text.
    EXPECT_EQ(r->CampoEspecial("cst_pis"), TVariante(std::int64_t{1}));
    // CFOP is checked for an exact length of 4 only on rendering, so "510" is read without error.
    auto cfop = Le<TEFD_Registro_F550>("|F550|1|1|0|1|0|0|1|0|1|0|0||510|||");
    EXPECT_EQ(Erro([&] { cfop->TextoLinha(); }),
              "Registro F550, campo 14 (CFOP): O string \"510\" é inválido. Seu tamanho precisa ser de exatamente 4 caracteres.");
}

// ---------------------------------------------------------------------------------------------------
// The pass

TEST(BlocoF_Passagem, WithoutBlockFLinesTheBlockIsEmpty) {
    // Each inner list holds one file's lines. Consolida returns the merged output, and DoBloco
    // picks out the lines of block F.
    blocoadf::TArquivos arquivos;
    auto linhas = arquivos.Consolida({{"|F001|1|", "|F990|2|"}, {"|F001|1|", "|F990|2|"}});
    // With no records between the opener and the closer, F001 carries 1 and F990 counts its two
    // lines.
    EXPECT_EQ(DoBloco(linhas, 'F'), (std::vector<std::string>{"|F001|1|", "|F990|2|"}));
    // An empty string from ConfereTotais means every closing count matches the lines written.
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
}

TEST(BlocoF_Passagem, EachEstablishmentKeepsItsOwnOperations) {
    // Two files with the head office's CNPJ give two establishments; nothing is summed.
    blocoadf::TArquivos arquivos;
    auto linhas = arquivos.Consolida({
        {"|F001|0|", "|F010|11222333000181|", F100Entrada, F100Entrada, F100Entrada, "|F200|0|X|", "|F990|6|"},
        {"|F001|0|", "|F010|11222333000262|", F550Entrada, "|F990|3|"},
        {"|F001|0|", "|F010|11222333000181|", F550Entrada, F100Entrada, "|F990|4|"},
    });
    // The output follows file order and repeats each F010 with its own records, including the
    // identical F100 lines. F990 counts F001, the ten records and itself: 12.
    EXPECT_EQ(DoBloco(linhas, 'F'), (std::vector<std::string>{
                                        "|F001|0|",
                                        "|F010|11222333000181|",
                                        F100Saida,
                                        F100Saida,
                                        F100Saida,
                                        "|F200|0|X|",
                                        "|F010|11222333000262|",
                                        F550Saida,
                                        "|F010|11222333000181|",
                                        F550Saida,
                                        F100Saida,
                                        "|F990|12|",
                                    }));
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
}

TEST(BlocoF_Passagem, OperationWithoutItsEstablishmentEarlierInTheSameFileStops) {
    // Errors name the line inside each file, so expected line numbers are built from the number of
    // the first block line.
    const int primeira = blocoadf::TArquivos::LinhaDoPrimeiroBloco();
    {
        blocoadf::TArquivos arquivos;
        // The file has only an F100 and then an F010, so the F100 stands on that first line and no
        // F010 comes before it.
        EXPECT_EQ(Erro([&] { arquivos.Consolida({{F100Entrada, "|F010|11222333000181|"}}); }),
                  arquivos.Caminho(1) + ", linha " + std::to_string(primeira) +
                      ": Registro F100 sem um registro F010 antes dele no mesmo arquivo.");
    }
    {
        // The branch's revenue would otherwise be booked under the head office's establishment.
        blocoadf::TArquivos arquivos;
        // The second file's F550 follows its F001, one line past the first block line. The F010 of
        // file 1 does not count for it.
        EXPECT_EQ(Erro([&] { arquivos.Consolida({{"|F010|11222333000181|", F100Entrada}, {"|F001|0|", F550Entrada}}); }),
                  arquivos.Caminho(2) + ", linha " + std::to_string(primeira + 1) +
                      ": Registro F550 sem um registro F010 antes dele no mesmo arquivo.");
    }
}

}  // namespace
