#pragma once
// Block K: closer only.
#include "efd/efd_encerramento.h"

class TEFD_Registro_K990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_K990();
    EFD_INTEIRO(QtdLinK, 2)
};
