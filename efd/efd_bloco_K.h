/*
 * Declares block K's closer record, whose only field is the integer QTD_LIN_K, with its accessor.
 */
#pragma once
// Block K: closer only.
#include "efd/efd_encerramento.h"

class TEFD_Registro_K990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_K", TEscrita::Inteiro, 0)};
    TEFD_Registro_K990();
    EFD_INTEIRO(QtdLinK, "QTD_LIN_K")
};
