/*
 * Builds the descriptors for block 9's records and binds each constructor to one. 9001 lists 9900
 * as its only child code, 9900 lists none, and the closers 9990 and 9999 are built by
 * EFD_DESCRITOR_ENCERRAMENTO.
 */
#include "efd/efd_bloco_9.h"

namespace {
const TTEfd_RegistrosArray Filhos9001 = {rgEFD9900};
const TDescritorRegistro Descritor9001{rgEFD9001, TEFD_Registro_9001::Campos, &Filhos9001};

const TDescritorRegistro Descritor9900{rgEFD9900, TEFD_Registro_9900::Campos, &NenhumTipoRegistro};
}  // namespace

EFD_DESCRITOR_ENCERRAMENTO(Descritor9990, rgEFD9990, TEFD_Registro_9990)
EFD_DESCRITOR_ENCERRAMENTO(Descritor9999, rgEFD9999, TEFD_Registro_9999)

TEFD_Registro_9001::TEFD_Registro_9001() : TEFD_RegistroBase(Descritor9001) {}
TEFD_Registro_9900::TEFD_Registro_9900() : TEFD_RegistroBase(Descritor9900) {}
TEFD_Registro_9990::TEFD_Registro_9990() : TEFD_RegistroEncerramento(Descritor9990) {}
TEFD_Registro_9999::TEFD_Registro_9999() : TEFD_RegistroEncerramento(Descritor9999) {}
