/*
 * Defines Block P's opening record P001, whose descriptor accepts no child kinds
 * (NenhumTipoRegistro), and its closing record P990.
 */
#include "efd/efd_bloco_P.h"

namespace {
const TDescritorRegistro DescritorP001{rgEFDP001, TEFD_Registro_P001::Campos, &NenhumTipoRegistro};
}  // namespace

TEFD_Registro_P001::TEFD_Registro_P001() : TEFD_RegistroAbertura(DescritorP001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorP990, rgEFDP990, TEFD_Registro_P990)

TEFD_Registro_P990::TEFD_Registro_P990() : TEFD_RegistroEncerramento(DescritorP990) {}
