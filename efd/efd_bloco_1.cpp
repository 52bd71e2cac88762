#include "efd/efd_bloco_1.h"

using namespace OpcaoCampo;

namespace {
const TTEfd_RegistrosArray Filhos1001 = {rgEFD1100, rgEFD1010, rgEFD1010PisCofins, rgEFD1011PisCofins, rgEFD1020PisCofins, rgEFD1050, rgEFD1200, rgEFD1250, rgEFD1300, rgEFD1350, rgEFD1400, rgEFD1500, rgEFD1600, rgEFD1601, rgEFD1700, rgEFD1800, rgEFD1900, rgEFD1960, rgEFD1970, rgEFD1980};
constexpr TDefCampo Campos1001[] = {CampoInteiro("IND_MOV", TEscrita::InteiroFixo, 1).Com(OpcaoCampo::NaoLido)};
const TDescritorRegistro Descritor1001{rgEFD1001, Campos1001, &Filhos1001};

constexpr TDefCampo Campos1050[] = {
    CampoData("DT_REF"),
    CampoStringFixo("IND_AJ_BC", 2),
    CampoString("CNPJ", 14),
    CampoDecimal("VL_AJ_TOT", 0, 2),
    CampoDecimal("VL_AJ_CST01", 0, 2),
    CampoDecimal("VL_AJ_CST02", 0, 2),
    CampoDecimal("VL_AJ_CST03", 0, 2),
    CampoDecimal("VL_AJ_CST04", 0, 2),
    CampoDecimal("VL_AJ_CST05", 0, 2),
    CampoDecimal("VL_AJ_CST06", 0, 2),
    CampoDecimal("VL_AJ_CST07", 0, 2),
    CampoDecimal("VL_AJ_CST08", 0, 2),
    CampoDecimal("VL_AJ_CST09", 0, 2),
    CampoDecimal("VL_AJ_CST49", 0, 2),
    CampoDecimal("VL_AJ_CST99", 0, 2),
    CampoStringFixo("IND_APROP", 2),
    CampoString("NUM_REC", 80),
    CampoString("INFO_COMPL", SemLimite),  // free text, no length limit in the layout
};
const TDescritorRegistro Descritor1050{rgEFD1050, Campos1050, &NenhumTipoRegistro};

// The credit control records hold the same values; their names and two writings differ.
constexpr TDefCampo Campos1100[] = {
    CampoInteiro("Per_Apu_Cred", TEscrita::InteiroFixo, 6),
    CampoInteiro("Orig_Cred", TEscrita::InteiroFixo, 2),
    CampoString("Cnpj_Suc", 14),  // any length up to 14
    CampoInteiro("Cod_Cred", TEscrita::Inteiro, 3),  // without padding
    CampoDecimal("Vl_Cred_Apu", 0, 2),
    CampoDecimal("Vl_Cred_Ext_Apu", 0, 2),
    CampoDecimal("Vl_Tot_Cred_Apu", 0, 2),
    CampoDecimal("Vl_Cred_Desc_Pa_Ant", 0, 2),
    CampoDecimal("Vl_Cred_Per_Pa_Ant", 0, 2),
    CampoDecimal("Vl_Cred_Dcomp_Pa_Ant", 0, 2),
    CampoDecimal("Sd_Cred_Disp_Efd", 0, 2),
    CampoDecimal("Vl_Cred_Desc_Efd", 0, 2),
    CampoDecimal("Vl_Cred_Per_Efd", 0, 2),
    CampoDecimal("Vl_Cred_Dcomp_Efd", 0, 2),
    CampoDecimal("Vl_Cred_Trans", 0, 2),
    CampoDecimal("Vl_Cred_Out", 0, 2),
    CampoDecimal("Sld_Cred_Fim", 0, 2),
};
const TDescritorRegistro Descritor1100{rgEFD1100, Campos1100, &NenhumTipoRegistro};

const TTEfd_RegistrosArray Filhos1500 = {rgEFD1510};
constexpr TDefCampo Campos1500[] = {
    CampoInteiro("PER_APU_CRED", TEscrita::InteiroFixo, 6),
    CampoInteiro("ORIG_CRED", TEscrita::InteiroFixo, 2),
    CampoStringFixo("CNPJ_SUC", 14),  // empty or exactly 14
    CampoInteiro("COD_CRED", TEscrita::InteiroFixo, 3),  // padded with zeros
    CampoDecimal("VL_CRED_APU", 0, 2),
    CampoDecimal("VL_CRED_EXT_APU", 0, 2),
    CampoDecimal("VL_TOT_CRED_APU", 0, 2),
    CampoDecimal("VL_CRED_DESC_PA_ANT", 0, 2),
    CampoDecimal("VL_CRED_PER_PA_ANT", 0, 2),
    CampoDecimal("VL_CRED_DCOMP_PA_ANT", 0, 2),
    CampoDecimal("SD_CRED_DISP_EFD", 0, 2),
    CampoDecimal("VL_CRED_DESC_EFD", 0, 2),
    CampoDecimal("VL_CRED_PER_EFD", 0, 2),
    CampoDecimal("VL_CRED_DCOMP_EFD", 0, 2),
    CampoDecimal("VL_CRED_TRANS", 0, 2),
    CampoDecimal("VL_CRED_OUT", 0, 2),
    CampoDecimal("SLD_CRED_FIM", 0, 2),
};
const TDescritorRegistro Descritor1500{rgEFD1500, Campos1500, &Filhos1500};

constexpr TDefCampo Campos1900[] = {
    CampoString("Cnpj", 14),
    CampoString("Cod_Mod", 2),
    CampoString("SER", 4),
    CampoString("Sub_Ser", 20),  // a code: its leading zeros are part of it
    CampoInteiro("Cod_Sit", TEscrita::InteiroFixo, 2, VazioSemValor),
    CampoDecimal("Vl_Tot_Rec", 0, 2),
    CampoInteiro("Quant_Doc", TEscrita::Inteiro, 0),
    CampoInteiro("Cst_Pis", TEscrita::InteiroFixo, 2, VazioSemValor),
    CampoInteiro("Cst_Cofins", TEscrita::InteiroFixo, 2, VazioSemValor),
    CampoInteiro("Cfop", TEscrita::Inteiro, 4),
    CampoString("Inf_Compl", SemLimite),  // free text, no length limit in the layout
    CampoString("Cod_Cta", 255),
};
const TDescritorRegistro Descritor1900{rgEFD1900, Campos1900, &NenhumTipoRegistro};
constexpr int CampoCfop1900 = 11;

constexpr TDefCampo Campos1010[] = {
    CampoString("NUM_PROC", 20),
    CampoString("ID_SEC_JUD", SemLimite),  // no size in the layout
    CampoString("ID_VARA", 2),
    CampoString("IND_NAT_ACAO", 2),
    CampoString("DESC_DEC_JUD", 100),
    CampoData("DT_SENT_JUD", VazioSemValor),  // optional: an empty item is no date
};
const TDescritorRegistro Descritor1010{rgEFD1010, Campos1010, &NenhumTipoRegistro};

constexpr TDefCampo Campos1020[] = {
    CampoString("NUM_PROC", 20),
    CampoString("IND_NAT_ACAO", 2),
    CampoData("DT_DEC_ADM"),
};
const TDescritorRegistro Descritor1020{rgEFD1020PisCofins, Campos1020, &NenhumTipoRegistro};

// The item as a decimal integer; 0 when it is not one.
std::int64_t InteiroOuZero(std::string_view t) {
    try {
        return TextoParaInteiro(t);
    } catch (const EVaranex&) {
        return 0;
    }
}
}  // namespace

