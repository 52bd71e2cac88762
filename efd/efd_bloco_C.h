#pragma once
// Block C: opening and closing records and the goods documents (C010 to C175). The retail and
// cash-register records and the utility bills have modules of their own, included at the end.
#include <string>

#include "efd/efd_encerramento.h"

class TEFD_Registro_C001 : public TEFD_RegistroAbertura {
public:
    static constexpr TDefCampo Campos[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
    TEFD_Registro_C001();
    EFD_TEXTO(IndMov, "IND_MOV")
};

class TEFD_Registro_C990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_C", TEscrita::Inteiro, 0)};
    TEFD_Registro_C990();
    EFD_INTEIRO(QtdLinC, "QTD_LIN_C")
};

// Establishment.
class TEFD_Registro_C010 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("Cnpj", 14),
        CampoString("Ind_Escri", 1),
    };

    TEFD_Registro_C010();
    EFD_TEXTO(Cnpj, "Cnpj")
    EFD_TEXTO(Ind_Escri, "Ind_Escri")
};

// Goods invoice. A cancelled, denied or unused document (COD_SIT 2 to 5) keeps what it informs, and its empty
// amounts stay empty.
class TEFD_Registro_C100 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("IND_OPER", 1),
        CampoStringFixo("IND_EMIT", 1),
        CampoString("COD_PART", 60),
        CampoStringFixo("COD_MOD", 2),
        CampoInteiro("COD_SIT", TEscrita::InteiroFixo, 2),
        CampoString("SER", 3),
        CampoInteiro64("NUM_DOC", TEscrita::Inteiro, 9),
        CampoStringFixo("CHV_NFE", 44),
        CampoData("DT_DOC", OpcaoCampo::VazioZero),
        CampoData("DT_E_S", OpcaoCampo::VazioZero),
        CampoDecimal("VL_DOC", 0, 2),
        CampoStringFixo("IND_PGTO", 1),
        CampoDecimal("VL_DESC", 0, 2),
        CampoDecimal("VL_ABAT_NT", 0, 2),
        CampoDecimal("VL_MERC", 0, 2),
        CampoStringFixo("IND_FRT", 1),
        CampoDecimal("VL_FRT", 0, 2),
        CampoDecimal("VL_SEG", 0, 2),
        CampoDecimal("VL_OUT_DA", 0, 2),
        CampoDecimal("VL_BC_ICMS", 0, 2),
        CampoDecimal("VL_ICMS", 0, 2),
        CampoDecimal("VL_BC_ICMS_ST", 0, 2),
        CampoDecimal("VL_ICMS_ST", 0, 2),
        CampoDecimal("VL_IPI", 0, 2),
        CampoDecimal("VL_PIS", 0, 2),
        CampoDecimal("VL_COFINS", 0, 2),
        CampoDecimal("VL_PIS_ST", 0, 2),
        CampoDecimal("VL_COFINS_ST", 0, 2),
    };

    explicit TEFD_Registro_C100(TTipoArquivo TipoArquivo);
    void LeCampos(const TItensLinha& VFItens) override;
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }
    // Whether a situation code marks a cancelled, denied or unused document.
    static bool SituacaoSemValores(std::int64_t VFCodSit) { return VFCodSit >= 2 && VFCodSit <= 5; }
    // Whether the situation is a complementary document's (6 or 7).
    bool Complementar() const {
        if (DaLinha(6)) return MComplementarLido;
        return TemValor(6) && (CodSit() == 6 || CodSit() == 7);
    }

    EFD_TEXTO(IndOper, "IND_OPER")
    EFD_TEXTO(IndEmit, "IND_EMIT")
    EFD_TEXTO(CodPart, "COD_PART")
    EFD_TEXTO(CodMod, "COD_MOD")
    EFD_INTEIRO(CodSit, "COD_SIT")
    EFD_TEXTO(Ser, "SER")
    EFD_INTEIRO(NumDoc, "NUM_DOC")
    EFD_TEXTO(ChvNfe, "CHV_NFE")
    EFD_DATA(DtDoc, "DT_DOC")
    EFD_DATA(DtES, "DT_E_S")
    EFD_DECIMAL(VlDoc, "VL_DOC")
    EFD_TEXTO(IndPgto, "IND_PGTO")
    EFD_DECIMAL(VlDesc, "VL_DESC")
    EFD_DECIMAL(VlAbatNt, "VL_ABAT_NT")
    EFD_DECIMAL(VlMerc, "VL_MERC")
    EFD_TEXTO(IndFrt, "IND_FRT")
    EFD_DECIMAL(VlFrt, "VL_FRT")
    EFD_DECIMAL(VlSeg, "VL_SEG")
    EFD_DECIMAL(VlOutDa, "VL_OUT_DA")
    EFD_DECIMAL(VlBcIcms, "VL_BC_ICMS")
    EFD_DECIMAL(VlIcms, "VL_ICMS")
    EFD_DECIMAL(VlBcIcmsSt, "VL_BC_ICMS_ST")
    EFD_DECIMAL(VlIcmsSt, "VL_ICMS_ST")
    EFD_DECIMAL(VlIpi, "VL_IPI")
    EFD_DECIMAL(VlPis, "VL_PIS")
    EFD_DECIMAL(VlCofins, "VL_COFINS")
    EFD_DECIMAL(VlPisSt, "VL_PIS_ST")
    EFD_DECIMAL(VlCofinsSt, "VL_COFINS_ST")

