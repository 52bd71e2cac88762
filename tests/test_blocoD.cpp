// Block D: transport documents (D100 with D101 and D105) under their establishment, and communication
// documents (D500) directly under D001.
#include <gtest/gtest.h>

#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_D.h"
#include "test_blocoADF_apoio.h"

using blocoadf::DoBloco;
using blocoadf::Erro;
using blocoadf::Le;

namespace {

// Value fields given as "0" or "1" are written with two decimals, while the indicator at position
// 17 keeps its "1". Both 44-character keys are carried unchanged.
const std::string Chave(44, '3');
const std::string D100Entrada = "|D100|0|1|PART01|57|00|1|A|12345|" + Chave + "|05012024|06012024|0|" + std::string(44, '4') +
                                "|500,00|0|1|500,00|500,00|60,00|0|INF01|CONTA|";
const std::string D100Saida = "|D100|0|1|PART01|57|00|1|A|12345|" + Chave + "|05012024|06012024|0|" + std::string(44, '4') +
                              "|500,00|0,00|1|500,00|500,00|60,00|0,00|INF01|CONTA|";
const std::string D101Entrada = "|D101|0|500,00|50|13|500,00|1,65|8,25|CONTA|";
// Rates are widened to four decimals: 1,65 becomes 1,6500 and 7,6 becomes 7,6000.
const std::string D101Saida = "|D101|0|500,00|50|13|500,00|1,6500|8,25|CONTA|";
const std::string D105Entrada = "|D105|0|500,00|50|13|500,00|7,6|38,00|CONTA|";
const std::string D105Saida = "|D105|0|500,00|50|13|500,00|7,6000|38,00|CONTA|";
const std::string D500Entrada = "|D500|0|1|PART02|22|00|1|1|777|05012024|06012024|100,00|0|100,00|0|0|0|0|0|INF|0,65|3,00|";
const std::string D500Saida =
    "|D500|0|1|PART02|22|00|1|1|777|05012024|06012024|100,00|0,00|100,00|0,00|0,00|0,00|0,00|0,00|INF|0,65|3,00|";

// The period start given to records read here. It affects which fields D100 writes (see the
// municipality test).
TData Jan2024() { return CodificaData(2024, 1, 1); }

TEST(BlocoD_D100, SubseriesAndReferencedKeyAsRead) {
    auto r = Le<TEFD_Registro_D100>(D100Entrada, TTipoArquivo::PisCofins, Jan2024());
    EXPECT_EQ(r->TextoLinha(), D100Saida);
    EXPECT_EQ(r->Sub(), "A");
    EXPECT_EQ(r->ChvCteRef(), std::string(44, '4'));
    // Wider than the layout: carried as the input has it.
    auto largo = Le<TEFD_Registro_D100>("|D100|0|1|P|57|00|1|0001|1||05012024||0|123|1|0|1|1|0|0|0|||",
                                        TTipoArquivo::PisCofins, Jan2024());
    EXPECT_EQ(largo->TextoLinha(), "|D100|0|1|P|57|00|1|0001|1||05012024||0|123|1,00|0,00|1|1,00|0,00|0,00|0,00|||");
    EXPECT_EQ(r->NumDoc(), 12345);
}

TEST(BlocoD_D100, EmptyDatesAreWrittenEmpty) {
    // Every date of D100 may be empty and is written empty. A bad day (32) still fails, and
    // NUM_DOC may not be empty.
    auto r = Le<TEFD_Registro_D100>("|D100|0|1|PART01|57|00|||1|||||||0|1|0|0|0|0|||", TTipoArquivo::PisCofins, Jan2024());
    EXPECT_EQ(r->TextoLinha(), "|D100|0|1|PART01|57|00|||1||||||0,00|0,00|1|0,00|0,00|0,00|0,00|||");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_D100>("|D100|0|1|P|57|00|||1||05012024|32012024||||0|1|0|0|0|0|||", TTipoArquivo::PisCofins, Jan2024()); }),
              "Registro D100, campo 12 (DT_A_P): '32/01/2024' is not a valid date");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_D100>("|D100|0|1|P|57|00|||||||||||1|0|0|0|0|||", TTipoArquivo::PisCofins, Jan2024()); }),
              "Registro D100, campo 9 (NUM_DOC): '' is not a valid integer value");
}

// One file kind and period start, with the tail the written line must end in from "|INF01|"
// onwards.
struct CasoD100Tipo {
    TTipoArquivo tipo;
    TData inicio;
    std::string final;
};

