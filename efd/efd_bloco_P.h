/*
 * Declares Block P's opening record, whose IND_MOV is NaoLido and so keeps the new record's value
 * on reading, and its closing record with a line count.
 */
#pragma once
// Block P: social security on gross revenue (carried empty).
#include "efd/efd_encerramento.h"

class TEFD_Registro_P001 : public TEFD_RegistroAbertura {
public:
    static constexpr TDefCampo Campos[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
    TEFD_Registro_P001();
    EFD_TEXTO(IndMov, "IND_MOV")
};

class TEFD_Registro_P990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_P", TEscrita::Inteiro, 0)};
    TEFD_Registro_P990();
    EFD_INTEIRO(QtdLinP, "QTD_LIN_P")
};
