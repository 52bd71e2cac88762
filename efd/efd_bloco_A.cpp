#include "efd/efd_bloco_A.h"

#include <cctype>

using namespace OpcaoCampo;

namespace {
const TTEfd_RegistrosArray FilhosA001 = {rgEFDA100, rgEFDA010, rgEFDA100, rgEFDA111, rgEFDA120, rgEFDA170};
constexpr TDefCampo CamposA001[] = {CampoString("IND_MOV", 1).Com(NaoLido)};
const TDescritorRegistro DescritorA001{rgEFDA001, CamposA001, &FilhosA001};

constexpr TDefCampo CamposA010[] = {CampoStringFixo("Cnpj", 14)};
const TDescritorRegistro DescritorA010{rgEFDA010, CamposA010, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosA100 = {rgEFDA170};
constexpr TDefCampo CamposA100[] = {
    CampoString("IND_OPER", 1),
    CampoString("IND_EMIT", 1),
    CampoString("COD_PART", 60),
    CampoInteiro("COD_SIT", TEscrita::InteiroFixo, 2),
    CampoString("SER", 20),
    CampoString("SUB", 20),
    CampoString("NUM_DOC", 60),
    CampoString("CHV_NFSE", 60),
    CampoData("DT_DOC", VazioZero),
    CampoData("DT_EXE_SERV", VazioZero),
    CampoDecimal("VL_DOC", 0, 2),
    CampoString("IND_PGTO", 1),
    CampoDecimal("VL_DESC", 0, 2),
    CampoDecimal("VL_BC_PIS", 0, 2),
    CampoDecimal("VL_PIS", 0, 2),
    CampoDecimal("VL_BC_COFINS", 0, 2),
    CampoDecimal("VL_COFINS", 0, 2),
    CampoDecimal("VL_PIS_RET", 0, 2),
    CampoDecimal("VL_COFINS_RET", 0, 2),
    CampoDecimal("VL_ISS", 0, 2),
};
const TDescritorRegistro DescritorA100{rgEFDA100, CamposA100, &FilhosA100};

constexpr TDefCampo CamposA170[] = {
    CampoInteiro("NUM_ITEM", TEscrita::InteiroFixo, 4),
    CampoString("COD_ITEM", 60),
    CampoString("DESCR_COMPL", SemLimite),
    CampoDecimal("VL_ITEM", 0, 2),
    CampoDecimal("VL_DESC", 0, 2),
    CampoString("NAT_BC_CRED", 2),
    CampoString("IND_ORIG_CRED", 2),
    CampoInteiro("CST_PIS", TEscrita::InteiroFixo, 2),
    CampoDecimal("VL_BC_PIS", 0, 2),
    CampoDecimal("ALIQ_PIS", 0, 2),
    CampoDecimal("VL_PIS", 0, 2),
    CampoInteiro("CST_COFINS", TEscrita::InteiroFixo, 2),
    CampoDecimal("VL_BC_COFINS", 0, 2),
    CampoDecimal("ALIQ_COFINS", 6, 2),
    CampoDecimal("VL_COFINS", 0, 2),
    CampoString("COD_CTA", 255),
    CampoString("COD_CCUS", 255),
};
const TDescritorRegistro DescritorA170{rgEFDA170, CamposA170, &NenhumTipoRegistro};

constexpr std::int64_t CodSitCancelado = 2;
}  // namespace

TEFD_Registro_A001::TEFD_Registro_A001() : TEFD_RegistroAbertura(DescritorA001) {}

TEFD_Registro_A010::TEFD_Registro_A010() : TEFD_RegistroBase(DescritorA010) {}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_A100::TEFD_Registro_A100() : TEFD_RegistroBase(DescritorA100) {}

void TEFD_Registro_A100::LeCampos(const TItensLinha& VFItens) {
    PreparaLeitura(VFItens);
    for (int n = 2; n <= 11; ++n) LeCampo(VFItens, n);
    if (Cod_Sit() == CodSitCancelado) {
        LeCamposSemValores(VFItens, 12, UltimoCampo());
        return;
    }
    for (int n = 12; n <= UltimoCampo(); ++n) LeCampo(VFItens, n);
}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_A170::TEFD_Registro_A170() : TEFD_RegistroBase(DescritorA170) {}

TVariante TEFD_Registro_A170::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    std::string nome(VFNomeCampo);
    for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (nome == "CFOP") return MCfop;
    return TEFD_RegistroBase::ReadCampoEspecial(nome);
}

EFD_DESCRITOR_ENCERRAMENTO(DescritorA990, rgEFDA990, "Qtd_Lin_A")

TEFD_Registro_A990::TEFD_Registro_A990() : TEFD_RegistroEncerramento(DescritorA990) {}
