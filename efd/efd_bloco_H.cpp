/*
 * Gives block H's closer record its descriptor, made by the shared closer macro.
 */
#include "efd/efd_bloco_H.h"

EFD_DESCRITOR_ENCERRAMENTO(DescritorH990, rgEFDH990, TEFD_Registro_H990)

TEFD_Registro_H990::TEFD_Registro_H990() : TEFD_RegistroEncerramento(DescritorH990) {}
