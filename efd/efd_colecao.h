#pragma once
// Lists of records: a record's children, or a free-standing list of records of the kinds it accepts.
#include <cstddef>
#include <functional>
#include <vector>

#include "efd/efd_consts.h"
#include "util/memoria.h"

class TEFD_RegistroBase;

using TEFD_RegistroBaseVisitor = std::function<void(void* VFDado, TEFD_RegistroBase* VFReg)>;

class TEFD_ColecaoRegistros {
public:
    // The kind list is referred to, not copied: it must outlive the list (the shared lists and each
    // record class's own list do).
    explicit TEFD_ColecaoRegistros(const TTEfd_RegistrosArray& VFTipos = TodosTiposRegistro);
    TEFD_ColecaoRegistros(const TEFD_ColecaoRegistros&) = delete;
    TEFD_ColecaoRegistros& operator=(const TEFD_ColecaoRegistros&) = delete;
    VARANEX_DO_POOL

    int Add(TEFD_RegistroBase* VFReg);
    void Insert(int VFIdx, TEFD_RegistroBase* VFReg);
    void Delete(int VFIdx);
    void Clear() { MLista.clear(); }
    int Count() const { return static_cast<int>(MLista.size()); }
    TEFD_RegistroBase* ReadItens(int VFIdx) const;
    TEFD_RegistroBase* Itens(int VFIdx) const { return ReadItens(VFIdx); }
    TEFD_RegistroBase* operator[](int VFIdx) const { return ReadItens(VFIdx); }
    void CopyTo(TEFD_ColecaoRegistros& VFCol) const;
    void CopyFlatten(TEFD_ColecaoRegistros& VFCol) const;
    void Sort();
    void VarreArvore(const TEFD_RegistroBaseVisitor& VFVisitor, void* VFInicial) const;
    bool Aceita(TEFD_TipoRegistro t) const { return AceitaEm(*MTiposSuportados, MRegistroPai, t); }
    // Whether a list of these kinds, of this parent's children (none: no parent), takes a record of kind t.
    static bool AceitaEm(const TTEfd_RegistrosArray& VFTipos, const TEFD_RegistroBase* VFPai, TEFD_TipoRegistro t);
    void Reserva(std::size_t n) { MLista.reserve(n); }
    // The list itself, taken over or handed out whole (the kinds are not checked).
    void AdotaLista(std::vector<TEFD_RegistroBase*>&& lista) { MLista = std::move(lista); }
    std::vector<TEFD_RegistroBase*> TomaLista() { return std::move(MLista); }

    TEFD_RegistroBase* RegistroPai() const { return MRegistroPai; }
    void SetRegistroPai(TEFD_RegistroBase* p) { MRegistroPai = p; }

    auto begin() const { return MLista.begin(); }
    auto end() const { return MLista.end(); }

private:
    void ChecaTipo(TEFD_RegistroBase* VFReg) const;
    const TTEfd_RegistrosArray* MTiposSuportados;
    std::vector<TEFD_RegistroBase*> MLista;
    TEFD_RegistroBase* MRegistroPai = nullptr;
};
