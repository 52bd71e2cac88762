// Block C retail, cash-register and utility-bill records read from one line and rendered to one line,
// and the folding of equal summaries under a Z-reduction or a consolidation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apoio/registros.h"
#include "efd/efd_bloco_C.h"
#include "util/configuracao_regional.h"

namespace {

using apoio::Erro;
using apoio::Le;

// Reads one line into a record of type T and returns it written back as one line. Reading errors
// come from Le and writing errors from TextoLinha, and both leave this call. One function pointer
// can therefore drive both the round-trip tables and the error tables below.
template <class T>
std::string Render(const std::string& linha) {
    return Le<T>(linha)->TextoLinha();
}

// ---- Reading and writing --------------------------------------------------------------------------

TEST(BlocoCVarejo, RecordsAreWrittenAsTheirTablesSay) {
    // render points at one Render instantiation. This lets a single table mix record types while
    // each case still reads and writes through its own class.
    struct Caso {
        std::string (*render)(const std::string&);
        std::string entrada, saida;
    };
    // Numbers are normalised on output. "1.500,00" is read as 1500 and written "1500,00" without
    // the thousands mark. "10" becomes "10,00". Rates get four decimals, so 0,65 becomes 0,6500
    // and 3 becomes 3,0000. Quantity bases keep three decimals (12,000), per-unit rates keep four
    // (0,8600), and contributions keep two (0,07, 3,00). Codes such as "1.1" are carried as text,
    // and empty dates in C405 and C490 stay empty.
    const std::vector<Caso> casos = {
        {Render<TEFD_Registro_C380>, "|C380|02|01012024|31012024|1|250|1.500,00|10|",
         "|C380|02|01012024|31012024|1|250|1500,00|10,00|"},
        {Render<TEFD_Registro_C381>, "|C381|01|ITEM|100|100|0,65|12,000|0,8600|0,65|1.1|",
         "|C381|01|ITEM|100,00|100,00|0,6500|12,000|0,8600|0,65|1.1|"},
        {Render<TEFD_Registro_C385>, "|C385|01|ITEM|100|100|3|12,000|3,9600|3|1.1|",
         "|C385|01|ITEM|100,00|100,00|3,0000|12,000|3,9600|3,00|1.1|"},
        {Render<TEFD_Registro_C400>, "|C400|2D|MODELO|FAB123|1|", "|C400|2D|MODELO|FAB123|1|"},
        {Render<TEFD_Registro_C405>, "|C405|15012024|10|250|12345|1000,5|200|",
         "|C405|15012024|10|250|12345|1000,50|200,00|"},
        {Render<TEFD_Registro_C405>, "|C405||10|250|12345|0|0|", "|C405||10|250|12345|0,00|0,00|"},
        {Render<TEFD_Registro_C481>, "|C481|01|10|10|0,65|12,000|0,8600|0,07|A|1.1|",
         "|C481|01|10,00|10,00|0,6500|12,000|0,8600|0,07|A|1.1|"},
        {Render<TEFD_Registro_C485>, "|C485|01|10|10|3|12,000|3,9600|0,30|A|1.1|",
         "|C485|01|10,00|10,00|3,0000|12,000|3,9600|0,30|A|1.1|"},
        {Render<TEFD_Registro_C490PisCofins>, "|C490|01012024|31012024|2D|", "|C490|01012024|31012024|2D|"},
        {Render<TEFD_Registro_C490PisCofins>, "|C490|||2D|", "|C490|||2D|"},
        {Render<TEFD_Registro_C491>, "|C491|A|01|5102|10|10|0,65|1|2|0,07|1.1|",
         "|C491|A|01|5102|10,00|10,00|0,6500|1,000|2,0000|0,07|1.1|"},
        {Render<TEFD_Registro_C495>, "|C495|A|01||10|10|3|1|2|0,30|1.1|", "|C495|A|01||10,00|10,00|3,0000|1,000|2,0000|0,30|1.1|"},
        {Render<TEFD_Registro_C501>, "|C501|50|100|04|100|1,65|1,65|1.1|", "|C501|50|100,00|04|100,00|1,6500|1,65|1.1|"},
        {Render<TEFD_Registro_C505>, "|C505|50|100|04|100|7,6|7,60|1.1|", "|C505|50|100,00|04|100,00|7,6000|7,60|1.1|"},
    };
    // The input line is streamed so a failing case names itself.
    for (const auto& c : casos) EXPECT_EQ(c.render(c.entrada), c.saida) << c.entrada;
}

// The separators are switched through a scoped regional object, so reading and writing here both
// use '.' for decimals and ',' for thousands.
TEST(BlocoCVarejo, RatesFollowTheRegionalDecimalSeparator) {
    TConfiguracaoRegional us;
    us.SeparadorDecimal = '.';
    us.SeparadorMilhar = ',';
    TConfiguracaoRegionalTemporaria temporaria(us);
    // "0.65" is read under the '.' separator and written "0.6500". The empty quantity fields stay
    // empty rather than becoming zero.
    EXPECT_EQ(Render<TEFD_Registro_C481>("|C481|01|10|10|0.65|||0.07|A||"), "|C481|01|10.00|10.00|0.6500|||0.07|A||");
}

TEST(BlocoCVarejo, QuantitiesAreKeptAndStillReadAsDecimals) {
    // Quantities and per-unit rates keep the text they were read with, yet the accessors still
    // parse them. "12,000" gives 12.0 and "0,8600" gives 0.86. Text that does not parse, such as
    // '1x' below, fails at reading and names field 8 of C491.
    auto r = Le<TEFD_Registro_C481>("|C481|01|10|10|0,65|12,000|0,8600|0,07|A|1.1|");
    EXPECT_DOUBLE_EQ(r->QuantBcPis(), 12.0);
    EXPECT_DOUBLE_EQ(r->AliqPisQuant(), 0.86);
    EXPECT_EQ(Erro([] { Le<TEFD_Registro_C491>("|C491|A|01|5102|10|10|0,65|1x|2|0,07|1.1|"); }),
              "Registro C491, campo 8 (QUANT_BC_PIS): '1x' is not a valid floating point value");
}

// NUM_DOC_INI and NUM_DOC_FIN (fields 5 and 6) may be empty. They report no value and are written
// empty, while the value fields after them are still written with two decimals.
TEST(BlocoCVarejo, C380WithoutDocumentNumbersIsValid) {
    auto r = Le<TEFD_Registro_C380>("|C380|02|01012024|31012024|||100|0|");
    EXPECT_FALSE(r->TemValor(5));
    EXPECT_FALSE(r->TemValor(6));
    EXPECT_EQ(r->TextoLinha(), "|C380|02|01012024|31012024|||100,00|0,00|");
}

// Each message gives the record, the field's position counting the record code as field 1, and the
// field's name. Dates are shown as DD/MM/YYYY, so "31132024" is reported as '31/13/2024' and an
// empty date as '//'. A line that stops short reports "List index out of bounds (n)", where n is
// the missing field's position. An empty integer, such as C400's ECF_CX or C405's CRO, is an
// error, not a zero.
TEST(BlocoCVarejo, ReadingErrors) {
    struct Caso {
        std::string (*render)(const std::string&);
        std::string linha, mensagem;
    };
    const std::vector<Caso> casos = {
        {Render<TEFD_Registro_C380>, "|C380|02||31012024|1|2|0|0|", "Registro C380, campo 3 (DT_DOC_INI): '//' is not a valid date"},
        {Render<TEFD_Registro_C380>, "|C380|02|01012024|31132024|1|2|0|0|", "Registro C380, campo 4 (DT_DOC_FIN): '31/13/2024' is not a valid date"},
        {Render<TEFD_Registro_C380>, "|C380|02|01012024|31012024|1|x|0|0|", "Registro C380, campo 6 (NUM_DOC_FIN): 'x' is not a valid integer value"},
        {Render<TEFD_Registro_C380>, "|C380|02|01012024|31012024|1|2|0|", "Registro C380, campo 8 (VL_DOC_CANC): List index out of bounds (8)"},
        {Render<TEFD_Registro_C381>, "|C381|01|I|1|1|1|||1|", "Registro C381, campo 10 (COD_CTA): List index out of bounds (10)"},
        {Render<TEFD_Registro_C385>, "|C385|01|I|1|1|1|||1|", "Registro C385, campo 10 (COD_CTA): List index out of bounds (10)"},
        {Render<TEFD_Registro_C400>, "|C400|2D|M|F|x|", "Registro C400, campo 5 (ECF_CX): 'x' is not a valid integer value"},
        {Render<TEFD_Registro_C400>, "|C400|2D|M|F||", "Registro C400, campo 5 (ECF_CX): '' is not a valid integer value"},
        {Render<TEFD_Registro_C400>, "|C400|2D|M|F|", "Registro C400, campo 5 (ECF_CX): List index out of bounds (5)"},
        {Render<TEFD_Registro_C405>, "|C405|15012024||1|1|0|0|", "Registro C405, campo 3 (CRO): '' is not a valid integer value"},
        {Render<TEFD_Registro_C405>, "|C405|15012024|1|z|1|0|0|", "Registro C405, campo 4 (CRZ): 'z' is not a valid integer value"},
        {Render<TEFD_Registro_C405>, "|C405|15012024|1|1|1,5|0|0|", "Registro C405, campo 5 (NUM_COO_FIN): '1,5' is not a valid integer value"},
        {Render<TEFD_Registro_C405>, "|C405|15132024|1|1|1|0|0|", "Registro C405, campo 2 (DT_DOC): '15/13/2024' is not a valid date"},
        {Render<TEFD_Registro_C405>, "|C405|15012024|1|1|1|0|", "Registro C405, campo 7 (VL_BRT): List index out of bounds (7)"},
        {Render<TEFD_Registro_C481>, "|C481|01|1|1|0,65|||0,07|A|", "Registro C481, campo 10 (COD_CTA): List index out of bounds (10)"},
        {Render<TEFD_Registro_C485>, "|C485|01|1|1|3|||0,30|A|", "Registro C485, campo 10 (COD_CTA): List index out of bounds (10)"},
        {Render<TEFD_Registro_C485>, "|C485|01|1|1|3|||0;30|A||", "Registro C485, campo 8 (VL_COFINS): '0;30' is not a valid floating point value"},
        {Render<TEFD_Registro_C490PisCofins>, "|C490|01012024|31022024|2D|", "Registro C490, campo 3 (DT_DOC_FIN): '31/02/2024' is not a valid date"},
        {Render<TEFD_Registro_C490PisCofins>, "|C490|01012024|31012024|", "Registro C490, campo 4 (COD_MOD): List index out of bounds (4)"},
        {Render<TEFD_Registro_C491>, "|C491|A|01|5102|1|1|1|||1|", "Registro C491, campo 11 (COD_CTA): List index out of bounds (11)"},
        {Render<TEFD_Registro_C495>, "|C495|A|01|5102|1|1|1|||1|", "Registro C495, campo 11 (COD_CTA): List index out of bounds (11)"},
        {Render<TEFD_Registro_C501>, "|C501|50|1|04|1|1|1|", "Registro C501, campo 8 (COD_CTA): List index out of bounds (8)"},
        {Render<TEFD_Registro_C505>, "|C505|50|1|04|1|x|1||", "Registro C505, campo 6 (ALIQ_COFINS): 'x' is not a valid floating point value"},
    };
    // Erro runs the lambda and returns the message it raised. The case is captured by reference,
    // which is enough because the lambda runs before the loop moves on.
    for (const auto& c : casos) EXPECT_EQ(Erro([&] { c.render(c.linha); }), c.mensagem) << c.linha;
}

// Size limits are checked only when writing. Every line here reads without error and fails in
// TextoLinha. Rates are formatted before they are measured: "123456,5" becomes "123456,5000",
// which is 11 characters against a limit of 8. Fields with an exact size, such as CFOP (4) and
// NAT_BC_CRED (2), are not padded; "510" and "4" are rejected as given.
TEST(BlocoCVarejo, RenderingErrors) {
    struct Caso {
        std::string (*render)(const std::string&);
        std::string linha, mensagem;
    };
    const std::vector<Caso> casos = {
        {Render<TEFD_Registro_C400>, "|C400|2D|M|F|1000|",
         "Registro C400, campo 5 (ECF_CX): O string \"1000\" ultrapassou o limite de 3 caracteres."},
        {Render<TEFD_Registro_C400>, "|C400|2D|" + std::string(21, 'M') + "|F|1|",
         "Registro C400, campo 3 (ECF_MOD): O string \"" + std::string(21, 'M') + "\" ultrapassou o limite de 20 caracteres."},
        {Render<TEFD_Registro_C400>, "|C400|2D|M|" + std::string(22, 'F') + "|1|",
         "Registro C400, campo 4 (ECF_FAB): O string \"" + std::string(22, 'F') + "\" ultrapassou o limite de 21 caracteres."},
        {Render<TEFD_Registro_C405>, "|C405|15012024|1000|1|1|0|0|",
         "Registro C405, campo 3 (CRO): O string \"1000\" ultrapassou o limite de 3 caracteres."},
        {Render<TEFD_Registro_C405>, "|C405|15012024|1|1000000|1|0|0|",
         "Registro C405, campo 4 (CRZ): O string \"1000000\" ultrapassou o limite de 6 caracteres."},
        {Render<TEFD_Registro_C405>, "|C405|15012024|1|1|1000000|0|0|",
         "Registro C405, campo 5 (NUM_COO_FIN): O string \"1000000\" ultrapassou o limite de 6 caracteres."},
        {Render<TEFD_Registro_C380>, "|C380|02|01012024|31012024|1000000|1|0|0|",
         "Registro C380, campo 5 (NUM_DOC_INI): O string \"1000000\" ultrapassou o limite de 6 caracteres."},
        {Render<TEFD_Registro_C481>, "|C481|01|1|1|123456,5|||1|A||",
         "Registro C481, campo 5 (ALIQ_PIS): O string \"123456,5000\" ultrapassou o limite de 8 caracteres."},
        {Render<TEFD_Registro_C491>, "|C491|A|01|510|1|1|1|||1||",
         "Registro C491, campo 4 (CFOP): O string \"510\" é inválido. Seu tamanho precisa ser de exatamente 4 caracteres."},
        {Render<TEFD_Registro_C501>, "|C501|50|1|4|1|1|1||",
         "Registro C501, campo 4 (NAT_BC_CRED): O string \"4\" é inválido. Seu tamanho precisa ser de exatamente 2 caracteres."},
    };
    for (const auto& c : casos) EXPECT_EQ(Erro([&] { c.render(c.linha); }), c.mensagem) << c.linha;
    // A 21-character manufacturer number is valid.
    EXPECT_EQ(Render<TEFD_Registro_C400>("|C400|2D|M|" + std::string(21, 'F') + "|1|"),
              "|C400|2D|M|" + std::string(21, 'F') + "|1|");
}

// ---- Folding of equal summaries -------------------------------------------------------------------

TEST(BlocoCVarejo, C405FoldsAnEqualC481IntoItsChild) {
    // Children are released into the tree's item list. Raw pointers to them are kept so their
    // totals can be inspected after folding.
    TArvore<TEFD_Registro_C405> c405(Le<TEFD_Registro_C405>("|C405|15012024|1|1|1|0|0|").release());
    auto* filho = Le<TEFD_Registro_C481>("|C481|01|100|100|0,65|5|0,5|0,65|A|1.1|").release();
    c405->Itens().Add(filho);
    auto* outro = Le<TEFD_Registro_C485>("|C485|01|100|100|3|||3|A|1.1|").release();
    c405->Itens().Add(outro);

    // This record matches the C481 child on CST, rates, item and account code, so its amounts are
    // added into that child. The item value becomes 100+10=110, the PIS base 110, PIS
    // 0,65+0,07=0,72, and the quantity base 5+7=12. No new child is attached, and the argument
    // itself is left as read.
    auto igual = Le<TEFD_Registro_C481>("|C481|01|10|10|0,65|7|0,5|0,07|A|1.1|");
    EXPECT_TRUE(c405->SomaRegistroExistente(igual.get()));
    EXPECT_DOUBLE_EQ(filho->VlItem(), 110);
    EXPECT_DOUBLE_EQ(filho->VlBcPis(), 110);
    EXPECT_DOUBLE_EQ(filho->VlPis(), 0.72);
    EXPECT_DOUBLE_EQ(filho->QuantBcPis(), 12);  // one item at one rate per unit: one unit
    EXPECT_EQ(c405->QuantidadeFilhos(), 2);    // nothing attached
    EXPECT_DOUBLE_EQ(igual->VlItem(), 10);     // the given record is unchanged

    // Any difference in the key: not folded, nothing changes.
    for (const std::string linha : {"|C481|01|10|10|0,65|7|0,5|0,07|B|1.1|", "|C481|02|10|10|0,65|7|0,5|0,07|A|1.1|",
                                    "|C481|01|10|10|0,66|7|0,5|0,07|A|1.1|", "|C481|01|10|10|0,65|7|0,6|0,07|A|1.1|",
                                    "|C481|01|10|10|0,65|7|0,5|0,07|A|1.2|", "|C481|01|10|10|0,65|7|0,5|0,07|a|1.1|"}) {
        // Each line differs from the folded child in exactly one key field: item, CST, percentage
        // rate, per-unit rate, account, or the item code's letter case. Any one difference makes
        // the fold fail.
        auto diferente = Le<TEFD_Registro_C481>(linha);
        EXPECT_FALSE(c405->SomaRegistroExistente(diferente.get())) << linha;
    }
    // The failed attempts above leave the child exactly at the totals of the one successful fold.
    EXPECT_DOUBLE_EQ(filho->VlItem(), 110);
    EXPECT_DOUBLE_EQ(filho->VlPis(), 0.72);

    // The C485 child is found the same way. The item value and COFINS base become 100+10=110 and
    // COFINS becomes 3+0,30=3,3. The quantity fields are empty in both records, so they stay
    // empty.
    auto cofins = Le<TEFD_Registro_C485>("|C485|01|10|10|3|||0,30|A|1.1|");
    EXPECT_TRUE(c405->SomaRegistroExistente(cofins.get()));
    EXPECT_DOUBLE_EQ(outro->VlItem(), 110);
    EXPECT_DOUBLE_EQ(outro->VlBcCofins(), 110);
    EXPECT_DOUBLE_EQ(outro->VlCofins(), 3.3);
    EXPECT_FALSE(outro->TemValor(6));  // no line informs a quantity: none is made up

    // A C491 is not among a C405's children, so nothing matches. A null record, or a C405 with no
    // children at all, also returns false.
    auto estranho = Le<TEFD_Registro_C491>("|C491|A|01|5102|10|10|0,65|||0,07|1.1|");
    EXPECT_FALSE(c405->SomaRegistroExistente(estranho.get()));
    EXPECT_FALSE(c405->SomaRegistroExistente(nullptr));
    auto semFilhos = Le<TEFD_Registro_C405>("|C405|15012024|1|1|1|0|0|");
    EXPECT_FALSE(semFilhos->SomaRegistroExistente(igual.get()));
}

TEST(BlocoCVarejo, C490FoldsBasesAndContributionsButNotTheItemValue) {
    // Under C490 the fold adds the bases and contributions but keeps the first item value. The PIS
    // base becomes 100+10=110 and PIS 0,72, while VlItem stays 100. The empty quantity field 8
    // stays without a value.
    TArvore<TEFD_Registro_C490PisCofins> c490(Le<TEFD_Registro_C490PisCofins>("|C490|||2D|").release());
    auto* pis = Le<TEFD_Registro_C491>("|C491|A|01|5102|100|100|0,65|||0,65|1.1|").release();
    auto* cofins = Le<TEFD_Registro_C495>("|C495|A|01|5102|100|100|3|||3|1.1|").release();
    c490->Itens().Add(pis);
    c490->Itens().Add(cofins);

    auto p = Le<TEFD_Registro_C491>("|C491|A|01|5102|10|10|0,65|||0,07|1.1|");
    EXPECT_TRUE(c490->SomaRegistroExistente(p.get()));
    EXPECT_DOUBLE_EQ(pis->VlBcPis(), 110);
    EXPECT_DOUBLE_EQ(pis->VlPis(), 0.72);
    EXPECT_DOUBLE_EQ(pis->VlItem(), 100);
    EXPECT_FALSE(pis->TemValor(8));

    // CFOP is part of the C491 key: 5405 against 5102 finds no match, and the base stays 110.
    auto outroCfop = Le<TEFD_Registro_C491>("|C491|A|01|5405|10|10|0,65|||0,07|1.1|");
    EXPECT_FALSE(c490->SomaRegistroExistente(outroCfop.get()));
    EXPECT_DOUBLE_EQ(pis->VlBcPis(), 110);

    // The C495 fold mirrors the C491 one. The COFINS base becomes 110 and COFINS 3+0,30=3,3, while
    // the item value stays 100. Changing the item code from A to B finds no match.
    auto c = Le<TEFD_Registro_C495>("|C495|A|01|5102|10|10|3|||0,30|1.1|");
    EXPECT_TRUE(c490->SomaRegistroExistente(c.get()));
    EXPECT_DOUBLE_EQ(cofins->VlBcCofins(), 110);
    EXPECT_DOUBLE_EQ(cofins->VlCofins(), 3.3);
    EXPECT_DOUBLE_EQ(cofins->VlItem(), 100);
    auto outroItem = Le<TEFD_Registro_C495>("|C495|B|01|5102|10|10|3|||0,30|1.1|");
    EXPECT_FALSE(c490->SomaRegistroExistente(outroItem.get()));

    // A C481 belongs under C405, not C490, so it does not fold. The child count stays at the two
    // attached above.
    auto estranho = Le<TEFD_Registro_C481>("|C481|01|10|10|0,65|||0,07|A|1.1|");
    EXPECT_FALSE(c490->SomaRegistroExistente(estranho.get()));
    EXPECT_EQ(c490->QuantidadeFilhos(), 2);
}

// ---- Utility bills --------------------------------------------------------------------------------

const std::string Chave(44, '7');

// Reads a C500 as a PIS/COFINS file record of the given layout version and writes it back.
std::string C500(int versao, const std::string& linha) {
    return Le<TEFD_Registro_C500>(linha, TTipoArquivo::PisCofins, versao)->TextoLinha();
}

// The document key is written from version 6 onwards. A version 6 line read without it gains an
// empty trailing field (corpo + "|"). Version 5 drops the key on output even when the line carried
// one.
TEST(BlocoCEnergia, C500SubAndCodInfAsReadAndTheKeyDependsOnTheVersion) {
    const std::string corpo = "|C500|PART01|06|00|001|2|123|05012024|06012024|150,00|27,00|ABC|0,98|4,50|";
    const std::string comChave = corpo + Chave + "|";
    EXPECT_EQ(C500(6, comChave), comChave);
    EXPECT_EQ(C500(7, comChave), comChave);
    EXPECT_EQ(C500(6, corpo), corpo + "|");
    EXPECT_EQ(C500(5, comChave), corpo);
    EXPECT_EQ(C500(5, corpo), corpo);
    // Empty stays empty; a code wider than the layout is carried as the input has it.
    const std::string vazios = "|C500|PART01|06|00|001||123|05012024|06012024|150,00|27,00||0,98|4,50|";
    EXPECT_EQ(C500(5, vazios), vazios);
    const std::string largos = "|C500|PART01|06|00|001|0001|123|05012024|06012024|150,00|27,00|ABCDEFG|0,98|4,50|";
    EXPECT_EQ(C500(5, largos), largos);
    // The key read from the line is still kept by the record under version 5. The record also
    // remembers its layout version and file kind.
    auto r = Le<TEFD_Registro_C500>(comChave, TTipoArquivo::PisCofins, 5);
    EXPECT_EQ(r->Sub(), "2");
    EXPECT_EQ(r->CodInf(), "ABC");
    EXPECT_EQ(r->CHV_DOCe(), Chave);  // read, only not written in older layouts
    EXPECT_EQ(r->VersaoLeiaute(), 5);
    EXPECT_EQ(r->TipoArquivo(), TTipoArquivo::PisCofins);
}

TEST(BlocoCEnergia, C500EmptyEntryDateIsValidAndWrittenEmpty) {
    // An empty entry date (field 9) is accepted and written empty. Under version 6 the missing key
    // adds an empty last field, and "150" is written "150,00".
    EXPECT_EQ(C500(6, "|C500|P|06|00|1|0|123|05012024||150|0||0|0|"),
              "|C500|P|06|00|1|0|123|05012024||150,00|0,00||0,00|0,00||");
}

// Required integers (COD_SIT, NUM_DOC) fail on empty or non-numeric text. Dates fail on impossible
// days, and a value with two separators ("1,5,0") is rejected. A line ending before VL_COFINS
// reports position 14.
TEST(BlocoCEnergia, C500ReadingErrors) {
    struct Caso { std::string linha, mensagem; };
    const std::vector<Caso> casos = {
        {"|C500|P|06||1|0|123|05012024|06012024|150|0||0|0|", "Registro C500, campo 4 (COD_SIT): '' is not a valid integer value"},
        {"|C500|P|06|00|1|0||05012024|06012024|150|0||0|0|", "Registro C500, campo 7 (NUM_DOC): '' is not a valid integer value"},
        {"|C500|P|06|00|1|0|12x|05012024|06012024|150|0||0|0|", "Registro C500, campo 7 (NUM_DOC): '12x' is not a valid integer value"},
        {"|C500|P|06|00|1|0|123||06012024|150|0||0|0|", "Registro C500, campo 8 (DT_DOC): '//' is not a valid date"},
        {"|C500|P|06|00|1|0|123|05012024|32012024|150|0||0|0|", "Registro C500, campo 9 (DT_E_S): '32/01/2024' is not a valid date"},
        {"|C500|P|06|00|1|0|123|05012024|06012024|1,5,0|0||0|0|", "Registro C500, campo 10 (VL_DOC): '1,5,0' is not a valid floating point value"},
        {"|C500|P|06|00|1|0|123|05012024|06012024|150|0||0|", "Registro C500, campo 14 (VL_COFINS): List index out of bounds (14)"},
    };
    for (const auto& c : casos) EXPECT_EQ(Erro([&] { C500(6, c.linha); }), c.mensagem) << c.linha;
}

// Writing errors name fields from a different list than reading errors do: position 2 is called
// IND_OPER here and position 7 SER. The limits are 60 characters at position 2, 4 at position 5,
// exactly 2 at position 3, 9 at position 7, and 44 at position 15, where the 45-character key
// fails.
TEST(BlocoCEnergia, C500RenderingErrorsNameTheFieldByTheFiscalNamesList) {
    struct Caso { std::string linha, mensagem; };
    const std::vector<Caso> casos = {
        {"|C500|" + std::string(61, 'P') + "|06|00|1|0|123|05012024|06012024|150|0||0|0|",
         "Registro C500, campo 2 (IND_OPER): O string \"" + std::string(61, 'P') + "\" ultrapassou o limite de 60 caracteres."},
        {"|C500|P|06|00|12345|0|123|05012024|06012024|150|0||0|0|",
         "Registro C500, campo 5 (COD_MOD): O string \"12345\" ultrapassou o limite de 4 caracteres."},
        {"|C500|P|6|00|1|0|123|05012024|06012024|150|0||0|0|",
         "Registro C500, campo 3 (IND_EMIT): O string \"6\" é inválido. Seu tamanho precisa ser de exatamente 2 caracteres."},
        {"|C500|P|06|00|1|0|1234567890|05012024|06012024|150|0||0|0|",
         "Registro C500, campo 7 (SER): O string \"1234567890\" ultrapassou o limite de 9 caracteres."},
        {"|C500|P|06|00|1|0|123|05012024|06012024|150|0||0|0|" + std::string(45, 'K') + "|",
         "Registro C500, campo 15 (VL_FORN): O string \"" + std::string(45, 'K') + "\" ultrapassou o limite de 44 caracteres."},
    };
    for (const auto& c : casos) EXPECT_EQ(Erro([&] { C500(6, c.linha); }), c.mensagem) << c.linha;
}

TEST(BlocoCEnergia, C500AnswersNamesByItsOwnFields) {
    auto r = Le<TEFD_Registro_C500>("|C500|PART01|06|00|001|1|123|05012024|06012024|150,00|27,00|ABC|0,98|4,50|" +
                                        Chave + "|",
                                    TTipoArquivo::PisCofins, 6);
    // The name list has 26 entries. Lookups ignore case, as "cod_part" and "CHV_DOCE" show, and
    // return a variant holding a string, a 64-bit integer or a double. Names in the list that this
    // record does not fill answer an empty string or 0.0. A name outside the list answers
    // monostate.
    EXPECT_EQ(r->Descritor().QuantidadeNomes(), 26);
    EXPECT_EQ(std::get<std::string>(r->ReadCampoEspecial("cod_part")), "PART01");
    EXPECT_EQ(std::get<std::int64_t>(r->ReadCampoEspecial("NUM_DOC")), 123);
    EXPECT_DOUBLE_EQ(std::get<double>(r->ReadCampoEspecial("VL_COFINS")), 4.5);
    EXPECT_EQ(std::get<std::string>(r->ReadCampoEspecial("CHV_DOCE")), Chave);
    EXPECT_EQ(std::get<std::string>(r->ReadCampoEspecial("SUB")), "1");
    EXPECT_EQ(std::get<std::string>(r->ReadCampoEspecial("IND_OPER")), "");
    EXPECT_DOUBLE_EQ(std::get<double>(r->ReadCampoEspecial("VL_FORN")), 0.0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r->ReadCampoEspecial("OUTRO")));
}

}  // namespace
