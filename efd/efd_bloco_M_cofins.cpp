/*
 * Binds each COFINS record of block M to a descriptor naming its record code, field table and
 * allowed children. M600, M605, M615, M620 and M810 point at the shared efd_bloco_M tables, the
 * same arrays their PIS twins use, so a change there reaches both sides. Only M610 takes a layout
 * version, which it passes to TEFD_RegistroContribuicaoPorCodigo.
 */
#include "efd/efd_bloco_M_cofins.h"

namespace {
const TTEfd_RegistrosArray FilhosM500 = {rgEFDM505};
const TDescritorRegistro DescritorM500{rgEFDM500, TEFD_Registro_M500::Campos, &FilhosM500};

const TDescritorRegistro DescritorM505{rgEFDM505, TEFD_Registro_M505::Campos, &NenhumTipoRegistro};

// M600 nests the debits by revenue code and the contributions by code, and M610 in turn nests both
// kinds of adjustment.
const TTEfd_RegistrosArray FilhosM600 = {rgEFDM605, rgEFDM610};
const TDescritorRegistro DescritorM600{rgEFDM600, efd_bloco_M::CamposTotaisM, &FilhosM600};

const TDescritorRegistro DescritorM605{rgEFDM605, efd_bloco_M::CamposDebitoM, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosM610 = {rgEFDM615, rgEFDM620};
const TDescritorRegistro DescritorM610{rgEFDM610, TEFD_Registro_M610::Campos, &FilhosM610};

const TDescritorRegistro DescritorM615{rgEFDM615, efd_bloco_M::CamposAjusteBaseM, &NenhumTipoRegistro};
const TDescritorRegistro DescritorM620{rgEFDM620, efd_bloco_M::CamposAjusteM, &NenhumTipoRegistro};

// Names in mixed case; CST_COFINS is written with a maximum width of 2, where M400 requires exactly 2.
const TTEfd_RegistrosArray FilhosM800 = {rgEFDM810};
const TDescritorRegistro DescritorM800{rgEFDM800, TEFD_Registro_M800::Campos, &FilhosM800};

const TDescritorRegistro DescritorM810{rgEFDM810, efd_bloco_M::CamposDetalheNaoTributadaM, &NenhumTipoRegistro};
}  // namespace

TEFD_Registro_M500::TEFD_Registro_M500() : TEFD_RegistroBase(DescritorM500) {}
TEFD_Registro_M505::TEFD_Registro_M505() : TEFD_RegistroBase(DescritorM505) {}
TEFD_Registro_M600::TEFD_Registro_M600() : TEFD_RegistroBase(DescritorM600) {}
TEFD_Registro_M605::TEFD_Registro_M605() : TEFD_RegistroBase(DescritorM605) {}
// The version is kept by the contribution-by-code base, which decides from it whether fields 5 to
// 7 are read and written.
TEFD_Registro_M610::TEFD_Registro_M610(int pVersaoLayout)
    : TEFD_RegistroContribuicaoPorCodigo(DescritorM610, pVersaoLayout) {}
TEFD_Registro_M615::TEFD_Registro_M615() : TEFD_RegistroBase(DescritorM615) {}
TEFD_Registro_M620::TEFD_Registro_M620() : TEFD_RegistroBase(DescritorM620) {}
TEFD_Registro_M800::TEFD_Registro_M800() : TEFD_RegistroBase(DescritorM800) {}
TEFD_Registro_M810::TEFD_Registro_M810() : TEFD_RegistroBase(DescritorM810) {}
