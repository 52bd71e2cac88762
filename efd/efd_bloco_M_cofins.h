/*
 * Declares the COFINS records of block M, each with a Campos table and accessors that name its
 * fields by the same strings. M600, M605, M615, M620 and M810 alias the shared efd_bloco_M tables
 * by reference instead of defining their own, so their Campos and the descriptors in the .cpp are
 * one array. M610 derives from TEFD_RegistroContribuicaoPorCodigo and needs a layout version when
 * built. Every other class here builds with no arguments.
 */
#pragma once
// Block M, COFINS side: the twins of the PIS records, field for field with COFINS names: credits
// (M500, M505), totals (M600) with debits by revenue code (M605), contribution by code (M610),
// adjustments (M615, M620), untaxed revenue (M800, M810).
#include "efd/efd_bloco_M.h"

class TEFD_Registro_M500 : public TEFD_RegistroBase {
public:
    // COD_CRED and IND_DESC_CRED take exact widths. IND_CRED_ORI is an integer with InteiroFixo
    // writing, reached through EFD_INTEIRO. Only ALIQ_COFINS_QUANT carries VazioSemValor in this
    // table.
    static constexpr TDefCampo Campos[] = {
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

    TEFD_Registro_M500();
    EFD_TEXTO(CodCred, "COD_CRED")
    EFD_INTEIRO(IndCredOri, "IND_CRED_ORI")
    EFD_DECIMAL(VlBcCofins, "VL_BC_COFINS")
    EFD_DECIMAL(AliqCofins, "ALIQ_COFINS")
    EFD_DECIMAL(QuantBcCofins, "QUANT_BC_COFINS")
    EFD_DECIMAL(AliqCofinsQuant, "ALIQ_COFINS_QUANT")
    EFD_DECIMAL(VlCred, "VL_CRED")
    EFD_DECIMAL(VlAjusAcres, "VL_AJUS_ACRES")
    EFD_DECIMAL(VlAjusReduc, "VL_AJUS_REDUC")
    EFD_DECIMAL(VlCredDifer, "VL_CRED_DIFER")
    EFD_DECIMAL(VlCredDisp, "VL_CRED_DISP")
    EFD_TEXTO(IndDescCred, "IND_DESC_CRED")
    EFD_DECIMAL(VlCredDesc, "VL_CRED_DESC")
    EFD_DECIMAL(SldCred, "SLD_CRED")
};

class TEFD_Registro_M505 : public TEFD_RegistroBase {
public:
    // NAT_BC_CRED and CST_COFINS are exact-width text. The total, cumulative and non-cumulative
    // bases come before VL_BC_COFINS. The quantity bases take 3 as CampoDecimal's third argument,
    // as QUANT_BC_COFINS does in M500.
    static constexpr TDefCampo Campos[] = {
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

    TEFD_Registro_M505();
    EFD_TEXTO(NatBcCred, "NAT_BC_CRED")
    EFD_TEXTO(CstCofins, "CST_COFINS")
    EFD_DECIMAL(VlBcCofinsTot, "VL_BC_COFINS_TOT")
    EFD_DECIMAL(VlBcCofinsCum, "VL_BC_COFINS_CUM")
    EFD_DECIMAL(VlBcCofinsNc, "VL_BC_COFINS_NC")
    EFD_DECIMAL(VlBcCofins, "VL_BC_COFINS")
    EFD_DECIMAL(QuantBcCofinsTot, "QUANT_BC_COFINS_TOT")
    EFD_DECIMAL(QuantBcCofins, "QUANT_BC_COFINS")
    EFD_TEXTO(DescCred, "DESC_CRED")
};

class TEFD_Registro_M600 : public TEFD_RegistroBase {
public:
    // A reference, not a copy, to the table shared with M200, so editing CamposTotaisM changes
    // both records.
    static constexpr auto& Campos = efd_bloco_M::CamposTotaisM;
    TEFD_Registro_M600();
    EFD_DECIMAL(VlTotContNcPer, "VL_TOT_CONT_NC_PER")
    EFD_DECIMAL(VlTotCredDesc, "VL_TOT_CRED_DESC")
    EFD_DECIMAL(VlTotCredDescAnt, "VL_TOT_CRED_DESC_ANT")
    EFD_DECIMAL(VlTotContNcDev, "VL_TOT_CONT_NC_DEV")
    EFD_DECIMAL(VlRetNc, "VL_RET_NC")
    EFD_DECIMAL(VlOutDedNc, "VL_OUT_DED_NC")
    EFD_DECIMAL(VlContNcRec, "VL_CONT_NC_REC")
    EFD_DECIMAL(VlTotContCumPer, "VL_TOT_CONT_CUM_PER")
    EFD_DECIMAL(VlRetCum, "VL_RET_CUM")
    EFD_DECIMAL(VlOutDedCum, "VL_OUT_DED_CUM")
    EFD_DECIMAL(VlContCumRec, "VL_CONT_CUM_REC")
    EFD_DECIMAL(VlTotContRec, "VL_TOT_CONT_REC")
};

class TEFD_Registro_M605 : public TEFD_RegistroBase {
public:
    static constexpr auto& Campos = efd_bloco_M::CamposDebitoM;
    TEFD_Registro_M605();
    // The accessors DctfCofins and VlCofinsTot do not match their field names COD_REC and
    // VL_DEBITO, which M205 shares; trace them by the field string.
    EFD_TEXTO(NumCampo, "NUM_CAMPO")
    EFD_TEXTO(DctfCofins, "COD_REC")
    EFD_DECIMAL(VlCofinsTot, "VL_DEBITO")
};

// If field 2 is COD_CONT, as the base's loops starting at 2 suggest, then fields 5 to 7 are
// VL_AJUS_ACRES_BC_COFINS, VL_AJUS_REDUC_BC_COFINS and VL_BC_CONT_AJUS. Below version 5 those stay
// off the line, and ALIQ_COFINS, field 8, is read from position 5.
class TEFD_Registro_M610 : public TEFD_RegistroContribuicaoPorCodigo {
public:
    // COD_CONT is written with a maximum width of 2, where M210 requires exactly 2.
    static constexpr TDefCampo Campos[] = {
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

    // explicit keeps a bare int from converting implicitly into a record.
    explicit TEFD_Registro_M610(int pVersaoLayout);
    EFD_TEXTO(CodCont, "COD_CONT")
    EFD_DECIMAL(VlRecBrt, "VL_REC_BRT")
    EFD_DECIMAL(VlBcCont, "VL_BC_CONT")
    EFD_DECIMAL(VlAjusAcresBcCofins, "VL_AJUS_ACRES_BC_COFINS")
    EFD_DECIMAL(VlAjusReducBcCofins, "VL_AJUS_REDUC_BC_COFINS")
    EFD_DECIMAL(VlBcContAjus, "VL_BC_CONT_AJUS")
    EFD_DECIMAL(AliqCofins, "ALIQ_COFINS")
    EFD_DECIMAL(QuantBcCofins, "QUANT_BC_COFINS")
    EFD_DECIMAL(AliqCofinsQuant, "ALIQ_COFINS_QUANT")
    EFD_DECIMAL(VlContApur, "VL_CONT_APUR")
    EFD_DECIMAL(VlAjusAcres, "VL_AJUS_ACRES")
    EFD_DECIMAL(VlAjusReduc, "VL_AJUS_REDUC")
    EFD_DECIMAL(VlContDifer, "VL_CONT_DIFER")
    EFD_DECIMAL(VlContDiferAnt, "VL_CONT_DIFER_ANT")
    EFD_DECIMAL(VlContPer, "VL_CONT_PER")
};

class TEFD_Registro_M615 : public TEFD_RegistroBase {
public:
    // Shares CamposAjusteBaseM with M215; DtRef may hold no date, since the shared table marks
    // DT_REF VazioSemValor.
    static constexpr auto& Campos = efd_bloco_M::CamposAjusteBaseM;
    TEFD_Registro_M615();
    EFD_TEXTO(IndAjBc, "IND_AJ_BC")
    EFD_DECIMAL(VlAjBc, "VL_AJ_BC")
    EFD_TEXTO(CodAjBc, "COD_AJ_BC")
    EFD_TEXTO(NumDoc, "NUM_DOC")
    EFD_TEXTO(DescrAjBc, "DESCR_AJ_BC")
    EFD_DATA(DtRef, "DT_REF")
    EFD_TEXTO(CodCta, "COD_CTA")
    EFD_TEXTO(Cnpj, "CNPJ")
    EFD_TEXTO(InfoCompl, "INFO_COMPL")
};

class TEFD_Registro_M620 : public TEFD_RegistroBase {
public:
    // Shares CamposAjusteM with M220. It has the base-adjustment layout without COD_CTA, CNPJ and
    // INFO_COMPL, and its own IND_AJ, VL_AJ, COD_AJ and DESCR_AJ names.
    static constexpr auto& Campos = efd_bloco_M::CamposAjusteM;
    TEFD_Registro_M620();
    EFD_TEXTO(IndAj, "IND_AJ")
    EFD_DECIMAL(VlAj, "VL_AJ")
    EFD_TEXTO(CodAj, "COD_AJ")
    EFD_TEXTO(NumDoc, "NUM_DOC")
    EFD_TEXTO(DescrAj, "DESCR_AJ")
    EFD_DATA(DtRef, "DT_REF")
};

// Its names list and properties are in mixed case.
class TEFD_Registro_M800 : public TEFD_RegistroBase {
public:
    // Four fields: a CST, the total revenue, an account and a description with no length limit.
    // Its detail lines are M810 records.
    static constexpr TDefCampo Campos[] = {
        CampoString("Cst_Cofins", 2),
        CampoDecimal("Vl_Tot_Rec", 0, 2),
        CampoString("Cod_Cta", 255),
        CampoString("Desc_Compl", SemLimite),
    };

    TEFD_Registro_M800();
    EFD_TEXTO(Cst_Cofins, "Cst_Cofins")
    EFD_DECIMAL(Vl_Tot_Rec, "Vl_Tot_Rec")
    EFD_TEXTO(Cod_Cta, "Cod_Cta")
    EFD_TEXTO(Desc_Compl, "Desc_Compl")
};

class TEFD_Registro_M810 : public TEFD_RegistroBase {
public:
    // Shares CamposDetalheNaoTributadaM with M410, so NAT_REC takes exactly three characters.
    static constexpr auto& Campos = efd_bloco_M::CamposDetalheNaoTributadaM;
    TEFD_Registro_M810();
    EFD_TEXTO(NatRec, "NAT_REC")
    EFD_DECIMAL(VlRec, "VL_REC")
    EFD_TEXTO(CodCta, "COD_CTA")
    EFD_TEXTO(DescCompl, "DESC_COMPL")
};