// The municipality codes are set after reading. They are written only when the record belongs to a
// fiscal file whose period starts on or after 1 January 2018. A fiscal file starting on 31
// December 2017, a PIS/COFINS file and an accounting file all stop at the account code.
TEST(BlocoD_D100, MunicipalityCodesOnlyInTheFiscalFileFrom2018) {
    const std::vector<CasoD100Tipo> casos = {
        {TTipoArquivo::PisCofins, Jan2024(), "|INF01|CONTA|"},
        {TTipoArquivo::Fiscal, CodificaData(2018, 1, 1), "|INF01|CONTA|3550308|3304557|"},
        {TTipoArquivo::Fiscal, CodificaData(2017, 12, 31), "|INF01|CONTA|"},
        {TTipoArquivo::Contabil, Jan2024(), "|INF01|CONTA|"},
    };
    for (const auto& c : casos) {
        auto r = Le<TEFD_Registro_D100>(D100Entrada, c.tipo, c.inicio);
        EXPECT_EQ(r->TipoArquivo(), c.tipo);
        EXPECT_EQ(r->DataIni(), c.inicio);
        r->SetCod_Mun_Orig(3550308);
        r->SetCod_Mun_Dest(3304557);
        const std::string linha = r->TextoLinha();
        // Only the tail from the information code onwards is compared. The kind is printed as an
        // integer when a case fails.
        EXPECT_EQ(linha.substr(linha.find("|INF01|")), c.final) << static_cast<int>(c.tipo);
    }
}

TEST(BlocoD_D100, FieldsByName) {
    // Name lookup ignores case ("tp_ct-e"). The CFOP just set is answered back, but CST answers an
    // empty variant even after SetCst("00").
    auto r = Le<TEFD_Registro_D100>(D100Entrada, TTipoArquivo::PisCofins, Jan2024());
    r->SetCfop("5353");
    r->SetCst("00");
    EXPECT_EQ(r->CampoEspecial("tp_ct-e"), TVariante(std::string("0")));
    EXPECT_EQ(r->CampoEspecial("CFOP"), TVariante(std::string("5353")));
    EXPECT_EQ(r->CampoEspecial("CST"), TVariante());
    auto d101 = Le<TEFD_Registro_D101>(D101Entrada);
    EXPECT_EQ(d101->CampoEspecial("IND_NAT_FRT"), TVariante(std::string("0")));
}

TEST(BlocoD_D101D105, RatesWithFourDecimalsUpToEightCharacters) {
    EXPECT_EQ(Le<TEFD_Registro_D101>(D101Entrada)->TextoLinha(), D101Saida);
    EXPECT_EQ(Le<TEFD_Registro_D105>(D105Entrada)->TextoLinha(), D105Saida);
    // The rate passes reading. Only writing fails, when "12345,6" becomes the 10-character
    // "12345,6000" against a limit of 8 at field 7.
    auto r = Le<TEFD_Registro_D101>("|D101|0|1|50|13|1|12345,6|1||");
    EXPECT_EQ(Erro([&] { r->TextoLinha(); }),
              "Registro D101, campo 7 (Aliq_Pis): O string \"12345,6000\" ultrapassou o limite de 8 caracteres.");
}

struct CasoSub {
    std::string sub;
    std::string escrito;
};

TEST(BlocoD_D500, SubseriesAsRead) {
    // SUB is written exactly as read, whether it has one digit, a leading zero, is empty, has
    // three digits or holds a letter.
    const std::vector<CasoSub> casos = {{"1", "1"}, {"01", "01"}, {"", ""}, {"123", "123"}, {"A", "A"}};
    for (const auto& c : casos) {
        auto r = Le<TEFD_Registro_D500>("|D500|0|1|P|22|00|1|" + c.sub + "|777|05012024|06012024|1|0|1|0|0|0|0|0||0|0|",
                                        TTipoArquivo::PisCofins);
        EXPECT_EQ(r->TextoLinha(), "|D500|0|1|P|22|00|1|" + c.escrito +
                                       "|777|05012024|06012024|1,00|0,00|1,00|0,00|0,00|0,00|0,00|0,00||0,00|0,00|")
            << c.sub;
        EXPECT_EQ(r->Sub(), c.sub);
    }
}

TEST(BlocoD_D500, DatesAreRequiredAndFiscalFieldsOnlyInTheFiscalFile) {
    EXPECT_EQ(Le<TEFD_Registro_D500>(D500Entrada, TTipoArquivo::PisCofins)->TextoLinha(), D500Saida);
    // Unlike D100, D500 rejects an empty DT_A_P. The expected text reuses the message
    // TextoParaData raises for an empty string. In a fiscal file the account code and subscriber
    // type are appended after the PIS and COFINS values.
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_D500>("|D500|0|1|P|22|00|1|1|777|05012024||1|0|1|0|0|0|0|0||0|0|", TTipoArquivo::PisCofins); }),
              "Registro D500, campo 11 (DT_A_P): " + Erro([] { TextoParaData(""); }));
    auto fiscal = Le<TEFD_Registro_D500>(D500Entrada, TTipoArquivo::Fiscal);
    fiscal->SetCodCta("CONTA9");
    fiscal->SetTpAssinante(3);
    EXPECT_EQ(fiscal->TextoLinha(), D500Saida + "CONTA9|3|");
}

