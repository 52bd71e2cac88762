#include "efd/efd_bloco_9.h"

namespace {
const TTEfd_RegistrosArray Filhos9001 = {rgEFD9900};
constexpr TDefCampo Campos9001[] = {CampoInteiro("IND_MOV", TEscrita::InteiroFixo, 1)};
const TDescritorRegistro Descritor9001{rgEFD9001, Campos9001, &Filhos9001};

constexpr TDefCampo Campos9900[] = {CampoString("REG_BLC", 4), CampoInteiro("QTD_REG_BLC", TEscrita::Inteiro, 0)};
const TDescritorRegistro Descritor9900{rgEFD9900, Campos9900, &NenhumTipoRegistro};
}  // namespace

EFD_DESCRITOR_ENCERRAMENTO(Descritor9990, rgEFD9990, "QTD_LIN_9")
EFD_DESCRITOR_ENCERRAMENTO(Descritor9999, rgEFD9999, "QTD_LIN")

TEFD_Registro_9001::TEFD_Registro_9001() : TEFD_RegistroBase(Descritor9001) {}
TEFD_Registro_9900::TEFD_Registro_9900() : TEFD_RegistroBase(Descritor9900) {}
TEFD_Registro_9990::TEFD_Registro_9990() : TEFD_RegistroEncerramento(Descritor9990) {}
TEFD_Registro_9999::TEFD_Registro_9999() : TEFD_RegistroEncerramento(Descritor9999) {}
