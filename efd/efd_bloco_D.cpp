#include "efd/efd_bloco_D.h"

namespace {
const TTEfd_RegistrosArray FilhosD001 = {rgEFDD010, rgEFDD100, rgEFDD300, rgEFDD350, rgEFDD400, rgEFDD500, rgEFDD600, rgEFDD695};
constexpr TDefCampo CamposD001[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
const TDescritorRegistro DescritorD001{rgEFDD001, CamposD001, &FilhosD001};
}  // namespace

TEFD_Registro_D001::TEFD_Registro_D001() : TEFD_RegistroAbertura(DescritorD001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorD990, rgEFDD990, "QTD_LIN_D")

TEFD_Registro_D990::TEFD_Registro_D990() : TEFD_RegistroEncerramento(DescritorD990) {}
