#include "efd/efd_bloco_M_cofins.h"

#include "efd/efd_bloco_M_campos.h"

namespace {
const TTEfd_RegistrosArray FilhosM500 = {rgEFDM505};
constexpr TDefCampo CamposM500[] = {
    CampoStringFixo("COD_CRED", 3),
    CampoInteiro("IND_CRED_ORI", TEscrita::InteiroFixo, 1),
    CampoDecimal("VL_BC_COFINS", 0, 2),
    CampoDecimal("ALIQ_COFINS", 8, 4),
    CampoDecimal("QUANT_BC_COFINS", 0, 3),
    CampoDecimal("ALIQ_COFINS_QUANT", 0, 4, OpcaoCampo::VazioSemValor),  // part of the key: empty stays empty
    CampoDecimal("VL_CRED", 0, 2),
    CampoDecimal("VL_AJUS_ACRES", 0, 2),
    CampoDecimal("VL_AJUS_REDUC", 0, 2),
    CampoDecimal("VL_CRED_DIFER", 0, 2),
    CampoDecimal("VL_CRED_DISP", 0, 2),
    CampoStringFixo("IND_DESC_CRED", 1),
    CampoDecimal("VL_CRED_DESC", 0, 2),
    CampoDecimal("SLD_CRED", 0, 2),
};
const TDescritorRegistro DescritorM500{rgEFDM500, CamposM500, &FilhosM500};

constexpr TDefCampo CamposM505[] = {
    CampoStringFixo("NAT_BC_CRED", 2),
    CampoStringFixo("CST_COFINS", 2),
    CampoDecimal("VL_BC_COFINS_TOT", 0, 2),
    CampoDecimal("VL_BC_COFINS_CUM", 0, 2),
    CampoDecimal("VL_BC_COFINS_NC", 0, 2),
    CampoDecimal("VL_BC_COFINS", 0, 2),
    CampoDecimal("QUANT_BC_COFINS_TOT", 0, 3),
    CampoDecimal("QUANT_BC_COFINS", 0, 3),
    CampoString("DESC_CRED", 60),
};
const TDescritorRegistro DescritorM505{rgEFDM505, CamposM505, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosM600 = {rgEFDM605, rgEFDM610};
const TDescritorRegistro DescritorM600{rgEFDM600, efd_bloco_M::CamposTotaisM, &FilhosM600};

const TDescritorRegistro DescritorM605{rgEFDM605, efd_bloco_M::CamposDebitoM, &NenhumTipoRegistro};

// COD_CONT is written with a maximum width of 2, where M210 requires exactly 2.
constexpr TDefCampo CamposM610[] = {
    CampoString("COD_CONT", 2),
    CampoDecimal("VL_REC_BRT", 0, 2),
    CampoDecimal("VL_BC_CONT", 0, 2),
    CampoDecimal("VL_AJUS_ACRES_BC_COFINS", 0, 2),
    CampoDecimal("VL_AJUS_REDUC_BC_COFINS", 0, 2),
    CampoDecimal("VL_BC_CONT_AJUS", 0, 2),
    CampoDecimal("ALIQ_COFINS", 8, 4),
    CampoDecimal("QUANT_BC_COFINS", 0, 3),
    CampoDecimal("ALIQ_COFINS_QUANT", 0, 4),
    CampoDecimal("VL_CONT_APUR", 0, 2),
    CampoDecimal("VL_AJUS_ACRES", 0, 2),
    CampoDecimal("VL_AJUS_REDUC", 0, 2),
    CampoDecimal("VL_CONT_DIFER", 0, 2),
    CampoDecimal("VL_CONT_DIFER_ANT", 0, 2),
    CampoDecimal("VL_CONT_PER", 0, 2),
};
const TTEfd_RegistrosArray FilhosM610 = {rgEFDM615, rgEFDM620};
const TDescritorRegistro DescritorM610{rgEFDM610, CamposM610, &FilhosM610};

const TDescritorRegistro DescritorM615{rgEFDM615, efd_bloco_M::CamposAjusteBaseM, &NenhumTipoRegistro};
const TDescritorRegistro DescritorM620{rgEFDM620, efd_bloco_M::CamposAjusteM, &NenhumTipoRegistro};

// Names in mixed case; CST_COFINS is written with a maximum width of 2, where M400 requires exactly 2.
const TTEfd_RegistrosArray FilhosM800 = {rgEFDM810};
constexpr TDefCampo CamposM800[] = {
    CampoString("Cst_Cofins", 2),
    CampoDecimal("Vl_Tot_Rec", 0, 2),
    CampoString("Cod_Cta", 255),
    CampoString("Desc_Compl", SemLimite),
};
const TDescritorRegistro DescritorM800{rgEFDM800, CamposM800, &FilhosM800};

const TDescritorRegistro DescritorM810{rgEFDM810, efd_bloco_M::CamposDetalheNaoTributadaM, &NenhumTipoRegistro};
}  // namespace

TEFD_Registro_M500::TEFD_Registro_M500() : TEFD_RegistroBase(DescritorM500) {}
TEFD_Registro_M505::TEFD_Registro_M505() : TEFD_RegistroBase(DescritorM505) {}
TEFD_Registro_M600::TEFD_Registro_M600() : TEFD_RegistroBase(DescritorM600) {}
TEFD_Registro_M605::TEFD_Registro_M605() : TEFD_RegistroBase(DescritorM605) {}
TEFD_Registro_M610::TEFD_Registro_M610(int pVersaoLayout)
    : TEFD_RegistroContribuicaoPorCodigo(DescritorM610, pVersaoLayout) {}
TEFD_Registro_M615::TEFD_Registro_M615() : TEFD_RegistroBase(DescritorM615) {}
TEFD_Registro_M620::TEFD_Registro_M620() : TEFD_RegistroBase(DescritorM620) {}
TEFD_Registro_M800::TEFD_Registro_M800() : TEFD_RegistroBase(DescritorM800) {}
TEFD_Registro_M810::TEFD_Registro_M810() : TEFD_RegistroBase(DescritorM810) {}
