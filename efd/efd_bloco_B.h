/*
 * Declares B990, block B's closing record, with a single integer field QTD_LIN_B.
 */
#pragma once
// Block B: closer only.
#include "efd/efd_encerramento.h"

class TEFD_Registro_B990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_B", TEscrita::Inteiro, 0)};
    TEFD_Registro_B990();
    EFD_INTEIRO(QtdLinB, "QTD_LIN_B")
};
