/*
 * Declares block E's closer record, whose only field is the integer QTD_LIN_E, with its accessor.
 */
#pragma once
// Block E: closer only.
#include "efd/efd_encerramento.h"

class TEFD_Registro_E990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_E", TEscrita::Inteiro, 0)};
    TEFD_Registro_E990();
    EFD_INTEIRO(QtdLinE, "QTD_LIN_E")
};
