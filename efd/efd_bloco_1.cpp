#include "efd/efd_bloco_1.h"

namespace {
const TTEfd_RegistrosArray Filhos1001 = {rgEFD1100, rgEFD1010, rgEFD1010PisCofins, rgEFD1011PisCofins, rgEFD1020PisCofins, rgEFD1050, rgEFD1200, rgEFD1250, rgEFD1300, rgEFD1350, rgEFD1400, rgEFD1500, rgEFD1600, rgEFD1601, rgEFD1700, rgEFD1800, rgEFD1900, rgEFD1960, rgEFD1970, rgEFD1980};
constexpr TDefCampo Campos1001[] = {CampoInteiro("IND_MOV", TEscrita::InteiroFixo, 1).Com(OpcaoCampo::NaoLido)};
const TDescritorRegistro Descritor1001{rgEFD1001, Campos1001, &Filhos1001};
}  // namespace

TEFD_Registro_1001::TEFD_Registro_1001() : TEFD_RegistroAbertura(Descritor1001) {}

EFD_DESCRITOR_ENCERRAMENTO(Descritor1990, rgEFD1990, "QTD_LIN_1")

TEFD_Registro_1990::TEFD_Registro_1990() : TEFD_RegistroEncerramento(Descritor1990) {}
