#include "efd/efd_bloco_C.h"

namespace {
const TTEfd_RegistrosArray FilhosC001 = {rgEFDC010, rgEFDC100, rgEFDC300, rgEFDC350, rgEFDC400, rgEFDC495, rgEFDC500, rgEFDC600, rgEFDC700, rgEFDC800, rgEFDC860};
constexpr TDefCampo CamposC001[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
const TDescritorRegistro DescritorC001{rgEFDC001, CamposC001, &FilhosC001};
}  // namespace

TEFD_Registro_C001::TEFD_Registro_C001() : TEFD_RegistroAbertura(DescritorC001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorC990, rgEFDC990, "QTD_LIN_C")

TEFD_Registro_C990::TEFD_Registro_C990() : TEFD_RegistroEncerramento(DescritorC990) {}
