/*
 * Builds block F: an F001 under the root, filled from streamed parts or by reading each file
 * apart, with IND_MOV then set from its children.
 */
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_F.h"

namespace {
using U = TClassUnificaArquivo;

// F100 and F550 both hang from the last F010 read, never from each other.
constexpr U::TLeitorCodigo LeitoresF[] = {
    U::FilhoDe<TEFD_Registro_F010>(rgEFDF010, rgEFDF001),
    U::FilhoDe<TEFD_Registro_F100>(rgEFDF100, rgEFDF010),
    U::FilhoDe<TEFD_Registro_F550>(rgEFDF550, rgEFDF010),
};

bool DoBlocoF(std::string_view codigo) { return codigo[0] == 'F'; }
}  // namespace

// Block F pass: every establishment with its other operations and accrual revenues; nothing is summed.
void TClassUnificaArquivo::UnificaBlocoF() {
    auto* abertura = Anexa(Raiz(), std::make_unique<TEFD_Registro_F001>());
    MAtual[rgEFDF001] = abertura;
    if (MDocumentosEmFluxo) JuntaPartes('F', *abertura);
    else PercorreArquivosApartados<TEFD_Registro_F001>(LeitoresBlocoF());
    abertura->DefineIndMovPorFilhos();
}

std::span<const TClassUnificaArquivo::TLeitorCodigo> TClassUnificaArquivo::LeitoresBlocoF() {
    // Built once, on the first call.
    static const std::vector<TLeitorCodigo> Leitores = ComCarregados(LeitoresF, DoBlocoF);
    return Leitores;
}
