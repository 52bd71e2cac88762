#pragma once
// Block A: service documents.
#include "efd/efd_encerramento.h"

class TEFD_Registro_A001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_A001();
    EFD_TEXTO(IndMov, 2)
};

class TEFD_Registro_A990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_A990();
    EFD_INTEIRO(Qtd_Lin_A, 2)
};