TEFD_Registro_1001::TEFD_Registro_1001() : TEFD_RegistroAbertura(Descritor1001) {}

TEFD_Registro_1050::TEFD_Registro_1050() : TEFD_RegistroBase(Descritor1050) {}

TEFD_Registro_1100PisCofins::TEFD_Registro_1100PisCofins() : TEFD_RegistroBase(Descritor1100) {}

TEFD_Registro_1500PisCofins::TEFD_Registro_1500PisCofins() : TEFD_RegistroBase(Descritor1500) {}

TEFD_Registro_1900PisCofins::TEFD_Registro_1900PisCofins() : TEFD_RegistroBase(Descritor1900) {}

void TEFD_Registro_1900PisCofins::LeCampos(const TItensLinha& VFItens) {
    PreparaLeitura(VFItens);
    for (int n = 2; n <= UltimoCampo(); ++n) {
        const TDefCampo& d = DefCampo(n);
        if (d.Tipo != TTipoValor::Inteiro) LeCampo(VFItens, n);
        else if (VFItens[n].empty() && (d.Opcoes & VazioSemValor)) SetSemValor(n);
        else SetInteiro(n, InteiroOuZero(VFItens[n]));
    }
}

void TEFD_Registro_1900PisCofins::GeraCampos(TEFD_LineBuilder& VFBuilder) {
    for (int n = 2; n <= UltimoCampo(); ++n) {
        if (n == CampoCfop1900 && Cfop() == 0) VFBuilder.AddVazio();
        else EscreveCampo(VFBuilder, n);
    }
}

TEFD_Registro_1010_PisCofins::TEFD_Registro_1010_PisCofins() : TEFD_RegistroBase(Descritor1010) {}

TEFD_Registro_1020_PisCofins::TEFD_Registro_1020_PisCofins() : TEFD_RegistroBase(Descritor1020) {}

EFD_DESCRITOR_ENCERRAMENTO(Descritor1990, rgEFD1990, "QTD_LIN_1")

TEFD_Registro_1990::TEFD_Registro_1990() : TEFD_RegistroEncerramento(Descritor1990) {}
