/*
 * Sets an opening record's IND_MOV from its child count, matching the field's type.
 */
#include "efd/efd_encerramento.h"

void TEFD_RegistroAbertura::DefineIndMovPorFilhos() {
    const bool comFilhos = QuantidadeFilhos() > 0;
    if (DefCampo(2).Tipo == TTipoValor::Texto) SetTexto(2, comFilhos ? "0" : "1");
    else SetInteiro(2, comFilhos ? 0 : 1);
}
