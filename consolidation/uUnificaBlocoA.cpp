#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_A.h"

namespace {
using U = TClassUnificaArquivo;

// Invoices stand directly under A001, after the A010 they followed in their file.
constexpr U::TLeitorCodigo LeitoresA[] = {
    U::Filho(rgEFDA010, rgEFDA001, U::Constroi<TEFD_Registro_A010>),
    U::Filho(rgEFDA100, rgEFDA001, U::Constroi<TEFD_Registro_A100>),
    U::Filho(rgEFDA170, rgEFDA100, U::Constroi<TEFD_Registro_A170>),
};
}  // namespace

// Block A pass: every establishment's service invoices and their items, file after file.
void TClassUnificaArquivo::UnificaBlocoA() {
    auto* abertura = Anexa(Raiz(), std::make_unique<TEFD_Registro_A001>());
    MAtual[rgEFDA001] = abertura;
    PercorreArquivosApartados<TEFD_Registro_A001>(LeitoresA);
    abertura->DefineIndMovPorFilhos();
}
