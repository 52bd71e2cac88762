#include "consolidation/fluxo.h"

#include "consolidation/saida.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "util/erros.h"

namespace {
// Text gathered before it goes to the body.
constexpr std::size_t TamanhoDaRemessa = std::size_t{512} << 10;
}  // namespace

TEFD_RegistroBase* RegistroLiberado() {
    static TEFD_Trecho liberado('C');
    return &liberado;
}

TFluxoBloco::TFluxoBloco(TClassUnificaArquivo& VfMotor, std::unique_ptr<TEFD_RegistroBase> VfAbertura,
                         std::string VfCaminho, TGuardaCorpo VfCorpo, std::string VfTerminador)
    : MMotor(VfMotor), MArquivo(std::move(VfCaminho)), MCorpo(std::move(VfCorpo)), MTerminador(std::move(VfTerminador)) {
    MTrecho = std::make_unique<TEFD_Trecho>(VfAbertura->Codigo()[0]);
    const TEFD_TipoRegistro tipo = VfAbertura->Reg();
    MCaminho.push_back({VfAbertura.release(), tipo});
    // A run of lines not yet long enough to be a piece (64 KB as the engine sets it) stays in the text, which
    // is not sent while the run grows.
    MTexto.reserve(TamanhoDaRemessa + (std::size_t{64} << 10) + 4096);
}

TFluxoBloco::~TFluxoBloco() {
    Recua(0);
    TEFD_RegistroBase* abertura = MCaminho.front().Registro;
    if (MMotor.MAtual[MCaminho.front().Tipo] == abertura) MMotor.MAtual[MCaminho.front().Tipo] = nullptr;
    delete abertura;
}

void TFluxoBloco::Recua(std::size_t VfFica) {
    while (MCaminho.size() > VfFica + 1) {
        const TNoCaminho no = MCaminho.back();
        MCaminho.pop_back();
        // The last child of the record below it on the path: taken out of that one's list.
        TEFD_ColecaoRegistros& irmaos = MCaminho.back().Registro->Itens();
        irmaos.Delete(irmaos.Count() - 1);
        if (MMotor.MAtual[no.Tipo] == no.Registro) MMotor.MAtual[no.Tipo] = RegistroLiberado();
        delete no.Registro;
    }
}

void TFluxoBloco::RecuaAte(const TEFD_RegistroBase* VfPai) {
    std::size_t p = MCaminho.size();
    while (p > 0 && MCaminho[p - 1].Registro != VfPai) --p;
    if (p == 0) throw ELinhaForaDeOrdem{};
    Recua(p - 1);
}

bool TFluxoBloco::NoCaminho(const TEFD_RegistroBase* VfPai) const {
    // From the last record read back, as RecuaAte looks: a line's parent is most often the last one.
    for (auto no = MCaminho.rbegin(); no != MCaminho.rend(); ++no)
        if (no->Registro == VfPai) return true;
    return false;
}

void TFluxoBloco::AnexaLinha(TEFD_RegistroBase* VfPai, std::string_view VfCodigo, std::string_view VfTexto) {
    RecuaAte(VfPai);
    MTrecho->Conta(VfCodigo);
    Leva(VfTexto);
    ++LinhasSemRegistro;
}

TEFD_RegistroBase* TFluxoBloco::Anexa(TEFD_RegistroBase* VfPai, std::unique_ptr<TEFD_RegistroBase> VfRegistro,
                                      TEFD_TipoRegistro VfTipo) {
    RecuaAte(VfPai);
    VfPai->Itens().Add(VfRegistro.get());
    TEFD_RegistroBase* r = VfRegistro.release();
    MCaminho.push_back({r, VfTipo});
    Renderiza(*r);
    return r;
}

void TFluxoBloco::Renderiza(TEFD_RegistroBase& VfRegistro) {
    thread_local TEFD_LineBuilder construtor;
    try {
        VfRegistro.MontaLinha(construtor);
    } catch (const EVaranex& e) {
        MTrecho->Erros.push_back(
            Formata("%s, linha %d: %s", {MArquivo, std::int64_t{VfRegistro.LinhaOrigem()}, std::string(e.what())}));
        return;
    }
    MTrecho->Conta(VfRegistro.Codigo());
    Leva(construtor.Text());
}