// ---------------------------------------------------------------------------------------------------
// The pass

TEST(BlocoD_Passagem, WithoutBlockDLinesTheBlockIsEmpty) {
    // Consolida takes one list of lines per file and returns the merged result. DoBloco picks out
    // block D. An empty answer from ConfereTotais means the closing counts agree with the lines.
    // Here D990 counts 2: the opening line and itself.
    blocoadf::TArquivos arquivos;
    auto linhas = arquivos.Consolida({{"|D001|1|", "|D990|2|"}});
    EXPECT_EQ(DoBloco(linhas, 'D'), (std::vector<std::string>{"|D001|1|", "|D990|2|"}));
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
}

TEST(BlocoD_Passagem, CommunicationDocumentsStandUnderTheirEstablishment) {
    blocoadf::TArquivos arquivos;
    // D500 follows its D010 directly, and D990 counts the 4 block lines.
    auto linhas = arquivos.Consolida({{"|D001|0|", "|D010|11222333000181|", D500Entrada, "|D990|4|"}});
    EXPECT_EQ(DoBloco(linhas, 'D'),
              (std::vector<std::string>{"|D001|0|", "|D010|11222333000181|", D500Saida, "|D990|4|"}));
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
}

TEST(BlocoD_Passagem, EveryFileCarriedOverInOrder) {
    // The same freight bill in both files is written twice, each under its own establishment; a line of a
    // code the layout does not have (D110) is not carried.
    blocoadf::TArquivos arquivos;
    // The input D990 counts are not reused; the total is recounted. It is 12: D001, three D010,
    // two D100, one D101, two D105, two D500 and D990.
    auto linhas = arquivos.Consolida({
        {"|D001|0|", "|D010|11222333000181|", D100Entrada, D101Entrada, D105Entrada, "|D110|1|X|", D500Entrada, "|D990|7|"},
        {"|D001|0|", "|D010|11222333000262|", D100Entrada, D105Entrada, "|D990|4|"},
        {"|D001|0|", "|D010|11222333000343|", D500Entrada, "|D990|4|"},
    });
    EXPECT_EQ(DoBloco(linhas, 'D'), (std::vector<std::string>{
                                        "|D001|0|",
                                        "|D010|11222333000181|",
                                        D100Saida,
                                        D101Saida,
                                        D105Saida,
                                        D500Saida,
                                        "|D010|11222333000262|",
                                        D100Saida,
                                        D105Saida,
                                        "|D010|11222333000343|",
                                        D500Saida,
                                        "|D990|12|",
                                    }));
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
}

TEST(BlocoD_Passagem, RecordsTakeTheKindAndPeriodStartOfTheConsolidatedFile) {
    blocoadf::TArquivos arquivos;
    // Grava writes a file holding the given block D lines and returns its path. The test expects
    // that file's period to start in January 2024. GeraRegistros takes the main file and the list
    // of files to merge, and Atual returns the current record of a code.
    const std::string matriz = arquivos.Grava("matriz.txt", {"|D010|11222333000181|", D100Entrada, D500Entrada});
    TClassUnificaArquivo unifica;
    auto raiz = unifica.GeraRegistros(matriz, {matriz});
    const auto* d100 = unifica.Atual<TEFD_Registro_D100>(rgEFDD100);
    ASSERT_NE(d100, nullptr);
    EXPECT_EQ(d100->TipoArquivo(), TTipoArquivo::PisCofins);
    EXPECT_EQ(d100->DataIni(), raiz->DtIni());
    EXPECT_EQ(d100->DataIni(), Jan2024());
    // D100 inherits the consolidated file's kind and period start, and hangs from the current
    // D010.
    EXPECT_EQ(d100->RegistroPai(), unifica.MAtual[rgEFDD010]);
    // The communication document hangs from its establishment, as the layout nests it.
    const auto* d500 = unifica.Atual<TEFD_Registro_D500>(rgEFDD500);
    ASSERT_NE(d500, nullptr);
    EXPECT_EQ(d500->TipoArquivo(), TTipoArquivo::PisCofins);
    EXPECT_EQ(d500->RegistroPai(), unifica.MAtual[rgEFDD010]);
}

