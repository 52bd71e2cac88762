// The field tables of the record classes: names that tell one field from another, each class reading
// through the table its accessors are numbered from, and fields placed where the official layout puts them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "apoio/registros.h"
#include "efd/efd_bloco_0.h"
#include "efd/efd_bloco_1.h"
#include "efd/efd_bloco_9.h"
#include "efd/efd_bloco_A.h"
#include "efd/efd_bloco_B.h"
#include "efd/efd_bloco_C.h"
#include "efd/efd_bloco_D.h"
#include "efd/efd_bloco_E.h"
#include "efd/efd_bloco_F.h"
#include "efd/efd_bloco_G.h"
#include "efd/efd_bloco_H.h"
#include "efd/efd_bloco_I.h"
#include "efd/efd_bloco_K.h"
#include "efd/efd_bloco_M.h"
#include "efd/efd_bloco_P.h"
#include "efd/efd_leiaute.h"

namespace {

struct TClasseRegistro {
    std::string Classe;
    std::span<const TDefCampo> Campos;
    std::function<std::unique_ptr<TEFD_RegistroBase>()> Cria;
};

void PrintTo(const TClasseRegistro& c, std::ostream* saida) { *saida << c.Classe; }

// Each record class with a table of its own (or shared with its twin), built as the engine builds it.
#define REGISTRO(Classe, ...) \
    TClasseRegistro { #Classe, Classe::Campos, [] { return std::unique_ptr<TEFD_RegistroBase>(new Classe(__VA_ARGS__)); } }

const std::vector<TClasseRegistro> Classes = {
    REGISTRO(TEFD_Registro_0000, TTipoArquivo::PisCofins),
    REGISTRO(TEFD_Registro_0001),
    REGISTRO(TEFD_Registro_0100),
    REGISTRO(TEFD_Registro_0110, 6),
    REGISTRO(TEFD_Registro_0140),
    REGISTRO(TEFD_Registro_0990),
    REGISTRO(TEFD_Registro_0150),
    REGISTRO(TEFD_Registro_0190),
    REGISTRO(TEFD_Registro_0200, TTipoArquivo::PisCofins, 6),
    REGISTRO(TEFD_Registro_0400),
    REGISTRO(TEFD_Registro_0450),
    REGISTRO(TEFD_Registro_0500),
    REGISTRO(TEFD_Registro_0900),
    REGISTRO(TEFD_Registro_1001),
    REGISTRO(TEFD_Registro_1050),
    REGISTRO(TEFD_Registro_1100PisCofins),
    REGISTRO(TEFD_Registro_1500PisCofins),
    REGISTRO(TEFD_Registro_1900PisCofins),
    REGISTRO(TEFD_Registro_1010_PisCofins),
    REGISTRO(TEFD_Registro_1020_PisCofins),
    REGISTRO(TEFD_Registro_1990),
    REGISTRO(TEFD_Registro_9001),
    REGISTRO(TEFD_Registro_9900),
    REGISTRO(TEFD_Registro_9990),
    REGISTRO(TEFD_Registro_9999),
    REGISTRO(TEFD_Registro_A001),
    REGISTRO(TEFD_Registro_A010),
    REGISTRO(TEFD_Registro_A100),
    REGISTRO(TEFD_Registro_A170),
    REGISTRO(TEFD_Registro_A990),
    REGISTRO(TEFD_Registro_B990),
    REGISTRO(TEFD_Registro_C001),
    REGISTRO(TEFD_Registro_C990),
    REGISTRO(TEFD_Registro_C010),
    REGISTRO(TEFD_Registro_C100, TTipoArquivo::PisCofins),
    REGISTRO(TEFD_Registro_C110),
    REGISTRO(TEFD_Registro_C111PisCofins),
    REGISTRO(TEFD_Registro_C120),
    REGISTRO(TEFD_Registro_C170, TTipoArquivo::PisCofins, 6),
    REGISTRO(TEFD_Registro_C175),
    REGISTRO(TEFD_Registro_C175PisCofins),
    REGISTRO(TEFD_Registro_C500, TTipoArquivo::PisCofins, 6),
    REGISTRO(TEFD_Registro_C501),
    REGISTRO(TEFD_Registro_C505),
    REGISTRO(TEFD_Registro_C380),
    REGISTRO(TEFD_Registro_C381),
    REGISTRO(TEFD_Registro_C385),
    REGISTRO(TEFD_Registro_C400),
    REGISTRO(TEFD_Registro_C405),
    REGISTRO(TEFD_Registro_C481),
    REGISTRO(TEFD_Registro_C485),
    REGISTRO(TEFD_Registro_C490PisCofins),
    REGISTRO(TEFD_Registro_C491),
    REGISTRO(TEFD_Registro_C495),
    REGISTRO(TEFD_Registro_D001),
    REGISTRO(TEFD_Registro_D010),
    REGISTRO(TEFD_Registro_D100, TTipoArquivo::PisCofins, TData{}),
    REGISTRO(TEFD_Registro_D101),
    REGISTRO(TEFD_Registro_D105),
    REGISTRO(TEFD_Registro_D500, TTipoArquivo::PisCofins),
    REGISTRO(TEFD_Registro_D990),
    REGISTRO(TEFD_Registro_E990),
    REGISTRO(TEFD_Registro_F001),
    REGISTRO(TEFD_Registro_F010),
    REGISTRO(TEFD_Registro_F100),
    REGISTRO(TEFD_Registro_F550),
    REGISTRO(TEFD_Registro_F990),
    REGISTRO(TEFD_Registro_G990),
    REGISTRO(TEFD_Registro_H990),
    REGISTRO(TEFD_Registro_I001),
    REGISTRO(TEFD_Registro_I990),
    REGISTRO(TEFD_Registro_K990),
    REGISTRO(TEFD_Registro_M001),
    REGISTRO(TEFD_Registro_M990),
    REGISTRO(TEFD_Registro_M500),
    REGISTRO(TEFD_Registro_M505),
    REGISTRO(TEFD_Registro_M600),
    REGISTRO(TEFD_Registro_M605),
    REGISTRO(TEFD_Registro_M610, 6),
    REGISTRO(TEFD_Registro_M615),
    REGISTRO(TEFD_Registro_M620),
    REGISTRO(TEFD_Registro_M800),
    REGISTRO(TEFD_Registro_M810),
    REGISTRO(TEFD_Registro_M100),
    REGISTRO(TEFD_Registro_M105),
    REGISTRO(TEFD_Registro_M200),
    REGISTRO(TEFD_Registro_M205),
    REGISTRO(TEFD_Registro_M210, 6),
    REGISTRO(TEFD_Registro_M215),
    REGISTRO(TEFD_Registro_M220),
    REGISTRO(TEFD_Registro_M400),
    REGISTRO(TEFD_Registro_M410),
    REGISTRO(TEFD_Registro_P001),
    REGISTRO(TEFD_Registro_P990),
};

// A class's table is sure to be its own in a constant expression, where a repeated name could not compile.
static_assert(NomesUnicos(TEFD_Registro_C100::Campos));
constexpr TDefCampo NomeRepetido[] = {CampoString("COD", 1), CampoString("VALOR", 2), CampoString("COD", 2)};
static_assert(!NomesUnicos(NomeRepetido));
static_assert(NumeroDoCampo(TEFD_Registro_C100::Campos, "COD_PART") == 4);

class TabelasDeCampos : public testing::TestWithParam<TClasseRegistro> {};

TEST_P(TabelasDeCampos, NamesAreUniqueAndTheRecordReadsThroughTheClassTable) {
    const TClasseRegistro& c = GetParam();
    std::set<std::string> nomes;
    for (const TDefCampo& d : c.Campos) {
        EXPECT_FALSE(std::string(d.Nome).empty());
        EXPECT_TRUE(nomes.insert(d.Nome).second) << d.Nome << " twice";
        EXPECT_TRUE(d.Item == 0 || d.Item >= 2) << d.Nome << " reads item " << int{d.Item};
    }
    EXPECT_TRUE(NomesUnicos(c.Campos));
    const auto r = c.Cria();
    // The accessors are numbered from the class's table: the record must read and write through it.
    EXPECT_EQ(r->Descritor().Campos.data(), c.Campos.data());
    EXPECT_EQ(r->Descritor().Campos.size(), c.Campos.size());
    // The class is named after the code of the records it makes.
    EXPECT_EQ(c.Classe.substr(std::string("TEFD_Registro_").size(), 4), r->Codigo());
}

// Where a field bears a name of the official layout's record, it stands at that name's place there, so
// that an accessor named after the layout reaches the field the layout means.
TEST_P(TabelasDeCampos, FieldsNamedAsInTheLayoutStandWhereTheLayoutPutsThem) {
    const TClasseRegistro& c = GetParam();
    const auto r = c.Cria();
    const TRegistroLeiaute* oficial = RegistroDoLeiaute(r->Codigo());
    if (!oficial) GTEST_SKIP() << r->Codigo() << " is not a code of the layout";
    // 0000 keeps the values of every file kind numbered as the Fiscal layout's names.
    if (r->Codigo() == "0000") GTEST_SKIP() << "0000 is numbered as the Fiscal layout";
    const auto campos = CamposDoRegistro(*oficial);
    for (std::size_t i = 0; i < campos.size(); ++i)
        for (std::size_t j = 0; j < c.Campos.size(); ++j)
            if (campos[i].Nome == c.Campos[j].Nome) {
                EXPECT_EQ(j, i) << c.Campos[j].Nome;
            }
}

std::string NomeDoCaso(const testing::TestParamInfo<TClasseRegistro>& info) {
    return info.param.Classe.substr(std::string("TEFD_").size());
}

INSTANTIATE_TEST_SUITE_P(Records, TabelasDeCampos, testing::ValuesIn(Classes), NomeDoCaso);

// Accessors reach the field of their name: the value read through each is the one the record gives for
// that name.
TEST(AcessoresDeCampos, ReachTheFieldOfTheirName) {
    const auto c100 = apoio::Le<TEFD_Registro_C100>(
        "|C100|0|1|PART01|55|00|1|123|" + std::string(44, '3') +
            "|05012024|06012024|1000,00|0|0|0|1000,00|9|0|0|0|0|0|0|0|0|6,50|30,00|0|0|",
        TTipoArquivo::PisCofins);
    EXPECT_EQ(c100->CodPart(), "PART01");
    EXPECT_EQ(std::get<std::string>(c100->CampoEspecial("COD_PART")), "PART01");
    EXPECT_EQ(c100->NumDoc(), std::get<std::int64_t>(c100->CampoEspecial("NUM_DOC")));
    EXPECT_EQ(c100->VlPis(), std::get<double>(c100->CampoEspecial("VL_PIS")));
    EXPECT_EQ(c100->VlPis(), 6.5);
    c100->SetVlCofins(1.25);
    EXPECT_EQ(std::get<double>(c100->CampoEspecial("VL_COFINS")), 1.25);
    EXPECT_EQ(apoio::Campo(c100->TextoLinha(), 27), "1,25");
}

}  // namespace
