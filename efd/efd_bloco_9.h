/*
 * Declares block 9's four records, each as a static Campos list plus accessor macros. 9001 and
 * 9900 derive from TEFD_RegistroBase, and 9990 and 9999 from TEFD_RegistroEncerramento. The order
 * of each list fixes the field positions, and each accessor names the Campos entry it reaches.
 */
#pragma once
// Block 9: the opening 9001, one 9900 per record code, the closer 9990 and the file's last line 9999.
#include "efd/efd_encerramento.h"

class TEFD_Registro_9001 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("IND_MOV", TEscrita::InteiroFixo, 1)};
    TEFD_Registro_9001();
    EFD_INTEIRO(IndMov, "IND_MOV")
};

class TEFD_Registro_9900 : public TEFD_RegistroBase {
public:
    // REG_BLC holds up to 4 characters, and QTD_REG_BLC is an integer written through
    // TEscrita::Inteiro.
    static constexpr TDefCampo Campos[] = {CampoString("REG_BLC", 4), CampoInteiro("QTD_REG_BLC", TEscrita::Inteiro, 0)};
    TEFD_Registro_9900();
    EFD_TEXTO(RegBlc, "REG_BLC")
    EFD_INTEIRO(QtdRegBlc, "QTD_REG_BLC")
};

class TEFD_Registro_9990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_9", TEscrita::Inteiro, 0)};
    TEFD_Registro_9990();
    EFD_INTEIRO(QtdLin9, "QTD_LIN_9")
};

class TEFD_Registro_9999 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN", TEscrita::Inteiro, 0)};
    TEFD_Registro_9999();
    EFD_INTEIRO(QtdLin, "QTD_LIN")
};
