/*
 * Declares the block D records as field tables with typed accessors, from the opening D001 to the
 * line count D990. D100 and D500 keep the file kind given at construction, and D100 also keeps the
 * period start. Their GeraCampos uses these to decide how many fields a line gets. D100 also holds
 * a CFOP, a CST and an ICMS rate outside its field table.
 */
#pragma once
// Block D: transport and communication documents.
#include <string>

#include "efd/efd_encerramento.h"

// Opening record of block D. Its one field, IND_MOV, is declared with the NaoLido option.
class TEFD_Registro_D001 : public TEFD_RegistroAbertura {
public:
    static constexpr TDefCampo Campos[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
    TEFD_Registro_D001();
    EFD_TEXTO(IndMov, "IND_MOV")
};

// Establishment of block D.
class TEFD_Registro_D010 : public TEFD_RegistroBase {
public:
    // The only field is named "Cnpj" in mixed case, and the accessor uses the same string.
    static constexpr TDefCampo Campos[] = {CampoString("Cnpj", 14)};
    TEFD_Registro_D010();
    EFD_TEXTO(Cnpj, "Cnpj")
};

// Transport document. Its line depends on the file kind: the municipality codes exist only in the
// Fiscal file, for periods from 2018 on.
class TEFD_Registro_D100 : public TEFD_RegistroBase {
public:
    // Fields run 2 to 25 in this order: COD_CTA is 23 and the municipality codes are 24 and 25,
    // which is what the numbers in GeraCampos rely on. Inserting a field here shifts them.
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("IND_OPER", 1),
        CampoStringFixo("IND_EMIT", 1),
        CampoString("COD_PART", 60),
        CampoStringFixo("COD_MOD", 2),
        CampoInteiro("COD_SIT", TEscrita::InteiroFixo, 2),
        CampoString("SER", 4),
        CampoString("SUB", SemLimite),  // as the input has it, whatever its width
        CampoInteiro64("NUM_DOC", TEscrita::Inteiro, 9),
        CampoStringFixo("CHV_CTE", 44),
        CampoData("DT_DOC", OpcaoCampo::VazioZero),
        CampoData("DT_A_P", OpcaoCampo::VazioZero),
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
        CampoInteiro("COD_MUN_ORIG", TEscrita::Inteiro, 7, OpcaoCampo::NaoLido),
        CampoInteiro("COD_MUN_DEST", TEscrita::Inteiro, 7, OpcaoCampo::NaoLido),
    };

    // DataIni is the start of the period, not the document date, and it decides the 2018 cut.
    TEFD_Registro_D100(TTipoArquivo TipoArquivo, TData DataIni);
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }
    TData DataIni() const { return MDataIni; }

    EFD_TEXTO(IndOper, "IND_OPER")
    EFD_TEXTO(IndEmit, "IND_EMIT")
    EFD_TEXTO(CodPart, "COD_PART")
    EFD_TEXTO(CodMod, "COD_MOD")
    EFD_INTEIRO(CodSit, "COD_SIT")
    EFD_TEXTO(Ser, "SER")
    EFD_TEXTO(Sub, "SUB")
    EFD_INTEIRO(NumDoc, "NUM_DOC")
    EFD_TEXTO(ChvCte, "CHV_CTE")
    EFD_DATA(DtDoc, "DT_DOC")
    EFD_DATA(DtAP, "DT_A_P")
    EFD_TEXTO(TpCtE, "TP_CT-e")
    EFD_TEXTO(ChvCteRef, "CHV_CTE_REF")
    EFD_DECIMAL(VlDoc, "VL_DOC")
    EFD_DECIMAL(VlDesc, "VL_DESC")
    EFD_TEXTO(IndFrt, "IND_FRT")
    EFD_DECIMAL(VlServ, "VL_SERV")
    EFD_DECIMAL(VlBcIcms, "VL_BC_ICMS")
    EFD_DECIMAL(VlIcms, "VL_ICMS")
    EFD_DECIMAL(VlNt, "VL_NT")
    EFD_TEXTO(CodInf, "COD_INF")
    EFD_TEXTO(CodCta, "COD_CTA")
    EFD_INTEIRO(Cod_Mun_Orig, "COD_MUN_ORIG")
    EFD_INTEIRO(Cod_Mun_Dest, "COD_MUN_DEST")

    // Kept with the document but neither read nor written.
    const std::string& Cfop() const { return MCfop; }
    // This is the value ReadCampoEspecial gives for "CFOP" in any case; it is empty until set.
    void SetCfop(std::string v) { MCfop = std::move(v); }
    const std::string& Cst() const { return MCst; }
    void SetCst(std::string v) { MCst = std::move(v); }
    double AliqIcms() const { return MAliqIcms; }
    // The rate stays 0 until it is set.
    void SetAliqIcms(double v) { MAliqIcms = v; }

private:
    TTipoArquivo MTipoArquivo;
    TData MDataIni;
    std::string MCfop;
    std::string MCst;
    double MAliqIcms = 0;
};

