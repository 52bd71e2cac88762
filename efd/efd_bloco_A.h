#pragma once
// Block A: service documents.
#include <string>

#include "efd/efd_encerramento.h"

class TEFD_Registro_A001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_A001();
    EFD_TEXTO(IndMov, 2)
};

// Establishment of block A.
class TEFD_Registro_A010 : public TEFD_RegistroBase {
public:
    TEFD_Registro_A010();
    EFD_TEXTO(Cnpj, 2)
};

// Service invoice; a cancelled one (COD_SIT 2) keeps what it informs, and its empty amounts stay empty.
class TEFD_Registro_A100 : public TEFD_RegistroBase {
public:
    TEFD_Registro_A100();
    void LeCampos(const TItensLinha& VFItens) override;

    EFD_TEXTO(Ind_Oper, 2)
    EFD_TEXTO(Ind_Emit, 3)
    EFD_TEXTO(Cod_Part, 4)
    EFD_INTEIRO(Cod_Sit, 5)
    EFD_TEXTO(Ser, 6)
    EFD_TEXTO(Sub, 7)
    EFD_TEXTO(Num_Doc, 8)
    EFD_TEXTO(Chv_Nfse, 9)
    EFD_DATA(Dt_Doc, 10)
    EFD_DATA(Dt_Exe_Serv, 11)
    EFD_DECIMAL(Vl_Doc, 12)
    EFD_TEXTO(Ind_Pgto, 13)
    EFD_DECIMAL(Vl_Desc, 14)
    EFD_DECIMAL(Vl_Bc_Pis, 15)
    EFD_DECIMAL(Vl_Pis, 16)
    EFD_DECIMAL(Vl_Bc_Cofins, 17)
    EFD_DECIMAL(Vl_Cofins, 18)
    EFD_DECIMAL(Vl_Pis_Ret, 19)
    EFD_DECIMAL(Vl_Cofins_Ret, 20)
    EFD_DECIMAL(Vl_Iss, 21)
};

// Item of a service invoice.
class TEFD_Registro_A170 : public TEFD_RegistroBase {
public:
    TEFD_Registro_A170();
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    EFD_INTEIRO(Num_Item, 2)
    EFD_TEXTO(Cod_Item, 3)
    EFD_TEXTO(Descr_Compl, 4)
    EFD_DECIMAL(Vl_Item, 5)
    EFD_DECIMAL(Vl_Desc, 6)
    EFD_TEXTO(Nat_Bc_Cred, 7)
    EFD_TEXTO(Ind_Orig_Cred, 8)
    EFD_INTEIRO(Cst_Pis, 9)
    EFD_DECIMAL(Vl_Bc_Pis, 10)
    EFD_DECIMAL(Aliq_Pis, 11)
    EFD_DECIMAL(Vl_Pis, 12)
    EFD_INTEIRO(Cst_Cofins, 13)
    EFD_DECIMAL(Vl_Bc_Cofins, 14)
    EFD_DECIMAL(Aliq_Cofins, 15)
    EFD_DECIMAL(Vl_Cofins, 16)
    EFD_TEXTO(Cod_Cta, 17)
    EFD_TEXTO(Cod_Ccus, 18)

    // Kept with the item but neither read nor written.
    const std::string& Cfop() const { return MCfop; }
    void SetCfop(std::string v) { MCfop = std::move(v); }

private:
    std::string MCfop;
};

class TEFD_Registro_A990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_A990();
    EFD_INTEIRO(Qtd_Lin_A, 2)
};
