#pragma once
// Block G: closer only.
#include "efd/efd_encerramento.h"

class TEFD_Registro_G990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_G990();
    EFD_INTEIRO(QtdLinG, 2)
};
