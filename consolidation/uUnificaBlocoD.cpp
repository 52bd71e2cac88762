#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_D.h"

namespace {
void LeD010(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_D010>();
    r->LeCampos(itens);
    u.MRegD010 = u.Anexa(u.MRegD001, std::move(r));
}

void LeD100(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.MRegD100 = u.LeFilho<TEFD_Registro_D100>(itens, u.MRegD010, "D100", "D010", TTipoArquivo::PisCofins,
                                               u.MReg0000->DtIni());
}

void LeD101(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.MRegD101 = u.LeFilho<TEFD_Registro_D101>(itens, u.MRegD100, "D101", "D100");
}

void LeD105(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.MRegD105 = u.LeFilho<TEFD_Registro_D105>(itens, u.MRegD100, "D105", "D100");
}

// Communication documents stand directly under D001, where they were read.
void LeD500(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_D500>(TTipoArquivo::PisCofins);
    r->LeCampos(itens);
    u.MRegD500 = u.Anexa(u.MRegD001, std::move(r));
}

constexpr TClassUnificaArquivo::TLeitorCodigo LeitoresD[] = {
    {"D010", LeD010}, {"D100", LeD100}, {"D101", LeD101}, {"D105", LeD105}, {"D500", LeD500},
};
}  // namespace

// Block D pass: every establishment's transport documents and every communication document.
void TClassUnificaArquivo::UnificaBlocoD() {
    MRegD001 = Anexa(MReg0000, std::make_unique<TEFD_Registro_D001>());
    using U = TClassUnificaArquivo;
    PercorreArquivosApartados(&U::MRegD001, LeitoresD, &U::MRegD010, &U::MRegD100, &U::MRegD101, &U::MRegD105,
                              &U::MRegD500);
    MRegD001->DefineIndMovPorFilhos();
}