private:
    TTipoArquivo MTipoArquivo;
    bool MComplementarLido = false;  // the situation as read, asked by every item when it is written
};

// Complementary information of the invoice.
class TEFD_Registro_C110 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("COD_INF", 6),
        CampoString("TXT_COMPL", SemLimite),
    };

    TEFD_Registro_C110();
    EFD_TEXTO(CodInf, "COD_INF")
    EFD_TEXTO(TxtCompl, "TXT_COMPL")
};

// Court or administrative process referenced by the invoice.
class TEFD_Registro_C111PisCofins : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("NUM_PROC", 20),
        CampoStringFixo("IND_PROC", 1),
    };

    TEFD_Registro_C111PisCofins();
    EFD_TEXTO(NumProc, "NUM_PROC")
    EFD_TEXTO(IndProc, "IND_PROC")
};

// Import operation.
class TEFD_Registro_C120 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("COD_DOC_IMP", 1),
        CampoString("NUM_DOC__IMP", 15),
        CampoDecimal("PIS_IMP", 0, 2),
        CampoDecimal("COFINS_IMP", 0, 2),
        CampoString("NUM_ACDRAW", 20),
    };

    TEFD_Registro_C120();
    EFD_TEXTO(CodDocImp, "COD_DOC_IMP")
    EFD_TEXTO(NumDocImp, "NUM_DOC__IMP")
    EFD_DECIMAL(PisImp, "PIS_IMP")
    EFD_DECIMAL(CofinsImp, "COFINS_IMP")
    EFD_TEXTO(NumAcdraw, "NUM_ACDRAW")
};

