#pragma once
// Block 1: complementary records (base adjustments, credit control, proceedings, document summaries).
#include "efd/efd_encerramento.h"

class TEFD_Registro_1001 : public TEFD_RegistroAbertura {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("IND_MOV", TEscrita::InteiroFixo, 1).Com(OpcaoCampo::NaoLido)};
    TEFD_Registro_1001();
    EFD_INTEIRO(IndMov, "IND_MOV")
};

// Detail of the adjustments of the contribution bases.
class TEFD_Registro_1050 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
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

    TEFD_Registro_1050();
    EFD_DATA(DtRef, "DT_REF")
    EFD_TEXTO(IndAjBc, "IND_AJ_BC")
    EFD_TEXTO(Cnpj, "CNPJ")
    EFD_DECIMAL(VlAjTot, "VL_AJ_TOT")
    EFD_DECIMAL(VlAjCST01, "VL_AJ_CST01")
    EFD_DECIMAL(VlAjCST02, "VL_AJ_CST02")
    EFD_DECIMAL(VlAjCST03, "VL_AJ_CST03")
    EFD_DECIMAL(VlAjCST04, "VL_AJ_CST04")
    EFD_DECIMAL(VlAjCST05, "VL_AJ_CST05")
    EFD_DECIMAL(VlAjCST06, "VL_AJ_CST06")
    EFD_DECIMAL(VlAjCST07, "VL_AJ_CST07")
    EFD_DECIMAL(VlAjCST08, "VL_AJ_CST08")
    EFD_DECIMAL(VlAjCST09, "VL_AJ_CST09")
    EFD_DECIMAL(VlAjCST49, "VL_AJ_CST49")
    EFD_DECIMAL(VlAjCST99, "VL_AJ_CST99")
    EFD_TEXTO(IndAprop, "IND_APROP")
    EFD_TEXTO(NumRec, "NUM_REC")
    EFD_TEXTO(InfoCompl, "INFO_COMPL")
};

// Control of PIS credits. Written with a CNPJ_SUC of any length up to 14 and COD_CRED without padding.
class TEFD_Registro_1100PisCofins : public TEFD_RegistroBase {
public:
    // The credit control records hold the same values; their names and two writings differ.
    static constexpr TDefCampo Campos[] = {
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

    TEFD_Registro_1100PisCofins();
    EFD_INTEIRO(Per_Apu_Cred, "Per_Apu_Cred")
    EFD_INTEIRO(Orig_Cred, "Orig_Cred")
    EFD_TEXTO(Cnpj_Suc, "Cnpj_Suc")
    EFD_INTEIRO(Cod_Cred, "Cod_Cred")
    EFD_DECIMAL(Vl_Cred_Apu, "Vl_Cred_Apu")
    EFD_DECIMAL(Vl_Cred_Ext_Apu, "Vl_Cred_Ext_Apu")
    EFD_DECIMAL(Vl_Tot_Cred_Apu, "Vl_Tot_Cred_Apu")
    EFD_DECIMAL(Vl_Cred_Desc_Pa_Ant, "Vl_Cred_Desc_Pa_Ant")
    EFD_DECIMAL(Vl_Cred_Per_Pa_Ant, "Vl_Cred_Per_Pa_Ant")
    EFD_DECIMAL(Vl_Cred_Dcomp_Pa_Ant, "Vl_Cred_Dcomp_Pa_Ant")
    EFD_DECIMAL(Sd_Cred_Disp_Efd, "Sd_Cred_Disp_Efd")
    EFD_DECIMAL(Vl_Cred_Desc_Efd, "Vl_Cred_Desc_Efd")
    EFD_DECIMAL(Vl_Cred_Per_Efd, "Vl_Cred_Per_Efd")
    EFD_DECIMAL(Vl_Cred_Dcomp_Efd, "Vl_Cred_Dcomp_Efd")
    EFD_DECIMAL(Vl_Cred_Trans, "Vl_Cred_Trans")
    EFD_DECIMAL(Vl_Cred_Out, "Vl_Cred_Out")
    EFD_DECIMAL(Sld_Cred_Fim, "Sld_Cred_Fim")
};

// Control of COFINS credits. Same fields as 1100, but CNPJ_SUC is empty or exactly 14 characters and
// COD_CRED is padded with zeros to 3 digits.
class TEFD_Registro_1500PisCofins : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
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

