#pragma once
// Block H: closer only.
#include "efd/efd_encerramento.h"

class TEFD_Registro_H990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_H990();
    EFD_INTEIRO(QtdLinH, 2)
};
