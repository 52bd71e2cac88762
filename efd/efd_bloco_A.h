/*
 * Declares block A's records: the opening A001, the establishment A010, the service invoice A100
 * with its item A170, and the closer A990. Each class lists its fields in a static constexpr
 * Campos array. The order of that array fixes the field positions, with the first entry being
 * field 2. Accessor macros such as EFD_TEXTO and EFD_DECIMAL give typed access by field name. A100
 * overrides LeCampos so a cancelled invoice reads its amounts without values, and A170 overrides
 * ReadCampoEspecial to expose a CFOP kept outside its fields.
 */
#pragma once
// Block A: service documents.
#include <string>

#include "efd/efd_encerramento.h"

class TEFD_Registro_A001 : public TEFD_RegistroAbertura {
public:
    static constexpr TDefCampo Campos[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
    TEFD_Registro_A001();
    EFD_TEXTO(IndMov, "IND_MOV")
};

// Establishment of block A.
class TEFD_Registro_A010 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {CampoStringFixo("Cnpj", 14)};
    TEFD_Registro_A010();
    EFD_TEXTO(Cnpj, "Cnpj")
};

// Service invoice; a cancelled one (COD_SIT 2) keeps what it informs, and its empty amounts stay empty.
class TEFD_Registro_A100 : public TEFD_RegistroBase {
public:
    // Positions follow this order: COD_SIT is field 5, DT_EXE_SERV is field 11 and VL_DOC is field
    // 12. A100::LeCampos splits its reading at 11 and 12, so inserting a field before VL_DOC
    // shifts that split.
    static constexpr TDefCampo Campos[] = {
        CampoString("IND_OPER", 1),
        CampoString("IND_EMIT", 1),
        CampoString("COD_PART", 60),
        CampoInteiro("COD_SIT", TEscrita::InteiroFixo, 2),
        CampoString("SER", 20),
        CampoString("SUB", 20),
        CampoString("NUM_DOC", 60),
        CampoString("CHV_NFSE", 60),
        CampoData("DT_DOC", OpcaoCampo::VazioZero),
        CampoData("DT_EXE_SERV", OpcaoCampo::VazioZero),
        CampoDecimal("VL_DOC", 0, 2),
        CampoString("IND_PGTO", 1),
        CampoDecimal("VL_DESC", 0, 2),
        CampoDecimal("VL_BC_PIS", 0, 2),
        CampoDecimal("VL_PIS", 0, 2),
        CampoDecimal("VL_BC_COFINS", 0, 2),
        CampoDecimal("VL_COFINS", 0, 2),
        CampoDecimal("VL_PIS_RET", 0, 2),
        CampoDecimal("VL_COFINS_RET", 0, 2),
        CampoDecimal("VL_ISS", 0, 2),
    };

    TEFD_Registro_A100();
    // Reads fields 2 to 11 normally, then reads fields 12 onward either normally or without
    // values, depending on COD_SIT.
    void LeCampos(const TItensLinha& VFItens) override;

    EFD_TEXTO(Ind_Oper, "IND_OPER")
    EFD_TEXTO(Ind_Emit, "IND_EMIT")
    EFD_TEXTO(Cod_Part, "COD_PART")
    EFD_INTEIRO(Cod_Sit, "COD_SIT")
    EFD_TEXTO(Ser, "SER")
    EFD_TEXTO(Sub, "SUB")
    EFD_TEXTO(Num_Doc, "NUM_DOC")
    EFD_TEXTO(Chv_Nfse, "CHV_NFSE")
    EFD_DATA(Dt_Doc, "DT_DOC")
    EFD_DATA(Dt_Exe_Serv, "DT_EXE_SERV")
    EFD_DECIMAL(Vl_Doc, "VL_DOC")
    EFD_TEXTO(Ind_Pgto, "IND_PGTO")
    EFD_DECIMAL(Vl_Desc, "VL_DESC")
    EFD_DECIMAL(Vl_Bc_Pis, "VL_BC_PIS")
    EFD_DECIMAL(Vl_Pis, "VL_PIS")
    EFD_DECIMAL(Vl_Bc_Cofins, "VL_BC_COFINS")
    EFD_DECIMAL(Vl_Cofins, "VL_COFINS")
    EFD_DECIMAL(Vl_Pis_Ret, "VL_PIS_RET")
    EFD_DECIMAL(Vl_Cofins_Ret, "VL_COFINS_RET")
    EFD_DECIMAL(Vl_Iss, "VL_ISS")
};

