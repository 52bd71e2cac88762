// Block A: service invoices (A100) and their items (A170), carried over file after file.
#include <gtest/gtest.h>

#include "efd/efd_bloco_A.h"
#include "test_blocoADF_apoio.h"

using blocoadf::DoBloco;
using blocoadf::Erro;
using blocoadf::Le;

namespace {

// A normal invoice (COD_SIT 00) with every field filled in the form the writer produces, so
// reading and writing it gives the same line.
const std::string A100Normal =
    "|A100|1|0|PART01|00|A|1|123|CHAVE01|05012024|06012024|1000,00|0|10,00|990,00|6,44|990,00|29,70|1,00|2,00|50,00|";
// The writer normalizes this item: NUM_ITEM becomes "0001", the 0 becomes "0,00" and the rate 7,6
// becomes "7,60".
const std::string A170Normal = "|A170|1|SERV01|PINTURA|100,00|0|13|0|01|100,00|1,65|1,65|01|100,00|7,6|7,60|CONTA1|CC1|";

TEST(BlocoA_A100, ReadAndWrittenFieldByField) {
    auto r = Le<TEFD_Registro_A100>(A100Normal);
    EXPECT_EQ(r->TextoLinha(), A100Normal);
    EXPECT_EQ(r->Cod_Sit(), 0);
    EXPECT_DOUBLE_EQ(r->Vl_Iss(), 50.0);
    // DT_EXE_SERV "06012024" is read as DDMMYYYY.
    EXPECT_EQ(r->Dt_Exe_Serv(), CodificaData(2024, 1, 6));
}

// Empty dates stay empty. Empty amounts of a normal document are written as "0,00", and 1000 gets
// two decimals.
TEST(BlocoA_A100, EmptyDatesAreWrittenEmpty) {
    auto r = Le<TEFD_Registro_A100>("|A100|1|0|PART01|00|||123||||1000|0|||||||||");
    EXPECT_EQ(r->TextoLinha(), "|A100|1|0|PART01|00|||123||||1000,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
}

// With COD_SIT 02, fields 12 and 14 to 21 are listed as ignored; field 13 is not. Amounts left
// empty stay empty.
TEST(BlocoA_A100, CancelledDocumentKeepsWhatItInformsAndItsEmptyAmountsStayEmpty) {
    const std::string identificacao = "|A100|1|0|PART01|02|A|1|124|CHAVE02|05012024|06012024|";
    auto r = Le<TEFD_Registro_A100>(identificacao + "|0|||||||||");
    EXPECT_EQ(r->TextoLinha(), identificacao + "|0|||||||||");
    EXPECT_EQ(r->Ignorados(), (std::vector<std::int32_t>{12, 14, 15, 16, 17, 18, 19, 20, 21}));
    // Amounts a cancelled document does give are still written with two decimals: 990 becomes
    // 990,00.
    auto informado = Le<TEFD_Registro_A100>(identificacao + "990|0||990|6,44||||||");
    EXPECT_EQ(informado->TextoLinha(), identificacao + "990,00|0||990,00|6,44||||||");

    // A cancelled line may stop after DT_EXE_SERV; its dates are still checked.
    auto curta = Le<TEFD_Registro_A100>("|A100|0|1||02|||125||||");
    // The line ends at NUM_DOC followed by 14 bars: 13 empty fields, 9 to 21, plus the closing
    // bar.
    EXPECT_EQ(curta->TextoLinha(), "|A100|0|1||02|||125" + std::string(14, '|'));
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_A100>("|A100|0|1||02|||125||31022024||"); }), "Registro A100, campo 10 (DT_DOC): '31/02/2024' is not a valid date");
    // A line that ends before field 11 is refused even when the document is cancelled.
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_A100>("|A100|0|1||02|||125|||"); }), "Registro A100, campo 11 (DT_EXE_SERV): List index out of bounds (11)");
}

