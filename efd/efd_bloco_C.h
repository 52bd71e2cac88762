#pragma once
// Block C: opening and closing records and the goods documents (C010 to C175). The retail and
// cash-register records and the utility bills have modules of their own, included at the end.
#include <string>

#include "efd/efd_encerramento.h"

class TEFD_Registro_C001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_C001();
    EFD_TEXTO(IndMov, 2)
};

class TEFD_Registro_C990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_C990();
    EFD_INTEIRO(QtdLinC, 2)
};

// Establishment.
class TEFD_Registro_C010 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C010();
    EFD_TEXTO(Cnpj, 2)
    EFD_TEXTO(Ind_Escri, 3)
};

// Goods invoice. A cancelled, denied or unused document (COD_SIT 2 to 5) keeps what it informs, and its empty
// amounts stay empty.
class TEFD_Registro_C100 : public TEFD_RegistroBase {
public:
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

    EFD_TEXTO(IndOper, 2)
    EFD_TEXTO(IndEmit, 3)
    EFD_TEXTO(CodPart, 4)
    EFD_TEXTO(CodMod, 5)
    EFD_INTEIRO(CodSit, 6)
    EFD_TEXTO(Ser, 7)
    EFD_INTEIRO(NumDoc, 8)
    EFD_TEXTO(ChvNfe, 9)
    EFD_DATA(DtDoc, 10)
    EFD_DATA(DtES, 11)
    EFD_DECIMAL(VlDoc, 12)
    EFD_TEXTO(IndPgto, 13)
    EFD_DECIMAL(VlDesc, 14)
    EFD_DECIMAL(VlAbatNt, 15)
    EFD_DECIMAL(VlMerc, 16)
    EFD_TEXTO(IndFrt, 17)
    EFD_DECIMAL(VlFrt, 18)
    EFD_DECIMAL(VlSeg, 19)
    EFD_DECIMAL(VlOutDa, 20)
    EFD_DECIMAL(VlBcIcms, 21)
    EFD_DECIMAL(VlIcms, 22)
    EFD_DECIMAL(VlBcIcmsSt, 23)
    EFD_DECIMAL(VlIcmsSt, 24)
    EFD_DECIMAL(VlIpi, 25)
    EFD_DECIMAL(VlPis, 26)
    EFD_DECIMAL(VlCofins, 27)
    EFD_DECIMAL(VlPisSt, 28)
    EFD_DECIMAL(VlCofinsSt, 29)

private:
    TTipoArquivo MTipoArquivo;
    bool MComplementarLido = false;  // the situation as read, asked by every item when it is written
};

// Complementary information of the invoice.
class TEFD_Registro_C110 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C110();
    EFD_TEXTO(CodInf, 2)
    EFD_TEXTO(TxtCompl, 3)
};

// Court or administrative process referenced by the invoice.
class TEFD_Registro_C111PisCofins : public TEFD_RegistroBase {
public:
    TEFD_Registro_C111PisCofins();
    EFD_TEXTO(NumProc, 2)
    EFD_TEXTO(IndProc, 3)
};

// Import operation.
class TEFD_Registro_C120 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C120();
    EFD_TEXTO(CodDocImp, 2)
    EFD_TEXTO(NumDocImp, 3)
    EFD_DECIMAL(PisImp, 4)
    EFD_DECIMAL(CofinsImp, 5)
    EFD_TEXTO(NumAcdraw, 6)
};

