#include "efd/efd_bloco_M_pis.h"

#include "efd/efd_bloco_M_campos.h"

namespace {
const TTEfd_RegistrosArray FilhosM100 = {rgEFDM105};
constexpr TDefCampo CamposM100[] = {
    CampoStringFixo("COD_CRED", 3),
    CampoInteiro("IND_CRED_ORI", TEscrita::InteiroFixo, 1),
    CampoDecimal("VL_BC_PIS", 0, 2),
    CampoDecimal("ALIQ_PIS", 8, 4),
    CampoDecimal("QUANT_BC_PIS", 0, 3),
    CampoDecimal("ALIQ_PIS_QUANT", 0, 4, OpcaoCampo::VazioSemValor),  // part of the key: empty stays empty
    CampoDecimal("VL_CRED", 0, 2),
    CampoDecimal("VL_AJUS_ACRES", 0, 2),
    CampoDecimal("VL_AJUS_REDUC", 0, 2),
    CampoDecimal("VL_CRED_DIF", 0, 2),
    CampoDecimal("VL_CRED_DISP", 0, 2),
    CampoStringFixo("IND_DESC_CRED", 1),
    CampoDecimal("VL_CRED_DESC", 0, 2),
    CampoDecimal("SLD_CRED", 0, 2),
};
const TDescritorRegistro DescritorM100{rgEFDM100, CamposM100, &FilhosM100};

constexpr TDefCampo CamposM105[] = {
    CampoStringFixo("NAT_BC_CRED", 2),
    CampoStringFixo("CST_PIS", 2),
    CampoDecimal("VL_BC_PIS_TOT", 0, 2),
    CampoDecimal("VL_BC_PIS_CUM", 0, 2),
    CampoDecimal("VL_BC_PIS_NC", 0, 2),
    CampoDecimal("VL_BC_PIS", 0, 2),
    CampoDecimal("QUANT_BC_PIS_TOT", 0, 3),
    CampoDecimal("QUANT_BC_PIS", 0, 3),
    CampoString("DESC_CRED", 60),
};
const TDescritorRegistro DescritorM105{rgEFDM105, CamposM105, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosM200 = {rgEFDM205, rgEFDM210};
const TDescritorRegistro DescritorM200{rgEFDM200, efd_bloco_M::CamposTotaisM, &FilhosM200};

const TDescritorRegistro DescritorM205{rgEFDM205, efd_bloco_M::CamposDebitoM, &NenhumTipoRegistro};

constexpr TDefCampo CamposM210[] = {
    CampoStringFixo("COD_CONT", 2),
    CampoDecimal("VL_REC_BRT", 0, 2),
    CampoDecimal("VL_BC_CONT", 0, 2),
    CampoDecimal("VL_AJUS_ACRES_BC_PIS", 0, 2),
    CampoDecimal("VL_AJUS_REDUC_BC_PIS", 0, 2),
    CampoDecimal("VL_BC_CONT_AJUS", 0, 2),
    CampoDecimal("ALIQ_PIS", 8, 4),
    CampoDecimal("QUANT_BC_PIS", 0, 3),
    CampoDecimal("ALIQ_PIS_QUANT", 0, 4),
    CampoDecimal("VL_CONT_APUR", 0, 2),
    CampoDecimal("VL_AJUS_ACRES", 0, 2),
    CampoDecimal("VL_AJUS_REDUC", 0, 2),
    CampoDecimal("VL_CONT_DIFER", 0, 2),
    CampoDecimal("VL_CONT_DIFER_ANT", 0, 2),
    CampoDecimal("VL_CONT_PER", 0, 2),
};
const TTEfd_RegistrosArray FilhosM210 = {rgEFDM215, rgEFDM220};
const TDescritorRegistro DescritorM210{rgEFDM210, CamposM210, &FilhosM210};

const TDescritorRegistro DescritorM215{rgEFDM215, efd_bloco_M::CamposAjusteBaseM, &NenhumTipoRegistro};

const TDescritorRegistro DescritorM220{rgEFDM220, efd_bloco_M::CamposAjusteM, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosM400 = {rgEFDM410};
constexpr TDefCampo CamposM400[] = {
    CampoStringFixo("CST_PIS", 2),
    CampoDecimal("VL_TOT_REC", 0, 2),
    CampoString("COD_CTA", 255),
    CampoString("DESC_COMPL", SemLimite),
};
const TDescritorRegistro DescritorM400{rgEFDM400, CamposM400, &FilhosM400};

const TDescritorRegistro DescritorM410{rgEFDM410, efd_bloco_M::CamposDetalheNaoTributadaM, &NenhumTipoRegistro};
}  // namespace

TEFD_Registro_M100::TEFD_Registro_M100() : TEFD_RegistroBase(DescritorM100) {}
TEFD_Registro_M105::TEFD_Registro_M105() : TEFD_RegistroBase(DescritorM105) {}
TEFD_Registro_M200::TEFD_Registro_M200() : TEFD_RegistroBase(DescritorM200) {}
TEFD_Registro_M205::TEFD_Registro_M205() : TEFD_RegistroBase(DescritorM205) {}
TEFD_Registro_M210::TEFD_Registro_M210(int pVersaoLayout)
    : TEFD_RegistroContribuicaoPorCodigo(DescritorM210, pVersaoLayout) {}
TEFD_Registro_M215::TEFD_Registro_M215() : TEFD_RegistroBase(DescritorM215) {}
TEFD_Registro_M220::TEFD_Registro_M220() : TEFD_RegistroBase(DescritorM220) {}
TEFD_Registro_M400::TEFD_Registro_M400() : TEFD_RegistroBase(DescritorM400) {}
TEFD_Registro_M410::TEFD_Registro_M410() : TEFD_RegistroBase(DescritorM410) {}
