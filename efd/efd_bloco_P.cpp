#include "efd/efd_bloco_P.h"

namespace {
constexpr TDefCampo CamposP001[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
const TDescritorRegistro DescritorP001{rgEFDP001, CamposP001, &NenhumTipoRegistro};
}  // namespace

TEFD_Registro_P001::TEFD_Registro_P001() : TEFD_RegistroAbertura(DescritorP001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorP990, rgEFDP990, "QTD_LIN_P")

TEFD_Registro_P990::TEFD_Registro_P990() : TEFD_RegistroEncerramento(DescritorP990) {}
