#pragma once
// Block D: transport and communication documents.
#include <string>

#include "efd/efd_encerramento.h"

class TEFD_Registro_D001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_D001();
    EFD_TEXTO(IndMov, 2)
};

// Establishment of block D.
class TEFD_Registro_D010 : public TEFD_RegistroBase {
public:
    TEFD_Registro_D010();
    EFD_TEXTO(Cnpj, 2)
};

// Transport document. Its line depends on the file kind: the municipality codes exist only in the
// Fiscal file, for periods from 2018 on.
class TEFD_Registro_D100 : public TEFD_RegistroBase {
public:
    TEFD_Registro_D100(TTipoArquivo TipoArquivo, TData DataIni);
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }
    TData DataIni() const { return MDataIni; }

    EFD_TEXTO(IndOper, 2)
    EFD_TEXTO(IndEmit, 3)
    EFD_TEXTO(CodPart, 4)
    EFD_TEXTO(CodMod, 5)
    EFD_INTEIRO(CodSit, 6)
    EFD_TEXTO(Ser, 7)
    EFD_TEXTO(Sub, 8)
    EFD_INTEIRO(NumDoc, 9)
    EFD_TEXTO(ChvCte, 10)
    EFD_DATA(DtDoc, 11)
    EFD_DATA(DtAP, 12)
    EFD_TEXTO(TpCtE, 13)
    EFD_TEXTO(ChvCteRef, 14)
    EFD_DECIMAL(VlDoc, 15)
    EFD_DECIMAL(VlDesc, 16)
    EFD_TEXTO(IndFrt, 17)
    EFD_DECIMAL(VlServ, 18)
    EFD_DECIMAL(VlBcIcms, 19)
    EFD_DECIMAL(VlIcms, 20)
    EFD_DECIMAL(VlNt, 21)
    EFD_TEXTO(CodInf, 22)
    EFD_TEXTO(CodCta, 23)
    EFD_INTEIRO(Cod_Mun_Orig, 24)
    EFD_INTEIRO(Cod_Mun_Dest, 25)

    // Kept with the document but neither read nor written.
    const std::string& Cfop() const { return MCfop; }
    void SetCfop(std::string v) { MCfop = std::move(v); }
    const std::string& Cst() const { return MCst; }
    void SetCst(std::string v) { MCst = std::move(v); }
    double AliqIcms() const { return MAliqIcms; }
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
    TEFD_Registro_D101();
    EFD_TEXTO(Ind_Nat_Frt, 2)
    EFD_DECIMAL(Vl_Item, 3)
    EFD_TEXTO(Cst_Pis, 4)
    EFD_TEXTO(Nat_Bc_Cred, 5)
    EFD_DECIMAL(Vl_Bc_Pis, 6)
    EFD_DECIMAL(Aliq_Pis, 7)
    EFD_DECIMAL(Vl_Pis, 8)
    EFD_TEXTO(Cod_Cta, 9)
};

// COFINS detail of a transport document.
class TEFD_Registro_D105 : public TEFD_RegistroBase {
public:
    TEFD_Registro_D105();
    EFD_TEXTO(Ind_Nat_Frt, 2)
    EFD_DECIMAL(Vl_Item, 3)
    EFD_TEXTO(Cst_Cofins, 4)
    EFD_TEXTO(Nat_Bc_Cred, 5)
    EFD_DECIMAL(Vl_Bc_Cofins, 6)
    EFD_DECIMAL(Aliq_Cofins, 7)
    EFD_DECIMAL(Vl_Cofins, 8)
    EFD_TEXTO(Cod_Cta, 9)
};

// Communication or telecommunication service document; COD_CTA and TP_ASSINANTE exist only in the
// Fiscal file.
class TEFD_Registro_D500 : public TEFD_RegistroBase {
public:
    explicit TEFD_Registro_D500(TTipoArquivo TipoArquivo);
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }

    EFD_TEXTO(IndOper, 2)
    EFD_TEXTO(IndEmit, 3)
    EFD_TEXTO(CodPart, 4)
    EFD_TEXTO(CodMod, 5)
    EFD_INTEIRO(CodSit, 6)
    EFD_TEXTO(Ser, 7)
    // SUB as the input has it: leading zeros kept, empty written empty.
    EFD_TEXTO(Sub, 8)
    EFD_INTEIRO(NumDoc, 9)
    EFD_DATA(DtDoc, 10)
    EFD_DATA(DtAP, 11)
    EFD_DECIMAL(VlDoc, 12)
    EFD_DECIMAL(VlDesc, 13)
    EFD_DECIMAL(VlServ, 14)
    EFD_DECIMAL(VlServNt, 15)
    EFD_DECIMAL(VlTerc, 16)
    EFD_DECIMAL(VlDa, 17)
    EFD_DECIMAL(VlBcIcms, 18)
    EFD_DECIMAL(VlIcms, 19)
    EFD_TEXTO(CodInf, 20)
    EFD_DECIMAL(VlPis, 21)
    EFD_DECIMAL(VlCofins, 22)
    EFD_TEXTO(CodCta, 23)
    EFD_INTEIRO(TpAssinante, 24)

private:
    TTipoArquivo MTipoArquivo;
};

class TEFD_Registro_D990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_D990();
    EFD_INTEIRO(QtdLinD, 2)
};
