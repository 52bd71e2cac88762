// The block C pass: establishments of every file carried over in file order with their documents,
// bills under C001, parents required in the same file, and errors placed in their input line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "apoio/registros.h"
#include "util/erros.h"

namespace {

using Linhas = std::vector<std::string>;

const std::string Chave(44, '3');

// A regular C100 line with 29 fields. Only its number and series vary, so that several documents
// stay distinct.
std::string C100(const std::string& numero, const std::string& ser = "1") {
    return "|C100|0|1|PART01|55|00|" + ser + "|" + numero + "|" + Chave +
           "|05012024|06012024|1000,00|0|0,00|0,00|1000,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|6,50|30,00|0,00|0,00|";
}
// A C500 line whose key is its last field, with the document number as field 7.
std::string C500(const std::string& numero) {
    return "|C500|PART01|06|00|001|0|" + numero + "|05012024|06012024|150,00|27,00||0,98|4,50|" + Chave + "|";
}
// Two establishments with different CNPJs, the head office and a branch.
const std::string C010Matriz = "|C010|11222333000181|2|";
const std::string C010Filial = "|C010|11222333000262|2|";
const std::string C170 =
    "|C170|1|ITEM01|DESCRICAO|2,00000|UN|100,00|0,00|0|000|5102||0,00|18,00|0,00|0,00|0,00|0,00|0|||0,00|0,00|0,00|"
    "01|100,00|1,6500|||1,65|01|100,00|7,6000|||7,60|1.1.01|";
// A C175 whose first field has one character, so it is read as the vehicle record.
const std::string C175Veiculo = "|C175|1|12345678000199|SP|9BWZZZ377VT004251|";
// A C175 with a four-character CFOP, read as the consolidation by CFOP.
const std::string C175Cfop = "|C175|5102|100,00|0,00|01|100,00|1,6500|||1,65|01|100,00|7,6000|||7,60|1.1|INFO|";
const std::string C110 = "|C110|INF01|TEXTO|";
const std::string C111 = "|C111|PROC123|1|";
const std::string C120 = "|C120|0|DI123|1234,50|6,00|ACD|";
const std::string C380 = "|C380|02|01012024|31012024|1|250|1500,00|10,00|";
const std::string C381 = "|C381|01|ITEM|100,00|100,00|0,6500|||0,65|1.1|";
const std::string C385 = "|C385|01|ITEM|100,00|100,00|3,0000|||3,00|1.1|";
const std::string C400 = "|C400|2D|MODELO|FAB123|1|";
const std::string C405 = "|C405|15012024|10|250|12345|1000,50|200,00|";
const std::string C481 = "|C481|01|10,00|10,00|0,6500|||0,07|A|1.1|";
const std::string C485 = "|C485|01|10,00|10,00|3,0000|||0,30|A|1.1|";
const std::string C490 = "|C490|01012024|31012024|2D|";
const std::string C491 = "|C491|A|01|5102|10,00|10,00|0,6500|||0,07|1.1|";
const std::string C495 = "|C495|A|01|5102|10,00|10,00|3,0000|||0,30|1.1|";
const std::string C501 = "|C501|50|100,00|04|100,00|1,6500|1,65|1.1|";
const std::string C505 = "|C505|50|100,00|04|100,00|7,6000|7,60|1.1|";

using apoio::Erro;
using apoio::Seguidas;

// Keeps only the output lines of block C, from C001 to C990.
Linhas BlocoC(const Linhas& linhas) { return apoio::DoBloco(linhas, 'C'); }

// A head office file with every kind of parent, so that later files always find one in the run.
Linhas MatrizCompleta() {
    // The C990 of 10 counts C001, C010, C100, C170, C380, C400, C405, C490, C500 and C990 itself.
    return Seguidas(apoio::CabecalhoMatriz(),
                     {"|C001|0|", C010Matriz, C100("1"), C170, C380, C400, C405, C490, C500("7"), "|C990|10|"});
}

TEST(BlocoCUnifica, WithoutBlockCLinesTheBlockIsOpenedEmpty) {
    apoio::TPastaTemporaria pasta;
    const auto saida = apoio::Consolida(pasta.Grava("matriz.txt", apoio::CabecalhoMatriz()));
    // An empty block still gets C001 with indicator 1, and C990 counts those 2 lines.
    EXPECT_EQ(BlocoC(saida), (Linhas{"|C001|1|", "|C990|2|"}));
    // An empty text from ConfereTotais means the totals check raised nothing.
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
}

TEST(BlocoCUnifica, EstablishmentsOfEveryFileKeptApartInFileOrderWithTheirDocumentsAndBills) {
    apoio::TPastaTemporaria pasta;
    // The input's own C990 and 9999 lines are not carried over. C990 is recounted over the merged
    // lines instead.
    const Linhas matriz = Seguidas(apoio::CabecalhoMatriz(),
                                    {"|C001|0|", C010Matriz, C100("1"), C170, C175Veiculo, C175Cfop,
                                     "|C190|000|5102|0,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00||", C400, C405, C481, C481,
                                     C485, C500("7"), C501, C505, "|C990|17|", "|9999|30|"});
    // The branch file begins with its own 0000, which never appears in block C. Its "|C600|x|" is
    // carried over unchanged.
    const Linhas filial1 = {"|0000|006|0|||01012024|31012024|FILIAL|11222333000262|SP|3550308||00|0|",
                            "|C001|0|", C010Filial, C100("2"), C110, C380, C381, C385, C490, C491, C495,
                            C500("8"), C501, "|C600|x|", "|C990|13|"};
    // The same establishment as the head office's: carried again, not merged.
    const Linhas filial2 = {C010Matriz, C100("3"), C111, C120};
    const auto saida = apoio::Consolida(pasta.Grava("matriz.txt", matriz),
                                        {pasta.Grava("filial1.txt", filial1), pasta.Grava("filial2.txt", filial2)});
    // Total: C001 (1) + head office (14) + first branch (12) + second branch (4) + C990 (1) = 32.
    const Linhas esperado = {
        "|C001|0|",
        C010Matriz, C100("1"), C170, C175Veiculo, C175Cfop,
        "|C190|000|5102|0,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00||", C400, C405, C481, C481, C485,
        C500("7"), C501, C505,
        C010Filial, C100("2"), C110, C380, C381, C385, C490, C491, C495,
        C500("8"), C501, "|C600|x|",
        C010Matriz, C100("3"), C111, C120,
        "|C990|32|",
    };
    EXPECT_EQ(BlocoC(saida), esperado);
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
}

TEST(BlocoCUnifica, UtilityBillKeyFollowsTheHeadOfficeLayoutVersion) {
    struct Caso { std::string versao, entrada, saida; };
    const std::string corpo = "|C500|PART01|06|00|001|0|9|05012024|06012024|150,00|27,00||0,98|4,50|";
    // Under layout 005 the key field is dropped, leaving 14 fields. Under 006 a line without a key
    // gains an empty 15th field. The third case, with 006 and its key present, is written
    // unchanged.
    const Caso casos[] = {
        {"005", corpo + Chave + "|", corpo},
        {"006", corpo, corpo + "|"},
        {"006", "|C500|PART01|06|00|001|1|9|05012024|06012024|150,00|27,00|ABC|0,98|4,50|" + Chave + "|",
         "|C500|PART01|06|00|001|1|9|05012024|06012024|150,00|27,00|ABC|0,98|4,50|" + Chave + "|"},
    };
    for (const auto& c : casos) {
        apoio::TPastaTemporaria pasta;
        const auto saida = apoio::Consolida(pasta.Grava("m.txt", Seguidas(apoio::CabecalhoMatriz(c.versao), {C010Matriz, c.entrada})));
        // C990 counts C001, C010, C500 and itself: 4.
        EXPECT_EQ(BlocoC(saida), (Linhas{"|C001|0|", C010Matriz, c.saida, "|C990|4|"})) << c.versao;
    }
}

// The first field decides: one character is the vehicle record, anything else (empty included) the
// consolidation by CFOP, whose CFOP must then have four characters when written.
TEST(BlocoCUnifica, C175RecordChosenByTheLengthOfItsFirstField) {
    apoio::TPastaTemporaria pasta;
    const std::string matriz = pasta.Grava(
        "matriz.txt", Seguidas(apoio::CabecalhoMatriz(),
                                {C010Matriz, C100("1"), "|C175|0|12345678000199|SP|CH|", "|C175||1,2|x|01|0|0|||0|01|0|0|||0|||"}));
    EXPECT_EQ(BlocoC(apoio::Consolida(matriz)),
              (Linhas{"|C001|0|", C010Matriz, C100("1"), "|C175|0|12345678000199|SP|CH|",
                      "|C175||1,20|0,00|01|0,00|0,0000|||0,00|01|0,00|0,0000|||0,00|||", "|C990|6|"}));
    const std::string duas = pasta.Grava(
        "duas.txt", Seguidas(apoio::CabecalhoMatriz(), {C010Matriz, C100("1"), "|C175|12|1|0|01|0|0|||0|01|0|0|||0|||"}));
    EXPECT_EQ(Erro([&] { apoio::Consolida(duas); }),
              duas + ", linha 7: Registro C175, campo 2 (CFOP): O string \"12\" é inválido. Seu tamanho precisa ser de exatamente 4 caracteres.");
}

// A child line needs its parent earlier in its own file; the last parent of an earlier file does not do.
TEST(BlocoCUnifica, ChildWithoutItsParentInTheSameFileStopsTheConsolidation) {
    struct Caso { Linhas filial; int linha; std::string codigo, pai; };
    const std::vector<Caso> casos = {
        {{C100("2")}, 1, "C100", "C010"},
        {{C380}, 1, "C380", "C010"},
        {{C400}, 1, "C400", "C010"},
        {{C490}, 1, "C490", "C010"},
        {{C010Filial, C110}, 2, "C110", "C100"},
        {{C010Filial, C111}, 2, "C111", "C100"},
        {{C010Filial, C120}, 2, "C120", "C100"},
        {{C010Filial, C170}, 2, "C170", "C100"},
        {{C010Filial, C175Veiculo}, 2, "C175", "C100"},
        {{C010Filial, C175Cfop}, 2, "C175", "C100"},
        {{C010Filial, C381}, 2, "C381", "C380"},
        {{C010Filial, C385}, 2, "C385", "C380"},
        {{C010Filial, C405, C400}, 2, "C405", "C400"},
        {{C010Filial, C400, C481}, 3, "C481", "C405"},
        {{C010Filial, C400, C485}, 3, "C485", "C405"},
        {{C010Filial, C491}, 2, "C491", "C490"},
        {{C010Filial, C495}, 2, "C495", "C490"},
        {{C010Filial, C501}, 2, "C501", "C500"},
        {{C010Filial, C505}, 2, "C505", "C500"},
    };
    for (const auto& c : casos) {
        apoio::TPastaTemporaria pasta;
        // The head office holds every kind of parent, so the error can come only from the branch
        // missing its own.
        const std::string matriz = pasta.Grava("matriz.txt", MatrizCompleta());
        const std::string filial = pasta.Grava("filial.txt", c.filial);
        EXPECT_EQ(Erro([&] { apoio::Consolida(matriz, {filial}); }),
                  filial + ", linha " + std::to_string(c.linha) + ": Registro " + c.codigo + " sem um registro " + c.pai +
                      " antes dele no mesmo arquivo.");
    }
    // In the head office's file too, where no earlier file exists.
    apoio::TPastaTemporaria pasta;
    const std::string matriz = pasta.Grava("matriz.txt", Seguidas(apoio::CabecalhoMatriz(), {C100("1")}));
    EXPECT_EQ(Erro([&] { apoio::Consolida(matriz); }),
              matriz + ", linha 5: Registro C100 sem um registro C010 antes dele no mesmo arquivo.");
}

TEST(BlocoCUnifica, ReadingErrorsNameTheFileAndLine) {
    struct Caso { Linhas filial; int linha; std::string mensagem; };
    // A bare "|C175|" reports only the missing index 2, with no record or field prefix.
    const std::vector<Caso> casos = {
        {{C010Filial, "|C100|0|1||55|x|1|1||||||||||||||||||||||"}, 2, "Registro C100, campo 6 (COD_SIT): 'x' is not a valid integer value"},
        {{C010Filial, C100("2"), "|C170|1|I|"}, 3, "Registro C170, campo 4 (DESCR_COMPL): List index out of bounds (4)"},
        {{C010Filial, "|C380|02||31012024|1|250|0|0|"}, 2, "Registro C380, campo 3 (DT_DOC_INI): '//' is not a valid date"},
        {{C010Filial, C400, "|C405|15012024||1|1|0|0|"}, 3, "Registro C405, campo 3 (CRO): '' is not a valid integer value"},
        {{C010Filial, "|C500|P|06|00|1|0|123||06012024|150|0||0|0|"}, 2, "Registro C500, campo 8 (DT_DOC): '//' is not a valid date"},
        {{C010Filial, C100("2"), "|C175|"}, 3, "List index out of bounds (2)"},
        {{"|C010|1|"}, 1, "Registro C010, campo 3 (Ind_Escri): List index out of bounds (3)"},  // a file of a few bytes is read as any other
    };
    for (const auto& c : casos) {
        apoio::TPastaTemporaria pasta;
        const std::string matriz = pasta.Grava("matriz.txt", MatrizCompleta());
        const std::string filial = pasta.Grava("filial.txt", c.filial);
        EXPECT_EQ(Erro([&] { apoio::Consolida(matriz, {filial}); }),
                  filial + ", linha " + std::to_string(c.linha) + ": " + c.mensagem);
    }
}

// Files are read side by side: with errors in several of them, the one reported is the first file's,
// whatever file is read first, and every file's establishments still come in the order of the files.
TEST(BlocoCUnifica, FilesReadSideBySideKeepTheirOrderAndTheFirstFilesError) {
    apoio::TPastaTemporaria pasta;
    const std::string matriz = pasta.Grava("matriz.txt", MatrizCompleta());
    // One C010 followed by 3000 pairs of C100 and C170 makes 6001 lines.
    Linhas grande = {C010Filial};
    for (int i = 0; i < 3000; ++i) {
        grande.push_back(C100(std::to_string(100 + i)));
        grande.push_back(C170);
    }
    std::vector<std::string> filiais;
    for (int i = 0; i < 6; ++i) {
        // Odd files are the large one. Even files are two lines long, with a CNPJ made 14 digits
        // long by appending 1000 + i.
        Linhas linhas = i % 2 ? grande : Linhas{"|C010|1122233300" + std::to_string(1000 + i) + "|2|", C100("9")};
        filiais.push_back(pasta.Grava("filial" + std::to_string(i) + ".txt", linhas));
    }
    const Linhas saida = BlocoC(apoio::Consolida(matriz, filiais));
    Linhas estabelecimentos;
    for (const auto& l : saida)
        if (l.rfind("|C010|", 0) == 0) estabelecimentos.push_back(l);
    // The head office plus six branches makes 7 establishments.
    ASSERT_EQ(estabelecimentos.size(), 7u);
    EXPECT_EQ(estabelecimentos[0], C010Matriz);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(estabelecimentos[static_cast<std::size_t>(i) + 1],
                  i % 2 ? C010Filial : "|C010|1122233300" + std::to_string(1000 + i) + "|2|");
    // The 8 are the head office's lines from C010 to C500. Each large file adds 6001 lines and
    // each small one 2.
    EXPECT_EQ(saida.size(), 1u + 8 + 3 * 6001 + 3 * 2 + 1);  // C001, the head office's 8, the branches', C990
    // An error late in a large file and one early in a small file after it: the large file's is raised.
    Linhas comErro = grande;
    comErro.push_back(C501);
    filiais[1] = pasta.Grava("filial1.txt", comErro);
    filiais[2] = pasta.Grava("filial2.txt", {C010Filial, C505});
    filiais[4] = pasta.Grava("filial4.txt", {C010Filial, C505});
    EXPECT_EQ(Erro([&] { apoio::Consolida(matriz, filiais); }),
              filiais[1] + ", linha 6002: Registro C501 sem um registro C500 antes dele no mesmo arquivo.");
}

TEST(BlocoCUnifica, RenderingErrorsNameTheInputLineOfTheRecord) {
    apoio::TPastaTemporaria pasta;
    const std::string matriz = pasta.Grava("matriz.txt", MatrizCompleta());
    const std::string filial = pasta.Grava(
        "filial.txt", {C010Filial, C100("2"), C100("3", "ABCD"), "|C500|P|06|00|12345|0|1|05012024||0|0||0|0|"});
    EXPECT_EQ(Erro([&] { apoio::Consolida(matriz, {filial}); }),
              filial + ", linha 3: Registro C100, campo 7 (SER): O string \"ABCD\" ultrapassou o limite de 3 caracteres.");
    const std::string so500 = pasta.Grava("filial2.txt", {C010Filial, "|C500|P|06|00|12345|0|1|05012024||0|0||0|0|"});
    EXPECT_EQ(Erro([&] { apoio::Consolida(matriz, {so500}); }),
              so500 + ", linha 2: Registro C500, campo 5 (COD_MOD): O string \"12345\" ultrapassou o limite de 4 caracteres.");
}

}  // namespace