// With COD_SIT 00, all 21 fields must be present. COD_SIT must be an integer, and the empty value
// is refused.
TEST(BlocoA_A100, OtherSituationsReadEveryItem) {
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_A100>("|A100|0|1||00|||125||||10|0|"); }), "Registro A100, campo 14 (VL_DESC): List index out of bounds (14)");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_A100>("|A100|0|1||00|||125||||10|0|1|1|1|1|1|1|1|"); }),
              "Registro A100, campo 21 (VL_ISS): List index out of bounds (21)");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_A100>("|A100|0|1||X|||125||||"); }), "Registro A100, campo 5 (COD_SIT): 'X' is not a valid integer value");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_A100>("|A100|0|1|||||125||||"); }), "Registro A100, campo 5 (COD_SIT): '' is not a valid integer value");
}

// The 20-character limit on SER and SUB is checked only when writing: Le accepts 21 characters,
// and TextoLinha throws.
TEST(BlocoA_A100, SeriesAndSubseriesUpToTwentyCharacters) {
    const std::string vinte(20, 'S');
    auto r = Le<TEFD_Registro_A100>("|A100|1|0|PART01|00|" + vinte + "|" + vinte + "|123||05012024||10|0|||||||||");
    EXPECT_EQ(r->TextoLinha(), "|A100|1|0|PART01|00|" + vinte + "|" + vinte + "|123||05012024||10,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");

    auto ser = Le<TEFD_Registro_A100>("|A100|1|0|PART01|00|" + vinte + "X|1|123||05012024||10|0|||||||||");
    EXPECT_EQ(Erro([&] { ser->TextoLinha(); }),
              "Registro A100, campo 6 (SER): O string \"" + vinte + "X\" ultrapassou o limite de 20 caracteres.");
    auto sub = Le<TEFD_Registro_A100>("|A100|1|0|PART01|00|A|" + vinte + "X|123||05012024||10|0|||||||||");
    EXPECT_EQ(Erro([&] { sub->TextoLinha(); }),
              "Registro A100, campo 7 (SUB): O string \"" + vinte + "X\" ultrapassou o limite de 20 caracteres.");
}

// ---------------------------------------------------------------------------------------------------

struct CasoA170 {
    std::string entrada;
    std::string saida;
};

// CST 3 is written as "03" and NUM_ITEM is padded to four digits. Empty CFOP and nature fields
// stay empty.
TEST(BlocoA_A170, EveryItemWrittenAsReadWhateverItsSituation) {
    const std::vector<CasoA170> casos = {
        {A170Normal, "|A170|0001|SERV01|PINTURA|100,00|0,00|13|0|01|100,00|1,65|1,65|01|100,00|7,60|7,60|CONTA1|CC1|"},
        {"|A170|2|SERV01||100|0|||03|100|1,65|1,65|03|100|7,6|7,6|||",
         "|A170|0002|SERV01||100,00|0,00|||03|100,00|1,65|1,65|03|100,00|7,60|7,60|||"},
        {"|A170|3|SERV01||100|0|||3|100|1,65|1,65|01|100|7,6|7,6|||",
         "|A170|0003|SERV01||100,00|0,00|||03|100,00|1,65|1,65|01|100,00|7,60|7,60|||"},
        // Rates are written with two decimals.
        {"|A170|9999|S||1|0|||50|1|0,65|0,01|50|1|3|0,03|||", "|A170|9999|S||1,00|0,00|||50|1,00|0,65|0,01|50|1,00|3,00|0,03|||"},
    };
    for (const auto& c : casos) EXPECT_EQ(Le<TEFD_Registro_A170>(c.entrada)->TextoLinha(), c.saida) << c.entrada;
}

