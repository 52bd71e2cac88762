#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_A.h"

namespace {
void LeA010(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_A010>();
    r->LeCampos(itens);
    u.MRegA010 = u.Anexa(u.MRegA001, std::move(r));
}

// Invoices stand directly under A001, after the A010 they followed in their file.
void LeA100(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_A100>();
    r->LeCampos(itens);
    u.MRegA100 = u.Anexa(u.MRegA001, std::move(r));
}

void LeA170(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegA100, "A170", "A100");
    auto r = u.Novo<TEFD_Registro_A170>();
    r->LeCampos(itens);
    u.MRegA170 = u.Anexa(u.MRegA100, std::move(r));
}

constexpr TClassUnificaArquivo::TLeitorCodigo LeitoresA[] = {
    {"A010", LeA010},
    {"A100", LeA100},
    {"A170", LeA170},
};
}  // namespace

// Block A pass: every establishment's service invoices and their items, file after file.
void TClassUnificaArquivo::UnificaBlocoA() {
    MRegA001 = Anexa(MReg0000, std::make_unique<TEFD_Registro_A001>());
    using U = TClassUnificaArquivo;
    PercorreArquivosApartados(&U::MRegA001, LeitoresA, &U::MRegA010, &U::MRegA100, &U::MRegA170);
    MRegA001->DefineIndMovPorFilhos();
}