// Invoice item. The quantity is written by the situation of the parent invoice and the PIS and COFINS
// rates by their situation codes; the quantity bases and rates per quantity as the input has them.
class TEFD_Registro_C170 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C170(TTipoArquivo TipoArquivo, int pVersaoLayout);
    void LeCampos(const TItensLinha& VFItens) override;
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }

    EFD_INTEIRO(NumItem, 2)
    EFD_TEXTO(CodItem, 3)
    EFD_TEXTO(DescrCompl, 4)
    EFD_DECIMAL(Qtd, 5)
    EFD_TEXTO(Unid, 6)
    EFD_DECIMAL(VlItem, 7)
    EFD_DECIMAL(VlDesc, 8)
    EFD_TEXTO(IndMov, 9)
    EFD_TEXTO(CstIcms, 10)
    EFD_TEXTO(Cfop, 11)
    EFD_TEXTO(CodNat, 12)
    EFD_DECIMAL(VlBcIcms, 13)
    EFD_DECIMAL(AliqIcms, 14)
    EFD_DECIMAL(VlIcms, 15)
    EFD_DECIMAL(VlBcIcmsSt, 16)
    EFD_DECIMAL(AliqSt, 17)
    EFD_DECIMAL(VlIcmsSt, 18)
    EFD_TEXTO(IndApur, 19)
    EFD_TEXTO(CstIpi, 20)
    EFD_TEXTO(CodEnq, 21)
    EFD_DECIMAL(VlBcIpi, 22)
    EFD_DECIMAL(AliqIpi, 23)
    EFD_DECIMAL(VlIpi, 24)
    EFD_TEXTO(CstPis, 25)
    EFD_DECIMAL(VlBcPis, 26)
    EFD_DECIMAL(AliqPis, 27)
    EFD_DECIMAL(QuantBcPis, 28)
    EFD_DECIMAL(AliqPisVl, 29)
    EFD_DECIMAL(VlPis, 30)
    EFD_TEXTO(CstCofins, 31)
    EFD_DECIMAL(VlBcCofins, 32)
    EFD_DECIMAL(AliqCofins, 33)
    EFD_DECIMAL(QuantBcCofins, 34)
    EFD_DECIMAL(AliqCofinsVl, 35)
    EFD_DECIMAL(VlCofins, 36)
    EFD_TEXTO(CodCta, 37)
    // Not in this layout: neither read nor written.
    EFD_DECIMAL(VlAbatNt, 38)
    double Aliq_Pis_Quant() const { return MExtras ? MExtras->AliqPisQuant : 0; }
    void SetAliq_Pis_Quant(double v) { Extras().AliqPisQuant = v; }
    double Aliq_Cofins_Quant() const { return MExtras ? MExtras->AliqCofinsQuant : 0; }
    void SetAliq_Cofins_Quant(double v) { Extras().AliqCofinsQuant = v; }
    double FatConv() const { return MExtras ? MExtras->FatConv : 0; }
    void SetFatConv(double v) { Extras().FatConv = v; }

private:
    void EscreveQtd(TEFD_LineBuilder& VFBuilder) const;
    bool Complementar() const;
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
    TEFD_Registro_C175();
    EFD_TEXTO(IndVeicOper, 2)
    EFD_TEXTO(Cnpj, 3)
    EFD_TEXTO(Uf, 4)
    EFD_TEXTO(ChassiVeic, 5)
};

// Consolidated operation by CFOP: any other C175 line. Its amounts are read leniently (a text that does
// not convert gives 0).
class TEFD_Registro_C175PisCofins : public TEFD_RegistroBase {
public:
    TEFD_Registro_C175PisCofins();
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;

    EFD_TEXTO(Cfop, 2)
    EFD_DECIMAL(VlOpr, 3)
    EFD_DECIMAL(VlDesc, 4)
    EFD_TEXTO(CstPis, 5)
    EFD_DECIMAL(VlBcPis, 6)
    EFD_DECIMAL(AliqPis, 7)
    EFD_DECIMAL(QuantBcPis, 8)
    EFD_DECIMAL(AliqPisQuant, 9)
    EFD_DECIMAL(VlPis, 10)
    EFD_TEXTO(CstCofins, 11)
    EFD_DECIMAL(VlBcCofins, 12)
    EFD_DECIMAL(AliqCofins, 13)
    EFD_DECIMAL(QuantBcCofins, 14)
    EFD_DECIMAL(AliqCofinsQuant, 15)
    EFD_DECIMAL(VlCofins, 16)
    EFD_TEXTO(CodCta, 17)
    EFD_TEXTO(InfoCompl, 18)
    const std::string& CodItem() const { return MCodItem; }
    void SetCodItem(std::string v) { MCodItem = std::move(v); }

private:
    std::string MCodItem;
};

#include "efd/efd_bloco_C_varejo.h"
#include "efd/efd_bloco_C_energia.h"
