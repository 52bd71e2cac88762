// Block C records read from one input line and rendered to one output line: the goods documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apoio/registros.h"
#include "efd/efd_bloco_C.h"
#include "util/configuracao_regional.h"
#include "util/itens_linha.h"

namespace {

using apoio::Campo;
using apoio::Com;
using apoio::Erro;
using apoio::Le;
using apoio::Linha;

// A 44-character key for the CHV_NFE field of C100, which must be exactly 44 characters long when
// the record is written.
const std::string Chave(44, '3');

// A regular C100 line split into fields, with the code as field 1. The keys given to Com are field
// numbers on that scale, so key 6 is COD_SIT ("00") and key 4 is COD_PART. There are 29 fields,
// ending with VL_COFINS_ST.
const std::vector<std::string> C100Base = {
    "C100", "0", "1", "PART01", "55", "00", "1", "123", Chave, "05012024", "06012024", "1000,00", "0", "0",
    "0", "1000,00", "9", "0", "0", "0", "0", "0", "0", "0", "0", "6,50", "30,00", "0", "0"};

// A C170 item line with 37 fields, ending with COD_CTA. QTD is "2" (field 5), CST_PIS is "01"
// (25), ALIQ_PIS is "1,65" (27), CST_COFINS is "01" (31) and ALIQ_COFINS is "7,6" (33). The
// per-quantity fields 28, 29, 34 and 35 are left empty.
const std::vector<std::string> C170Base = {
    "C170", "1", "ITEM01", "DESCRICAO", "2", "UN", "100,00", "0", "0", "000", "5102", "", "0", "18", "0",
    "0", "0", "0", "0", "", "", "0", "0", "0", "01", "100,00", "1,65", "", "", "1,65", "01", "100,00",
    "7,6", "", "", "7,60", "1.1.01"};

// ---- C010, C110, C111, C120 -----------------------------------------------------------------------

TEST(BlocoCRegistros, SimpleRecordsAreWrittenAsRead) {
    // Each case pairs a factory that reads the input line into its record type with the line that
    // the record must write back.
    struct Caso {
        std::function<std::unique_ptr<TEFD_RegistroBase>(const std::string&)> cria;
        std::string entrada, saida;
    };
    // The first three lines come back unchanged. In C120, the amount "1.234,5" loses its thousands
    // separator and gains a second decimal ("1234,50"), and the bare "6" becomes "6,00".
    const std::vector<Caso> casos = {
        {[](auto& l) { return Le<TEFD_Registro_C010>(l); }, "|C010|11222333000181|2|", "|C010|11222333000181|2|"},
        {[](auto& l) { return Le<TEFD_Registro_C110>(l); }, "|C110|INF01|TEXTO LIVRE|", "|C110|INF01|TEXTO LIVRE|"},
        {[](auto& l) { return Le<TEFD_Registro_C111PisCofins>(l); }, "|C111|PROC123|1|", "|C111|PROC123|1|"},
        {[](auto& l) { return Le<TEFD_Registro_C120>(l); }, "|C120|0|DI123|1.234,5|6|ACD|",
         "|C120|0|DI123|1234,50|6,00|ACD|"},
    };
    // The trace tags any failure with the input line, since all four cases share one assertion.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(c.cria(c.entrada)->TextoLinha(), c.saida);
    }
}

// When a line ends one field early, the error names the record, the missing field's number and its
// name. The bracketed index equals that field number. The last C120 case shows that the dots are
// stripped before parsing: "1.2.3,4,5" is reported as '123,4,5'.
TEST(BlocoCRegistros, SimpleRecordsReadingErrors) {
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C010>("|C010|11222333000181|"); }),
              "Registro C010, campo 3 (Ind_Escri): List index out of bounds (3)");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C110>("|C110|INF01|"); }),
              "Registro C110, campo 3 (TXT_COMPL): List index out of bounds (3)");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C111PisCofins>("|C111|P|"); }),
              "Registro C111, campo 3 (IND_PROC): List index out of bounds (3)");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C120>("|C120|0|DI|0|0|"); }),
              "Registro C120, campo 6 (NUM_ACDRAW): List index out of bounds (6)");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C120>("|C120|0|DI|1.2.3,4,5|0||"); }),
              "Registro C120, campo 4 (PIS_IMP): '123,4,5' is not a valid floating point value");
}

// C111 read as the PIS/COFINS kind reports its own kind but keeps the code "C111". Lookups by
// field name in C010 ignore case, since both "CNPJ" and "ind_escri" resolve. NomeCampo(2) still
// returns the mixed-case stored name.
TEST(BlocoCRegistros, C111HasItsOwnKindWithCodeC111AndC010AnswersUpperCaseNames) {
    auto c111 = Le<TEFD_Registro_C111PisCofins>("|C111|P|1|");
    EXPECT_EQ(c111->Reg(), rgEFDC111PisCofins);
    EXPECT_EQ(c111->Codigo(), "C111");
    auto c010 = Le<TEFD_Registro_C010>("|C010|11222333000181|2|");
    EXPECT_EQ(std::get<std::string>(c010->ReadCampoEspecial("CNPJ")), "11222333000181");
    EXPECT_EQ(std::get<std::string>(c010->ReadCampoEspecial("ind_escri")), "2");
    EXPECT_EQ(c010->NomeCampo(2), "Cnpj");
}

