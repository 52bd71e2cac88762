#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_A.h"

namespace {
// For the report: an item of situation 03 is written without base and rate, and with a zero amount.
void ContaValoresDaCstPorUnidade(TClassUnificaArquivo& u, const TEFD_Registro_A170& r, const TItensLinha& itens) {
    constexpr std::int64_t CstPorUnidade = 3;
    auto conta = [&](std::int64_t cst, int base, int aliquota, int valor) {
        if (cst != CstPorUnidade) return;
        auto informado = [&](int n) { return itens.Existe(n) && !itens[n].empty(); };
        for (int n : {base, aliquota})
            if (informado(n)) u.ContaValorOmitido(std::string("A170 ") + r.DefCampo(n).Nome);
        if (informado(valor) && r.Decimal(valor) != 0) u.ContaValorOmitido(std::string("A170 ") + r.DefCampo(valor).Nome);
    };
    conta(r.Cst_Pis(), 10, 11, 12);
    conta(r.Cst_Cofins(), 14, 15, 16);
}

using U = TClassUnificaArquivo;

// An item of a service invoice, with the report's own count of what situation 03 leaves out.
void LeA170(U& u, const TItensLinha& itens) {
    constexpr U::TLeitorCodigo Linha = U::Filho(rgEFDA170, rgEFDA100, U::Constroi<TEFD_Registro_A170>);
    ContaValoresDaCstPorUnidade(u, static_cast<const TEFD_Registro_A170&>(*u.LeFilho(itens, Linha)), itens);
}

// Invoices stand directly under A001, after the A010 they followed in their file.
constexpr U::TLeitorCodigo LeitoresA[] = {
    U::Filho(rgEFDA010, rgEFDA001, U::Constroi<TEFD_Registro_A010>),
    U::Filho(rgEFDA100, rgEFDA001, U::Constroi<TEFD_Registro_A100>),
    U::Proprio("A170", LeA170),
};
}  // namespace

// Block A pass: every establishment's service invoices and their items, file after file.
void TClassUnificaArquivo::UnificaBlocoA() {
    auto* abertura = Anexa(Raiz(), std::make_unique<TEFD_Registro_A001>());
    MAtual[rgEFDA001] = abertura;
    PercorreArquivosApartados<TEFD_Registro_A001>(LeitoresA);
    abertura->DefineIndMovPorFilhos();
}
