/*
 * Declares block G's closer record, whose only field is the integer QTD_LIN_G, with its accessor.
 */
#pragma once
// Block G: closer only.
#include "efd/efd_encerramento.h"

class TEFD_Registro_G990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_G", TEscrita::Inteiro, 0)};
    TEFD_Registro_G990();
    EFD_INTEIRO(QtdLinG, "QTD_LIN_G")
};
