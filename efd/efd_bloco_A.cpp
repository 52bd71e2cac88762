#include "efd/efd_bloco_A.h"

namespace {
const TTEfd_RegistrosArray FilhosA001 = {rgEFDA100, rgEFDA010, rgEFDA100, rgEFDA111, rgEFDA120, rgEFDA170};
constexpr TDefCampo CamposA001[] = {CampoString("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
const TDescritorRegistro DescritorA001{rgEFDA001, CamposA001, &FilhosA001};
}  // namespace

TEFD_Registro_A001::TEFD_Registro_A001() : TEFD_RegistroAbertura(DescritorA001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorA990, rgEFDA990, "Qtd_Lin_A")

TEFD_Registro_A990::TEFD_Registro_A990() : TEFD_RegistroEncerramento(DescritorA990) {}
