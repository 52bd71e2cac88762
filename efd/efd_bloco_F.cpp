/*
 * Binds each block F record class to a descriptor holding its record code, its field table and the
 * codes of the records allowed beneath it. F001 opens the block with F010 and F600 as children,
 * and F010 lists six children. F100 and F550 take NenhumTipoRegistro, so nothing nests under them.
 */
#include "efd/efd_bloco_F.h"

namespace {
const TTEfd_RegistrosArray FilhosF001 = {rgEFDF010, rgEFDF600};
const TDescritorRegistro DescritorF001{rgEFDF001, TEFD_Registro_F001::Campos, &FilhosF001};

const TTEfd_RegistrosArray FilhosF010 = {rgEFDF100, rgEFDF500, rgEFDF510, rgEFDF525, rgEFDF550, rgEFDF560};
const TDescritorRegistro DescritorF010{rgEFDF010, TEFD_Registro_F010::Campos, &FilhosF010};

const TDescritorRegistro DescritorF100{rgEFDF100, TEFD_Registro_F100::Campos, &NenhumTipoRegistro};

const TDescritorRegistro DescritorF550{rgEFDF550, TEFD_Registro_F550::Campos, &NenhumTipoRegistro};
}  // namespace

TEFD_Registro_F001::TEFD_Registro_F001() : TEFD_RegistroAbertura(DescritorF001) {}

TEFD_Registro_F010::TEFD_Registro_F010() : TEFD_RegistroBase(DescritorF010) {}

TEFD_Registro_F100::TEFD_Registro_F100() : TEFD_RegistroBase(DescritorF100) {}

TEFD_Registro_F550::TEFD_Registro_F550() : TEFD_RegistroBase(DescritorF550) {}

// The closer's descriptor comes from the shared macro instead of a hand-written
// TDescritorRegistro, and the constructor below uses it by name.
EFD_DESCRITOR_ENCERRAMENTO(DescritorF990, rgEFDF990, TEFD_Registro_F990)

TEFD_Registro_F990::TEFD_Registro_F990() : TEFD_RegistroEncerramento(DescritorF990) {}
