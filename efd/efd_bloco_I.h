#pragma once
// Block I: financial institutions (carried empty).
#include "efd/efd_encerramento.h"

class TEFD_Registro_I001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_I001();
    EFD_TEXTO(IndMov, 2)
};

class TEFD_Registro_I990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_I990();
    EFD_INTEIRO(QtdLinI, 2)
};
