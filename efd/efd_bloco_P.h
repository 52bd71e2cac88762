#pragma once
// Block P: social security on gross revenue (carried empty).
#include "efd/efd_encerramento.h"

class TEFD_Registro_P001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_P001();
    EFD_TEXTO(IndMov, 2)
};

class TEFD_Registro_P990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_P990();
    EFD_INTEIRO(QtdLinP, 2)
};
