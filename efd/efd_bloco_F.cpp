#include "efd/efd_bloco_F.h"

namespace {
const TTEfd_RegistrosArray FilhosF001 = {rgEFDF010, rgEFDF600};
constexpr TDefCampo CamposF001[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
const TDescritorRegistro DescritorF001{rgEFDF001, CamposF001, &FilhosF001};
}  // namespace

TEFD_Registro_F001::TEFD_Registro_F001() : TEFD_RegistroAbertura(DescritorF001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorF990, rgEFDF990, "QTD_LIN_F")

TEFD_Registro_F990::TEFD_Registro_F990() : TEFD_RegistroEncerramento(DescritorF990) {}