// Invoice item. The quantity is written by the situation of the parent invoice and the PIS and COFINS
// rates by their situation codes; the quantity bases and rates per quantity as the input has them.
class TEFD_Registro_C170 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoInteiro("NUM_ITEM", TEscrita::Inteiro, 3),
        CampoString("COD_ITEM", 60),
        CampoString("DESCR_COMPL", SemLimite),
        CampoDecimal("QTD", 0, 5),
        CampoString("UNID", 6),
        CampoDecimal("VL_ITEM", 0, 2),
        CampoDecimal("VL_DESC", 0, 2),
        CampoStringFixo("IND_MOV", 1),
        CampoStringFixo("CST_ICMS", 3),
        CampoStringFixo("CFOP", 4),
        CampoString("COD_NAT", 10),
        CampoDecimal("VL_BC_ICMS", 0, 2),
        CampoDecimal("ALIQ_ICMS", 6, 2),
        CampoDecimal("VL_ICMS", 0, 2),
        CampoDecimal("VL_BC_ICMS_ST", 0, 2),
        CampoDecimal("ALIQ_ST", 0, 2),
        CampoDecimal("VL_ICMS_ST", 0, 2),
        CampoStringFixo("IND_APUR", 1),
        CampoStringFixo("CST_IPI", 2),
        CampoStringFixo("COD_ENQ", 3),
        CampoDecimal("VL_BC_IPI", 0, 2),
        CampoDecimal("ALIQ_IPI", 6, 2),
        CampoDecimal("VL_IPI", 0, 2),
        CampoStringFixo("CST_PIS", 2),
        CampoDecimal("VL_BC_PIS", 0, 2),
        CampoDecimal("ALIQ_PIS", 0, 4),
        CampoDecimal("QUANT_BC_PIS", 0, 3, OpcaoCampo::VazioSemValor),
        CampoDecimal("ALIQ_PIS_VL", 0, 4, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_PIS", 0, 2),
        CampoString("CST_COFINS", 2),
        CampoDecimal("VL_BC_COFINS", 0, 2),
        CampoDecimal("ALIQ_COFINS", 0, 4),
        CampoDecimal("QUANT_BC_COFINS", 0, 3, OpcaoCampo::VazioSemValor),
        CampoDecimal("ALIQ_COFINS_VL", 0, 4, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_COFINS", 0, 2),
        CampoString("COD_CTA", 255),
        // Last name of the list; this layout has no such field.
        CampoDecimalVazio("VL_ABAT_NT", OpcaoCampo::NaoLido),
    };

    TEFD_Registro_C170(TTipoArquivo TipoArquivo, int pVersaoLayout);
    void LeCampos(const TItensLinha& VFItens) override;
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    // When every field stands as written: the line, with the quantity and rates its rules write empty
    // emptied.
    std::string_view EscritaSemRegistro(const TItensLinha& VFItens, const TEFD_RegistroBase* VfPai,
                                        std::string& VfTexto) const override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }

    EFD_INTEIRO(NumItem, "NUM_ITEM")
    EFD_TEXTO(CodItem, "COD_ITEM")
    EFD_TEXTO(DescrCompl, "DESCR_COMPL")
    EFD_DECIMAL(Qtd, "QTD")
    EFD_TEXTO(Unid, "UNID")
    EFD_DECIMAL(VlItem, "VL_ITEM")
    EFD_DECIMAL(VlDesc, "VL_DESC")
    EFD_TEXTO(IndMov, "IND_MOV")
    EFD_TEXTO(CstIcms, "CST_ICMS")
    EFD_TEXTO(Cfop, "CFOP")
    EFD_TEXTO(CodNat, "COD_NAT")
    EFD_DECIMAL(VlBcIcms, "VL_BC_ICMS")
    EFD_DECIMAL(AliqIcms, "ALIQ_ICMS")
    EFD_DECIMAL(VlIcms, "VL_ICMS")
    EFD_DECIMAL(VlBcIcmsSt, "VL_BC_ICMS_ST")
    EFD_DECIMAL(AliqSt, "ALIQ_ST")
    EFD_DECIMAL(VlIcmsSt, "VL_ICMS_ST")
    EFD_TEXTO(IndApur, "IND_APUR")
    EFD_TEXTO(CstIpi, "CST_IPI")
    EFD_TEXTO(CodEnq, "COD_ENQ")
    EFD_DECIMAL(VlBcIpi, "VL_BC_IPI")
    EFD_DECIMAL(AliqIpi, "ALIQ_IPI")
    EFD_DECIMAL(VlIpi, "VL_IPI")
    EFD_TEXTO(CstPis, "CST_PIS")
    EFD_DECIMAL(VlBcPis, "VL_BC_PIS")
    EFD_DECIMAL(AliqPis, "ALIQ_PIS")
    EFD_DECIMAL(QuantBcPis, "QUANT_BC_PIS")
    EFD_DECIMAL(AliqPisVl, "ALIQ_PIS_VL")
    EFD_DECIMAL(VlPis, "VL_PIS")
    EFD_TEXTO(CstCofins, "CST_COFINS")
    EFD_DECIMAL(VlBcCofins, "VL_BC_COFINS")
    EFD_DECIMAL(AliqCofins, "ALIQ_COFINS")
    EFD_DECIMAL(QuantBcCofins, "QUANT_BC_COFINS")
    EFD_DECIMAL(AliqCofinsVl, "ALIQ_COFINS_VL")
    EFD_DECIMAL(VlCofins, "VL_COFINS")
    EFD_TEXTO(CodCta, "COD_CTA")
    // Not in this layout: neither read nor written.
    EFD_DECIMAL(VlAbatNt, "VL_ABAT_NT")
    double Aliq_Pis_Quant() const { return MExtras ? MExtras->AliqPisQuant : 0; }
    void SetAliq_Pis_Quant(double v) { Extras().AliqPisQuant = v; }
    double Aliq_Cofins_Quant() const { return MExtras ? MExtras->AliqCofinsQuant : 0; }
    void SetAliq_Cofins_Quant(double v) { Extras().AliqCofinsQuant = v; }
    double FatConv() const { return MExtras ? MExtras->FatConv : 0; }
    void SetFatConv(double v) { Extras().FatConv = v; }

