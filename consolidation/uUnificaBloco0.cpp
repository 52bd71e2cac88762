#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_0.h"

namespace {
void Le0140(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_0140>();
    r->LeCampos(itens);
    u.MReg0140 = u.Anexa(u.MReg0001, std::move(r));
}

constexpr TClassUnificaArquivo::TLeitorCodigo Leitores0[] = {
    {"0140", Le0140},
};
}  // namespace

// Block 0 registries pass: every 0140 of every file, under the head office's 0001.
void TClassUnificaArquivo::UnificaBloco0() {
    MReg0001 = LocalizaRegistro0001();
    PercorreArquivos(Leitores0);
}
