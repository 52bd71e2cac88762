#pragma once
// Block D: transport and communication documents.
#include "efd/efd_encerramento.h"

class TEFD_Registro_D001 : public TEFD_RegistroAbertura {
public:
    TEFD_Registro_D001();
    EFD_TEXTO(IndMov, 2)
};

class TEFD_Registro_D990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_D990();
    EFD_INTEIRO(QtdLinD, 2)
};