// ---- C100 -----------------------------------------------------------------------------------------

TEST(BlocoCRegistros, C100RegularDocumentKeepsEveryField) {
    // Amount fields read as "0" come out as "0,00". The indicator fields IND_PGTO ("0", field 13)
    // and IND_FRT ("9", field 17) are written as read.
    auto r = Le<TEFD_Registro_C100>(Linha(C100Base), TTipoArquivo::PisCofins);
    EXPECT_EQ(r->TextoLinha(), "|C100|0|1|PART01|55|00|1|123|" + Chave +
                                   "|05012024|06012024|1000,00|0|0,00|0,00|1000,00|9|0,00|0,00|0,00|0,00|0,00|0,00|"
                                   "0,00|0,00|6,50|30,00|0,00|0,00|");
    // The file type passed to Le is kept on the record.
    EXPECT_EQ(r->TipoArquivo(), TTipoArquivo::PisCofins);
}

TEST(BlocoCRegistros, C100CancelledDeniedOrUnusedKeepsWhatItInformsAndItsEmptyAmountsStayEmpty) {
    // Situations 02 to 05 are the cancelled, denied and unused documents. Each is checked once
    // with every field filled and once with the participant, dates and amounts emptied.
    for (const std::string situacao : {"02", "03", "04", "05"}) {
        SCOPED_TRACE(situacao);
        // Participant and amounts informed: written as read.
        auto r = Le<TEFD_Registro_C100>(Linha(Com(C100Base, {{6, situacao}})), TTipoArquivo::PisCofins);
        // With everything filled in, these situations write the same line as a regular document,
        // apart from COD_SIT itself.
        EXPECT_EQ(r->TextoLinha(), "|C100|0|1|PART01|55|" + situacao + "|1|123|" + Chave +
                                       "|05012024|06012024|1000,00|0|0,00|0,00|1000,00|9|0,00|0,00|0,00|0,00|0,00|0,00|"
                                       "0,00|0,00|6,50|30,00|0,00|0,00|");
        // Nothing read from these lines is reported as ignored.
        EXPECT_TRUE(r->Ignorados().empty());
        // Left empty: written empty, not as 0,00.
        std::map<int, std::string> vazios = {{4, ""}, {6, situacao}};
        // Fields 10 to 29 cover the dates and every amount. Together with field 4, they are the
        // fields that this situation may leave empty.
        for (int n = 10; n <= 29; ++n) vazios[n] = "";
        auto sem = Le<TEFD_Registro_C100>(Linha(Com(C100Base, vazios)), TTipoArquivo::PisCofins);
        // After CHV_NFE closes with one '|', each of the 20 empty fields 10 to 29 adds one more
        // '|'. That gives the 20 bars built here, where a "0,00" might have been expected.
        EXPECT_EQ(sem->TextoLinha(), "|C100|0|1||55|" + situacao + "|1|123|" + Chave + "|" + std::string(20, '|'));
    }
    // Such a line may end after CHV_NFE.
    auto curta = Le<TEFD_Registro_C100>("|C100|0|1|PART|55|02|1|123|" + Chave + "|", TTipoArquivo::PisCofins);
    // The short line renders exactly like the one with 20 empty fields. Reading fills in the
    // missing fields as empty.
    EXPECT_EQ(curta->TextoLinha(), "|C100|0|1|PART|55|02|1|123|" + Chave + "|" + std::string(20, '|'));
    // Situations 1 and 6 are regular documents.
    for (const std::string situacao : {"01", "06"}) {
        // Situations 01 and 06 follow the regular path, so COD_PART stays on the written line.
        auto r = Le<TEFD_Registro_C100>(Linha(Com(C100Base, {{6, situacao}})), TTipoArquivo::PisCofins);
        EXPECT_EQ(Campo(r->TextoLinha(), 4), "PART01");
        EXPECT_TRUE(r->Ignorados().empty());
    }
}

// Empty dates write as empty fields, not as a zero date. The thousands separator in VL_DOC is
// dropped on reading: "1.234,56" gives "1234,56".
TEST(BlocoCRegistros, C100EmptyDatesAreWrittenEmptyAndThousandsSeparatorIsRemoved) {
    auto r =
        Le<TEFD_Registro_C100>(Linha(Com(C100Base, {{10, ""}, {11, ""}, {12, "1.234,56"}})), TTipoArquivo::PisCofins);
    const std::string l = r->TextoLinha();
    EXPECT_EQ(Campo(l, 10), "");
    EXPECT_EQ(Campo(l, 11), "");
    EXPECT_EQ(Campo(l, 12), "1234,56");
}

