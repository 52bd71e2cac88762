#pragma once
// Block M: PIS and COFINS assessment.
#include "efd/efd_encerramento.h"

class TEFD_Registro_M001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_M001();
    EFD_TEXTO(IndMov, 2)
};

class TEFD_Registro_M990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_M990();
    EFD_INTEIRO(QtdLinM, 2)
};
