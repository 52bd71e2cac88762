/*
 * Declares the PIS/PASEP record classes of Block M. Each class pairs a static constexpr field
 * table named Campos with accessor properties that the EFD_TEXTO, EFD_INTEIRO, EFD_DECIMAL and
 * EFD_DATA macros build from a field name. M100, M105, M210 and M400 spell out their tables here.
 * M200, M205, M215, M220 and M410 bind Campos by reference to tables in efd_bloco_M, so the order
 * and names in those tables govern these records as well. Only M210 has another base,
 * TEFD_RegistroContribuicaoPorCodigo, and a constructor that takes a layout version.
 */
#pragma once
// Block M, PIS/PASEP side: credits (M100, M105), contribution totals (M200) with debits by revenue code
// (M205), contribution by code (M210), adjustments (M215, M220), untaxed revenue (M400, M410).
#include "efd/efd_bloco_M.h"

class TEFD_Registro_M100 : public TEFD_RegistroBase {
public:
    // Entries are in line order, and the first one is field 2. COD_CRED and IND_DESC_CRED are
    // fixed-width texts of 3 and 1 characters, and IND_CRED_ORI is a one-digit fixed integer.
    // ALIQ_PIS_QUANT is a decimal with VazioSemValor and without DecimalOuZero, so an empty item
    // reads as no value rather than 0.
    static constexpr TDefCampo Campos[] = {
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

    TEFD_Registro_M100();
    // Each macro's kind (text, integer, decimal) matches the TTipoValor of the named entry above,
    // and every entry in the table has one accessor.
    EFD_TEXTO(CodCred, "COD_CRED")
    EFD_INTEIRO(IndCredOri, "IND_CRED_ORI")
    EFD_DECIMAL(VlBcPis, "VL_BC_PIS")
    EFD_DECIMAL(AliqPis, "ALIQ_PIS")
    EFD_DECIMAL(QuantBcPis, "QUANT_BC_PIS")
    EFD_DECIMAL(AliqPisQuant, "ALIQ_PIS_QUANT")
    EFD_DECIMAL(VlCred, "VL_CRED")
    EFD_DECIMAL(VlAjusAcres, "VL_AJUS_ACRES")
    EFD_DECIMAL(VlAjusReduc, "VL_AJUS_REDUC")
    EFD_DECIMAL(VlCredDif, "VL_CRED_DIF")
    EFD_DECIMAL(VlCredDisp, "VL_CRED_DISP")
    EFD_TEXTO(IndDescCred, "IND_DESC_CRED")
    EFD_DECIMAL(VlCredDesc, "VL_CRED_DESC")
    EFD_DECIMAL(SldCred, "SLD_CRED")
};

class TEFD_Registro_M105 : public TEFD_RegistroBase {
public:
    // Two fixed two-character codes open the table. Value bases carry two decimals and quantity
    // bases carry three. DESC_CRED is a free text of up to 60 characters.
    static constexpr TDefCampo Campos[] = {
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

    TEFD_Registro_M105();
    EFD_TEXTO(NatBcCred, "NAT_BC_CRED")
    EFD_TEXTO(CstPis, "CST_PIS")
    EFD_DECIMAL(VlBcPisTot, "VL_BC_PIS_TOT")
    EFD_DECIMAL(VlBcPisCum, "VL_BC_PIS_CUM")
    EFD_DECIMAL(VlBcPisNc, "VL_BC_PIS_NC")
    EFD_DECIMAL(VlBcPis, "VL_BC_PIS")
    EFD_DECIMAL(QuantBcPisTot, "QUANT_BC_PIS_TOT")
    EFD_DECIMAL(QuantBcPis, "QUANT_BC_PIS")
    EFD_TEXTO(DescCred, "DESC_CRED")
};

class TEFD_Registro_M200 : public TEFD_RegistroBase {
public:
    // M200 has no table of its own: Campos refers to CamposTotaisM, and the twelve accessors below
    // name fields expected in that shared table.
    static constexpr auto& Campos = efd_bloco_M::CamposTotaisM;
    TEFD_Registro_M200();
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

class TEFD_Registro_M205 : public TEFD_RegistroBase {
public:
    static constexpr auto& Campos = efd_bloco_M::CamposDebitoM;
    TEFD_Registro_M205();
    EFD_TEXTO(NumCampo, "NUM_CAMPO")
    EFD_TEXTO(DctfPis, "COD_REC")
    EFD_DECIMAL(VlPisTot, "VL_DEBITO")
};

class TEFD_Registro_M210 : public TEFD_RegistroContribuicaoPorCodigo {
public:
    // Unlike M100, ALIQ_PIS_QUANT here has no VazioSemValor, so an empty item is not read as no
    // value. ALIQ_PIS keeps a builder width of 8 with 4 decimals, and the other decimals use width
    // 0, which is the operation's default.
    static constexpr TDefCampo Campos[] = {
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

    // Explicit, so an int never converts into an M210 on its own. The layout version must be given
    // at construction.
    explicit TEFD_Registro_M210(int pVersaoLayout);
    EFD_TEXTO(CodCont, "COD_CONT")
    EFD_DECIMAL(VlRecBrt, "VL_REC_BRT")
    EFD_DECIMAL(VlBcCont, "VL_BC_CONT")
    EFD_DECIMAL(VlAjusAcresBcPis, "VL_AJUS_ACRES_BC_PIS")
    EFD_DECIMAL(VlAjusReducBcPis, "VL_AJUS_REDUC_BC_PIS")
    EFD_DECIMAL(VlBcContAjus, "VL_BC_CONT_AJUS")
    EFD_DECIMAL(AliqPis, "ALIQ_PIS")
    EFD_DECIMAL(QuantBcPis, "QUANT_BC_PIS")
    EFD_DECIMAL(AliqPisQuant, "ALIQ_PIS_QUANT")
    EFD_DECIMAL(VlContApur, "VL_CONT_APUR")
    EFD_DECIMAL(VlAjusAcres, "VL_AJUS_ACRES")
    EFD_DECIMAL(VlAjusReduc, "VL_AJUS_REDUC")
    EFD_DECIMAL(VlContDifer, "VL_CONT_DIFER")
    EFD_DECIMAL(VlContDiferAnt, "VL_CONT_DIFER_ANT")
    EFD_DECIMAL(VlContPer, "VL_CONT_PER")
};

class TEFD_Registro_M215 : public TEFD_RegistroBase {
public:
    static constexpr auto& Campos = efd_bloco_M::CamposAjusteBaseM;
    TEFD_Registro_M215();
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

class TEFD_Registro_M220 : public TEFD_RegistroBase {
public:
    // M220's accessors stop at DT_REF and have none of the COD_CTA, CNPJ or INFO_COMPL fields that
    // M215 reads.
    static constexpr auto& Campos = efd_bloco_M::CamposAjusteM;
    TEFD_Registro_M220();
    EFD_TEXTO(IndAj, "IND_AJ")
    EFD_DECIMAL(VlAj, "VL_AJ")
    EFD_TEXTO(CodAj, "COD_AJ")
    EFD_TEXTO(NumDoc, "NUM_DOC")
    EFD_TEXTO(DescrAj, "DESCR_AJ")
    EFD_DATA(DtRef, "DT_REF")
};

class TEFD_Registro_M400 : public TEFD_RegistroBase {
public:
    // COD_CTA may run to 255 characters. DESC_COMPL uses SemLimite, which means its length is not
    // checked.
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("CST_PIS", 2),
        CampoDecimal("VL_TOT_REC", 0, 2),
        CampoString("COD_CTA", 255),
        CampoString("DESC_COMPL", SemLimite),
    };

    TEFD_Registro_M400();
    EFD_TEXTO(CstPis, "CST_PIS")
    EFD_DECIMAL(VlTotRec, "VL_TOT_REC")
    EFD_TEXTO(CodCta, "COD_CTA")
    EFD_TEXTO(DescCompl, "DESC_COMPL")
};

class TEFD_Registro_M410 : public TEFD_RegistroBase {
public:
    // Campos refers to CamposDetalheNaoTributadaM. The four accessors mirror M400's, with NAT_REC
    // and VL_REC in place of CST_PIS and VL_TOT_REC.
    static constexpr auto& Campos = efd_bloco_M::CamposDetalheNaoTributadaM;
    TEFD_Registro_M410();
    EFD_TEXTO(NatRec, "NAT_REC")
    EFD_DECIMAL(VlRec, "VL_REC")
    EFD_TEXTO(CodCta, "COD_CTA")
    EFD_TEXTO(DescCompl, "DESC_COMPL")
};