// VL_MERC (field 16) is rounded half away from zero to two decimals before writing: 1,005 → 1,01,
// 2,675 → 2,68, -2,675 → -2,68, 2,674 → 2,67. The double nearest 1.005 lies just below it, so only
// this explicit rounding lifts it to 1,01.
TEST(BlocoCRegistros, C100VlMercIsRoundedScientificallyBeforeWriting) {
    struct Caso { std::string entrada, vlMerc; };
    const Caso casos[] = {{"1,005", "1,01"}, {"2,675", "2,68"}, {"-2,675", "-2,68"}, {"2,674", "2,67"}};
    for (const auto& c : casos) {
        auto r =
            Le<TEFD_Registro_C100>(Linha(Com(C100Base, {{16, c.entrada}, {12, c.entrada}})), TTipoArquivo::PisCofins);
        const std::string l = r->TextoLinha();
        EXPECT_EQ(Campo(l, 16), c.vlMerc) << c.entrada;
        // VL_DOC has no such rounding: the writer alone rounds 1.005 down.
        if (c.entrada == "1,005") {
            EXPECT_EQ(Campo(l, 12), "1,00");
        }
    }
}

// Reading errors are raised by Le itself, before any writing. A date is shown as dd/mm/yyyy in the
// message: "32012024" gives '32/01/2024', and the four-digit "0101" gives '01/01/'. A regular
// situation 00 line that ends after CHV_NFE fails at DT_DOC. A situation 02 line that ends before
// CHV_NFE fails at CHV_NFE. So the shortened form may stop after the key, but no earlier.
TEST(BlocoCRegistros, C100ReadingErrors) {
    struct Caso { std::string linha, mensagem; };
    const std::vector<Caso> casos = {
        {Linha(Com(C100Base, {{6, ""}})), "Registro C100, campo 6 (COD_SIT): '' is not a valid integer value"},
        {Linha(Com(C100Base, {{6, "x"}})), "Registro C100, campo 6 (COD_SIT): 'x' is not a valid integer value"},
        {Linha(Com(C100Base, {{8, ""}})), "Registro C100, campo 8 (NUM_DOC): '' is not a valid integer value"},
        {Linha(Com(C100Base, {{8, "12a"}})), "Registro C100, campo 8 (NUM_DOC): '12a' is not a valid integer value"},
        {Linha(Com(C100Base, {{10, "32012024"}})),
         "Registro C100, campo 10 (DT_DOC): '32/01/2024' is not a valid date"},
        {Linha(Com(C100Base, {{11, "0101"}})), "Registro C100, campo 11 (DT_E_S): '01/01/' is not a valid date"},
        {Linha(Com(C100Base, {{12, "1,2,3"}})),
         "Registro C100, campo 12 (VL_DOC): '1,2,3' is not a valid floating point value"},
        {Linha(Com(C100Base, {{29, "abc"}})),
         "Registro C100, campo 29 (VL_COFINS_ST): 'abc' is not a valid floating point value"},
        {"|C100|0|1|PART|55|00|1|123|" + Chave + "|",
         "Registro C100, campo 10 (DT_DOC): List index out of bounds (10)"},
        {"|C100|0|1|PART|55|02|1|123|", "Registro C100, campo 9 (CHV_NFE): List index out of bounds (9)"},
        {Linha(std::vector<std::string>(C100Base.begin(), C100Base.end() - 1)),
         "Registro C100, campo 29 (VL_COFINS_ST): List index out of bounds (29)"},
    };
    // Each case reads the line as a PIS/COFINS record and compares the exception text. The line
    // itself is printed on mismatch.
    for (const auto& c : casos)
        EXPECT_EQ(Erro([&] { Le<TEFD_Registro_C100>(c.linha, TTipoArquivo::PisCofins); }), c.mensagem) << c.linha;
}

// These values read without complaint. Size limits are checked only when the line is written. SER
// allows 3 characters, NUM_DOC 9 and COD_PART 60, and CHV_NFE must be exactly 44.
TEST(BlocoCRegistros, C100RenderingErrorsNameRecordFieldAndName) {
    struct Caso { std::map<int, std::string> trocas; std::string mensagem; };
    const std::vector<Caso> casos = {
        {{{7, "ABCD"}}, "Registro C100, campo 7 (SER): O string \"ABCD\" ultrapassou o limite de 3 caracteres."},
        {{{9, "123"}},
         "Registro C100, campo 9 (CHV_NFE): O string \"123\" é inválido. Seu tamanho precisa ser de exatamente 44 caracteres."},
        {{{8, "1234567890"}},
         "Registro C100, campo 8 (NUM_DOC): O string \"1234567890\" ultrapassou o limite de 9 caracteres."},
        {{{4, std::string(61, 'P')}},
         "Registro C100, campo 4 (COD_PART): O string \"" + std::string(61, 'P') +
             "\" ultrapassou o limite de 60 caracteres."},
    };
    for (const auto& c : casos) {
        auto r = Le<TEFD_Registro_C100>(Linha(Com(C100Base, c.trocas)), TTipoArquivo::PisCofins);
        // The error comes from TextoLinha, not from Le.
        EXPECT_EQ(Erro([&] { r->TextoLinha(); }), c.mensagem);
    }
}