void TFluxoBloco::Leva(std::string_view VfTexto) {
    // The input's line itself (a line that went out with no record made) is told without comparing bytes.
    const bool comoNaEntrada =
        VfTexto.size() == MNaEntrada.Texto.size() &&
        (VfTexto.data() == MNaEntrada.Texto.data() || VfTexto == MNaEntrada.Texto);
    if (MNaEntrada.Origem >= 0 && comoNaEntrada) {
        TomaDaEntrada(VfTexto);
        return;
    }
    EncerraCopia();
    MTexto += VfTexto;
    MTexto += MTerminador;
    if (MTexto.size() >= TamanhoDaRemessa) Guarda();
}

void TFluxoBloco::TomaDaEntrada(std::string_view VfTexto) {
    const std::uint64_t tamanho = VfTexto.size() + MTerminador.size();
    if (MCopia.Tamanho > 0 &&
        (MCopia.Origem != MNaEntrada.Origem || MCopia.Inicio + MCopia.Tamanho != MNaEntrada.Posicao))
        EncerraCopia();
    if (MCopia.Tamanho == 0) {
        MCopia = {MNaEntrada.Origem, MNaEntrada.Posicao, 0};
        MInicioDaCopia = MTexto.size();
    }
    MCopia.Tamanho += tamanho;
    MNaEntrada.Origem = -1;  // the line is taken once
    if (MCopiaFirme) return;
    MTexto += VfTexto;
    MTexto += MTerminador;
    if (MCopia.Tamanho < MMinimoCopia) return;
    // Long enough to be a piece: its text comes out, and the text before it goes first.
    MTexto.resize(MInicioDaCopia);
    Guarda();
    MCopiaFirme = true;
}

void TFluxoBloco::EncerraCopia() {
    if (MCopia.Tamanho == 0) return;
    if (MCopiaFirme) {
        MTrecho->Pedacos.push_back(MCopia);
        MBytesDosPedacos += MCopia.Tamanho;
    }
    // A run shorter than a piece is text already, in its place.
    MCopia = {-1, 0, 0};
    MCopiaFirme = false;
    if (MTexto.size() >= TamanhoDaRemessa) Guarda();
}

void TFluxoBloco::RenderizaArvore(TEFD_RegistroBase& VfRaiz) {
    if (const TEFD_ColecaoRegistros* filhos = VfRaiz.ItensSeExistem())
        for (TEFD_RegistroBase* f : *filhos) {
            Renderiza(*f);
            RenderizaArvore(*f);
        }
}

void TFluxoBloco::Guarda() {
    if (MTexto.empty()) return;
    if (!MCorpo) {
        MTrecho->Texto += MTexto;
    } else {
        const std::optional<std::uint64_t> noLugar = MNoLugar ? MNoLugar(MBytesDosPedacos, MTexto) : std::nullopt;
        const int origem = noLugar ? JaNoLugar : -1;
        const std::uint64_t inicio = noLugar ? *noLugar : MCorpo(MTexto);
        auto& pedacos = MTrecho->Pedacos;
        // Pieces that follow each other where they are are one.
        TEFD_Trecho::TPedaco* ultimo = pedacos.empty() ? nullptr : &pedacos.back();
        if (ultimo && ultimo->Origem == origem && ultimo->Inicio + ultimo->Tamanho == inicio)
            ultimo->Tamanho += MTexto.size();
        else
            pedacos.push_back({origem, inicio, MTexto.size()});
        MBytesDosPedacos += MTexto.size();
    }
    MTexto.clear();
}

void TFluxoBloco::GuardaLinhas() {
    for (const TNoCaminho& no : MCaminho) no.Registro->TomaPosseDaLinha();
}

std::unique_ptr<TEFD_Trecho> TFluxoBloco::Conclui() {
    Recua(0);
    EncerraCopia();
    Guarda();
    return std::move(MTrecho);
}

void TFluxoBloco::PedacosNovosDaEntrada(std::vector<std::pair<std::uint64_t, std::uint64_t>>& VfPedacos) {
    const auto& pedacos = MTrecho->Pedacos;
    for (; MPedacosDados < pedacos.size(); ++MPedacosDados)
        if (pedacos[MPedacosDados].Origem >= 0)
            VfPedacos.emplace_back(pedacos[MPedacosDados].Inicio, pedacos[MPedacosDados].Tamanho);
}