// Item of a service invoice.
class TEFD_Registro_A170 : public TEFD_RegistroBase {
public:
    // A170 overrides neither LeCampos nor GeraCampos, so every field here is read and written by
    // the base class as this list declares it.
    static constexpr TDefCampo Campos[] = {
        CampoInteiro("NUM_ITEM", TEscrita::InteiroFixo, 4),
        CampoString("COD_ITEM", 60),
        CampoString("DESCR_COMPL", SemLimite),
        CampoDecimal("VL_ITEM", 0, 2),
        CampoDecimal("VL_DESC", 0, 2),
        CampoString("NAT_BC_CRED", 2),
        CampoString("IND_ORIG_CRED", 2),
        CampoInteiro("CST_PIS", TEscrita::InteiroFixo, 2),
        CampoDecimal("VL_BC_PIS", 0, 2),
        CampoDecimal("ALIQ_PIS", 0, 2),
        CampoDecimal("VL_PIS", 0, 2),
        CampoInteiro("CST_COFINS", TEscrita::InteiroFixo, 2),
        CampoDecimal("VL_BC_COFINS", 0, 2),
        CampoDecimal("ALIQ_COFINS", 6, 2),
        CampoDecimal("VL_COFINS", 0, 2),
        CampoString("COD_CTA", 255),
        CampoString("COD_CCUS", 255),
    };

    TEFD_Registro_A170();
    // Answers "CFOP" in any letter case from MCfop and passes every other name, uppercased, to the
    // base.
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    EFD_INTEIRO(Num_Item, "NUM_ITEM")
    EFD_TEXTO(Cod_Item, "COD_ITEM")
    EFD_TEXTO(Descr_Compl, "DESCR_COMPL")
    EFD_DECIMAL(Vl_Item, "VL_ITEM")
    EFD_DECIMAL(Vl_Desc, "VL_DESC")
    EFD_TEXTO(Nat_Bc_Cred, "NAT_BC_CRED")
    EFD_TEXTO(Ind_Orig_Cred, "IND_ORIG_CRED")
    EFD_INTEIRO(Cst_Pis, "CST_PIS")
    EFD_DECIMAL(Vl_Bc_Pis, "VL_BC_PIS")
    EFD_DECIMAL(Aliq_Pis, "ALIQ_PIS")
    EFD_DECIMAL(Vl_Pis, "VL_PIS")
    EFD_INTEIRO(Cst_Cofins, "CST_COFINS")
    EFD_DECIMAL(Vl_Bc_Cofins, "VL_BC_COFINS")
    EFD_DECIMAL(Aliq_Cofins, "ALIQ_COFINS")
    EFD_DECIMAL(Vl_Cofins, "VL_COFINS")
    EFD_TEXTO(Cod_Cta, "COD_CTA")
    EFD_TEXTO(Cod_Ccus, "COD_CCUS")

    // Kept with the item but neither read nor written.
    const std::string& Cfop() const { return MCfop; }
    void SetCfop(std::string v) { MCfop = std::move(v); }

private:
    // Empty until SetCfop is called. It is not a Campos entry, so it is reached only through
    // Cfop() or ReadCampoEspecial("CFOP").
    std::string MCfop;
};

class TEFD_Registro_A990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("Qtd_Lin_A", TEscrita::Inteiro, 0)};
    TEFD_Registro_A990();
    EFD_INTEIRO(Qtd_Lin_A, "Qtd_Lin_A")
};