// ---- C170 -----------------------------------------------------------------------------------------

// A C170 read from the line under a C100 of the given situation; returns its rendered line.
std::string C170SobC100(const std::string& codSit, const std::map<int, std::string>& trocas) {
    // The parent C100 is read with COD_SIT replaced and its released pointer is handed to a
    // TArvore, so the item has a parent to ask.
    TArvore<TEFD_Registro_C100> c100(
        Le<TEFD_Registro_C100>(Linha(Com(C100Base, {{6, codSit}})), TTipoArquivo::PisCofins).release());
    // The third argument to Le is the layout version. The C170 names test shows that a value of 5
    // comes back from VersaoLeiaute.
    auto c170 = Le<TEFD_Registro_C170>(Linha(Com(C170Base, trocas)), TTipoArquivo::PisCofins, 6);
    // Adding the item to the parent's Itens is what lets its rendering see the parent's COD_SIT.
    c100->Itens().Add(c170.get());
    // The unique_ptr gives up the item after it has been added to the parent, and the raw pointer
    // is then rendered.
    return c170.release()->TextoLinha();
}

TEST(BlocoCRegistros, C170RegularItem) {
    // QTD is written with five decimals ("2" → "2,00000") and the percentage rates with four
    // ("1,65" → "1,6500"). IND_MOV "0" and the empty per-quantity fields stay as read.
    EXPECT_EQ(C170SobC100("00", {}),
              "|C170|1|ITEM01|DESCRICAO|2,00000|UN|100,00|0,00|0|000|5102||0,00|18,00|0,00|0,00|0,00|0,00|0|||"
              "0,00|0,00|0,00|01|100,00|1,6500|||1,65|01|100,00|7,6000|||7,60|1.1.01|");
}

