#pragma once
// Block E: closer only.
#include "efd/efd_encerramento.h"

class TEFD_Registro_E990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_E990();
    EFD_INTEIRO(QtdLinE, 2)
};
