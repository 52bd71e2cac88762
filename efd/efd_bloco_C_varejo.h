/*
 * Declares the retail records of block C as field tables with typed accessors. Campos lists each
 * record's fields in line order, and the EFD_ macros give typed getters and setters by field name.
 * Each constructor in the .cpp ties its class to a descriptor and to the child kinds it accepts.
 * C405 and C490PisCofins override SomaRegistroExistente, so a PIS or COFINS summary line can be
 * added into an earlier sibling with the same key.
 */
#pragma once
// Block C retail records: consumer sales notes (C380 to C385), fiscal cash registers with their
// Z-reductions (C400 to C485) and the consolidation of cash-register documents (C490 to C495).
// Included by efd_bloco_C.h.
#include "efd/efd_encerramento.h"

// Consolidation of consumer sales notes (model 02).
class TEFD_Registro_C380 : public TEFD_RegistroBase {
public:
    // Unlike the dates of C405 and C490, the document dates here carry no VazioZero option.
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("COD_MOD", 2),
        CampoData("DT_DOC_INI"),
        CampoData("DT_DOC_FIN"),
        CampoInteiro("NUM_DOC_INI", TEscrita::Inteiro, 6, OpcaoCampo::VazioSemValor),
        CampoInteiro("NUM_DOC_FIN", TEscrita::Inteiro, 6, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_DOC", 0, 2),
        CampoDecimal("VL_DOC_CANC", 0, 2),
    };

    TEFD_Registro_C380();
    EFD_TEXTO(CodMod, "COD_MOD")
    EFD_DATA(DtDocIni, "DT_DOC_INI")
    EFD_DATA(DtDocFin, "DT_DOC_FIN")
    // Optional: without a value (TemValor false) when the input left it empty; written empty then.
    EFD_INTEIRO(NumDocIni, "NUM_DOC_INI")
    EFD_INTEIRO(NumDocFin, "NUM_DOC_FIN")
    EFD_DECIMAL(VlDoc, "VL_DOC")
    EFD_DECIMAL(VlDocCanc, "VL_DOC_CANC")
};

// PIS line under a C380, carrying the item code and the account.
class TEFD_Registro_C381 : public TEFD_RegistroBase {
public:
    // QUANT_BC_PIS and ALIQ_PIS_QUANT may stay without a value (VazioSemValor); the amounts and
    // ALIQ_PIS have no such option.
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("CST_PIS", 2),
        CampoString("COD_ITEM", 60),
        CampoDecimal("VL_ITEM", 0, 2),
        CampoDecimal("VL_BC_PIS", 0, 2),
        CampoDecimal("ALIQ_PIS", 8, 4),
        CampoDecimal("QUANT_BC_PIS", 0, 3, OpcaoCampo::VazioSemValor),
        CampoDecimal("ALIQ_PIS_QUANT", 0, 4, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_PIS", 0, 2),
        CampoString("COD_CTA", 255),
    };

    TEFD_Registro_C381();
    EFD_TEXTO(CstPis, "CST_PIS")
    EFD_TEXTO(CodItem, "COD_ITEM")
    EFD_DECIMAL(VlItem, "VL_ITEM")
    EFD_DECIMAL(VlBcPis, "VL_BC_PIS")
    EFD_DECIMAL(AliqPis, "ALIQ_PIS")
    EFD_DECIMAL(QuantBcPis, "QUANT_BC_PIS")
    EFD_DECIMAL(AliqPisQuant, "ALIQ_PIS_QUANT")
    EFD_DECIMAL(VlPis, "VL_PIS")
    EFD_TEXTO(CodCta, "COD_CTA")
};

// COFINS counterpart of C381 under a C380, with the same field order.
class TEFD_Registro_C385 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("CST_COFINS", 2),
        CampoString("COD_ITEM", 60),
        CampoDecimal("VL_ITEM", 0, 2),
        CampoDecimal("VL_BC_COFINS", 0, 2),
        CampoDecimal("ALIQ_COFINS", 8, 4),
        CampoDecimal("QUANT_BC_COFINS", 0, 3, OpcaoCampo::VazioSemValor),
        CampoDecimal("ALIQ_COFINS_QUANT", 0, 4, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_COFINS", 0, 2),
        CampoString("COD_CTA", 255),
    };

    TEFD_Registro_C385();
    EFD_TEXTO(CstCofins, "CST_COFINS")
    EFD_TEXTO(CodItem, "COD_ITEM")
    EFD_DECIMAL(VlItem, "VL_ITEM")
    EFD_DECIMAL(VlBcCofins, "VL_BC_COFINS")
    EFD_DECIMAL(AliqCofins, "ALIQ_COFINS")
    EFD_DECIMAL(QuantBcCofins, "QUANT_BC_COFINS")
    EFD_DECIMAL(AliqCofinsQuant, "ALIQ_COFINS_QUANT")
    EFD_DECIMAL(VlCofins, "VL_COFINS")
    EFD_TEXTO(CodCta, "COD_CTA")
};

