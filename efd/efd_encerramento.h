#pragma once
// Base of the block closers (x990): one integer field, the block's line count.
#include "efd/efd_base.h"

class TEFD_RegistroEncerramento : public TEFD_RegistroBase {
public:
    using TEFD_RegistroBase::TEFD_RegistroBase;
    std::int64_t Quantidade() const { return Inteiro(2); }
    void SetQuantidade(std::int64_t v) { SetInteiro(2, v); }
};

// Opening records (x001) of the blocks carried over: one IND_MOV field.
class TEFD_RegistroAbertura : public TEFD_RegistroBase {
public:
    using TEFD_RegistroBase::TEFD_RegistroBase;
    // IND_MOV from whether the record got children: 0 with children, 1 without.
    void DefineIndMovPorFilhos();
};

// Declares the descriptor of a closer class, whose table holds its only field.
#define EFD_DESCRITOR_ENCERRAMENTO(Var, Tipo, Classe)                            \
    namespace {                                                                 \
    const TDescritorRegistro Var{Tipo, Classe::Campos, &NenhumTipoRegistro};   \
    }
