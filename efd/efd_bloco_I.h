/*
 * Declares block I's opening record, with its single IND_MOV field marked NaoLido, and its closer,
 * whose only field is the integer QTD_LIN_I.
 */
#pragma once
// Block I: financial institutions (carried empty).
#include "efd/efd_encerramento.h"

class TEFD_Registro_I001 : public TEFD_RegistroAbertura {
public:
    static constexpr TDefCampo Campos[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
    TEFD_Registro_I001();
    EFD_TEXTO(IndMov, "IND_MOV")
};

class TEFD_Registro_I990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_I", TEscrita::Inteiro, 0)};
    TEFD_Registro_I990();
    EFD_INTEIRO(QtdLinI, "QTD_LIN_I")
};