// PIS detail of a transport document.
class TEFD_Registro_D101 : public TEFD_RegistroBase {
public:
    // Field names here are mixed case, unlike D100's, and the accessors use the same strings.
    static constexpr TDefCampo Campos[] = {
        CampoString("Ind_Nat_Frt", 1),
        CampoDecimal("Vl_Item", 0, 2),
        CampoString("Cst_Pis", 2),
        CampoString("Nat_Bc_Cred", 2),
        CampoDecimal("Vl_Bc_Pis", 0, 2),
        CampoDecimal("Aliq_Pis", 8, 4),
        CampoDecimal("Vl_Pis", 0, 2),
        CampoString("Cod_Cta", 255),
    };

    TEFD_Registro_D101();
    EFD_TEXTO(Ind_Nat_Frt, "Ind_Nat_Frt")
    EFD_DECIMAL(Vl_Item, "Vl_Item")
    EFD_TEXTO(Cst_Pis, "Cst_Pis")
    EFD_TEXTO(Nat_Bc_Cred, "Nat_Bc_Cred")
    EFD_DECIMAL(Vl_Bc_Pis, "Vl_Bc_Pis")
    EFD_DECIMAL(Aliq_Pis, "Aliq_Pis")
    EFD_DECIMAL(Vl_Pis, "Vl_Pis")
    EFD_TEXTO(Cod_Cta, "Cod_Cta")
};

// COFINS detail of a transport document.
class TEFD_Registro_D105 : public TEFD_RegistroBase {
public:
    // Same layout as D101, with COFINS names in place of PIS.
    static constexpr TDefCampo Campos[] = {
        CampoString("Ind_Nat_Frt", 1),
        CampoDecimal("Vl_Item", 0, 2),
        CampoString("Cst_Cofins", 2),
        CampoString("Nat_Bc_Cred", 2),
        CampoDecimal("Vl_Bc_Cofins", 0, 2),
        CampoDecimal("Aliq_Cofins", 8, 4),
        CampoDecimal("Vl_Cofins", 0, 2),
        CampoString("Cod_Cta", 255),
    };

    TEFD_Registro_D105();
    EFD_TEXTO(Ind_Nat_Frt, "Ind_Nat_Frt")
    EFD_DECIMAL(Vl_Item, "Vl_Item")
    EFD_TEXTO(Cst_Cofins, "Cst_Cofins")
    EFD_TEXTO(Nat_Bc_Cred, "Nat_Bc_Cred")
    EFD_DECIMAL(Vl_Bc_Cofins, "Vl_Bc_Cofins")
    EFD_DECIMAL(Aliq_Cofins, "Aliq_Cofins")
    EFD_DECIMAL(Vl_Cofins, "Vl_Cofins")
    EFD_TEXTO(Cod_Cta, "Cod_Cta")
};

// Communication or telecommunication service document; COD_CTA and TP_ASSINANTE exist only in the
// Fiscal file.
class TEFD_Registro_D500 : public TEFD_RegistroBase {
public:
    // Fields run 2 to 24: VL_COFINS is 22, COD_CTA 23 and TP_ASSINANTE 24, so a non-Fiscal line
    // stops before the last two. Adding a field here shifts those numbers.
    static constexpr TDefCampo Campos[] = {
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
        CampoString("COD_CTA", 0, OpcaoCampo::NaoLido),
        CampoInteiro("TP_ASSINANTE", TEscrita::InteiroFixo, 1, OpcaoCampo::NaoLido),
    };

    // The file kind is fixed here; the class offers only a getter for it.
    explicit TEFD_Registro_D500(TTipoArquivo TipoArquivo);
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }

    EFD_TEXTO(IndOper, "IND_OPER")
    EFD_TEXTO(IndEmit, "IND_EMIT")
    EFD_TEXTO(CodPart, "COD_PART")
    EFD_TEXTO(CodMod, "COD_MOD")
    EFD_INTEIRO(CodSit, "COD_SIT")
    EFD_TEXTO(Ser, "SER")
    // SUB as the input has it: leading zeros kept, empty written empty.
    EFD_TEXTO(Sub, "SUB")
    EFD_INTEIRO(NumDoc, "NUM_DOC")
    EFD_DATA(DtDoc, "DT_DOC")
    EFD_DATA(DtAP, "DT_A_P")
    EFD_DECIMAL(VlDoc, "VL_DOC")
    EFD_DECIMAL(VlDesc, "VL_DESC")
    EFD_DECIMAL(VlServ, "VL_SERV")
    EFD_DECIMAL(VlServNt, "VL_SERV_NT")
    EFD_DECIMAL(VlTerc, "VL_TERC")
    EFD_DECIMAL(VlDa, "VL_DA")
    EFD_DECIMAL(VlBcIcms, "VL_BC_ICMS")
    EFD_DECIMAL(VlIcms, "VL_ICMS")
    EFD_TEXTO(CodInf, "COD_INF")
    EFD_DECIMAL(VlPis, "VL_PIS")
    EFD_DECIMAL(VlCofins, "VL_COFINS")
    EFD_TEXTO(CodCta, "COD_CTA")
    EFD_INTEIRO(TpAssinante, "TP_ASSINANTE")

private:
    TTipoArquivo MTipoArquivo;
};

class TEFD_Registro_D990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_D", TEscrita::Inteiro, 0)};
    TEFD_Registro_D990();
    EFD_INTEIRO(QtdLinD, "QTD_LIN_D")
};