// Fiscal cash-register equipment.
class TEFD_Registro_C400 : public TEFD_RegistroBase {
public:
    // ECF_MOD and ECF_FAB are texts of up to 20 and 21 characters.
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("COD_MOD", 2),
        CampoString("ECF_MOD", 20),
        CampoString("ECF_FAB", 21),
        CampoInteiro("ECF_CX", TEscrita::Inteiro, 3),
    };

    TEFD_Registro_C400();
    EFD_TEXTO(CodMod, "COD_MOD")
    EFD_TEXTO(EcfMod, "ECF_MOD")
    EFD_TEXTO(EcfFab, "ECF_FAB")
    EFD_INTEIRO(EcfCx, "ECF_CX")
};

// Daily Z-reduction. Can fold a C481 or C485 into an existing child with the same key.
class TEFD_Registro_C405 : public TEFD_RegistroBase {
public:
    // DT_DOC is marked VazioZero, as are both C490 dates.
    static constexpr TDefCampo Campos[] = {
        CampoData("DT_DOC", OpcaoCampo::VazioZero),
        CampoInteiro("CRO", TEscrita::Inteiro, 3),
        CampoInteiro("CRZ", TEscrita::Inteiro, 6),
        CampoInteiro("NUM_COO_FIN", TEscrita::Inteiro, 6),
        CampoDecimal("GT_FIN", 0, 2),
        CampoDecimal("VL_BRT", 0, 2),
    };

    TEFD_Registro_C405();
    // Returns true after adding a C481 or C485 into a child with the same CST, rates, account and
    // item. Returns false for null, for any other kind or when no child matches, and then nothing
    // is changed.
    bool SomaRegistroExistente(TEFD_RegistroBase* VFRegistro) override;
    EFD_DATA(DtDoc, "DT_DOC")
    EFD_INTEIRO(Cro, "CRO")
    EFD_INTEIRO(Crz, "CRZ")
    EFD_INTEIRO(NumCooFin, "NUM_COO_FIN")
    EFD_DECIMAL(GtFin, "GT_FIN")
    EFD_DECIMAL(VlBrt, "VL_BRT")
};

// PIS summary of the Z-reduction by item.
class TEFD_Registro_C481 : public TEFD_RegistroBase {
public:
    // The merge key is CST_PIS, ALIQ_PIS, ALIQ_PIS_QUANT, COD_CTA and COD_ITEM. VL_ITEM,
    // VL_BC_PIS, QUANT_BC_PIS and VL_PIS are the summed fields.
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("CST_PIS", 2),
        CampoDecimal("VL_ITEM", 0, 2),
        CampoDecimal("VL_BC_PIS", 0, 2),
        CampoDecimal("ALIQ_PIS", 8, 4),
        CampoDecimal("QUANT_BC_PIS", 0, 3, OpcaoCampo::VazioSemValor),
        CampoDecimal("ALIQ_PIS_QUANT", 0, 4, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_PIS", 0, 2),
        CampoString("COD_ITEM", 60),
        CampoString("COD_CTA", 255),
    };

    TEFD_Registro_C481();
    // Changing CstPis, a rate, CodItem or CodCta changes which later lines merge into this one,
    // because these are the key fields.
    EFD_TEXTO(CstPis, "CST_PIS")
    EFD_DECIMAL(VlItem, "VL_ITEM")
    EFD_DECIMAL(VlBcPis, "VL_BC_PIS")
    EFD_DECIMAL(AliqPis, "ALIQ_PIS")
    EFD_DECIMAL(QuantBcPis, "QUANT_BC_PIS")
    EFD_DECIMAL(AliqPisQuant, "ALIQ_PIS_QUANT")
    EFD_DECIMAL(VlPis, "VL_PIS")
    EFD_TEXTO(CodItem, "COD_ITEM")
    EFD_TEXTO(CodCta, "COD_CTA")
};

// COFINS summary of the Z-reduction by item.
class TEFD_Registro_C485 : public TEFD_RegistroBase {
public:
    // Same layout as C481 with COFINS in place of PIS, and merged by the matching COFINS key.
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("CST_COFINS", 2),
        CampoDecimal("VL_ITEM", 0, 2),
        CampoDecimal("VL_BC_COFINS", 0, 2),
        CampoDecimal("ALIQ_COFINS", 8, 4),
        CampoDecimal("QUANT_BC_COFINS", 0, 3, OpcaoCampo::VazioSemValor),
        CampoDecimal("ALIQ_COFINS_QUANT", 0, 4, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_COFINS", 0, 2),
        CampoString("COD_ITEM", 60),
        CampoString("COD_CTA", 255),
    };