private:
    void EscreveQtd(TEFD_LineBuilder& VFBuilder) const;
    void EscreveAliquota(TEFD_LineBuilder& VFBuilder, int VfAliquota, int VfCst) const;
    bool Complementar() const { return ComplementarSob(RegistroPai()); }
    // Whether an item under this parent is of a complementary document (the parent's situation 6 or 7).
    static bool ComplementarSob(const TEFD_RegistroBase* VfPai);
    TTipoArquivo MTipoArquivo;
    // Under which parent situation the quantity and the two rates are written as the line has them.
    std::uint8_t MComoNaLinha = 0;
    // Values outside the line, seldom set: kept apart so that the many items cost no room for them.
    struct TExtras {
        double AliqPisQuant = 0;
        double AliqCofinsQuant = 0;
        double FatConv = 0;
    };
    TExtras& Extras() {
        if (!MExtras) MExtras = std::make_unique<TExtras>();
        return *MExtras;
    }
    std::unique_ptr<TExtras> MExtras;
};

// Vehicle operation: a C175 line whose first field has one character.
class TEFD_Registro_C175 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("IND_VEIC_OPER", 1),
        CampoStringFixo("CNPJ", 14),
        CampoStringFixo("UF", 2),
        CampoString("CHASSI_VEIC", 17),
    };

    TEFD_Registro_C175();
    EFD_TEXTO(IndVeicOper, "IND_VEIC_OPER")
    EFD_TEXTO(Cnpj, "CNPJ")
    EFD_TEXTO(Uf, "UF")
    EFD_TEXTO(ChassiVeic, "CHASSI_VEIC")
};

// Consolidated operation by CFOP: any other C175 line. Its amounts are read leniently (a text that does
// not convert gives 0).
class TEFD_Registro_C175PisCofins : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("CFOP", 4),
        CampoDecimal("VL_OPR", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("VL_DESC", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoStringFixo("CST_PIS", 2),
        CampoDecimal("VL_BC_PIS", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("ALIQ_PIS", 8, 4, OpcaoCampo::DecimalOuZero),
        CampoDecimal("QUANT_BC_PIS", 0, 3, OpcaoCampo::VazioSemValor),
        CampoDecimal("ALIQ_PIS_QUANT", 0, 4, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_PIS", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoStringFixo("CST_COFINS", 2),
        CampoDecimal("VL_BC_COFINS", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("ALIQ_COFINS", 8, 4, OpcaoCampo::DecimalOuZero),
        CampoDecimal("QUANT_BC_COFINS", 0, 3, OpcaoCampo::VazioSemValor),
        CampoDecimal("ALIQ_COFINS_QUANT", 0, 4, OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_COFINS", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoString("COD_CTA", 255),
        CampoString("INFO_COMPL", SemLimite),
    };

    TEFD_Registro_C175PisCofins();
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;

    EFD_TEXTO(Cfop, "CFOP")
    EFD_DECIMAL(VlOpr, "VL_OPR")
    EFD_DECIMAL(VlDesc, "VL_DESC")
    EFD_TEXTO(CstPis, "CST_PIS")
    EFD_DECIMAL(VlBcPis, "VL_BC_PIS")
    EFD_DECIMAL(AliqPis, "ALIQ_PIS")
    EFD_DECIMAL(QuantBcPis, "QUANT_BC_PIS")
    EFD_DECIMAL(AliqPisQuant, "ALIQ_PIS_QUANT")
    EFD_DECIMAL(VlPis, "VL_PIS")
    EFD_TEXTO(CstCofins, "CST_COFINS")
    EFD_DECIMAL(VlBcCofins, "VL_BC_COFINS")
    EFD_DECIMAL(AliqCofins, "ALIQ_COFINS")
    EFD_DECIMAL(QuantBcCofins, "QUANT_BC_COFINS")
    EFD_DECIMAL(AliqCofinsQuant, "ALIQ_COFINS_QUANT")
    EFD_DECIMAL(VlCofins, "VL_COFINS")
    EFD_TEXTO(CodCta, "COD_CTA")
    EFD_TEXTO(InfoCompl, "INFO_COMPL")
    const std::string& CodItem() const { return MCodItem; }
    void SetCodItem(std::string v) { MCodItem = std::move(v); }

private:
    std::string MCodItem;
};

#include "efd/efd_bloco_C_varejo.h"
#include "efd/efd_bloco_C_energia.h"
