/*
 * Builds block I's opening record, whose descriptor allows no child records, and its closer from
 * the shared closer macro.
 */
#include "efd/efd_bloco_I.h"

namespace {
const TDescritorRegistro DescritorI001{rgEFDI001, TEFD_Registro_I001::Campos, &NenhumTipoRegistro};
}  // namespace

TEFD_Registro_I001::TEFD_Registro_I001() : TEFD_RegistroAbertura(DescritorI001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorI990, rgEFDI990, TEFD_Registro_I990)

TEFD_Registro_I990::TEFD_Registro_I990() : TEFD_RegistroEncerramento(DescritorI990) {}