TEST(BlocoCRegistros, C170QuantityFollowsTheSituationOfItsParentInvoice) {
    struct Caso { std::string codSit, qtd, escrito; };
    // Under a parent in situation 06 or 07, a zero or negative quantity is written: "0" →
    // "0,00000". Under 00 or 01 the same values are written empty. A positive quantity is always
    // written. Under 08, 0,000001 still appears, rounded to "0,00000".
    const Caso casos[] = {
        {"06", "0", "0,00000"},  {"07", "0", "0,00000"},  {"06", "-1", "-1,00000"},
        {"00", "0", ""},         {"00", "-1", ""},        {"01", "0", ""},
        {"00", "2,5", "2,50000"}, {"08", "0,000001", "0,00000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Campo(C170SobC100(c.codSit, {{5, c.qtd}}), 5), c.escrito) << c.codSit << " " << c.qtd;
    // Without a parent only the value decides.
    auto solto = Le<TEFD_Registro_C170>(Linha(Com(C170Base, {{5, "0"}})), TTipoArquivo::PisCofins, 6);
    // With no parent, zero is written empty, just as under a regular document.
    EXPECT_EQ(Campo(solto->TextoLinha(), 5), "");
}

// The PIS rate (field 27, CST in 25) and the COFINS rate (field 33, CST in 31) are each checked
// with the same pairs. A zero rate survives only with CST "05". A non-zero rate is written with
// four decimals whatever the CST, even an empty one.
TEST(BlocoCRegistros, C170ZeroRateIsWrittenOnlyForSituation05) {
    struct Caso { std::string aliquota, cst, escrito; };
    const Caso casos[] = {
        {"0", "05", "0,0000"}, {"0", "01", ""}, {"0", "", ""}, {"0", "50", ""},
        {"1,65", "01", "1,6500"}, {"0,5", "", "0,5000"},
    };
    for (const auto& c : casos) {
        const std::string pis = C170SobC100("00", {{27, c.aliquota}, {25, c.cst}});
        EXPECT_EQ(Campo(pis, 27), c.escrito) << "PIS " << c.aliquota << " " << c.cst;
        const std::string cofins = C170SobC100("00", {{33, c.aliquota}, {31, c.cst}});
        EXPECT_EQ(Campo(cofins, 33), c.escrito) << "COFINS " << c.aliquota << " " << c.cst;
    }
    // Each rate follows its own situation code.
    const std::string l = C170SobC100("00", {{25, "05"}, {27, "0"}, {31, "06"}, {33, "0"}});
    EXPECT_EQ(Campo(l, 27), "0,0000");
    EXPECT_EQ(Campo(l, 33), "");
}

// An item whose every field stands as the record writes it, and a line's fields (code first).
const std::string C170Pronta =
    "|C170|1|ITEM01|DESCRICAO|2,00000|UN|100,00|0,00|0|000|5102||0,00|18,00|0,00|0,00|0,00|0,00|0|||"
    "0,00|0,00|0,00|01|100,00|1,6500|||1,65|01|100,00|7,6000|||7,60|1.1.01|";
// Splits a line into the texts between its bars, starting after the leading '|'. Element 0 is the
// record code, and empty fields become empty strings. For example, "|A||B|" gives {"A", "", "B"}.
// Anything after the last '|' is dropped.
std::vector<std::string> CamposDe(const std::string& linha) {
    std::vector<std::string> campos;
    for (std::size_t i = 1, j; (j = linha.find('|', i)) != std::string::npos; i = j + 1)
        campos.push_back(linha.substr(i, j - i));
    return campos;
}

// A line whose items all stand as written goes out whole when the quantity and rate rules would write
// them unchanged; the result is the same as field by field.
TEST(BlocoCRegistros, C170LinesStandingAsWrittenGiveWhatTheRulesWrite) {
    // The ready item's fields, addressed with the same field numbers that Com uses, so key 5 is
    // QTD.
    const std::vector<std::string> base = CamposDe(C170Pronta);
    int inteiras = 0;
    // Three situations, four quantities and five rate/CST pairs give 60 lines. Each line uses the
    // same rate and CST for both PIS and COFINS.
    for (const char* codSit : {"00", "06", "07"})
        for (const char* qtd : {"", "0,00000", "2,50000", "-1,00000"})
            for (auto [aliquota, cst] :
                 {std::pair{"", "05"}, {"", "01"}, {"0,0000", "05"}, {"0,0000", "01"}, {"1,6500", "50"}}) {
                const std::string linha =
                    Linha(Com(base, {{5, qtd}, {27, aliquota}, {25, cst}, {33, aliquota}, {31, cst}}));
                SCOPED_TRACE(std::string(codSit) + " " + linha);
                // A fresh parent per line, so each item sees only its own situation.
                TArvore<TEFD_Registro_C100> c100(
                    Le<TEFD_Registro_C100>(Linha(Com(C100Base, {{6, codSit}})), TTipoArquivo::PisCofins).release());
                auto* c170 = Le<TEFD_Registro_C170>(linha, TTipoArquivo::PisCofins, 6).release();
                c100->Itens().Add(c170);
                // The first rendering of a freshly read item, in which no field has been touched.
                const std::string inteira = c170->TextoLinha();
                // Field 3 is set back to its own value, so the text is unchanged but the record
                // must now be rendered field by field.
                c170->SetTexto(3, std::string(c170->CodItem()));  // a field set by hand: written field by field
                // Both renderings must agree for every one of the 60 lines.
                EXPECT_EQ(inteira, c170->TextoLinha());
                // Counts the lines that the rules leave exactly as they were read.
                if (inteira == linha) ++inteiras;
            }
    // For example, "00" with quantity "2,50000" and rate "1,6500"/"50" is one such line. More than
    // ten are required so that whole-line rendering is actually exercised.
    EXPECT_GT(inteiras, 10);
}

// With no record made: a record never read tells what a line writes under a parent, the same as the record
// read from it writes there; it tells it for every line whose fields all stand as written (the quantity and
// rates its rules write empty emptied), and nothing for the others.
TEST(BlocoCRegistros, C170LineWrittenWithNoRecordMadeIsWhatTheRecordWrites) {
    const std::string& pronta = C170Pronta;
    const std::vector<std::string> base = CamposDe(pronta);
    // A record built only from the file type and layout version. It is never read and serves only
    // to ask EscritaSemRegistro.
    const TEFD_Registro_C170 modelo(TTipoArquivo::PisCofins, 6);
    // ditas counts lines for which text came back. mudadas counts those among them whose text
    // differs from the input line.
    int ditas = 0, mudadas = 0;
    // For one situation and line, checks whether EscritaSemRegistro returns text. When it does,
    // the text must equal what a record read from the same line writes under an identical parent.
    auto confere = [&](const std::string& codSit, const std::string& linha, bool comoEscrita) {
        SCOPED_TRACE(codSit + " " + linha);
        TArvore<TEFD_Registro_C100> c100(
            Le<TEFD_Registro_C100>(Linha(Com(C100Base, {{6, codSit}})), TTipoArquivo::PisCofins).release());
        std::string texto;
        // The line split into items, which is what EscritaSemRegistro takes in place of a record.
        const TItensLinha itens(linha);
        const std::string escrita(modelo.EscritaSemRegistro(itens, c100.get(), texto));
        // The line should be told exactly when comoEscrita is true.
        EXPECT_EQ(!escrita.empty(), comoEscrita);
        if (escrita.empty()) return;
        auto* c170 = Le<TEFD_Registro_C170>(linha, TTipoArquivo::PisCofins, 6).release();
        c100->Itens().Add(c170);
        EXPECT_EQ(escrita, c170->TextoLinha());
        ++ditas;
        // The bool comparison adds 1 when the line was told but came out different.
        mudadas += escrita != linha;
    };
    for (const char* codSit : {"00", "06", "07"})
        for (const char* qtd : {"", "0,00000", "2,50000", "-1,00000"})
            for (auto [aliquota, cst] :
                 {std::pair{"", "05"}, {"", "01"}, {"0,0000", "05"}, {"0,0000", "01"}, {"1,6500", "50"}}) {
                const auto linha = Linha(Com(base, {{5, qtd}, {27, aliquota}, {25, cst}, {33, aliquota}, {31, cst}}));
                // *qtd and *aliquota test the first character, so text is expected only when both
                // the quantity and the rate are non-empty.
                confere(codSit, linha, *qtd && *aliquota);
                // Only the PIS rate written empty.
                confere(codSit, Linha(Com(base, {{5, qtd}, {27, aliquota}, {25, cst}})), *qtd && *aliquota);
            }
    // Non-empty values give 3 situations × 3 quantities × 3 rates = 27 told lines per call, so 54
    // over both calls.
    EXPECT_GT(ditas, 30);
    // For example, under "00" the quantity "0,00000" is written empty, and the rate "0,0000" with
    // CST "01" is written empty as well.
    EXPECT_GT(mudadas, 10);
    // A field that does not stand as written, a line with a field more or one less, a control character:
    // nothing told.
    for (const auto& linha : {Linha(Com(base, {{5, "2,5"}})), Linha(Com(base, {{7, "100,0"}})),
                              Linha(Com(base, {{3, "ITEM01 "}})), Linha(Com(base, {{4, "DES\tCRICAO"}})),
                              pronta + "X|", pronta.substr(0, pronta.rfind('|', pronta.size() - 2) + 1)})
        confere("00", linha, false);
}

// The parent's situation is asked when the item is written: a situation set by hand after reading counts.
TEST(BlocoCRegistros, C170FollowsItsParentsSituationSetAfterReading) {
    // The parent starts as a regular document.
    TArvore<TEFD_Registro_C100> c100(
        Le<TEFD_Registro_C100>(Linha(Com(C100Base, {{6, "00"}})), TTipoArquivo::PisCofins).release());
    // A zero quantity: written only under situations such as 06.
    auto* c170 = Le<TEFD_Registro_C170>(Linha(Com(C170Base, {{5, "0,00000"}})), TTipoArquivo::PisCofins, 6).release();
    c100->Itens().Add(c170);
    EXPECT_EQ(Campo(c170->TextoLinha(), 5), "");
    // SetCodSit takes the number, so 6 stands for "06".
    c100->SetCodSit(6);
    EXPECT_EQ(Campo(c170->TextoLinha(), 5), "0,00000");
    c100->SetCodSit(0);
    EXPECT_EQ(Campo(c170->TextoLinha(), 5), "");
}

// QUANT_BC_PIS and QUANT_BC_COFINS are written with three decimals, and the per-quantity rates
// with four. For example, "10" gives "10,000" and "3,96" gives "3,9600".
TEST(BlocoCRegistros, C170QuantityBasesAndRatesPerQuantityWrittenAsRead) {
    const std::string l = C170SobC100("00", {{28, "10,000"}, {29, "0,8600"}, {34, "10"}, {35, "3,96"}});
    EXPECT_EQ(Campo(l, 28), "10,000");
    EXPECT_EQ(Campo(l, 29), "0,8600");
    EXPECT_EQ(Campo(l, 34), "10,000");
    EXPECT_EQ(Campo(l, 35), "3,9600");
    // Left empty: no value, written empty.
    const std::string vazio = C170SobC100("00", {});
    for (int n : {28, 29, 34, 35}) EXPECT_EQ(Campo(vazio, n), "") << n;
    // The quantity base is available as a double after reading.
    auto r = Le<TEFD_Registro_C170>(Linha(Com(C170Base, {{28, "10,000"}})), TTipoArquivo::PisCofins, 6);
    EXPECT_DOUBLE_EQ(r->QuantBcPis(), 10.0);
    // Unlike the amounts in the C175 consolidation, these quantities refuse bad text when the line
    // is read.
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C170>(Linha(Com(C170Base, {{34, "1,0,0"}})), TTipoArquivo::PisCofins, 6); }),
              "Registro C170, campo 34 (QUANT_BC_COFINS): '1,0,0' is not a valid floating point value");
}