// DESCR_COMPL takes 400 characters. COD_CTA and COD_CCUS take 255, and 256 is refused when
// writing.
TEST(BlocoA_A170, ComplementaryDescriptionWithoutLimitAndCostCentreUpTo255) {
    const std::string longa(400, 'D'), c255(255, 'C');
    auto r = Le<TEFD_Registro_A170>("|A170|1|S|" + longa + "|1|0|||01|1|1|1|01|1|1|1|" + c255 + "|" + c255 + "|");
    EXPECT_EQ(r->TextoLinha(), "|A170|0001|S|" + longa + "|1,00|0,00|||01|1,00|1,00|1,00|01|1,00|1,00|1,00|" + c255 + "|" + c255 + "|");

    auto ccus = Le<TEFD_Registro_A170>("|A170|1|S||1|0|||01|1|1|1|01|1|1|1||" + c255 + "C|");
    EXPECT_EQ(Erro([&] { ccus->TextoLinha(); }),
              "Registro A170, campo 18 (COD_CCUS): O string \"" + c255 + "C\" ultrapassou o limite de 255 caracteres.");
    // Control characters are still refused in the free text.
    auto controle = Le<TEFD_Registro_A170>("|A170|1|S|A\tB|1|0|||01|1|1|1|01|1|1|1|||");
    EXPECT_EQ(Erro([&] { controle->TextoLinha(); }),
              "Registro A170, campo 4 (DESCR_COMPL): O string \"A\tB\" possui um caracter inválido na posição 2.");
}

// 1234,5 is written as "1234,50", which has 7 characters against a limit of 6. NUM_ITEM 10000 has
// 5 digits against 4. An empty CST_COFINS is refused already while reading.
TEST(BlocoA_A170, WritingLimits) {
    auto aliq = Le<TEFD_Registro_A170>("|A170|1|S||1|0|||01|1|1|1|01|1|1234,5|1|||");
    EXPECT_EQ(Erro([&] { aliq->TextoLinha(); }),
              "Registro A170, campo 15 (ALIQ_COFINS): O string \"1234,50\" ultrapassou o limite de 6 caracteres.");
    auto item = Le<TEFD_Registro_A170>("|A170|10000|S||1|0|||01|1|1|1|01|1|1|1|||");
    EXPECT_EQ(Erro([&] { item->TextoLinha(); }),
              "Registro A170, campo 2 (NUM_ITEM): O string \"10000\" ultrapassou o limite de 4 caracteres.");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_A170>("|A170|1|S||1|0|||01|1|1|1||1|1|1|||"); }), "Registro A170, campo 13 (CST_COFINS): '' is not a valid integer value");
}

// Field names are matched without regard to case. Integer fields come back as int64, and an
// unknown name gives an empty TVariante.
TEST(BlocoA_Registros, FieldsByName) {
    auto a010 = Le<TEFD_Registro_A010>("|A010|11222333000181|");
    EXPECT_EQ(a010->CampoEspecial("cnpj"), TVariante(std::string("11222333000181")));
    EXPECT_EQ(a010->NomeCampo(2), "Cnpj");
    auto a170 = Le<TEFD_Registro_A170>(A170Normal);
    a170->SetCfop("5933");
    EXPECT_EQ(a170->CampoEspecial("Cfop"), TVariante(std::string("5933")));
    EXPECT_EQ(a170->CampoEspecial("cst_pis"), TVariante(std::int64_t{1}));
    EXPECT_EQ(a170->CampoEspecial("OUTRO"), TVariante());
}

// ---------------------------------------------------------------------------------------------------
// The pass

TEST(BlocoA_Passagem, WithoutBlockALinesTheBlockIsEmpty) {
    blocoadf::TArquivos arquivos;
    // The second file is empty, so only the first file's A001/A990 pair is written.
    auto linhas = arquivos.Consolida({{"|A001|1|", "|A990|2|"}, {}});
    EXPECT_EQ(DoBloco(linhas, 'A'), (std::vector<std::string>{"|A001|1|", "|A990|2|"}));
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
}

