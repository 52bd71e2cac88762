#pragma once
// Block C utility bills: electricity, water and gas (C500) with their PIS and COFINS details (C501,
// C505). Included by efd_bloco_C.h.
#include "efd/efd_encerramento.h"

// Utility bill. Its field-name list is the one of the Fiscal layout (26 names), so a field of the
// written (PisCofins) layout is named in messages by the name that has its number in that list.
class TEFD_Registro_C500 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C500(TTipoArquivo TipoArquivo, int pVersaoLayout);
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }

    EFD_TEXTO(CodPart, 2)
    EFD_TEXTO(CodMod, 3)
    EFD_INTEIRO(CodSit, 4)
    EFD_TEXTO(Ser, 5)
    EFD_TEXTO(Sub, 6)
    EFD_INTEIRO(NumDoc, 7)
    EFD_DATA(DtDoc, 8)
    // The zero date (written empty) when the input left it empty.
    EFD_DATA(DtES, 9)
    EFD_DECIMAL(VlDoc, 10)
    EFD_DECIMAL(VlIcms, 11)
    EFD_TEXTO(CodInf, 12)
    EFD_DECIMAL(VlPis, 13)
    EFD_DECIMAL(VlCofins, 14)
    // Access key of the electronic document; written from layout version 6 on.
    EFD_TEXTO(CHV_DOCe, 15)

private:
    TTipoArquivo MTipoArquivo;
};

class TEFD_Registro_C501 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C501();
    EFD_TEXTO(CstPis, 2)
    EFD_DECIMAL(VlItem, 3)
    EFD_TEXTO(NatBcCred, 4)
    EFD_DECIMAL(VlBcPis, 5)
    EFD_DECIMAL(AliqPis, 6)
    EFD_DECIMAL(VlPis, 7)
    EFD_TEXTO(CodCta, 8)
};

class TEFD_Registro_C505 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C505();
    EFD_TEXTO(CstCofins, 2)
    EFD_DECIMAL(VlItem, 3)
    EFD_TEXTO(NatBcCred, 4)
    EFD_DECIMAL(VlBcCofins, 5)
    EFD_DECIMAL(AliqCofins, 6)
    EFD_DECIMAL(VlCofins, 7)
    EFD_TEXTO(CodCta, 8)
};