TEST(BlocoCRegistros, C170NamesAndSpecialFields) {
    // Read with layout version 5, so that VersaoLeiaute can be checked.
    auto r = Le<TEFD_Registro_C170>(Linha(C170Base), TTipoArquivo::PisCofins, 5);
    EXPECT_EQ(r->VersaoLeiaute(), 5);
    // The descriptor counts 37 names, yet NomeCampo(38) still answers "VL_ABAT_NT".
    EXPECT_EQ(r->Descritor().QuantidadeNomes(), 37);
    EXPECT_EQ(r->NomeCampo(38), "VL_ABAT_NT");
    EXPECT_EQ(std::get<std::string>(r->ReadCampoEspecial("cod_item")), "ITEM01");
    // Lookup ignores case and returns a double for numeric names. An unknown name returns
    // std::monostate, with no exception.
    EXPECT_DOUBLE_EQ(std::get<double>(r->ReadCampoEspecial("FAT_CONV")), 0.0);
    EXPECT_DOUBLE_EQ(std::get<double>(r->ReadCampoEspecial("VL_ABAT_NT")), 0.0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r->ReadCampoEspecial("NAO_EXISTE")));
    // Written up to COD_CTA: 37 fields.
    const std::string l = C170SobC100("00", {});
    // 38 bars delimit 37 fields, so nothing is written past COD_CTA.
    EXPECT_EQ(std::count(l.begin(), l.end(), '|'), 38);
}

