#pragma once
// Block 1: complementary records (base adjustments, credit control, proceedings, document summaries).
#include "efd/efd_encerramento.h"

class TEFD_Registro_1001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_1001();
    EFD_INTEIRO(IndMov, 2)
};

// Detail of the adjustments of the contribution bases.
class TEFD_Registro_1050 : public TEFD_RegistroBase {
public:
    TEFD_Registro_1050();
    EFD_DATA(DtRef, 2)
    EFD_TEXTO(IndAjBc, 3)
    EFD_TEXTO(Cnpj, 4)
    EFD_DECIMAL(VlAjTot, 5)
    EFD_DECIMAL(VlAjCST01, 6)
    EFD_DECIMAL(VlAjCST02, 7)
    EFD_DECIMAL(VlAjCST03, 8)
    EFD_DECIMAL(VlAjCST04, 9)
    EFD_DECIMAL(VlAjCST05, 10)
    EFD_DECIMAL(VlAjCST06, 11)
    EFD_DECIMAL(VlAjCST07, 12)
    EFD_DECIMAL(VlAjCST08, 13)
    EFD_DECIMAL(VlAjCST09, 14)
    EFD_DECIMAL(VlAjCST49, 15)
    EFD_DECIMAL(VlAjCST99, 16)
    EFD_TEXTO(IndAprop, 17)
    EFD_TEXTO(NumRec, 18)
    EFD_TEXTO(InfoCompl, 19)
};

// Control of PIS credits. Written with a CNPJ_SUC of any length up to 14 and COD_CRED without padding.
class TEFD_Registro_1100PisCofins : public TEFD_RegistroBase {
public:
    TEFD_Registro_1100PisCofins();
    EFD_INTEIRO(Per_Apu_Cred, 2)
    EFD_INTEIRO(Orig_Cred, 3)
    EFD_TEXTO(Cnpj_Suc, 4)
    EFD_INTEIRO(Cod_Cred, 5)
    EFD_DECIMAL(Vl_Cred_Apu, 6)
    EFD_DECIMAL(Vl_Cred_Ext_Apu, 7)
    EFD_DECIMAL(Vl_Tot_Cred_Apu, 8)
    EFD_DECIMAL(Vl_Cred_Desc_Pa_Ant, 9)
    EFD_DECIMAL(Vl_Cred_Per_Pa_Ant, 10)
    EFD_DECIMAL(Vl_Cred_Dcomp_Pa_Ant, 11)
    EFD_DECIMAL(Sd_Cred_Disp_Efd, 12)
    EFD_DECIMAL(Vl_Cred_Desc_Efd, 13)
    EFD_DECIMAL(Vl_Cred_Per_Efd, 14)
    EFD_DECIMAL(Vl_Cred_Dcomp_Efd, 15)
    EFD_DECIMAL(Vl_Cred_Trans, 16)
    EFD_DECIMAL(Vl_Cred_Out, 17)
    EFD_DECIMAL(Sld_Cred_Fim, 18)
};

// Control of COFINS credits. Same fields as 1100, but CNPJ_SUC is empty or exactly 14 characters and
// COD_CRED is padded with zeros to 3 digits.
class TEFD_Registro_1500PisCofins : public TEFD_RegistroBase {
public:
    TEFD_Registro_1500PisCofins();
    EFD_INTEIRO(PerApuCred, 2)
    EFD_INTEIRO(OrigCred, 3)
    EFD_TEXTO(CnpjSuc, 4)
    EFD_INTEIRO(CodCred, 5)
    EFD_DECIMAL(VlCredApu, 6)
    EFD_DECIMAL(VlCredExtApu, 7)
    EFD_DECIMAL(VlTotCredApu, 8)
    EFD_DECIMAL(VlCredDescPaAnt, 9)
    EFD_DECIMAL(VlCredPerPaAnt, 10)
    EFD_DECIMAL(VlCredDcompPaAnt, 11)
    EFD_DECIMAL(SdCredDispEfd, 12)
    EFD_DECIMAL(VlCredDescEfd, 13)
    EFD_DECIMAL(VlCredPerEfd, 14)
    EFD_DECIMAL(VlCredDcompEfd, 15)
    EFD_DECIMAL(VlCredTrans, 16)
    EFD_DECIMAL(VlCredOut, 17)
    EFD_DECIMAL(SldCredFim, 18)
};

// Consolidation of the documents issued in the period. Its integer fields read as 0 when the item is
// not an integer; an empty situation or CST is no value, an empty quantity or CFOP is 0.
class TEFD_Registro_1900PisCofins : public TEFD_RegistroBase {
public:
    TEFD_Registro_1900PisCofins();
    void LeCampos(const TItensLinha& VFItens) override;
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    EFD_TEXTO(Cnpj, 2)
    EFD_TEXTO(Cod_Mod, 3)
    EFD_TEXTO(SER, 4)
    EFD_TEXTO(Sub_Ser, 5)
    EFD_INTEIRO(Cod_Sit, 6)
    EFD_DECIMAL(Vl_Tot_Rec, 7)
    EFD_INTEIRO(Quant_Doc, 8)
    EFD_INTEIRO(Cst_Pis, 9)
    EFD_INTEIRO(Cst_Cofins, 10)
    EFD_INTEIRO(Cfop, 11)
    EFD_TEXTO(Inf_Compl, 12)
    EFD_TEXTO(Cod_Cta, 13)
};

// Court action (kind rgEFD1010).
class TEFD_Registro_1010_PisCofins : public TEFD_RegistroBase {
public:
    TEFD_Registro_1010_PisCofins();
    EFD_TEXTO(NUM_PROC, 2)
    EFD_TEXTO(ID_SEC_JUD, 3)
    EFD_TEXTO(ID_VARA, 4)
    EFD_TEXTO(IND_NAT_ACAO, 5)
    EFD_TEXTO(DESC_DEC_JUD, 6)
    EFD_DATA(DT_SENT_JUD, 7)
};

// Administrative proceeding (kind rgEFD1020PisCofins).
class TEFD_Registro_1020_PisCofins : public TEFD_RegistroBase {
public:
    TEFD_Registro_1020_PisCofins();
    EFD_TEXTO(NUM_PROC, 2)
    EFD_TEXTO(IND_NAT_ACAO, 3)
    EFD_DATA(DT_DEC_ADM, 4)
};

class TEFD_Registro_1990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_1990();
    EFD_INTEIRO(QtdLin1, 2)
};
