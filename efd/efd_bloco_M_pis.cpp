/*
 * Binds each PIS record of block M to its descriptor, mirroring the COFINS side. M100 holds M105,
 * M200 holds M205 and M210, and M210 holds M215 and M220. M400 holds M410. M200, M205, M215, M220
 * and M410 use the shared efd_bloco_M tables, so edits there reach their COFINS twins too.
 */
#include "efd/efd_bloco_M_pis.h"

namespace {
const TTEfd_RegistrosArray FilhosM100 = {rgEFDM105};
const TDescritorRegistro DescritorM100{rgEFDM100, TEFD_Registro_M100::Campos, &FilhosM100};

const TDescritorRegistro DescritorM105{rgEFDM105, TEFD_Registro_M105::Campos, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosM200 = {rgEFDM205, rgEFDM210};
const TDescritorRegistro DescritorM200{rgEFDM200, efd_bloco_M::CamposTotaisM, &FilhosM200};

const TDescritorRegistro DescritorM205{rgEFDM205, efd_bloco_M::CamposDebitoM, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosM210 = {rgEFDM215, rgEFDM220};
// M210 has its own field table. Its version-dependent reading and writing come from the base
// chosen in its constructor.
const TDescritorRegistro DescritorM210{rgEFDM210, TEFD_Registro_M210::Campos, &FilhosM210};

const TDescritorRegistro DescritorM215{rgEFDM215, efd_bloco_M::CamposAjusteBaseM, &NenhumTipoRegistro};

const TDescritorRegistro DescritorM220{rgEFDM220, efd_bloco_M::CamposAjusteM, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosM400 = {rgEFDM410};
const TDescritorRegistro DescritorM400{rgEFDM400, TEFD_Registro_M400::Campos, &FilhosM400};

const TDescritorRegistro DescritorM410{rgEFDM410, efd_bloco_M::CamposDetalheNaoTributadaM, &NenhumTipoRegistro};
}  // namespace

TEFD_Registro_M100::TEFD_Registro_M100() : TEFD_RegistroBase(DescritorM100) {}
TEFD_Registro_M105::TEFD_Registro_M105() : TEFD_RegistroBase(DescritorM105) {}
TEFD_Registro_M200::TEFD_Registro_M200() : TEFD_RegistroBase(DescritorM200) {}
TEFD_Registro_M205::TEFD_Registro_M205() : TEFD_RegistroBase(DescritorM205) {}
// Callers must pass the layout version. Below 5 the line carries twelve of the fifteen fields,
// because fields 5 to 7 are dropped.
TEFD_Registro_M210::TEFD_Registro_M210(int pVersaoLayout)
    : TEFD_RegistroContribuicaoPorCodigo(DescritorM210, pVersaoLayout) {}
TEFD_Registro_M215::TEFD_Registro_M215() : TEFD_RegistroBase(DescritorM215) {}
TEFD_Registro_M220::TEFD_Registro_M220() : TEFD_RegistroBase(DescritorM220) {}
TEFD_Registro_M400::TEFD_Registro_M400() : TEFD_RegistroBase(DescritorM400) {}
TEFD_Registro_M410::TEFD_Registro_M410() : TEFD_RegistroBase(DescritorM410) {}