// "1O" contains a letter O, so VL_ITEM fails to parse. Dropping the last field fails at COD_CTA,
// field 37.
TEST(BlocoCRegistros, C170ReadingAndRenderingErrors) {
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C170>(Linha(Com(C170Base, {{2, ""}})), TTipoArquivo::PisCofins, 6); }),
              "Registro C170, campo 2 (NUM_ITEM): '' is not a valid integer value");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C170>(Linha(Com(C170Base, {{7, "1O"}})), TTipoArquivo::PisCofins, 6); }),
              "Registro C170, campo 7 (VL_ITEM): '1O' is not a valid floating point value");
    EXPECT_EQ(Erro([] {
                  Le<TEFD_Registro_C170>(Linha(std::vector<std::string>(C170Base.begin(), C170Base.end() - 1)),
                                         TTipoArquivo::PisCofins, 6);
              }),
              "Registro C170, campo 37 (COD_CTA): List index out of bounds (37)");
    struct Caso { std::map<int, std::string> trocas; std::string mensagem; };
    // Size limits apply to the formatted text. ALIQ_ICMS "1000,5" becomes "1000,50", which is 7
    // characters against a limit of 6.
    const std::vector<Caso> casos = {
        {{{2, "1000"}}, "Registro C170, campo 2 (NUM_ITEM): O string \"1000\" ultrapassou o limite de 3 caracteres."},
        {{{12, "NATUREZA123"}},
         "Registro C170, campo 12 (COD_NAT): O string \"NATUREZA123\" ultrapassou o limite de 10 caracteres."},
        {{{14, "1000,5"}},
         "Registro C170, campo 14 (ALIQ_ICMS): O string \"1000,50\" ultrapassou o limite de 6 caracteres."},
    };
    // These errors surface when C170SobC100 renders the item.
    for (const auto& c : casos) EXPECT_EQ(Erro([&] { C170SobC100("00", c.trocas); }), c.mensagem);
}

// ---- C175 -----------------------------------------------------------------------------------------

const std::vector<std::string> C175Base = {"C175", "5102", "2,675", "abc", "01", "100,00", "1,65", "10", "2",
                                           "1,65", "01", "100,00", "7,6", "10", "2", "7,60", "1.1", "INFO"};

TEST(BlocoCRegistros, C175ConsolidationByCfopIsLenientAndRoundsVlOpr) {
    // In the consolidation by CFOP, "abc" in VL_DESC becomes 0,00, "2,675" in VL_OPR rounds to
    // 2,68, and the quantity "10" and the per-quantity rate "2" gain three and four decimals.
    auto r = Le<TEFD_Registro_C175PisCofins>(Linha(C175Base));
    EXPECT_EQ(r->TextoLinha(),
              "|C175|5102|2,68|0,00|01|100,00|1,6500|10,000|2,0000|1,65|01|100,00|7,6000|10,000|2,0000|7,60|1.1|INFO|");
    // soVlOpr marks cases that apply only to VL_OPR (field 3), whose rounding differs from the
    // other amounts.
    struct Caso { std::string entrada, escrito; bool soVlOpr; };
    // Unreadable or empty amounts become zero with no error, and so does "1.234,56". Plain
    // "1234,56" is kept as read.
    const Caso casos[] = {
        {"abc", "0,00", false}, {"", "0,00", false},
        {"1.234,56", "0,00", false},  // the thousands separator is not removed first
        {"1234,56", "1234,56", false}, {"1,005", "1,01", true}, {"-2,675", "-2,68", true},
    };
    for (const auto& c : casos) {
        // Fields 3, 4, 6, 10, 12 and 16 are the two-decimal amounts of this record.
        for (int n : {3, 4, 6, 10, 12, 16}) {
            if (c.soVlOpr && n != 3) continue;
            auto x = Le<TEFD_Registro_C175PisCofins>(Linha(Com(C175Base, {{n, c.entrada}})));
            EXPECT_EQ(Campo(x->TextoLinha(), n), c.escrito) << n << " " << c.entrada;
        }
    }
    // Other amounts are written by the writer's own rounding: 1,005 stays 1,00 in VL_DESC.
    EXPECT_EQ(Campo(Le<TEFD_Registro_C175PisCofins>(Linha(Com(C175Base, {{4, "1,005"}})))->TextoLinha(), 4), "1,00");
    // The rates are lenient too.
    EXPECT_EQ(Campo(Le<TEFD_Registro_C175PisCofins>(Linha(Com(C175Base, {{7, "x"}})))->TextoLinha(), 7), "0,0000");
}

