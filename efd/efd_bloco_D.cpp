#include "efd/efd_bloco_D.h"

#include <cctype>

using namespace OpcaoCampo;

namespace {
const TTEfd_RegistrosArray FilhosD001 = {rgEFDD010, rgEFDD100, rgEFDD300, rgEFDD350, rgEFDD400, rgEFDD500, rgEFDD600, rgEFDD695};
constexpr TDefCampo CamposD001[] = {CampoString("IND_MOV", 1).Com(NaoLido)};
const TDescritorRegistro DescritorD001{rgEFDD001, CamposD001, &FilhosD001};

const TTEfd_RegistrosArray FilhosD010 = {rgEFDD100};
constexpr TDefCampo CamposD010[] = {CampoString("Cnpj", 14)};
const TDescritorRegistro DescritorD010{rgEFDD010, CamposD010, &FilhosD010};

const TTEfd_RegistrosArray FilhosD100 = {rgEFDD101, rgEFDD101FISCAL, rgEFDD105, rgEFDD110, rgEFDD130, rgEFDD140,
                                         rgEFDD150, rgEFDD160, rgEFDD170, rgEFDD180, rgEFDD190, rgEFDD195};
constexpr TDefCampo CamposD100[] = {
    CampoStringFixo("IND_OPER", 1),
    CampoStringFixo("IND_EMIT", 1),
    CampoString("COD_PART", 60),
    CampoStringFixo("COD_MOD", 2),
    CampoInteiro("COD_SIT", TEscrita::InteiroFixo, 2),
    CampoString("SER", 4),
    CampoString("SUB", SemLimite),  // as the input has it, whatever its width
    CampoInteiro64("NUM_DOC", TEscrita::Inteiro, 9),
    CampoStringFixo("CHV_CTE", 44),
    CampoData("DT_DOC", VazioZero),
    CampoData("DT_A_P", VazioZero),
    CampoString("TP_CT-e", 1),
    CampoString("CHV_CTE_REF", SemLimite),  // as the input has it, whatever its width
    CampoDecimal("VL_DOC", 0, 2),
    CampoDecimal("VL_DESC", 0, 2),
    CampoStringFixo("IND_FRT", 1),
    CampoDecimal("VL_SERV", 0, 2),
    CampoDecimal("VL_BC_ICMS", 0, 2),
    CampoDecimal("VL_ICMS", 0, 2),
    CampoDecimal("VL_NT", 0, 2),
    CampoString("COD_INF", 6),
    CampoString("COD_CTA", 0),
    CampoInteiro("COD_MUN_ORIG", TEscrita::Inteiro, 7, NaoLido),
    CampoInteiro("COD_MUN_DEST", TEscrita::Inteiro, 7, NaoLido),
};
const TDescritorRegistro DescritorD100{rgEFDD100, CamposD100, &FilhosD100};

constexpr TDefCampo CamposD101[] = {
    CampoString("Ind_Nat_Frt", 1),
    CampoDecimal("Vl_Item", 0, 2),
    CampoString("Cst_Pis", 2),
    CampoString("Nat_Bc_Cred", 2),
    CampoDecimal("Vl_Bc_Pis", 0, 2),
    CampoDecimal("Aliq_Pis", 8, 4),
    CampoDecimal("Vl_Pis", 0, 2),
    CampoString("Cod_Cta", 255),
};
const TDescritorRegistro DescritorD101{rgEFDD101, CamposD101, &NenhumTipoRegistro};

constexpr TDefCampo CamposD105[] = {
    CampoString("Ind_Nat_Frt", 1),
    CampoDecimal("Vl_Item", 0, 2),
    CampoString("Cst_Cofins", 2),
    CampoString("Nat_Bc_Cred", 2),
    CampoDecimal("Vl_Bc_Cofins", 0, 2),
    CampoDecimal("Aliq_Cofins", 8, 4),
    CampoDecimal("Vl_Cofins", 0, 2),
    CampoString("Cod_Cta", 255),
};
const TDescritorRegistro DescritorD105{rgEFDD105, CamposD105, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosD500 = {rgEFDD501, rgEFDD505, rgEFDD510, rgEFDD530, rgEFDD590};
constexpr TDefCampo CamposD500[] = {
    CampoStringFixo("IND_OPER", 1),
    CampoStringFixo("IND_EMIT", 1),
    CampoString("COD_PART", 60),
    CampoStringFixo("COD_MOD", 2),
    CampoInteiro("COD_SIT", TEscrita::InteiroFixo, 2),
    CampoString("SER", 4),
    CampoString("SUB", SemLimite),  // a code: its leading zeros are part of it
    CampoInteiro64("NUM_DOC", TEscrita::Inteiro, 9),
    CampoData("DT_DOC"),
    CampoData("DT_A_P"),
    CampoDecimal("VL_DOC", 0, 2),
    CampoDecimal("VL_DESC", 0, 2),
    CampoDecimal("VL_SERV", 0, 2),
    CampoDecimal("VL_SERV_NT", 0, 2),
    CampoDecimal("VL_TERC", 0, 2),
    CampoDecimal("VL_DA", 0, 2),
    CampoDecimal("VL_BC_ICMS", 0, 2),
    CampoDecimal("VL_ICMS", 0, 2),
    CampoString("COD_INF", 6),
    CampoDecimal("VL_PIS", 0, 2),
    CampoDecimal("VL_COFINS", 0, 2),
    CampoString("COD_CTA", 0, NaoLido),
    CampoInteiro("TP_ASSINANTE", TEscrita::InteiroFixo, 1, NaoLido),
};
const TDescritorRegistro DescritorD500{rgEFDD500, CamposD500, &FilhosD500};

constexpr int UltimoCampoD100PisCofins = 23;  // COD_CTA
constexpr int UltimoCampoD500PisCofins = 22;  // VL_COFINS
}  // namespace

TEFD_Registro_D001::TEFD_Registro_D001() : TEFD_RegistroAbertura(DescritorD001) {}

TEFD_Registro_D010::TEFD_Registro_D010() : TEFD_RegistroBase(DescritorD010) {}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_D100::TEFD_Registro_D100(TTipoArquivo TipoArquivo, TData DataIni)
    : TEFD_RegistroBase(DescritorD100), MTipoArquivo(TipoArquivo), MDataIni(DataIni) {}

void TEFD_Registro_D100::GeraCampos(TEFD_LineBuilder& b) {
    for (int n = 2; n <= UltimoCampoD100PisCofins; ++n) EscreveCampo(b, n);
    // The municipality codes entered the Fiscal layout for periods starting on 1 January 2018.
    if (MTipoArquivo == TTipoArquivo::Fiscal && MDataIni.Dias >= CodificaData(2018, 1, 1).Dias) {
        EscreveCampo(b, 24);
        EscreveCampo(b, 25);
    }
}

TVariante TEFD_Registro_D100::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    std::string nome(VFNomeCampo);
    for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (nome == "CFOP") return MCfop;
    return TEFD_RegistroBase::ReadCampoEspecial(nome);
}

TEFD_Registro_D101::TEFD_Registro_D101() : TEFD_RegistroBase(DescritorD101) {}

TEFD_Registro_D105::TEFD_Registro_D105() : TEFD_RegistroBase(DescritorD105) {}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_D500::TEFD_Registro_D500(TTipoArquivo TipoArquivo)
    : TEFD_RegistroBase(DescritorD500), MTipoArquivo(TipoArquivo) {}

void TEFD_Registro_D500::GeraCampos(TEFD_LineBuilder& b) {
    const int ultimo = MTipoArquivo == TTipoArquivo::Fiscal ? UltimoCampo() : UltimoCampoD500PisCofins;
    for (int n = 2; n <= ultimo; ++n) EscreveCampo(b, n);
}

EFD_DESCRITOR_ENCERRAMENTO(DescritorD990, rgEFDD990, "QTD_LIN_D")

TEFD_Registro_D990::TEFD_Registro_D990() : TEFD_RegistroEncerramento(DescritorD990) {}
