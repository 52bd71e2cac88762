/*
 * Builds block A: an A001 under the root, filled from streamed parts or by reading each file apart
 * with the reader table, its IND_MOV then set from its children.
 */
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_A.h"

namespace {
using U = TClassUnificaArquivo;

constexpr U::TLeitorCodigo LeitoresA[] = {
    U::FilhoDe<TEFD_Registro_A010>(rgEFDA010, rgEFDA001),
    U::FilhoDe<TEFD_Registro_A100>(rgEFDA100, rgEFDA010),
    U::FilhoDe<TEFD_Registro_A170>(rgEFDA170, rgEFDA100),
};

bool DoBlocoA(std::string_view codigo) { return codigo[0] == 'A'; }
}  // namespace

// Block A pass: every establishment's service invoices and their items, file after file.
void TClassUnificaArquivo::UnificaBlocoA() {
    auto* abertura = Anexa(Raiz(), std::make_unique<TEFD_Registro_A001>());
    // Made current before reading, so lines whose parent kind is A001 find it.
    MAtual[rgEFDA001] = abertura;
    if (MDocumentosEmFluxo) JuntaPartes('A', *abertura);
    else PercorreArquivosApartados<TEFD_Registro_A001>(LeitoresBlocoA());
    abertura->DefineIndMovPorFilhos();
}

std::span<const TClassUnificaArquivo::TLeitorCodigo> TClassUnificaArquivo::LeitoresBlocoA() {
    // Built on the first call and reused by every later pass.
    static const std::vector<TLeitorCodigo> Leitores = ComCarregados(LeitoresA, DoBlocoA);
    return Leitores;
}
