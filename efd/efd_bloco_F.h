#pragma once
// Block F: other operations.
#include "efd/efd_encerramento.h"

class TEFD_Registro_F001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_F001();
    EFD_TEXTO(IndMov, 2)
};

class TEFD_Registro_F990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_F990();
    EFD_INTEIRO(QtdLinF, 2)
};
