#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_I.h"
#include "efd/efd_bloco_P.h"

// Blocks I and P: the file has each when the head office's file has it or when some file brings content
// for it; its IND_MOV says whether it has children.

namespace {
using U = TClassUnificaArquivo;

bool DoBlocoI(std::string_view codigo) { return codigo[0] == 'I'; }
bool DoBlocoP(std::string_view codigo) { return codigo[0] == 'P'; }

// The opening record made for the pass, attached under the root only when the block is in the file.
template <class T>
void FechaBloco(U& u, TArvore<T>& abertura, std::string_view codigo) {
    if (abertura->QuantidadeFilhos() == 0 && !u.MatrizTemRegistro(codigo)) {
        u.MAtual[abertura->Reg()] = nullptr;
        return;
    }
    abertura->DefineIndMovPorFilhos();
    u.Anexa(u.Raiz(), std::unique_ptr<T>(abertura.release()));
}
}  // namespace

// Block I: every establishment (I010) of every file with the operations that follow it; nothing is merged.
void TClassUnificaArquivo::UnificaBlocoI() {
    TArvore<TEFD_Registro_I001> abertura(new TEFD_Registro_I001);
    MAtual[rgEFDI001] = abertura.get();
    if (MDocumentosEmFluxo) JuntaPartes('I', *abertura);
    else PercorreArquivosApartados<TEFD_Registro_I001>(LeitoresBlocoI());
    FechaBloco(*this, abertura, "I001");
}

// Block P: every establishment (P010) with its revenue records, file after file; the adjustments of the
// contribution on gross revenue (P200) merged by key, with their details.
void TClassUnificaArquivo::UnificaBlocoP() {
    static const std::vector<TLeitorCodigo> Leitores = ComCarregados({}, DoBlocoP);
    TArvore<TEFD_Registro_P001> abertura(new TEFD_Registro_P001);
    MAtual[rgEFDP001] = abertura.get();
    PercorreArquivos(Leitores);
    OrdenaSeDeVariosArquivos(*abertura);
    FechaBloco(*this, abertura, "P001");
}

std::span<const TClassUnificaArquivo::TLeitorCodigo> TClassUnificaArquivo::LeitoresBlocoI() {
    static const std::vector<TLeitorCodigo> Leitores = ComCarregados({}, DoBlocoI);
    return Leitores;
}
