#include "efd/efd_bloco_F.h"

namespace {
const TTEfd_RegistrosArray FilhosF001 = {rgEFDF010, rgEFDF600};
constexpr TDefCampo CamposF001[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
const TDescritorRegistro DescritorF001{rgEFDF001, CamposF001, &FilhosF001};

const TTEfd_RegistrosArray FilhosF010 = {rgEFDF100, rgEFDF500, rgEFDF510, rgEFDF525, rgEFDF550, rgEFDF560};
constexpr TDefCampo CamposF010[] = {CampoString("Cnpj", 14)};
const TDescritorRegistro DescritorF010{rgEFDF010, CamposF010, &FilhosF010};

constexpr TDefCampo CamposF100[] = {
    CampoStringFixo("IND_OPER", 1),
    CampoString("COD_PART", 60),
    CampoString("COD_ITEM", 60),
    CampoData("DT_OPER"),
    CampoDecimal("VL_OPER", 0, 2),
    CampoString("CST_PIS", 2),
    CampoDecimal("VL_BC_PIS", 0, 4),
    CampoDecimal("ALIQ_PIS", 8, 4),
    CampoDecimal("VL_PIS", 0, 2),
    CampoString("CST_COFINS", 2),
    CampoDecimal("VL_BC_COFINS", 0, 4),
    CampoDecimal("ALIQ_COFINS", 8, 4),
    CampoDecimal("VL_COFINS", 0, 2),
    CampoStringFixo("NAT_BC_CRED", 2),
    CampoStringFixo("IND_ORIG_CRED", 1),
    CampoString("COD_CTA", 255),
    CampoString("COD_CCUS", 255),
    CampoString("DESC_DOC_OPER", SemLimite),
};
const TDescritorRegistro DescritorF100{rgEFDF100, CamposF100, &NenhumTipoRegistro};

constexpr TDefCampo CamposF550[] = {
    CampoDecimal("Vl_Rec_Comp", 0, 2),
    CampoInteiro("Cst_Pis", TEscrita::InteiroFixo, 2),
    CampoDecimal("Vl_Desc_Pis", 0, 2),
    CampoDecimal("Vl_Bc_Pis", 0, 2),
    CampoDecimal("Aliq_Pis", 8, 4),
    CampoDecimal("Vl_Pis", 0, 2),
    CampoInteiro("Cst_Cofins", TEscrita::InteiroFixo, 2),
    CampoDecimal("Vl_Desc_Cofins", 0, 2),
    CampoDecimal("Vl_Bc_Cofins", 0, 2),
    CampoDecimal("Aliq_Cofins", 8, 4),
    CampoDecimal("Vl_Cofins", 0, 2),
    CampoString("Cod_Mod", 2),
    CampoStringFixo("CFOP", 4),
    CampoString("Cod_Cta", 255),
    CampoString("Info_Compl", SemLimite),
};
const TDescritorRegistro DescritorF550{rgEFDF550, CamposF550, &NenhumTipoRegistro};
}  // namespace

TEFD_Registro_F001::TEFD_Registro_F001() : TEFD_RegistroAbertura(DescritorF001) {}

TEFD_Registro_F010::TEFD_Registro_F010() : TEFD_RegistroBase(DescritorF010) {}

TEFD_Registro_F100::TEFD_Registro_F100() : TEFD_RegistroBase(DescritorF100) {}

TEFD_Registro_F550::TEFD_Registro_F550() : TEFD_RegistroBase(DescritorF550) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorF990, rgEFDF990, "QTD_LIN_F")

TEFD_Registro_F990::TEFD_Registro_F990() : TEFD_RegistroEncerramento(DescritorF990) {}
