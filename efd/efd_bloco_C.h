#pragma once
// Block C: goods documents, retail and utility bills.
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
