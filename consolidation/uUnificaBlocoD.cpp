/*
 * Builds block D: a D001 under the root, filled from streamed parts or by reading each file apart,
 * then IND_MOV set from its children.
 */
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_D.h"

namespace {
using U = TClassUnificaArquivo;

// Each D100 is made with the DtIni the root record holds when the line is read.
std::unique_ptr<TEFD_RegistroBase> NovoD100(U& u, const TItensLinha&, TEFD_TipoRegistro) {
    return u.Novo<TEFD_Registro_D100>(TTipoArquivo::PisCofins, u.Raiz()->DtIni());
}

// D500 hangs from the establishment (D010), not from D100; D101 and D105 go under the last D100
// read.
constexpr U::TLeitorCodigo LeitoresD[] = {
    U::FilhoDe<TEFD_Registro_D010>(rgEFDD010, rgEFDD001),
    U::Filho(rgEFDD100, rgEFDD010, NovoD100),
    U::FilhoDe<TEFD_Registro_D101>(rgEFDD101, rgEFDD100),
    U::FilhoDe<TEFD_Registro_D105>(rgEFDD105, rgEFDD100),
    U::FilhoDe<TEFD_Registro_D500, TTipoArquivo::PisCofins>(rgEFDD500, rgEFDD010),
};

bool DoBlocoD(std::string_view codigo) { return codigo[0] == 'D'; }
}  // namespace

// Block D pass: every establishment's transport documents and every communication document.
void TClassUnificaArquivo::UnificaBlocoD() {
    auto* abertura = Anexa(Raiz(), std::make_unique<TEFD_Registro_D001>());
    // Made current before any line is read, so D010 lines find their parent.
    MAtual[rgEFDD001] = abertura;
    if (MDocumentosEmFluxo) JuntaPartes('D', *abertura);
    else PercorreArquivosApartados<TEFD_Registro_D001>(LeitoresBlocoD());
    abertura->DefineIndMovPorFilhos();
}

std::span<const TClassUnificaArquivo::TLeitorCodigo> TClassUnificaArquivo::LeitoresBlocoD() {
    static const std::vector<TLeitorCodigo> Leitores = ComCarregados(LeitoresD, DoBlocoD);
    return Leitores;
}