    TEFD_Registro_1500PisCofins();
    EFD_INTEIRO(PerApuCred, "PER_APU_CRED")
    EFD_INTEIRO(OrigCred, "ORIG_CRED")
    EFD_TEXTO(CnpjSuc, "CNPJ_SUC")
    EFD_INTEIRO(CodCred, "COD_CRED")
    EFD_DECIMAL(VlCredApu, "VL_CRED_APU")
    EFD_DECIMAL(VlCredExtApu, "VL_CRED_EXT_APU")
    EFD_DECIMAL(VlTotCredApu, "VL_TOT_CRED_APU")
    EFD_DECIMAL(VlCredDescPaAnt, "VL_CRED_DESC_PA_ANT")
    EFD_DECIMAL(VlCredPerPaAnt, "VL_CRED_PER_PA_ANT")
    EFD_DECIMAL(VlCredDcompPaAnt, "VL_CRED_DCOMP_PA_ANT")
    EFD_DECIMAL(SdCredDispEfd, "SD_CRED_DISP_EFD")
    EFD_DECIMAL(VlCredDescEfd, "VL_CRED_DESC_EFD")
    EFD_DECIMAL(VlCredPerEfd, "VL_CRED_PER_EFD")
    EFD_DECIMAL(VlCredDcompEfd, "VL_CRED_DCOMP_EFD")
    EFD_DECIMAL(VlCredTrans, "VL_CRED_TRANS")
    EFD_DECIMAL(VlCredOut, "VL_CRED_OUT")
    EFD_DECIMAL(SldCredFim, "SLD_CRED_FIM")
};

// Consolidation of the documents issued in the period. Its integer fields read as 0 when the item is
// not an integer; an empty situation or CST is no value, an empty quantity or CFOP is 0.
class TEFD_Registro_1900PisCofins : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("Cnpj", 14),
        CampoString("Cod_Mod", 2),
        CampoString("SER", 4),
        CampoString("Sub_Ser", 20),  // a code: its leading zeros are part of it
        CampoInteiro("Cod_Sit", TEscrita::InteiroFixo, 2, OpcaoCampo::VazioSemValor),
        CampoDecimal("Vl_Tot_Rec", 0, 2),
        CampoInteiro("Quant_Doc", TEscrita::Inteiro, 0),
        CampoInteiro("Cst_Pis", TEscrita::InteiroFixo, 2, OpcaoCampo::VazioSemValor),
        CampoInteiro("Cst_Cofins", TEscrita::InteiroFixo, 2, OpcaoCampo::VazioSemValor),
        CampoInteiro("Cfop", TEscrita::Inteiro, 4),
        CampoString("Inf_Compl", SemLimite),  // free text, no length limit in the layout
        CampoString("Cod_Cta", 255),
    };

    TEFD_Registro_1900PisCofins();
    void LeCampos(const TItensLinha& VFItens) override;
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    EFD_TEXTO(Cnpj, "Cnpj")
    EFD_TEXTO(Cod_Mod, "Cod_Mod")
    EFD_TEXTO(SER, "SER")
    EFD_TEXTO(Sub_Ser, "Sub_Ser")
    EFD_INTEIRO(Cod_Sit, "Cod_Sit")
    EFD_DECIMAL(Vl_Tot_Rec, "Vl_Tot_Rec")
    EFD_INTEIRO(Quant_Doc, "Quant_Doc")
    EFD_INTEIRO(Cst_Pis, "Cst_Pis")
    EFD_INTEIRO(Cst_Cofins, "Cst_Cofins")
    EFD_INTEIRO(Cfop, "Cfop")
    EFD_TEXTO(Inf_Compl, "Inf_Compl")
    EFD_TEXTO(Cod_Cta, "Cod_Cta")
};

// Court action (kind rgEFD1010).
class TEFD_Registro_1010_PisCofins : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("NUM_PROC", 20),
        CampoString("ID_SEC_JUD", SemLimite),  // no size in the layout
        CampoString("ID_VARA", 2),
        CampoString("IND_NAT_ACAO", 2),
        CampoString("DESC_DEC_JUD", 100),
        CampoData("DT_SENT_JUD", OpcaoCampo::VazioSemValor),  // optional: an empty item is no date
    };

    TEFD_Registro_1010_PisCofins();
    EFD_TEXTO(NUM_PROC, "NUM_PROC")
    EFD_TEXTO(ID_SEC_JUD, "ID_SEC_JUD")
    EFD_TEXTO(ID_VARA, "ID_VARA")
    EFD_TEXTO(IND_NAT_ACAO, "IND_NAT_ACAO")
    EFD_TEXTO(DESC_DEC_JUD, "DESC_DEC_JUD")
    EFD_DATA(DT_SENT_JUD, "DT_SENT_JUD")
};

// Administrative proceeding (kind rgEFD1020PisCofins).
class TEFD_Registro_1020_PisCofins : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("NUM_PROC", 20),
        CampoString("IND_NAT_ACAO", 2),
        CampoData("DT_DEC_ADM"),
    };

    TEFD_Registro_1020_PisCofins();
    EFD_TEXTO(NUM_PROC, "NUM_PROC")
    EFD_TEXTO(IND_NAT_ACAO, "IND_NAT_ACAO")
    EFD_DATA(DT_DEC_ADM, "DT_DEC_ADM")
};

class TEFD_Registro_1990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_1", TEscrita::Inteiro, 0)};
    TEFD_Registro_1990();
    EFD_INTEIRO(QtdLin1, "QTD_LIN_1")
};
