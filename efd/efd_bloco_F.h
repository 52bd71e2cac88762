#pragma once
// Block F: other operations.
#include "efd/efd_encerramento.h"

class TEFD_Registro_F001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_F001();
    EFD_TEXTO(IndMov, 2)
};

// Establishment of block F.
class TEFD_Registro_F010 : public TEFD_RegistroBase {
public:
    TEFD_Registro_F010();
    EFD_TEXTO(Cnpj, 2)
};

// Other operation generating credit or contribution.
class TEFD_Registro_F100 : public TEFD_RegistroBase {
public:
    TEFD_Registro_F100();
    EFD_TEXTO(IndOper, 2)
    EFD_TEXTO(CodPart, 3)
    EFD_TEXTO(CodItem, 4)
    EFD_DATA(DtOper, 5)
    EFD_DECIMAL(VlOper, 6)
    EFD_TEXTO(CstPis, 7)
    EFD_DECIMAL(VlBcPis, 8)
    EFD_DECIMAL(AliqPis, 9)
    EFD_DECIMAL(VlPis, 10)
    EFD_TEXTO(CstCofins, 11)
    EFD_DECIMAL(VlBcCofins, 12)
    EFD_DECIMAL(AliqCofins, 13)
    EFD_DECIMAL(VlCofins, 14)
    EFD_TEXTO(NatBcCred, 15)
    EFD_TEXTO(IndOrigCred, 16)
    EFD_TEXTO(CodCta, 17)
    EFD_TEXTO(CodCCus, 18)
    EFD_TEXTO(DescDocOper, 19)
};

// Revenue on the accrual basis (presumed profit).
class TEFD_Registro_F550 : public TEFD_RegistroBase {
public:
    TEFD_Registro_F550();
    EFD_DECIMAL(Vl_Rec_Comp, 2)
    EFD_INTEIRO(Cst_Pis, 3)
    EFD_DECIMAL(Vl_Desc_Pis, 4)
    EFD_DECIMAL(Vl_Bc_Pis, 5)
    EFD_DECIMAL(Aliq_Pis, 6)
    EFD_DECIMAL(Vl_Pis, 7)
    EFD_INTEIRO(Cst_Cofins, 8)
    EFD_DECIMAL(Vl_Desc_Cofins, 9)
    EFD_DECIMAL(Vl_Bc_Cofins, 10)
    EFD_DECIMAL(Aliq_Cofins, 11)
    EFD_DECIMAL(Vl_Cofins, 12)
    EFD_TEXTO(Cod_Mod, 13)
    EFD_TEXTO(CFOP, 14)
    EFD_TEXTO(Cod_Cta, 15)
    EFD_TEXTO(Info_Compl, 16)
};

class TEFD_Registro_F990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_F990();
    EFD_INTEIRO(QtdLinF, 2)
};