// In this record the quantities are written as read but formatted: "5" → "5,000" and "0,5" →
// "0,5000". Unlike the amounts, the quantities still refuse text that is not a number.
TEST(BlocoCRegistros, C175QuantitiesWrittenAsReadAndErrors) {
    auto r =
        Le<TEFD_Registro_C175PisCofins>(Linha(Com(C175Base, {{8, "5"}, {9, "0,1234"}, {14, "5,000"}, {15, "0,5"}})));
    EXPECT_EQ(r->TextoLinha(),
              "|C175|5102|2,68|0,00|01|100,00|1,6500|5,000|0,1234|1,65|01|100,00|7,6000|5,000|0,5000|7,60|1.1|INFO|");
    EXPECT_DOUBLE_EQ(r->QuantBcPis(), 5.0);
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C175PisCofins>(Linha(Com(C175Base, {{8, "x"}}))); }),
              "Registro C175, campo 8 (QUANT_BC_PIS): 'x' is not a valid floating point value");
    EXPECT_EQ(
        Erro([] {
            Le<TEFD_Registro_C175PisCofins>(Linha(std::vector<std::string>(C175Base.begin(), C175Base.end() - 1)));
        }),
        "Registro C175, campo 18 (INFO_COMPL): List index out of bounds (18)");
    // The vehicle C175 is a separate record kind, and its line must hold all five fields.
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C175>("|C175|1|12345678000199|SP|"); }),
              "Registro C175, campo 5 (CHASSI_VEIC): List index out of bounds (5)");
    auto v = Le<TEFD_Registro_C175>("|C175|1|12345678000199|SP|9BWZZZ377VT004251|");
    EXPECT_EQ(v->TextoLinha(), "|C175|1|12345678000199|SP|9BWZZZ377VT004251|");
    // The short CNPJ is accepted on reading and refused on writing, where exactly 14 characters
    // are required.
    auto cnpj = Le<TEFD_Registro_C175>("|C175|1|123|SP|CH|");
    EXPECT_EQ(
        Erro([&] { cnpj->TextoLinha(); }),
        "Registro C175, campo 3 (CNPJ): O string \"123\" é inválido. Seu tamanho precisa ser de exatamente 14 caracteres.");
}

// ---- Official sizes where the field tables were narrower -------------------------------------------

TEST(BlocoCRegistros, OfficialSizesOfC120AndFreeTextsWithoutCap) {
    // C120 accepts 15 characters in NUM_DOC__IMP and 20 in NUM_ACDRAW. One more character in
    // either fails when the line is written.
    auto c120 = Le<TEFD_Registro_C120>("|C120|0|" + std::string(15, 'D') + "|0|0|" + std::string(20, 'A') + "|");
    EXPECT_EQ(c120->TextoLinha(), "|C120|0|" + std::string(15, 'D') + "|0,00|0,00|" + std::string(20, 'A') + "|");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C120>("|C120|0|" + std::string(16, 'D') + "|0|0||")->TextoLinha(); }),
              "Registro C120, campo 3 (NUM_DOC__IMP): O string \"" + std::string(16, 'D') +
                  "\" ultrapassou o limite de 15 caracteres.");
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C120>("|C120|0||0|0|" + std::string(21, 'A') + "|")->TextoLinha(); }),
              "Registro C120, campo 6 (NUM_ACDRAW): O string \"" + std::string(21, 'A') +
                  "\" ultrapassou o limite de 20 caracteres.");

    // A 300-character text is written whole in C110 TXT_COMPL, C170 DESCR_COMPL and C175
    // INFO_COMPL.
    const std::string longo(300, 'T');
    EXPECT_EQ(Le<TEFD_Registro_C110>("|C110|1|" + longo + "|")->TextoLinha(), "|C110|1|" + longo + "|");
    EXPECT_EQ(Campo(C170SobC100("00", {{4, longo}}), 4), longo);
    EXPECT_EQ(Campo(Le<TEFD_Registro_C175PisCofins>(Linha(Com(C175Base, {{18, longo}})))->TextoLinha(), 18), longo);
    // Control characters are still refused.
    EXPECT_EQ(Erro([] {
                  // The literal is split after \x01 because a hex escape would otherwise swallow
                  // the following 'B', which is a hex digit. Only the start of the message is
                  // checked, with find(...) == 0.
                  Le<TEFD_Registro_C110>(
                      "|C110|1|A\x01"
                      "B|")
                      ->TextoLinha();
              }).find("Registro C110, campo 3 (TXT_COMPL): "),
              0u);
}

}  // namespace
