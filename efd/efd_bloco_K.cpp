#include "efd/efd_bloco_K.h"

EFD_DESCRITOR_ENCERRAMENTO(DescritorK990, rgEFDK990, "QTD_LIN_K")

TEFD_Registro_K990::TEFD_Registro_K990() : TEFD_RegistroEncerramento(DescritorK990) {}
