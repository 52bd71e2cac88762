#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_C.h"

// Block C pass: every establishment (C010) of every file is carried over with the records that follow
// it in its file; nothing is merged. A child line must find its parent earlier in its own file.

namespace {
using U = TClassUnificaArquivo;

std::unique_ptr<TEFD_RegistroBase> NovoC170(U& u, const TItensLinha&, TEFD_TipoRegistro) {
    return u.Novo<TEFD_Registro_C170>(TTipoArquivo::PisCofins, u.MVersaoLeiaute);
}

// A one-character first field is the vehicle operation; anything else the consolidation by CFOP.
std::unique_ptr<TEFD_RegistroBase> NovoC175(U& u, const TItensLinha& itens, TEFD_TipoRegistro) {
    if (itens[2].size() == 1) return u.Novo<TEFD_Registro_C175>();
    return u.Novo<TEFD_Registro_C175PisCofins>();
}

std::unique_ptr<TEFD_RegistroBase> NovoC500(U& u, const TItensLinha&, TEFD_TipoRegistro) {
    return u.Novo<TEFD_Registro_C500>(TTipoArquivo::PisCofins, u.MVersaoLeiaute);
}

constexpr U::TLeitorCodigo LeitoresC[] = {
    // Goods documents
    U::FilhoDe<TEFD_Registro_C010>(rgEFDC010, rgEFDC001),
    U::FilhoDe<TEFD_Registro_C100, TTipoArquivo::PisCofins>(rgEFDC100, rgEFDC010),
    U::FilhoDe<TEFD_Registro_C110>(rgEFDC110, rgEFDC100),
    U::FilhoDe<TEFD_Registro_C111PisCofins>(rgEFDC111, rgEFDC100),
    U::FilhoDe<TEFD_Registro_C120>(rgEFDC120, rgEFDC100),
    U::Filho(rgEFDC170, rgEFDC100, NovoC170, U::DiretoDe<TEFD_Registro_C170>),
    U::Filho(rgEFDC175, rgEFDC100, NovoC175),
    // Retail and cash registers
    U::FilhoDe<TEFD_Registro_C380>(rgEFDC380, rgEFDC010),
    U::FilhoDe<TEFD_Registro_C381>(rgEFDC381, rgEFDC380),
    U::FilhoDe<TEFD_Registro_C385>(rgEFDC385, rgEFDC380),
    U::FilhoDe<TEFD_Registro_C400>(rgEFDC400, rgEFDC010),
    U::FilhoDe<TEFD_Registro_C405>(rgEFDC405, rgEFDC400),
    U::FilhoDe<TEFD_Registro_C481>(rgEFDC481, rgEFDC405),
    U::FilhoDe<TEFD_Registro_C485>(rgEFDC485, rgEFDC405),
    U::FilhoDe<TEFD_Registro_C490PisCofins>(rgEFDC490, rgEFDC010),
    U::FilhoDe<TEFD_Registro_C491>(rgEFDC491, rgEFDC490),
    U::FilhoDe<TEFD_Registro_C495>(rgEFDC495, rgEFDC490),
    // Utility bills
    U::Filho(rgEFDC500, rgEFDC010, NovoC500),
    U::FilhoDe<TEFD_Registro_C501>(rgEFDC501, rgEFDC500),
    U::FilhoDe<TEFD_Registro_C505>(rgEFDC505, rgEFDC500),
};

bool DoBlocoC(std::string_view codigo) { return codigo[0] == 'C'; }
}  // namespace

void TClassUnificaArquivo::UnificaBlocoC() {
    auto* abertura = Anexa(Raiz(), std::make_unique<TEFD_Registro_C001>());
    MAtual[rgEFDC001] = abertura;
    // Each file's establishments and bills stand alone: the files are read apart.
    if (MDocumentosEmFluxo) JuntaPartes('C', *abertura);
    else PercorreArquivosApartados<TEFD_Registro_C001>(LeitoresBlocoC());
    abertura->DefineIndMovPorFilhos();
}

std::span<const TClassUnificaArquivo::TLeitorCodigo> TClassUnificaArquivo::LeitoresBlocoC() {
    static const std::vector<TLeitorCodigo> Leitores = ComCarregados(LeitoresC, DoBlocoC);
    return Leitores;
}
