/*
 * Implements the record list. Every insertion checks the record's kind against the list's kind
 * list, or, when the list belongs to a record, against the layout's parent code. Bad indexes go to
 * FalhaIndiceLista. CopyTo and CopyFlatten add the same pointers to another list, and CopyFlatten
 * also pulls in each record's children through ColetaFilhos.
 */
#include "efd/efd_colecao.h"

#include "efd/efd_base.h"
#include "efd/efd_leiaute.h"
#include "util/erros.h"
#include "util/itens_linha.h"

#include <algorithm>

TEFD_ColecaoRegistros::TEFD_ColecaoRegistros(const TTEfd_RegistrosArray& VFTipos) : MTiposSuportados(&VFTipos) {}

// Besides its own kinds, a record's list takes the kinds the official layout places under the record's code.
bool TEFD_ColecaoRegistros::AceitaEm(const TTEfd_RegistrosArray& VFTipos, const TEFD_RegistroBase* VFPai,
                                     TEFD_TipoRegistro t) {
    // The list of all kinds takes anything. It is recognised by address, not by content.
    if (&VFTipos == &TodosTiposRegistro) return true;
    if (std::find(VFTipos.begin(), VFTipos.end(), t) != VFTipos.end()) return true;
    // A kind outside the list still fits a record's own list when the layout names that record's
    // code as the kind's parent. A free list, which has no parent, refuses it.
    return VFPai && CodigoPaiNoLeiaute(CodigoRegistro(t)) == VFPai->Codigo();
}

void TEFD_ColecaoRegistros::ChecaTipo(TEFD_RegistroBase* VFReg) const {
    if (!Aceita(VFReg->Reg()))
        throw EVaranex(Formata("Esta coleção não suporta registros do tipo %s", {VFReg->Codigo()}));
}

int TEFD_ColecaoRegistros::Add(TEFD_RegistroBase* VFReg) {
    if (!VFReg) return -1;
    ChecaTipo(VFReg);
    MLista.push_back(VFReg);
    // Only Add sets the parent; Insert leaves the record's parent as it was.
    if (MRegistroPai) VFReg->SetRegistroPai(MRegistroPai);
    return Count() - 1;
}

void TEFD_ColecaoRegistros::Insert(int VFIdx, TEFD_RegistroBase* VFReg) {
    if (!VFReg) return;
    // VFIdx equal to Count() is allowed and appends at the end.
    if (VFIdx < 0 || VFIdx > Count()) FalhaIndiceLista(VFIdx);
    ChecaTipo(VFReg);
    MLista.insert(MLista.begin() + VFIdx, VFReg);
}

void TEFD_ColecaoRegistros::Delete(int VFIdx) {
    if (VFIdx < 0 || VFIdx >= Count()) FalhaIndiceLista(VFIdx);
    MLista.erase(MLista.begin() + VFIdx);
}

TEFD_RegistroBase* TEFD_ColecaoRegistros::ReadItens(int VFIdx) const {
    if (VFIdx < 0 || VFIdx >= Count()) FalhaIndiceLista(VFIdx);
    return MLista[static_cast<std::size_t>(VFIdx)];
}

void TEFD_ColecaoRegistros::CopyTo(TEFD_ColecaoRegistros& VFCol) const {
    for (auto* r : MLista) VFCol.Add(r);
}

void TEFD_ColecaoRegistros::CopyFlatten(TEFD_ColecaoRegistros& VFCol) const {
    for (auto* r : MLista) {
        VFCol.Add(r);
        r->ColetaFilhos(VFCol);
    }
}

void TEFD_ColecaoRegistros::Sort() {
    // stable_sort keeps the existing order among records of the same kind.
    std::stable_sort(MLista.begin(), MLista.end(),
                     [](const TEFD_RegistroBase* a, const TEFD_RegistroBase* b) { return a->Reg() < b->Reg(); });
}

void TEFD_ColecaoRegistros::VarreArvore(const TEFD_RegistroBaseVisitor& VFVisitor, void* VFInicial) const {
    for (auto* r : MLista) r->VarreArvore(VFVisitor, VFInicial);
}
