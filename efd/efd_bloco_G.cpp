/*
 * Gives block G's closer record its descriptor, made by the shared closer macro.
 */
#include "efd/efd_bloco_G.h"

EFD_DESCRITOR_ENCERRAMENTO(DescritorG990, rgEFDG990, TEFD_Registro_G990)

TEFD_Registro_G990::TEFD_Registro_G990() : TEFD_RegistroEncerramento(DescritorG990) {}
