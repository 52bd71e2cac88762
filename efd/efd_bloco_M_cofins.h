#pragma once
// Block M, COFINS side: the twins of the PIS records, field for field with COFINS names: credits
// (M500, M505), totals (M600) with debits by revenue code (M605), contribution by code (M610),
// adjustments (M615, M620), untaxed revenue (M800, M810).
#include "efd/efd_bloco_M.h"

class TEFD_Registro_M500 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M500();
    EFD_TEXTO(CodCred, 2)
    EFD_INTEIRO(IndCredOri, 3)
    EFD_DECIMAL(VlBcCofins, 4)
    EFD_DECIMAL(AliqCofins, 5)
    EFD_DECIMAL(QuantBcCofins, 6)
    EFD_DECIMAL(AliqCofinsQuant, 7)
    EFD_DECIMAL(VlCred, 8)
    EFD_DECIMAL(VlAjusAcres, 9)
    EFD_DECIMAL(VlAjusReduc, 10)
    EFD_DECIMAL(VlCredDifer, 11)
    EFD_DECIMAL(VlCredDisp, 12)
    EFD_TEXTO(IndDescCred, 13)
    EFD_DECIMAL(VlCredDesc, 14)
    EFD_DECIMAL(SldCred, 15)
};

class TEFD_Registro_M505 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M505();
    EFD_TEXTO(NatBcCred, 2)
    EFD_TEXTO(CstCofins, 3)
    EFD_DECIMAL(VlBcCofinsTot, 4)
    EFD_DECIMAL(VlBcCofinsCum, 5)
    EFD_DECIMAL(VlBcCofinsNc, 6)
    EFD_DECIMAL(VlBcCofins, 7)
    EFD_DECIMAL(QuantBcCofinsTot, 8)
    EFD_DECIMAL(QuantBcCofins, 9)
    EFD_TEXTO(DescCred, 10)
};

class TEFD_Registro_M600 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M600();
    EFD_DECIMAL(VlTotContNcPer, 2)
    EFD_DECIMAL(VlTotCredDesc, 3)
    EFD_DECIMAL(VlTotCredDescAnt, 4)
    EFD_DECIMAL(VlTotContNcDev, 5)
    EFD_DECIMAL(VlRetNc, 6)
    EFD_DECIMAL(VlOutDedNc, 7)
    EFD_DECIMAL(VlContNcRec, 8)
    EFD_DECIMAL(VlTotContCumPer, 9)
    EFD_DECIMAL(VlRetCum, 10)
    EFD_DECIMAL(VlOutDedCum, 11)
    EFD_DECIMAL(VlContCumRec, 12)
    EFD_DECIMAL(VlTotContRec, 13)
};

class TEFD_Registro_M605 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M605();
    EFD_TEXTO(NumCampo, 2)
    EFD_TEXTO(DctfCofins, 3)
    EFD_DECIMAL(VlCofinsTot, 4)
};

class TEFD_Registro_M610 : public TEFD_RegistroContribuicaoPorCodigo {
public:
    explicit TEFD_Registro_M610(int pVersaoLayout);
    EFD_TEXTO(CodCont, 2)
    EFD_DECIMAL(VlRecBrt, 3)
    EFD_DECIMAL(VlBcCont, 4)
    EFD_DECIMAL(VlAjusAcresBcCofins, 5)
    EFD_DECIMAL(VlAjusReducBcCofins, 6)
    EFD_DECIMAL(VlBcContAjus, 7)
    EFD_DECIMAL(AliqCofins, 8)
    EFD_DECIMAL(QuantBcCofins, 9)
    EFD_DECIMAL(AliqCofinsQuant, 10)
    EFD_DECIMAL(VlContApur, 11)
    EFD_DECIMAL(VlAjusAcres, 12)
    EFD_DECIMAL(VlAjusReduc, 13)
    EFD_DECIMAL(VlContDifer, 14)
    EFD_DECIMAL(VlContDiferAnt, 15)
    EFD_DECIMAL(VlContPer, 16)
};

class TEFD_Registro_M615 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M615();
    EFD_TEXTO(IndAjBc, 2)
    EFD_DECIMAL(VlAjBc, 3)
    EFD_TEXTO(CodAjBc, 4)
    EFD_TEXTO(NumDoc, 5)
    EFD_TEXTO(DescrAjBc, 6)
    EFD_DATA(DtRef, 7)
    EFD_TEXTO(CodCta, 8)
    EFD_TEXTO(Cnpj, 9)
    EFD_TEXTO(InfoCompl, 10)
};

class TEFD_Registro_M620 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M620();
    EFD_TEXTO(IndAj, 2)
    EFD_DECIMAL(VlAj, 3)
    EFD_TEXTO(CodAj, 4)
    EFD_TEXTO(NumDoc, 5)
    EFD_TEXTO(DescrAj, 6)
    EFD_DATA(DtRef, 7)
};

// Its names list and properties are in mixed case.
class TEFD_Registro_M800 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M800();
    EFD_TEXTO(Cst_Cofins, 2)
    EFD_DECIMAL(Vl_Tot_Rec, 3)
    EFD_TEXTO(Cod_Cta, 4)
    EFD_TEXTO(Desc_Compl, 5)
};

class TEFD_Registro_M810 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M810();
    EFD_TEXTO(NatRec, 2)
    EFD_DECIMAL(VlRec, 3)
    EFD_TEXTO(CodCta, 4)
    EFD_TEXTO(DescCompl, 5)
};
