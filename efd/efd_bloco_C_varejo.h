#pragma once
// Block C retail records: consumer sales notes (C380 to C385), fiscal cash registers with their
// Z-reductions (C400 to C485) and the consolidation of cash-register documents (C490 to C495).
// Included by efd_bloco_C.h.
#include "efd/efd_encerramento.h"

// Consolidation of consumer sales notes (model 02).
class TEFD_Registro_C380 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C380();
    EFD_TEXTO(CodMod, 2)
    EFD_DATA(DtDocIni, 3)
    EFD_DATA(DtDocFin, 4)
    // Optional: without a value (TemValor false) when the input left it empty; written empty then.
    EFD_INTEIRO(NumDocIni, 5)
    EFD_INTEIRO(NumDocFin, 6)
    EFD_DECIMAL(VlDoc, 7)
    EFD_DECIMAL(VlDocCanc, 8)
};

class TEFD_Registro_C381 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C381();
    EFD_TEXTO(CstPis, 2)
    EFD_TEXTO(CodItem, 3)
    EFD_DECIMAL(VlItem, 4)
    EFD_DECIMAL(VlBcPis, 5)
    EFD_DECIMAL(AliqPis, 6)
    EFD_DECIMAL(QuantBcPis, 7)
    EFD_DECIMAL(AliqPisQuant, 8)
    EFD_DECIMAL(VlPis, 9)
    EFD_TEXTO(CodCta, 10)
};

class TEFD_Registro_C385 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C385();
    EFD_TEXTO(CstCofins, 2)
    EFD_TEXTO(CodItem, 3)
    EFD_DECIMAL(VlItem, 4)
    EFD_DECIMAL(VlBcCofins, 5)
    EFD_DECIMAL(AliqCofins, 6)
    EFD_DECIMAL(QuantBcCofins, 7)
    EFD_DECIMAL(AliqCofinsQuant, 8)
    EFD_DECIMAL(VlCofins, 9)
    EFD_TEXTO(CodCta, 10)
};

// Fiscal cash-register equipment.
class TEFD_Registro_C400 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C400();
    EFD_TEXTO(CodMod, 2)
    EFD_TEXTO(EcfMod, 3)
    EFD_TEXTO(EcfFab, 4)
    EFD_INTEIRO(EcfCx, 5)
};

// Daily Z-reduction. Can fold a C481 or C485 into an existing child with the same key.
class TEFD_Registro_C405 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C405();
    bool SomaRegistroExistente(TEFD_RegistroBase* VFRegistro) override;
    EFD_DATA(DtDoc, 2)
    EFD_INTEIRO(Cro, 3)
    EFD_INTEIRO(Crz, 4)
    EFD_INTEIRO(NumCooFin, 5)
    EFD_DECIMAL(GtFin, 6)
    EFD_DECIMAL(VlBrt, 7)
};

// PIS summary of the Z-reduction by item.
class TEFD_Registro_C481 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C481();
    EFD_TEXTO(CstPis, 2)
    EFD_DECIMAL(VlItem, 3)
    EFD_DECIMAL(VlBcPis, 4)
    EFD_DECIMAL(AliqPis, 5)
    EFD_DECIMAL(QuantBcPis, 6)
    EFD_DECIMAL(AliqPisQuant, 7)
    EFD_DECIMAL(VlPis, 8)
    EFD_TEXTO(CodItem, 9)
    EFD_TEXTO(CodCta, 10)
};

// COFINS summary of the Z-reduction by item.
class TEFD_Registro_C485 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C485();
    EFD_TEXTO(CstCofins, 2)
    EFD_DECIMAL(VlItem, 3)
    EFD_DECIMAL(VlBcCofins, 4)
    EFD_DECIMAL(AliqCofins, 5)
    EFD_DECIMAL(QuantBcCofins, 6)
    EFD_DECIMAL(AliqCofinsQuant, 7)
    EFD_DECIMAL(VlCofins, 8)
    EFD_TEXTO(CodItem, 9)
    EFD_TEXTO(CodCta, 10)
};

// Consolidation of cash-register documents. Can fold a C491 or C495 into an existing child.
class TEFD_Registro_C490PisCofins : public TEFD_RegistroBase {
public:
    TEFD_Registro_C490PisCofins();
    bool SomaRegistroExistente(TEFD_RegistroBase* VFRegistro) override;
    EFD_DATA(DtDocIni, 2)
    EFD_DATA(DtDocFin, 3)
    EFD_TEXTO(CodMod, 4)
};

class TEFD_Registro_C491 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C491();
    EFD_TEXTO(CodItem, 2)
    EFD_TEXTO(CstPis, 3)
    EFD_TEXTO(Cfop, 4)
    EFD_DECIMAL(VlItem, 5)
    EFD_DECIMAL(VlBcPis, 6)
    EFD_DECIMAL(AliqPis, 7)
    EFD_DECIMAL(QuantBcPis, 8)
    EFD_DECIMAL(AliqPisQuant, 9)
    EFD_DECIMAL(VlPis, 10)
    EFD_TEXTO(CodCta, 11)
};

class TEFD_Registro_C495 : public TEFD_RegistroBase {
public:
    TEFD_Registro_C495();
    EFD_TEXTO(CodItem, 2)
    EFD_TEXTO(CstCofins, 3)
    EFD_TEXTO(Cfop, 4)
    EFD_DECIMAL(VlItem, 5)
    EFD_DECIMAL(VlBcCofins, 6)
    EFD_DECIMAL(AliqCofins, 7)
    EFD_DECIMAL(QuantBcCofins, 8)
    EFD_DECIMAL(AliqCofinsQuant, 9)
    EFD_DECIMAL(VlCofins, 10)
    EFD_TEXTO(CodCta, 11)
};
