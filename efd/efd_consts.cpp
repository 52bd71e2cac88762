/*
 * Fills the two shared kind lists once, at static initialization: every kind in ordinal order, and
 * an empty one.
 */
#include "efd/efd_consts.h"

namespace {
TTEfd_RegistrosArray TodosOsTipos() {
    TTEfd_RegistrosArray lista;
    lista.reserve(QuantidadeTiposRegistro);
    for (int i = 0; i < QuantidadeTiposRegistro; ++i) lista.push_back(static_cast<TEFD_TipoRegistro>(i));
    return lista;
}
}  // namespace

const TTEfd_RegistrosArray TodosTiposRegistro = TodosOsTipos();
const TTEfd_RegistrosArray NenhumTipoRegistro;
