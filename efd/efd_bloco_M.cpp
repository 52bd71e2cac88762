#include "efd/efd_bloco_M.h"

namespace {
const TTEfd_RegistrosArray FilhosM001 = {rgEFDM100, rgEFDM200, rgEFDM400, rgEFDM500, rgEFDM600, rgEFDM800};
constexpr TDefCampo CamposM001[] = {CampoStringFixo("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
const TDescritorRegistro DescritorM001{rgEFDM001, CamposM001, &FilhosM001};
}  // namespace

TEFD_Registro_M001::TEFD_Registro_M001() : TEFD_RegistroAbertura(DescritorM001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorM990, rgEFDM990, "QTD_LIN_M")

TEFD_Registro_M990::TEFD_Registro_M990() : TEFD_RegistroEncerramento(DescritorM990) {}
