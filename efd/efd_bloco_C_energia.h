#pragma once
// Block C utility bills: electricity, water and gas (C500) with their PIS and COFINS details (C501,
// C505). Included by efd_bloco_C.h.
#include "efd/efd_encerramento.h"

// Utility bill. Its field-name list is the one of the Fiscal layout (26 names), so a field of the
// written (PisCofins) layout is named in messages by the name that has its number in that list.
class TEFD_Registro_C500 : public TEFD_RegistroBase {
public:
    // The fields of the PisCofins layout, fields 2 to 15.
    static constexpr TDefCampo Campos[] = {
        CampoString("COD_PART", 60),
        CampoStringFixo("COD_MOD", 2),
        CampoInteiro("COD_SIT", TEscrita::InteiroFixo, 2),
        CampoString("SER", 4),
        CampoString("SUB", SemLimite),  // as the input has it, whatever its width
        CampoInteiro64("NUM_DOC", TEscrita::Inteiro, 9),
        CampoData("DT_DOC"),
        CampoData("DT_E_S", OpcaoCampo::VazioSemValor),
        CampoDecimal("VL_DOC", 0, 2),
        CampoDecimal("VL_ICMS", 0, 2),
        CampoString("COD_INF", SemLimite),  // as the input has it, whatever its width
        CampoDecimal("VL_PIS", 0, 2),
        CampoDecimal("VL_COFINS", 0, 2),
        CampoString("CHV_DOCe", 44, OpcaoCampo::ItemOpcional),
    };

    TEFD_Registro_C500(TTipoArquivo TipoArquivo, int pVersaoLayout);
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }

    EFD_TEXTO(CodPart, "COD_PART")
    EFD_TEXTO(CodMod, "COD_MOD")
    EFD_INTEIRO(CodSit, "COD_SIT")
    EFD_TEXTO(Ser, "SER")
    EFD_TEXTO(Sub, "SUB")
    EFD_INTEIRO(NumDoc, "NUM_DOC")
    EFD_DATA(DtDoc, "DT_DOC")
    // The zero date (written empty) when the input left it empty.
    EFD_DATA(DtES, "DT_E_S")
    EFD_DECIMAL(VlDoc, "VL_DOC")
    EFD_DECIMAL(VlIcms, "VL_ICMS")
    EFD_TEXTO(CodInf, "COD_INF")
    EFD_DECIMAL(VlPis, "VL_PIS")
    EFD_DECIMAL(VlCofins, "VL_COFINS")
    // Access key of the electronic document; written from layout version 6 on.
    EFD_TEXTO(CHV_DOCe, "CHV_DOCe")

private:
    TTipoArquivo MTipoArquivo;
};

class TEFD_Registro_C501 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("CST_PIS", 2),
        CampoDecimal("VL_ITEM", 0, 2),
        CampoStringFixo("NAT_BC_CRED", 2),
        CampoDecimal("VL_BC_PIS", 0, 2),
        CampoDecimal("ALIQ_PIS", 8, 4),
        CampoDecimal("VL_PIS", 0, 2),
        CampoString("COD_CTA", 255),
    };

    TEFD_Registro_C501();
    EFD_TEXTO(CstPis, "CST_PIS")
    EFD_DECIMAL(VlItem, "VL_ITEM")
    EFD_TEXTO(NatBcCred, "NAT_BC_CRED")
    EFD_DECIMAL(VlBcPis, "VL_BC_PIS")
    EFD_DECIMAL(AliqPis, "ALIQ_PIS")
    EFD_DECIMAL(VlPis, "VL_PIS")
    EFD_TEXTO(CodCta, "COD_CTA")
};

class TEFD_Registro_C505 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoStringFixo("CST_COFINS", 2),
        CampoDecimal("VL_ITEM", 0, 2),
        CampoStringFixo("NAT_BC_CRED", 2),
        CampoDecimal("VL_BC_COFINS", 0, 2),
        CampoDecimal("ALIQ_COFINS", 8, 4),
        CampoDecimal("VL_COFINS", 0, 2),
        CampoString("COD_CTA", 255),
    };

    TEFD_Registro_C505();
    EFD_TEXTO(CstCofins, "CST_COFINS")
    EFD_DECIMAL(VlItem, "VL_ITEM")
    EFD_TEXTO(NatBcCred, "NAT_BC_CRED")
    EFD_DECIMAL(VlBcCofins, "VL_BC_COFINS")
    EFD_DECIMAL(AliqCofins, "ALIQ_COFINS")
    EFD_DECIMAL(VlCofins, "VL_COFINS")
    EFD_TEXTO(CodCta, "COD_CTA")
};