// Files are read side by side, yet the current records end as the last of their kind read file after
// file: a later file without them leaves the earlier file's.
TEST(BlocoD_Passagem, CurrentRecordsAreTheLastReadInFileOrder) {
    blocoadf::TArquivos arquivos;
    const std::string matriz = arquivos.Grava("matriz.txt", {"|D010|11222333000181|", D100Entrada, D500Entrada});
    const std::string filial = arquivos.Grava("filial.txt", {"|D010|11222333000262|"});
    TClassUnificaArquivo unifica;
    // The D100 only exists in file 1, so it stays current. The D010 of file 2 was read later, so
    // it replaces file 1's and hangs from D001.
    auto raiz = unifica.GeraRegistros(matriz, {matriz, filial});
    ASSERT_NE(unifica.MAtual[rgEFDD100], nullptr);
    EXPECT_EQ(unifica.MAtual[rgEFDD100]->ArquivoOrigem(), 1);
    ASSERT_NE(unifica.MAtual[rgEFDD010], nullptr);
    EXPECT_EQ(unifica.MAtual[rgEFDD010]->ArquivoOrigem(), 2);
    EXPECT_EQ(unifica.MAtual[rgEFDD010]->RegistroPai(), unifica.MAtual[rgEFDD001]);
}

// The head office's and branch's block D lines, with the expected message. linhaNaFilial is the
// 1-based position of the failing line in the branch's file.
struct CasoPai {
    std::vector<std::string> matriz;
    std::vector<std::string> filial;
    int linhaNaFilial;  // 0 = the error is in the head office's file
    std::string mensagem;
};

TEST(BlocoD_Passagem, ChildWithoutItsParentEarlierInTheSameFileStops) {
    const std::vector<CasoPai> casos = {
        {{D100Entrada}, {}, 0, "Registro D100 sem um registro D010 antes dele no mesmo arquivo."},
        {{"|D010|11222333000181|", D100Entrada}, {D100Entrada}, 1, "Registro D100 sem um registro D010 antes dele no mesmo arquivo."},
        {{"|D010|11222333000181|", D100Entrada}, {"|D010|11222333000262|", D101Entrada}, 2,
         "Registro D101 sem um registro D100 antes dele no mesmo arquivo."},
        {{"|D010|11222333000181|", D100Entrada}, {"|D010|11222333000262|", D105Entrada}, 2,
         "Registro D105 sem um registro D100 antes dele no mesmo arquivo."},
        {{"|D010|11222333000181|", D105Entrada}, {}, 0, "Registro D105 sem um registro D100 antes dele no mesmo arquivo."},
        {{D500Entrada}, {}, 0, "Registro D500 sem um registro D010 antes dele no mesmo arquivo."},
        {{"|D010|11222333000181|", D500Entrada}, {D500Entrada}, 1,
         "Registro D500 sem um registro D010 antes dele no mesmo arquivo."},
    };
    // Files are written with their first block D line at this line number. A failure at position k
    // is reported as primeira + k - 1.
    const int primeira = blocoadf::TArquivos::LinhaDoPrimeiroBloco();
    for (const auto& c : casos) {
        blocoadf::TArquivos arquivos;
        const int arquivo = c.linhaNaFilial ? 2 : 1;
        // In head-office cases the failing line is the last one written. For matriz {D010, D105}
        // the size is 2, so the line is primeira + 1.
        const int linha = primeira + (c.linhaNaFilial ? c.linhaNaFilial - 1 : static_cast<int>(c.matriz.size()) - 1);
        EXPECT_EQ(Erro([&] { arquivos.Consolida({c.matriz, c.filial}); }),
                  arquivos.Caminho(arquivo) + ", linha " + std::to_string(linha) + ": " + c.mensagem);
    }
}

TEST(BlocoD_Passagem, CommunicationDocumentWithoutDateStopsNamingItsLine) {
    blocoadf::TArquivos arquivos;
    const int linha = blocoadf::TArquivos::LinhaDoPrimeiroBloco();
    EXPECT_EQ(Erro([&] {
                  // The dateless D500 is the second block line of file 2, so it is reported at
                  // line + 1 of that file. The field message is the same one the record raises on
                  // its own.
                  arquivos.Consolida({{"|D010|11222333000181|", D500Entrada},
                                      {"|D010|11222333000262|", "|D500|0|1|P|22|00|1|1|777|05012024||1|0|1|0|0|0|0|0||0|0|"}});
              }),
              arquivos.Caminho(2) + ", linha " + std::to_string(linha + 1) +
                  ": Registro D500, campo 11 (DT_A_P): " + Erro([] { TextoParaData(""); }));
}

}  // namespace
