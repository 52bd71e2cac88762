#pragma once
// Block 1: complementary records.
#include "efd/efd_encerramento.h"

class TEFD_Registro_1001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_1001();
    EFD_INTEIRO(IndMov, 2)
};

class TEFD_Registro_1990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_1990();
    EFD_INTEIRO(QtdLin1, 2)
};
