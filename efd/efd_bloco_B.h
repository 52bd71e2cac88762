#pragma once
// Block B: closer only.
#include "efd/efd_encerramento.h"

class TEFD_Registro_B990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_B990();
    EFD_INTEIRO(QtdLinB, 2)
};
