// Block 1: base adjustments, credit control and document summaries carried over from every file, the
// writing rules of each record and the movement indicator of 1001.
#include <gtest/gtest.h>

#include <variant>

#include "apoio/apoio_testes.h"
#include "apoio/registros.h"
#include "efd/efd_bloco_1.h"
#include "util/erros.h"

namespace {

// The block 1 lines of the consolidated output.
std::vector<std::string> LinhasBloco1(const std::vector<std::string>& saida) { return apoio::DoBloco(saida, '1'); }

std::vector<std::string> ComCabecalho(std::vector<std::string> corpo) {
    auto linhas = apoio::CabecalhoMatriz();
    linhas.insert(linhas.end(), corpo.begin(), corpo.end());
    return linhas;
}

// The line a record of type T writes after reading the given input line.
template <class T>
std::string Regrava(const std::string& entrada) {
    // LeCampos parses the fields and TextoLinha writes them back, so the result shows how the
    // record normalizes what it read.
    T r;
    r.LeCampos(TItensLinha(entrada));
    return r.TextoLinha();
}

template <class T>
std::string ErroAoRegravar(const std::string& entrada) {
    // The tests compare the result with "(no error)" to tell a rejected line from an accepted one.
    return apoio::Erro([&] { Regrava<T>(entrada); });
}

// Thirteen value fields after COD_CRED, used by 1100 and 1500 alike. Two files with equal period
// and credit code have them added, so 1000,00 becomes 2000,00 and 700,00 becomes 1400,00.
const std::string Creditos = "|1000,00|0,00|1000,00|100,00|0,00|0,00|900,00|200,00|0,00|0,00|0,00|0,00|700,00|";

TEST(Bloco1, WithoutRecordsBlockHasOnlyOpeningWithIndMov1AndCloser) {
    apoio::TPastaTemporaria pasta;
    const auto matriz = pasta.Grava("matriz.txt", ComCabecalho({"|9999|5|"}));
    const auto saida = apoio::Consolida(matriz);
    // With no block 1 in the input, 1001 carries IND_MOV 1 and 1990 counts only these two lines.
    EXPECT_EQ(LinhasBloco1(saida), (std::vector<std::string>{"|1001|1|", "|1990|2|"}));
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
}

// Every file's records in the layout's order; the credit control of one period and credit, in two files,
// becomes one record with the sums.
TEST(Bloco1, RecordsOfEveryFileInLayoutOrderWithIndMov0) {
    apoio::TPastaTemporaria pasta;
    const auto matriz = pasta.Grava("matriz.txt", ComCabecalho({
        "|1001|0|",
        "|1100|122023|01||101" + Creditos,
        "|1900|11222333000181|65|1||00|500,00|10|01|01|5102|||",
        "|1990|4|",
    }));
    const auto filial = pasta.Grava("filial.txt", ComCabecalho({
        "|1001|0|",
        "|1050|15012024|01|11222333000262|10,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|01|||",
        "|1100|122023|01||101" + Creditos,
        "|1990|4|",
    }));
    // The branch's 1050 goes out before the head office's 1100 and 1900 because records follow the
    // layout's order, not the file order; 1990 counts five lines.
    const auto saida = apoio::Consolida(matriz, {filial});
    EXPECT_EQ(LinhasBloco1(saida),
              (std::vector<std::string>{
                  "|1001|0|",
                  "|1050|15012024|01|11222333000262|10,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|01|||",
                  "|1100|122023|01||101|2000,00|0,00|2000,00|200,00|0,00|0,00|1800,00|400,00|0,00|0,00|0,00|0,00|1400,00|",
                  "|1900|11222333000181|65|1||00|500,00|10|01|01|5102|||",
                  "|1990|5|",
              }));
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
}

// Detail lines go under the record their parent line went into, in the order read; the other records of
// the block are carried as they stand.
TEST(Bloco1, DetailLinesAndOtherBlock1RecordsFollowTheirRecord) {
    apoio::TPastaTemporaria pasta;
    const std::vector<std::string> bloco1 = {
        "|1001|0|",
        "|1100|122023|01||101" + Creditos,
        "|1101|01|1234|01|5102|1000,00|50|1000,00|1,65|16,50|4.1.01||",
        "|1200|0|",
        "|1500|122023|01||201" + Creditos,
        "|1501|01|1234|01|5102|1000,00|50|1000,00|7,6|76,00|4.1.01||",
        "|1501|01|1234|01|5102|500,00|50|500,00|7,6|38,00|4.1.01||",
    };
    std::vector<std::string> entrada = bloco1;
    // The count of 8 is the seven lines above plus the 1990, the same in input and output since
    // one file's block passes through unchanged.
    entrada.push_back("|1990|8|");
    const auto matriz = pasta.Grava("matriz.txt", ComCabecalho(entrada));
    const auto saida = apoio::Consolida(matriz);
    std::vector<std::string> esperado = bloco1;
    esperado.push_back("|1990|8|");
    EXPECT_EQ(LinhasBloco1(saida), esperado);
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
}

// "erro" in em1100 or em1500 means that record must throw on reading entrada.
struct CasoEscrita {
    std::string entrada;  // fields after the record code
    std::string em1100;   // written by 1100 (fields after the code), or the error
    std::string em1500;   // written by 1500
};

// 1100 writes CNPJ_SUC up to 14 characters and COD_CRED without padding; 1500 requires CNPJ_SUC empty or
// of exactly 14 characters and pads COD_CRED to 3 digits. The period keeps its leading zero in both.
TEST(Bloco1, CreditControl1100And1500DifferInCnpjSucAndCodCred) {
    // CNPJ_SUC 1234 is written by 1100 and rejected by 1500; a 14-character CNPJ_SUC is kept by
    // both; COD_CRED 1 stays 1 in 1100 and becomes 001 in 1500; COD_CRED 1000 is rejected by both.
    const std::vector<CasoEscrita> casos = {
        {"|012024|01|1234|101" + Creditos, "|012024|01|1234|101" + Creditos, "erro"},
        {"|012024|02|11222333000181|101" + Creditos, "|012024|02|11222333000181|101" + Creditos,
         "|012024|02|11222333000181|101" + Creditos},
        {"|122023|01||1" + Creditos, "|122023|01||1" + Creditos, "|122023|01||001" + Creditos},
        {"|122023|01||1000" + Creditos, "erro", "erro"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        if (c.em1100 == "erro")
            EXPECT_NE(ErroAoRegravar<TEFD_Registro_1100PisCofins>("|1100" + c.entrada), "(no error)");
        else
            EXPECT_EQ(Regrava<TEFD_Registro_1100PisCofins>("|1100" + c.entrada), "|1100" + c.em1100);
        if (c.em1500 == "erro")
            EXPECT_NE(ErroAoRegravar<TEFD_Registro_1500PisCofins>("|1500" + c.entrada), "(no error)");
        else
            EXPECT_EQ(Regrava<TEFD_Registro_1500PisCofins>("|1500" + c.entrada), "|1500" + c.em1500);
    }
    // Each message names the record, the field position and its name, spelled Cod_Cred in 1100 but
    // CNPJ_SUC and COD_CRED in upper case in 1500.
    const std::string erro1500 = ErroAoRegravar<TEFD_Registro_1500PisCofins>("|1500|012024|01|1234|101" + Creditos);
    EXPECT_EQ(erro1500.rfind("Registro 1500, campo 4 (CNPJ_SUC): ", 0), 0u) << erro1500;
    const std::string erro1100 = ErroAoRegravar<TEFD_Registro_1100PisCofins>("|1100|122023|01||1000" + Creditos);
    EXPECT_EQ(erro1100.rfind("Registro 1100, campo 5 (Cod_Cred): ", 0), 0u) << erro1100;
}

TEST(Bloco1, CreditControlReadingErrorsNameFileAndLine) {
    apoio::TPastaTemporaria pasta;
    const auto matriz = pasta.Grava("matriz.txt", ComCabecalho({"|1001|0|", "|1100||01||101" + Creditos}));
    try {
        apoio::Consolida(matriz);
        FAIL() << "no error";
    } catch (const EVaranex& e) {
        EXPECT_EQ(std::string(e.what()), matriz + ", linha 6: Registro 1100, campo 2 (Per_Apu_Cred): '' is not a valid integer value");
    }
    const auto filial = pasta.Grava("filial.txt", ComCabecalho({"|1500|012024|01||10a" + Creditos}));
    try {
        apoio::Consolida(pasta.Grava("sem_bloco1.txt", ComCabecalho({})), {filial});
        FAIL() << "no error";
    } catch (const EVaranex& e) {
        EXPECT_EQ(std::string(e.what()), filial + ", linha 5: Registro 1500, campo 5 (COD_CRED): '10a' is not a valid integer value");
    }
}

TEST(Bloco1, AdjustmentDetail1050ReadsDateAndKeepsLongComplement) {
    // A 300-character complement must come out whole.
    const std::string texto(300, 'x');
    // Amounts are written with two decimals: 10 becomes 10,00 and 0 becomes 0,00.
    EXPECT_EQ(Regrava<TEFD_Registro_1050>("|1050|15012024|01|11222333000262|10|10|0|0|0|0|0|0|0|0|0|0|01|REC-1|" +
                                          texto + "|"),
              "|1050|15012024|01|11222333000262|10,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|01|REC-1|" +
                  texto + "|");
    // An empty DT_REF appears as '//' in the message.
    EXPECT_EQ(ErroAoRegravar<TEFD_Registro_1050>("|1050||01|11222333000262|10|10|0|0|0|0|0|0|0|0|0|0|01|||"),
              "Registro 1050, campo 2 (DT_REF): '//' is not a valid date");
    EXPECT_EQ(ErroAoRegravar<TEFD_Registro_1050>("|1050|15012024|01|11222333000262|1x|10|0|0|0|0|0|0|0|0|0|0|01|||"),
              "Registro 1050, campo 5 (VL_AJ_TOT): '1x' is not a valid floating point value");
    // IND_AJ_BC 1 is rejected, while 01 is accepted in the line above.
    const std::string erro =
        ErroAoRegravar<TEFD_Registro_1050>("|1050|15012024|1|11222333000262|10|10|0|0|0|0|0|0|0|0|0|0|01|||");
    EXPECT_EQ(erro.rfind("Registro 1050, campo 3 (IND_AJ_BC): ", 0), 0u) << erro;
}

struct Caso1900 {
    std::string entrada;
    std::string saida;
};

// Sub_Ser is a code kept as read; Cod_Sit and the CSTs are no value when empty (written empty) and 0 when
// not integers ('00'); Quant_Doc empty or not an integer is '0', Cfop an empty field.
TEST(Bloco1, Summary1900IntegerDefaultsAndLongComplement) {
    const std::string longo(300, 'i');
    // In the second case, Cod_Sit x becomes 00, the CSTs 1 become 01, and Cfop 51O2, with a letter
    // O, is written empty; in the first, an empty Cod_Sit stays empty and an empty Quant_Doc
    // becomes 0; in the last, 2 becomes 02 and 0,5 becomes 0,50.
    const std::vector<Caso1900> casos = {
        {"|1900|11222333000181|65|1|||500,00||||||4.1.01|", "|1900|11222333000181|65|1|||500,00|0|||||4.1.01|"},
        {"|1900|11222333000181|55|1|A|x|500|7|1|1|51O2|||", "|1900|11222333000181|55|1|A|00|500,00|7|01|01||||"},
        {"|1900|11222333000181|55|1|001|00|500|7|01|01|5102|||", "|1900|11222333000181|55|1|001|00|500,00|7|01|01|5102|||"},
        {"|1900|11222333000181|55||12|2|0,5|3|49|49|5102|" + longo + "||",
         "|1900|11222333000181|55||12|02|0,50|3|49|49|5102|" + longo + "||"},
    };
    for (const auto& c : casos) EXPECT_EQ(Regrava<TEFD_Registro_1900PisCofins>(c.entrada), c.saida);
    EXPECT_EQ(ErroAoRegravar<TEFD_Registro_1900PisCofins>("|1900|11222333000181|65|1|||5OO||||||"),
              "Registro 1900, campo 7 (Vl_Tot_Rec): '5OO' is not a valid floating point value");
    // the long complement is still checked for control characters
    const std::string erro = ErroAoRegravar<TEFD_Registro_1900PisCofins>("|1900|11222333000181|65|1|||1|||||a\x01" "b||");
    EXPECT_EQ(erro.rfind("Registro 1900, campo 12 (Inf_Compl): ", 0), 0u) << erro;
}

TEST(Bloco1, NamedFieldsAnswerInAnyCase) {
    TEFD_Registro_1100PisCofins r1100;
    r1100.LeCampos(TItensLinha("|1100|012024|01||101" + Creditos));
    // CampoEspecial finds fields by name in any case; an integer field loses the period's leading
    // zero, 012024 giving 12024.
    EXPECT_EQ(std::get<std::int64_t>(r1100.CampoEspecial("per_apu_cred")), 12024);
    EXPECT_EQ(std::get<double>(r1100.CampoEspecial("SLD_CRED_FIM")), 700.0);
    // A name the record does not have gives an empty variant, not an error.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r1100.CampoEspecial("VL_OUTRO")));
    TEFD_Registro_1900PisCofins r1900;
    r1900.LeCampos(TItensLinha("|1900|11222333000181|65|1||00|500,00|10|01|01|5102|||"));
    EXPECT_EQ(std::get<std::string>(r1900.CampoEspecial("CNPJ")), "11222333000181");
    EXPECT_EQ(std::get<std::int64_t>(r1900.CampoEspecial("cfop")), 5102);
    // NomeCampo gives each record's own spelling: mixed case in 1100, upper case in 1500.
    EXPECT_EQ(r1100.NomeCampo(2), "Per_Apu_Cred");
    TEFD_Registro_1500PisCofins r1500;
    EXPECT_EQ(r1500.NomeCampo(2), "PER_APU_CRED");
    TEFD_Registro_1010_PisCofins r1010;
    r1010.LeCampos(TItensLinha("|1010|P1|SJSP|01|01|X||"));
    EXPECT_EQ(std::get<std::string>(r1010.CampoEspecial("id_sec_jud")), "SJSP");
    // An empty date field reads as an empty TData; a filled one equals the date built by
    // CodificaData.
    EXPECT_TRUE(std::get<TData>(r1010.CampoEspecial("DT_SENT_JUD")).Vazia());
    TEFD_Registro_1020_PisCofins r1020;
    r1020.LeCampos(TItensLinha("|1020|PA-1|01|10012024|"));
    EXPECT_EQ(std::get<TData>(r1020.CampoEspecial("Dt_Dec_Adm")), CodificaData(2024, 1, 10));
}

}  // namespace
