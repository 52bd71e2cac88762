// Block M records on their own: reading a line, rendering it, the two M210/M610 layouts, the widths of
// the PIS records against their COFINS twins, and the fields the official layout leaves open.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "apoio/registros.h"
#include "efd/efd_bloco_M.h"

namespace {

using apoio::Erro;
using apoio::Le;

// The rendered line of a record read from 'linha'.
template <class T, class... A>
std::string Ida(const std::string& linha, A&&... args) {
    // Any extra arguments, such as the layout version, go on to Le before the record is rendered.
    return Le<T>(linha, std::forward<A>(args)...)->TextoLinha();
}

// The read must succeed here; only an error raised by TextoLinha is returned.
template <class T, class... A>
std::string ErroDeEscrita(const std::string& linha, A&&... args) {
    auto r = Le<T>(linha, std::forward<A>(args)...);
    return Erro([&] { r->TextoLinha(); });
}

// Returns the error raised while the line is read; nothing is rendered.
template <class T, class... A>
std::string ErroDeLeitura(const std::string& linha, A&&... args) {
    return Erro([&] { Le<T>(linha, std::forward<A>(args)...); });
}

// The version-6 line has 15 items after the code, with the three base adjustments 10, 20 and 890
// after VL_BC_CONT. The version-4 line below lacks them and has 12.
const std::string M210v6 = "|M210|01|1000|900|10|20|890|1,65|5|0,8|14,69|1|2|3|4|15,69|";
const std::string M210v4 = "|M210|01|1000|900|1,65|5|0,8|14,69|1|2|3|4|15,69|";

TEST(BlocoMRegistros, M210AndM610FollowTheLayoutVersion) {
    // From version 5 the three base adjustments follow VL_BC_CONT; below 5 they are not in the line.
    EXPECT_EQ(Ida<TEFD_Registro_M210>(M210v6, 6), "|M210|01|1000,00|900,00|10,00|20,00|890,00|1,6500|5,000|0,8000|14,69|1,00|2,00|3,00|4,00|15,69|");
    EXPECT_EQ(Ida<TEFD_Registro_M210>(M210v6, 5), Ida<TEFD_Registro_M210>(M210v6, 6));
    EXPECT_EQ(Ida<TEFD_Registro_M210>(M210v4, 4), "|M210|01|1000,00|900,00|1,6500|5,000|0,8000|14,69|1,00|2,00|3,00|4,00|15,69|");
    // Replacing the character at index 2 turns "|M210" into "|M610", so the COFINS twin reads the
    // same values.
    EXPECT_EQ(Ida<TEFD_Registro_M610>(M210v4.substr(0, 2) + "6" + M210v4.substr(3), 4),
              "|M610|01|1000,00|900,00|1,6500|5,000|0,8000|14,69|1,00|2,00|3,00|4,00|15,69|");
    // A version-5 M610 renders 16 fields, counting its code, because the three adjustments are
    // present.
    EXPECT_EQ(apoio::QuantidadeCampos(Ida<TEFD_Registro_M610>("|M610|01|1|2|3|4|5|7,6|0|0|6|0|0|0|0|6|", 5)), 16);

    // The same values under either version: the rate is read from item 8 or item 5.
    auto v6 = Le<TEFD_Registro_M210>(M210v6, 6);
    auto v4 = Le<TEFD_Registro_M210>(M210v4, 4);
    for (auto* r : {v6.get(), v4.get()}) {
        EXPECT_DOUBLE_EQ(r->AliqPis(), 1.65);
        EXPECT_DOUBLE_EQ(r->QuantBcPis(), 5);
        EXPECT_DOUBLE_EQ(r->VlContPer(), 15.69);
    }
    EXPECT_DOUBLE_EQ(v6->VlBcContAjus(), 890);
    // Without the adjustment items in a version-4 line, the adjusted base reads as 0.
    EXPECT_DOUBLE_EQ(v4->VlBcContAjus(), 0);
    // A version-4 line read as version 6 lacks its last three items.
    EXPECT_EQ(ErroDeLeitura<TEFD_Registro_M210>(M210v4, 6), "Registro M210, campo 14 (VL_CONT_DIFER): List index out of bounds (14)");
}

TEST(BlocoMRegistros, TwinsDifferInTheirWidths) {
    // The twins differ in width: M610 writes a one-character COD_CONT as it stands, while M210
    // needs exactly two characters.
    EXPECT_EQ(Ida<TEFD_Registro_M610>("|M610|1|0|0|7,6|0|0|0|0|0|0|0|0|", 4), "|M610|1|0,00|0,00|7,6000|0,000|0,0000|0,00|0,00|0,00|0,00|0,00|0,00|");
    EXPECT_EQ(ErroDeEscrita<TEFD_Registro_M210>("|M210|1|0|0|1,65|0|0|0|0|0|0|0|0|", 4),
              "Registro M210, campo 2 (COD_CONT): O string \"1\" é inválido. Seu tamanho precisa ser de exatamente 2 caracteres.");
    EXPECT_EQ(Ida<TEFD_Registro_M800>("|M800|7|10|3.01|DESC|"), "|M800|7|10,00|3.01|DESC|");
    EXPECT_EQ(ErroDeEscrita<TEFD_Registro_M400>("|M400|7|10|3.01|DESC|"),
              "Registro M400, campo 2 (CST_PIS): O string \"7\" é inválido. Seu tamanho precisa ser de exatamente 2 caracteres.");
    // ALIQ_PIS 1000 renders as "1000,0000", nine characters, one past the limit of 8.
    EXPECT_EQ(ErroDeEscrita<TEFD_Registro_M100>("|M100|101|0|0|1000|0|0|0|0|0|0|0|0|0|0|"),
              "Registro M100, campo 5 (ALIQ_PIS): O string \"1000,0000\" ultrapassou o limite de 8 caracteres.");
    EXPECT_EQ(ErroDeEscrita<TEFD_Registro_M500>("|M500|101|-1|0|7,6|0|0|0|0|0|0|0|0|0|0|"),
              "Registro M500, campo 3 (IND_CRED_ORI): O string \"-1\" ultrapassou o limite de 1 caracteres.");
    EXPECT_EQ(ErroDeEscrita<TEFD_Registro_M505>("|M505|01|50|0|0|0|0|0|0|" + std::string(61, 'x') + "|"),
              "Registro M505, campo 10 (DESC_CRED): O string \"" + std::string(61, 'x') +
                  "\" ultrapassou o limite de 60 caracteres.");
}

// DefineIndMovPorFilhos writes 1 while M001 has no children and 0 once it has one.
TEST(BlocoMRegistros, OpeningRecordAndTotals) {
    TEFD_Registro_M001 m001;
    m001.DefineIndMovPorFilhos();
    EXPECT_EQ(m001.TextoLinha(), "|M001|1|");
    auto* m200 = new TEFD_Registro_M200();
    m001.Itens().Add(m200);
    m001.DefineIndMovPorFilhos();
    EXPECT_EQ(m001.TextoLinha(), "|M001|0|");
    EXPECT_EQ(m200->TextoLinha(), "|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
    // The list is cleared before m200 is deleted, so it no longer points at the freed record.
    m001.Itens().Clear();
    delete m200;
    // Adding an M205 directly under M001 is refused with EVaranex.
    EXPECT_THROW(m001.Itens().Add(std::make_unique<TEFD_Registro_M205>().get()), EVaranex);
}

TEST(BlocoMRegistros, FieldsByName) {
    // Field names match regardless of case. A name the record does not have, such as CST_PIS on
    // M800, gives an empty variant.
    auto m800 = Le<TEFD_Registro_M800>("|M800|06|10|3.01|DESC|");
    for (const char* nome : {"CST_COFINS", "cst_cofins", "Cst_Cofins"})
        EXPECT_EQ(std::get<std::string>(m800->ReadCampoEspecial(nome)), "06") << nome;
    EXPECT_DOUBLE_EQ(std::get<double>(m800->ReadCampoEspecial("VL_TOT_REC")), 10);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(m800->ReadCampoEspecial("CST_PIS")));
    auto m205 = Le<TEFD_Registro_M205>("|M205|08|810902|12,5|");
    EXPECT_EQ(m205->DctfPis(), "810902");
    EXPECT_DOUBLE_EQ(m205->VlPisTot(), 12.5);
    EXPECT_EQ(std::get<std::string>(m205->ReadCampoEspecial("cod_rec")), "810902");
    // IND_CRED_ORI is an integer field, so "00" comes back as 0.
    EXPECT_EQ(std::get<std::int64_t>(Le<TEFD_Registro_M100>("|M100|101|00|0|0|0|0|0|0|0|0|0|0|0|0|")->ReadCampoEspecial("IND_CRED_ORI")), 0);
}

// Official layout: an empty DT_REF of the adjustments is no date, written empty; a malformed one still fails.
TEST(BlocoMRegistros, EmptyReferenceDateOfTheAdjustments) {
    EXPECT_EQ(Ida<TEFD_Registro_M215>("|M215|0|10|01|D1|AJ||3.01|11222333000181|INFO|"), "|M215|0|10,00|01|D1|AJ||3.01|11222333000181|INFO|");
    EXPECT_EQ(Ida<TEFD_Registro_M615>("|M615|0|10|01|D1|AJ||3.01||INFO|"), "|M615|0|10,00|01|D1|AJ||3.01||INFO|");
    EXPECT_EQ(Ida<TEFD_Registro_M220>("|M220|1|5|02|D2|AJ||"), "|M220|1|5,00|02|D2|AJ||");
    EXPECT_EQ(Ida<TEFD_Registro_M620>("|M620|1|5|02|D2|AJ||"), "|M620|1|5,00|02|D2|AJ||");
    // An empty DT_REF is read as an empty date, not as an error.
    EXPECT_TRUE(Le<TEFD_Registro_M220>("|M220|1|5|02|D2|AJ||")->DtRef().Vazia());
    EXPECT_EQ(Ida<TEFD_Registro_M620>("|M620|1|5|02|D2|AJ|31012024|"), "|M620|1|5,00|02|D2|AJ|31012024|");
    // A day of 32 fails on reading. The message shows the text regrouped as day/month/year, and
    // "x" appears as 'x//'.
    EXPECT_EQ(ErroDeLeitura<TEFD_Registro_M215>("|M215|0|10|01|D1|AJ|32012024||||"), "Registro M215, campo 7 (DT_REF): '32/01/2024' is not a valid date");
    EXPECT_EQ(ErroDeLeitura<TEFD_Registro_M620>("|M620|1|5|02|D2|AJ|x|"), "Registro M620, campo 7 (DT_REF): 'x//' is not a valid date");
}

// Official layout: free texts without a length limit, and M215/M615 NUM_DOC without the 30 cap.
TEST(BlocoMRegistros, FreeTextsWithoutTheCap) {
    // 300-character free texts and a 40-digit NUM_DOC go past the caps of 255 and 30 and are still
    // written unchanged.
    const std::string longo(300, 'a');
    const std::string doc(40, '9');
    EXPECT_EQ(Ida<TEFD_Registro_M215>("|M215|0|1|01|" + doc + "|" + longo + "|||11222333000181|" + longo + "|"),
              "|M215|0|1,00|01|" + doc + "|" + longo + "|||11222333000181|" + longo + "|");
    EXPECT_EQ(Ida<TEFD_Registro_M615>("|M615|0|1|01|" + doc + "|" + longo + "||||" + longo + "|"),
              "|M615|0|1,00|01|" + doc + "|" + longo + "||||" + longo + "|");
    EXPECT_EQ(Ida<TEFD_Registro_M220>("|M220|1|1|02|" + longo + "|" + longo + "||"), "|M220|1|1,00|02|" + longo + "|" + longo + "||");
    EXPECT_EQ(Ida<TEFD_Registro_M620>("|M620|1|1|02|" + longo + "|" + longo + "||"), "|M620|1|1,00|02|" + longo + "|" + longo + "||");
    EXPECT_EQ(Ida<TEFD_Registro_M400>("|M400|06|1||" + longo + "|"), "|M400|06|1,00||" + longo + "|");
    EXPECT_EQ(Ida<TEFD_Registro_M410>("|M410|101|1||" + longo + "|"), "|M410|101|1,00||" + longo + "|");
    EXPECT_EQ(Ida<TEFD_Registro_M800>("|M800|06|1||" + longo + "|"), "|M800|06|1,00||" + longo + "|");
    EXPECT_EQ(Ida<TEFD_Registro_M810>("|M810|101|1||" + longo + "|"), "|M810|101|1,00||" + longo + "|");
    // Fields the official layout does limit keep their limit; control characters are refused everywhere.
    EXPECT_EQ(ErroDeEscrita<TEFD_Registro_M215>("|M215|0|1|01|D||||112223330001810||"),
              "Registro M215, campo 9 (CNPJ): O string \"112223330001810\" ultrapassou o limite de 14 caracteres.");
    // COD_CTA keeps its 255 cap even though the description beside it has none.
    EXPECT_EQ(ErroDeEscrita<TEFD_Registro_M410>("|M410|101|1|" + std::string(256, 'c') + "||"),
              "Registro M410, campo 4 (COD_CTA): O string \"" + std::string(256, 'c') + "\" ultrapassou o limite de 255 caracteres.");
    // The tab sits at position 2 (counting from 1) and is refused even in a field without a length
    // limit.
    EXPECT_EQ(ErroDeEscrita<TEFD_Registro_M220>("|M220|1|1|02|" + longo + "|A\tB||"),
              "Registro M220, campo 6 (DESCR_AJ): O string \"A\tB\" possui um caracter inválido na posição 2.");
}

}  // namespace
