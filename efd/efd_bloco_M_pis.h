#pragma once
// Block M, PIS/PASEP side: credits (M100, M105), contribution totals (M200) with debits by revenue code
// (M205), contribution by code (M210), adjustments (M215, M220), untaxed revenue (M400, M410).
#include "efd/efd_bloco_M.h"

class TEFD_Registro_M100 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M100();
    EFD_TEXTO(CodCred, 2)
    EFD_INTEIRO(IndCredOri, 3)
    EFD_DECIMAL(VlBcPis, 4)
    EFD_DECIMAL(AliqPis, 5)
    EFD_DECIMAL(QuantBcPis, 6)
    EFD_DECIMAL(AliqPisQuant, 7)
    EFD_DECIMAL(VlCred, 8)
    EFD_DECIMAL(VlAjusAcres, 9)
    EFD_DECIMAL(VlAjusReduc, 10)
    EFD_DECIMAL(VlCredDif, 11)
    EFD_DECIMAL(VlCredDisp, 12)
    EFD_TEXTO(IndDescCred, 13)
    EFD_DECIMAL(VlCredDesc, 14)
    EFD_DECIMAL(SldCred, 15)
};

class TEFD_Registro_M105 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M105();
    EFD_TEXTO(NatBcCred, 2)
    EFD_TEXTO(CstPis, 3)
    EFD_DECIMAL(VlBcPisTot, 4)
    EFD_DECIMAL(VlBcPisCum, 5)
    EFD_DECIMAL(VlBcPisNc, 6)
    EFD_DECIMAL(VlBcPis, 7)
    EFD_DECIMAL(QuantBcPisTot, 8)
    EFD_DECIMAL(QuantBcPis, 9)
    EFD_TEXTO(DescCred, 10)
};

class TEFD_Registro_M200 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M200();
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

class TEFD_Registro_M205 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M205();
    EFD_TEXTO(NumCampo, 2)
    EFD_TEXTO(DctfPis, 3)
    EFD_DECIMAL(VlPisTot, 4)
};

class TEFD_Registro_M210 : public TEFD_RegistroContribuicaoPorCodigo {
public:
    explicit TEFD_Registro_M210(int pVersaoLayout);
    EFD_TEXTO(CodCont, 2)
    EFD_DECIMAL(VlRecBrt, 3)
    EFD_DECIMAL(VlBcCont, 4)
    EFD_DECIMAL(VlAjusAcresBcPis, 5)
    EFD_DECIMAL(VlAjusReducBcPis, 6)
    EFD_DECIMAL(VlBcContAjus, 7)
    EFD_DECIMAL(AliqPis, 8)
    EFD_DECIMAL(QuantBcPis, 9)
    EFD_DECIMAL(AliqPisQuant, 10)
    EFD_DECIMAL(VlContApur, 11)
    EFD_DECIMAL(VlAjusAcres, 12)
    EFD_DECIMAL(VlAjusReduc, 13)
    EFD_DECIMAL(VlContDifer, 14)
    EFD_DECIMAL(VlContDiferAnt, 15)
    EFD_DECIMAL(VlContPer, 16)
};

class TEFD_Registro_M215 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M215();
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

class TEFD_Registro_M220 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M220();
    EFD_TEXTO(IndAj, 2)
    EFD_DECIMAL(VlAj, 3)
    EFD_TEXTO(CodAj, 4)
    EFD_TEXTO(NumDoc, 5)
    EFD_TEXTO(DescrAj, 6)
    EFD_DATA(DtRef, 7)
};

class TEFD_Registro_M400 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M400();
    EFD_TEXTO(CstPis, 2)
    EFD_DECIMAL(VlTotRec, 3)
    EFD_TEXTO(CodCta, 4)
    EFD_TEXTO(DescCompl, 5)
};

class TEFD_Registro_M410 : public TEFD_RegistroBase {
public:
    TEFD_Registro_M410();
    EFD_TEXTO(NatRec, 2)
    EFD_DECIMAL(VlRec, 3)
    EFD_TEXTO(CodCta, 4)
    EFD_TEXTO(DescCompl, 5)
};
