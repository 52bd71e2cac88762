/*
 * Defines block B's closing descriptor and binds B990's constructor to it.
 */
#include "efd/efd_bloco_B.h"

EFD_DESCRITOR_ENCERRAMENTO(DescritorB990, rgEFDB990, TEFD_Registro_B990)

TEFD_Registro_B990::TEFD_Registro_B990() : TEFD_RegistroEncerramento(DescritorB990) {}