    TEFD_Registro_C485();
    EFD_TEXTO(CstCofins, "CST_COFINS")
    EFD_DECIMAL(VlItem, "VL_ITEM")
    EFD_DECIMAL(VlBcCofins, "VL_BC_COFINS")
    EFD_DECIMAL(AliqCofins, "ALIQ_COFINS")
    EFD_DECIMAL(QuantBcCofins, "QUANT_BC_COFINS")
    EFD_DECIMAL(AliqCofinsQuant, "ALIQ_COFINS_QUANT")
    EFD_DECIMAL(VlCofins, "VL_COFINS")
    EFD_TEXTO(CodItem, "COD_ITEM")
    EFD_TEXTO(CodCta, "COD_CTA")
};

// Consolidation of cash-register documents. Can fold a C491 or C495 into an existing child.
class TEFD_Registro_C490PisCofins : public TEFD_RegistroBase {
public:
    // Holds only the period and the model; the item amounts sit in the C491 and C495 children.
    static constexpr TDefCampo Campos[] = {
        CampoData("DT_DOC_INI", OpcaoCampo::VazioZero),
        CampoData("DT_DOC_FIN", OpcaoCampo::VazioZero),
        CampoStringFixo("COD_MOD", 2),
    };

    TEFD_Registro_C490PisCofins();
    // Folds a C491 or C495 into a sibling with the same key, CFOP included. Returns false and
    // changes nothing when no sibling matches.
    bool SomaRegistroExistente(TEFD_RegistroBase* VFRegistro) override;
    EFD_DATA(DtDocIni, "DT_DOC_INI")
    EFD_DATA(DtDocFin, "DT_DOC_FIN")
    EFD_TEXTO(CodMod, "COD_MOD")
};

class TEFD_Registro_C491 : public TEFD_RegistroBase {
public:
    // COD_ITEM comes first here, unlike in C381 and C481, so field numbers differ between these
    // records even for the same name; look fields up by name.
    static constexpr TDefCampo Campos[] = {
        CampoString("COD_ITEM", 60),
        CampoStringFixo("CST_PIS", 2),
        CampoStringFixo("CFOP", 4),
        CampoDecimal("VL_ITEM", 0, 2),
        CampoDecimal("VL_BC_PIS", 0, 2),
        CampoDecimal("ALIQ_PIS", 8, 4),
        CampoDecimal("QUANT_BC_PIS", 0, 3, OpcaoCampo::VazioSemValor),
        CampoDecimal("ALIQ_PIS_QUANT", 0, 4, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_PIS", 0, 2),
        CampoString("COD_CTA", 255),
    };

    TEFD_Registro_C491();
    EFD_TEXTO(CodItem, "COD_ITEM")
    EFD_TEXTO(CstPis, "CST_PIS")
    EFD_TEXTO(Cfop, "CFOP")
    EFD_DECIMAL(VlItem, "VL_ITEM")
    EFD_DECIMAL(VlBcPis, "VL_BC_PIS")
    EFD_DECIMAL(AliqPis, "ALIQ_PIS")
    EFD_DECIMAL(QuantBcPis, "QUANT_BC_PIS")
    EFD_DECIMAL(AliqPisQuant, "ALIQ_PIS_QUANT")
    EFD_DECIMAL(VlPis, "VL_PIS")
    EFD_TEXTO(CodCta, "COD_CTA")
};

class TEFD_Registro_C495 : public TEFD_RegistroBase {
public:
    // Merge key is CST_COFINS, ALIQ_COFINS, ALIQ_COFINS_QUANT, COD_CTA, CFOP and COD_ITEM.
    // VL_BC_COFINS, QUANT_BC_COFINS and VL_COFINS are summed, but VL_ITEM is not.
    static constexpr TDefCampo Campos[] = {
        CampoString("COD_ITEM", 60),
        CampoStringFixo("CST_COFINS", 2),
        CampoStringFixo("CFOP", 4),
        CampoDecimal("VL_ITEM", 0, 2),
        CampoDecimal("VL_BC_COFINS", 0, 2),
        CampoDecimal("ALIQ_COFINS", 8, 4),
        CampoDecimal("QUANT_BC_COFINS", 0, 3, OpcaoCampo::VazioSemValor),
        CampoDecimal("ALIQ_COFINS_QUANT", 0, 4, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_COFINS", 0, 2),
        CampoString("COD_CTA", 255),
    };

    TEFD_Registro_C495();
    EFD_TEXTO(CodItem, "COD_ITEM")
    EFD_TEXTO(CstCofins, "CST_COFINS")
    EFD_TEXTO(Cfop, "CFOP")
    EFD_DECIMAL(VlItem, "VL_ITEM")
    EFD_DECIMAL(VlBcCofins, "VL_BC_COFINS")
    EFD_DECIMAL(AliqCofins, "ALIQ_COFINS")
    EFD_DECIMAL(QuantBcCofins, "QUANT_BC_COFINS")
    EFD_DECIMAL(AliqCofinsQuant, "ALIQ_COFINS_QUANT")
    EFD_DECIMAL(VlCofins, "VL_COFINS")
    EFD_TEXTO(CodCta, "COD_CTA")
};