TEST(BlocoA_Passagem, EveryFileCarriedOverInOrder) {
    blocoadf::TArquivos arquivos;
    // Each file's A001 and A990 give way to one pair for the whole output. A990 counts 11 lines:
    // A001, 9 records and A990 itself.
    auto linhas = arquivos.Consolida({
        {"|A001|0|", "|A010|11222333000181|", A100Normal, "|A110|01|TEXTO|", A170Normal,
         "|A170|2|SERV02||50|0|||03|50|1,65|0,83|03|50|7,6|3,80|||", "|A990|6|"},
        {"|A001|0|", "|A010|11222333000262|",
         "|A100|0|0|PART09|02|B|2|900|CHAVE09|01012024|02012024|10|0|1|1|1|1|1|1|1|1|",
         "|A100|0|0|PART09|00|B|2|901||01012024||10|1|||||||||", "|A170|1|SERV03||10|0|||01|10|0,65|0,07|01|10|3|0,30|||",
         "|A990|6|"},
    });
    EXPECT_EQ(DoBloco(linhas, 'A'),
              (std::vector<std::string>{
                  "|A001|0|",
                  "|A010|11222333000181|",
                  A100Normal,
                  "|A110|01|TEXTO|",
                  "|A170|0001|SERV01|PINTURA|100,00|0,00|13|0|01|100,00|1,65|1,65|01|100,00|7,60|7,60|CONTA1|CC1|",
                  "|A170|0002|SERV02||50,00|0,00|||03|50,00|1,65|0,83|03|50,00|7,60|3,80|||",
                  "|A010|11222333000262|",
                  "|A100|0|0|PART09|02|B|2|900|CHAVE09|01012024|02012024|10,00|0|1,00|1,00|1,00|1,00|1,00|1,00|1,00|1,00|",
                  "|A100|0|0|PART09|00|B|2|901||01012024||10,00|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                  "|A170|0001|SERV03||10,00|0,00|||01|10,00|0,65|0,07|01|10,00|3,00|0,30|||",
                  "|A990|11|",
              }));
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
}

TEST(BlocoA_Passagem, ItemWithoutAnInvoiceEarlierInTheSameFileStops) {
    // The branch's item would otherwise land under the head office's last invoice.
    blocoadf::TArquivos arquivos;
    // The first line given to Grava; each error line below is counted from it.
    const int linha = blocoadf::TArquivos::LinhaDoPrimeiroBloco();
    // The head office file has an A100, but the branch's A170 is the second line of file 2, so the
    // error names Caminho(2) and line linha + 1.
    EXPECT_EQ(Erro([&] { arquivos.Consolida({{"|A010|11222333000181|", A100Normal}, {"|A010|11222333000262|", A170Normal}}); }),
              arquivos.Caminho(2) + ", linha " + std::to_string(linha + 1) +
                  ": Registro A170 sem um registro A100 antes dele no mesmo arquivo.");
    EXPECT_EQ(Erro([&] { arquivos.Consolida({{"|A010|11222333000181|", A170Normal}}); }),
              arquivos.Caminho(1) + ", linha " + std::to_string(linha + 1) +
                  ": Registro A170 sem um registro A100 antes dele no mesmo arquivo.");
}

TEST(BlocoA_Passagem, ReadingErrorNamesFileAndLine) {
    blocoadf::TArquivos arquivos;
    const int linha = blocoadf::TArquivos::LinhaDoPrimeiroBloco();
    // The bad CST_PIS is on the third line given for file 2, so the error names line linha + 2.
    EXPECT_EQ(Erro([&] {
                  arquivos.Consolida({{"|A010|11222333000181|"},
                                      {"|A010|11222333000262|", A100Normal, "|A170|1|S||1|0|||X|1|1|1|01|1|1|1|||"}});
              }),
              arquivos.Caminho(2) + ", linha " + std::to_string(linha + 2) +
                  ": Registro A170, campo 9 (CST_PIS): 'X' is not a valid integer value");
}

}  // namespace
