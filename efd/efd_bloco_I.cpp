#include "efd/efd_bloco_I.h"

namespace {
constexpr TDefCampo CamposI001[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
const TDescritorRegistro DescritorI001{rgEFDI001, CamposI001, &NenhumTipoRegistro};
}  // namespace

TEFD_Registro_I001::TEFD_Registro_I001() : TEFD_RegistroAbertura(DescritorI001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorI990, rgEFDI990, "QTD_LIN_I")

TEFD_Registro_I990::TEFD_Registro_I990() : TEFD_RegistroEncerramento(DescritorI990) {}
