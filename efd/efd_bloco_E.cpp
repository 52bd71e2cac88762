/*
 * Gives block E's closer record its descriptor, made by the shared closer macro.
 */
#include "efd/efd_bloco_E.h"

EFD_DESCRITOR_ENCERRAMENTO(DescritorE990, rgEFDE990, TEFD_Registro_E990)

TEFD_Registro_E990::TEFD_Registro_E990() : TEFD_RegistroEncerramento(DescritorE990) {}
