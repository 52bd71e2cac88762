/*
 * Declares block F's records: the opening F001, the establishment F010, the operation records F100
 * and F550, and the closer F990. Each class carries a constexpr Campos table that its descriptor
 * in the .cpp points at. Its accessor macros name each field by the same string used in Campos,
 * mixed case included.
 */
#pragma once
// Block F: other operations.
#include "efd/efd_encerramento.h"

class TEFD_Registro_F001 : public TEFD_RegistroAbertura {
public:
    // IND_MOV carries OpcaoCampo::NaoLido here, as in I001 and M001; only M001 makes it an
    // exact-width CampoStringFixo.
    static constexpr TDefCampo Campos[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
    TEFD_Registro_F001();
    EFD_TEXTO(IndMov, "IND_MOV")
};

// Establishment of block F.
class TEFD_Registro_F010 : public TEFD_RegistroBase {
public:
    // The field name Cnpj is in mixed case, unlike F100's upper-case names, and the accessor
    // repeats it exactly; CampoString caps the width at 14 without requiring it.
    static constexpr TDefCampo Campos[] = {CampoString("Cnpj", 14)};
    TEFD_Registro_F010();
    EFD_TEXTO(Cnpj, "Cnpj")
};

// Other operation generating credit or contribution.
class TEFD_Registro_F100 : public TEFD_RegistroBase {
public:
    // Codes of exact width (IND_OPER, NAT_BC_CRED, IND_ORIG_CRED) use CampoStringFixo, other text
    // uses CampoString with a maximum width, and DESC_DOC_OPER has no limit. PIS and COFINS
    // columns run in parallel as CST, base, rate and value. VL_BC_PIS and VL_BC_COFINS take 4 as
    // CampoDecimal's third argument, where F550's bases take 2.
    static constexpr TDefCampo Campos[] = {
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

    TEFD_Registro_F100();
    EFD_TEXTO(IndOper, "IND_OPER")
    EFD_TEXTO(CodPart, "COD_PART")
    EFD_TEXTO(CodItem, "COD_ITEM")
    EFD_DATA(DtOper, "DT_OPER")
    EFD_DECIMAL(VlOper, "VL_OPER")
    EFD_TEXTO(CstPis, "CST_PIS")
    EFD_DECIMAL(VlBcPis, "VL_BC_PIS")
    EFD_DECIMAL(AliqPis, "ALIQ_PIS")
    EFD_DECIMAL(VlPis, "VL_PIS")
    EFD_TEXTO(CstCofins, "CST_COFINS")
    EFD_DECIMAL(VlBcCofins, "VL_BC_COFINS")
    EFD_DECIMAL(AliqCofins, "ALIQ_COFINS")
    EFD_DECIMAL(VlCofins, "VL_COFINS")
    EFD_TEXTO(NatBcCred, "NAT_BC_CRED")
    EFD_TEXTO(IndOrigCred, "IND_ORIG_CRED")
    EFD_TEXTO(CodCta, "COD_CTA")
    EFD_TEXTO(CodCCus, "COD_CCUS")
    EFD_TEXTO(DescDocOper, "DESC_DOC_OPER")
};

// Revenue on the accrual basis (presumed profit).
class TEFD_Registro_F550 : public TEFD_RegistroBase {
public:
    // Unlike F100, F550 types Cst_Pis and Cst_Cofins as integers with InteiroFixo writing, so they
    // go through EFD_INTEIRO rather than as text. The other names are mixed case except CFOP, and
    // the accessors reuse those exact spellings.
    static constexpr TDefCampo Campos[] = {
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

    TEFD_Registro_F550();
    EFD_DECIMAL(Vl_Rec_Comp, "Vl_Rec_Comp")
    EFD_INTEIRO(Cst_Pis, "Cst_Pis")
    EFD_DECIMAL(Vl_Desc_Pis, "Vl_Desc_Pis")
    EFD_DECIMAL(Vl_Bc_Pis, "Vl_Bc_Pis")
    EFD_DECIMAL(Aliq_Pis, "Aliq_Pis")
    EFD_DECIMAL(Vl_Pis, "Vl_Pis")
    EFD_INTEIRO(Cst_Cofins, "Cst_Cofins")
    EFD_DECIMAL(Vl_Desc_Cofins, "Vl_Desc_Cofins")
    EFD_DECIMAL(Vl_Bc_Cofins, "Vl_Bc_Cofins")
    EFD_DECIMAL(Aliq_Cofins, "Aliq_Cofins")
    EFD_DECIMAL(Vl_Cofins, "Vl_Cofins")
    EFD_TEXTO(Cod_Mod, "Cod_Mod")
    EFD_TEXTO(CFOP, "CFOP")
    EFD_TEXTO(Cod_Cta, "Cod_Cta")
    EFD_TEXTO(Info_Compl, "Info_Compl")
};

class TEFD_Registro_F990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_F", TEscrita::Inteiro, 0)};
    TEFD_Registro_F990();
    EFD_INTEIRO(QtdLinF, "QTD_LIN_F")
};
