/*
 * Declares block H's closer record, whose only field is the integer QTD_LIN_H, with its accessor.
 */
#pragma once
// Block H: closer only.
#include "efd/efd_encerramento.h"

class TEFD_Registro_H990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_H", TEscrita::Inteiro, 0)};
    TEFD_Registro_H990();
    EFD_INTEIRO(QtdLinH, "QTD_LIN_H")
};
