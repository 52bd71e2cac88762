#pragma once
// Block 9: the opening 9001, one 9900 per record code, the closer 9990 and the file's last line 9999.
#include "efd/efd_encerramento.h"

class TEFD_Registro_9001 : public TEFD_RegistroBase {
public:
    TEFD_Registro_9001();
    EFD_INTEIRO(IndMov, 2)
};

class TEFD_Registro_9900 : public TEFD_RegistroBase {
public:
    TEFD_Registro_9900();
    EFD_TEXTO(RegBlc, 2)
    EFD_INTEIRO(QtdRegBlc, 3)
};

class TEFD_Registro_9990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_9990();
    EFD_INTEIRO(QtdLin9, 2)
};

class TEFD_Registro_9999 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_9999();
    EFD_INTEIRO(QtdLin, 2)
};
