/*
 * Gives block K's closer record its descriptor, made by the shared closer macro.
 */
#include "efd/efd_bloco_K.h"

EFD_DESCRITOR_ENCERRAMENTO(DescritorK990, rgEFDK990, TEFD_Registro_K990)

TEFD_Registro_K990::TEFD_Registro_K990() : TEFD_RegistroEncerramento(DescritorK990) {}
