/*
 * Describes the utility-bill record C500 and its PIS and COFINS details C501 and C505, writes the
 * C500 line and answers C500 field lookups by name. The C500 descriptor pairs the 14 written
 * fields with the longer list of 26 Fiscal names. GeraCampos writes fields 2 to 14 and adds the
 * access key only from layout version 6. ReadCampoEspecial searches the record's own fields first,
 * ignoring case, and only then gives the fixed answers for names that exist only in the Fiscal
 * layout.
 */
#include "efd/efd_bloco_C.h"

#include <cctype>
#include <string>

#include "efd/efd_leitura_itens.h"

namespace {
const TTEfd_RegistrosArray FilhosC500 = {rgEFDC501, rgEFDC505, rgEFDC510, rgEFDC590};
// The names list: the Fiscal layout's.
constexpr const char* NomesC500[] = {
    "IND_OPER", "IND_EMIT", "COD_PART",  "COD_MOD",       "COD_SIT",    "SER",           "SUB",
    "COD_CONS", "NUM_DOC",  "DT_DOC",    "DT_E_S",        "VL_DOC",     "VL_DESC",       "VL_FORN",
    "VL_SERV_NT", "VL_TERC", "VL_DA",    "VL_BC_ICMS",    "VL_ICMS",    "VL_BC_ICMS_ST", "VL_ICMS_ST",
    "COD_INF",  "VL_PIS",   "VL_COFINS", "TP_LIGACAO",    "COD_GRUPO_TENSAO"};
// The 26 Fiscal names are not in the order of the 14 entries of Campos: the list starts with
// IND_OPER, while field 2 is COD_PART.
const TDescritorRegistro DescritorC500{rgEFDC500, TEFD_Registro_C500::Campos, &FilhosC500, NomesC500};
constexpr int UltimoCampoAntesDaChave = 14;
constexpr int CampoChave = 15;

// Names of the Fiscal layout this system never fills: texts answer empty, amounts 0.
constexpr const char* TextosSoFiscal[] = {"IND_OPER", "IND_EMIT", "COD_CONS", "TP_LIGACAO", "COD_GRUPO_TENSAO"};
constexpr const char* ValoresSoFiscal[] = {"VL_DESC", "VL_FORN", "VL_SERV_NT", "VL_TERC", "VL_DA",
                                           "VL_BC_ICMS", "VL_BC_ICMS_ST", "VL_ICMS_ST"};

const TDescritorRegistro DescritorC501 =
    DescritorLido<TEFD_Registro_C501::Campos>(rgEFDC501, &NenhumTipoRegistro);

const TDescritorRegistro DescritorC505 =
    DescritorLido<TEFD_Registro_C505::Campos>(rgEFDC505, &NenhumTipoRegistro);
}  // namespace

TEFD_Registro_C500::TEFD_Registro_C500(TTipoArquivo TipoArquivo, int pVersaoLayout)
    : TEFD_RegistroBase(DescritorC500), MTipoArquivo(TipoArquivo) {
    SetVersaoLeiaute(pVersaoLayout);
}

void TEFD_Registro_C500::GeraCampos(TEFD_LineBuilder& b) {
    EscreveCampos(b, 2, UltimoCampoAntesDaChave);
    // Below version 6 the line ends at VL_COFINS, field 14, with no empty slot left for the key.
    if (VersaoLeiaute() >= 6) EscreveCampo(b, CampoChave);
}

TVariante TEFD_Registro_C500::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    std::string nome(VFNomeCampo);
    for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Starts at field 2 and upper-cases both sides, so "vl_pis" finds VL_PIS, field 13.
    for (int n = 2; n <= UltimoCampo(); ++n) {
        std::string proprio = DefCampo(n).Nome;
        for (char& c : proprio) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (proprio == nome) return Valor(n);
    }
    for (const char* t : TextosSoFiscal)
        if (nome == t) return std::string();
    for (const char* v : ValoresSoFiscal)
        if (nome == v) return 0.0;
    // A name that matches nothing gives a default TVariante, not empty text or 0.
    return {};
}

TEFD_Registro_C501::TEFD_Registro_C501() : TEFD_RegistroBase(DescritorC501) {}
TEFD_Registro_C505::TEFD_Registro_C505() : TEFD_RegistroBase(DescritorC505) {}
