#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_F.h"

namespace {
void LeF010(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_F010>();
    r->LeCampos(itens);
    u.MRegF010 = u.Anexa(u.MRegF001, std::move(r));
}

void LeF100(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.MRegF100 = u.LeFilho<TEFD_Registro_F100>(itens, u.MRegF010, "F100", "F010");
}

void LeF550(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.MRegF550 = u.LeFilho<TEFD_Registro_F550>(itens, u.MRegF010, "F550", "F010");
}

constexpr TClassUnificaArquivo::TLeitorCodigo LeitoresF[] = {
    {"F010", LeF010},
    {"F100", LeF100},
    {"F550", LeF550},
};
}  // namespace

// Block F pass: every establishment with its other operations and accrual revenues; nothing is summed.
void TClassUnificaArquivo::UnificaBlocoF() {
    MRegF001 = Anexa(MReg0000, std::make_unique<TEFD_Registro_F001>());
    using U = TClassUnificaArquivo;
    PercorreArquivosApartados(&U::MRegF001, LeitoresF, &U::MRegF010, &U::MRegF100, &U::MRegF550);
    MRegF001->DefineIndMovPorFilhos();
}
