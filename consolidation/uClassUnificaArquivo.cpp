#include "consolidation/uClassUnificaArquivo.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "consolidation/FuncoesVaranex.h"
#include "efd/efd_bloco_0.h"
#include "efd/efd_bloco_I.h"
#include "efd/efd_bloco_P.h"
#include "util/paralelo.h"

TClassUnificaArquivo::TClassUnificaArquivo() = default;
// The files' bytes may go with the engine when a consolidation stops: no cut of their lines is kept.
TClassUnificaArquivo::~TClassUnificaArquivo() { InvalidaCorteDeLinhas(); }

namespace {
// Passes over the files that GeraRegistros reports as done.
constexpr int EtapasDaLeitura = 10;
// Lines a pass reads between two checks of a request to stop.
constexpr std::size_t LinhasPorLote = 16384;

// A line must give at least two items (something before a bar, and the code after it).
bool TemCodigo(std::string_view linha) {
    const std::size_t p = linha.find('|');
    return p != std::string_view::npos && p + 1 < linha.size();
}
}  // namespace

template <class F>
void TClassUnificaArquivo::LeNaPosicao(int arquivo, long linha, F&& ler) {
    MArquivoAtual = arquivo;
    MLinhaAtual = linha;
    try {
        ler();
    } catch (const EErroLeitura&) {
        throw;
    } catch (const EVaranex& e) {
        const std::string& nome = arquivo >= 0 && arquivo < static_cast<int>(MArquivosLidos->size())
                                      ? (*MArquivosLidos)[static_cast<std::size_t>(arquivo)].Caminho
                                      : MMatriz->Caminho;
        throw EErroLeitura(nome, linha, e.what());
    }
}

void TClassUnificaArquivo::CarregaArquivos(const std::string& VfMatriz, const std::vector<std::string>& VfFiliais) {
    MArquivos.clear();
    MArquivos.reserve(VfFiliais.size());
    MProgresso = {};
    MProgresso.TotalArquivos = static_cast<int>(VfFiliais.size());
    MProgresso.TotalEtapas = EtapasDaLeitura;
    // The next files are read while the one at hand is counted; each file's error comes at its turn.
    std::vector<std::optional<TArquivoEntrada>> lidos(VfFiliais.size());
    EmLotesOrdenados(
        VfFiliais.size(), VfFiliais.size(), [&](std::size_t k, std::size_t) { lidos[k].emplace(CarregaArquivo(VfFiliais[k])); },
        [&](std::size_t k, std::size_t) {
            MArquivos.push_back(std::move(*lidos[k]));
            lidos[k].reset();
            const TArquivoEntrada& a = MArquivos.back();
            TArquivoRelatorio& relatorio = MRelatorio->NovoArquivo(a);
            for (std::size_t i = 0; i < a.QuantidadeLinhas(); ++i) {
                const std::string_view linha = a.Linha(i);
                if (!TemCodigo(linha)) throw EErroLeitura(a.Caminho, static_cast<long>(i + 1), "List index out of bounds (1)");
                MRelatorio->ContaLinha(relatorio, linha);
            }
            MProgresso.BytesLidos += relatorio.Tamanho;
            Progride(a.Caminho, true);
        });
    MRelatorio->VerificaEntradas([&](std::size_t i) { return MArquivos[i].Conteudo->Texto(); });
    if (!MArquivos.empty() && MArquivos.front().Caminho == VfMatriz) {
        MMatriz = &MArquivos.front();
    } else {
        MMatrizSeparada = CarregaArquivo(VfMatriz);
        MMatriz = &MMatrizSeparada;
    }
}

TArvore<TEFD_Registro_0000> TClassUnificaArquivo::GeraRegistros(const std::string& VfMatriz,
                                                                 const std::vector<std::string>& VfFiliais) {
    InvalidaCorteDeLinhas();
    TArvore<TEFD_Registro_0000> raiz(new TEFD_Registro_0000(TTipoArquivo::PisCofins));
    MAtual = {};
    MAtual[rgEFD0000] = raiz.get();
    CarregaArquivos(VfMatriz, VfFiliais);
    std::vector<std::string> nomes;
    for (const auto& a : MArquivos) nomes.push_back(a.Caminho);
    raiz->SetArquivos(std::move(nomes));

    LeCabecalhoMatriz(*MMatriz);
    Progride("Abertura (0000)", false);
    UnificaBlocoA();
    Progride("Bloco A", false);
    UnificaBlocoC();
    Progride("Bloco C", false);
    UnificaBlocoD();
    Progride("Bloco D", false);
    UnificaBlocoF();
    Progride("Bloco F", false);
    UnificaBlocoI();
    Progride("Bloco I", false);
    UnificaBlocoM();
    Progride("Bloco M", false);
    UnificaBlocoP();
    Progride("Bloco P", false);
    UnificaBloco1();
    Progride("Bloco 1", false);
    UnificaBloco0();
    Progride("Bloco 0", false);
    MArquivoAtual = -1;
    MLinhaAtual = 0;
    // The records refer to the lines of the files: the bytes go with the tree.
    for (auto& a : MArquivos)
        if (a.Conteudo) raiz->GuardaDadosEntrada(std::move(a.Conteudo));
    if (MMatrizSeparada.Conteudo) raiz->GuardaDadosEntrada(std::move(MMatrizSeparada.Conteudo));
    return raiz;
}

TEFD_Registro_0001* TClassUnificaArquivo::LocalizaRegistro0001() {
    if (MAtual[rgEFD0000])
        if (const auto* itens = MAtual[rgEFD0000]->ItensSeExistem())
            for (auto* r : *itens)
                if (r->Reg() == rgEFD0001) return static_cast<TEFD_Registro_0001*>(r);
    throw EVaranex("Registro 0001 não encontrado.");
}

void TClassUnificaArquivo::PercorreArquivos(std::span<const TLeitorCodigo> VfLeitores) {
    for (std::size_t f = 0; f < MArquivos.size(); ++f) PercorreArquivo(f, VfLeitores);
}

void TClassUnificaArquivo::PercorreArquivo(std::size_t VfArquivo, std::span<const TLeitorCodigo> VfLeitores) {
    std::vector<std::uint32_t> codigos;
    for (const auto& l : VfLeitores) codigos.push_back(CodigoCompacto(l.Codigo));
    TItensLinha itens;
    {
        const std::size_t f = VfArquivo;
        const TArquivoEntrada& arquivo = (*MArquivosLidos)[f];
        const auto& codigosLinhas = arquivo.Codigos;
        for (std::size_t i = 0; i < codigosLinhas.size(); ++i) {
            if (i % LinhasPorLote == 0) VerificaCancelamento(MCancelamento);
            const std::uint32_t codigo = codigosLinhas[i];
            if (codigo == 0) continue;
            bool cortada = false;
            for (std::size_t k = 0; k < codigos.size(); ++k) {
                if (codigos[k] != codigo) continue;
                if (!cortada) {
                    itens.Corta(arquivo.Linha(i), true);
                    cortada = true;
                }
                const TLeitorCodigo& leitor = VfLeitores[k];
                LeNaPosicao(static_cast<int>(f), static_cast<long>(i + 1), [&] {
                    if (leitor.Leitor) leitor.Leitor(*this, itens);
                    else LeFilho(itens, leitor);
                });
            }
            if (cortada) MRelatorio->MarcaLevada(f, i, itens.Codigo());
        }
    }
    MArquivoAtual = -1;
    MLinhaAtual = 0;
}

TClassUnificaArquivo::TClassUnificaArquivo(const TClassUnificaArquivo& VfPrincipal, TAjudante)
    : MCancelamento(VfPrincipal.MCancelamento),
      MVersaoLeiaute(VfPrincipal.MVersaoLeiaute),
      MArquivosLidos(&VfPrincipal.Arquivos()),
      MRelatorio(VfPrincipal.MRelatorio),
      MMatriz(VfPrincipal.MMatriz) {
    MAtual[rgEFD0000] = VfPrincipal.MAtual[rgEFD0000];
}

void TClassUnificaArquivo::TomaAtuais(const TClassUnificaArquivo& VfAjudante, TEFD_TipoRegistro VfAbertura) {
    for (std::size_t t = 0; t < MAtual.size(); ++t)
        if (VfAjudante.MAtual[t] && t != VfAbertura) MAtual[t] = VfAjudante.MAtual[t];
}

TEFD_RegistroBase* TClassUnificaArquivo::LeFilho(const TItensLinha& VfItens, const TLeitorCodigo& VfLeitor) {
    TEFD_RegistroBase* pai = MAtual[VfLeitor.TipoPai];
    const std::string_view codigoPai = CodigoRegistro(VfLeitor.TipoPai);
    if (codigoPai.substr(1) != "001") ExigePai(pai, VfLeitor.Codigo, codigoPai);
    auto r = VfLeitor.Constroi(*this, VfItens);
    r->LeCampos(VfItens);
    ContaValoresOmitidos(*r, VfItens);
    return MAtual[VfLeitor.Tipo] = Anexa(pai, std::move(r));
}

void TClassUnificaArquivo::PorArquivoEmParalelo(const std::function<void(TClassUnificaArquivo&, std::size_t)>& le,
                                                const std::function<void(TClassUnificaArquivo&, std::size_t)>& junta) {
    const std::size_t n = MArquivos.size();
    std::vector<std::unique_ptr<TClassUnificaArquivo>> ajudantes(n);
    EmLotesOrdenados(
        n, n,
        [&](std::size_t f, std::size_t) {
            ajudantes[f].reset(new TClassUnificaArquivo(*this, TAjudante{}));
            le(*ajudantes[f], f);
        },
        // The helpers go only when no thread reads any more.
        [&](std::size_t f, std::size_t) { junta(*ajudantes[f], f); });
}

void TClassUnificaArquivo::ExigePai(const TEFD_RegistroBase* VfPai, std::string_view VfCodigo,
                                    std::string_view VfCodigoPai) const {
    if (!VfPai || VfPai->ArquivoOrigem() != ArquivoAtual())
        throw EVaranex(Formata("Registro %s sem um registro %s antes dele no mesmo arquivo.", {VfCodigo, VfCodigoPai}));
}

void TClassUnificaArquivo::ExigePaiNaExecucao(const TEFD_RegistroBase* VfPai, std::string_view VfCodigo,
                                              std::string_view VfCodigoPai) const {
    if (!VfPai)
        throw EVaranex(Formata("Registro %s sem um registro %s antes dele nos arquivos lidos.", {VfCodigo, VfCodigoPai}));
}

void TClassUnificaArquivo::Progride(std::string_view VfEtapa, bool VfArquivo) {
    if (VfArquivo) ++MProgresso.ArquivosLidos;
    else ++MProgresso.EtapasFeitas;
    MProgresso.Etapa = std::string(VfEtapa);
    if (MAoProgredir) MAoProgredir(MProgresso);
    VerificaCancelamento(MCancelamento);
}

void TClassUnificaArquivo::ContaValoresOmitidos(const TEFD_RegistroBase& VfRegistro, const TItensLinha& VfItens) {
    for (int n = 2; n <= VfRegistro.UltimoCampo(); ++n) {
        const TDefCampo& d = VfRegistro.DefCampo(n);
        if (d.Escrita != TEscrita::Vazio && !(d.Opcoes & OpcaoCampo::NaoLido)) continue;
        const int item = d.Item ? d.Item : n;
        if (VfItens.Existe(item) && !VfItens[item].empty())
            ContaValorOmitido(std::string(VfRegistro.Codigo()) + " " + d.Nome);
    }
}

void TClassUnificaArquivo::SomaCampo(TEFD_RegistroBase& VfRegistro, int VfCampo, double VfValor) const {
    const double soma = VfRegistro.Decimal(VfCampo) + VfValor;
    if (!std::isfinite(soma)) FalhaSomaNaoFinita(VfRegistro, VfCampo, {VfRegistro.ArquivoOrigem(), ArquivoAtual()});
    VfRegistro.SetDecimal(VfCampo, soma);
}

void TClassUnificaArquivo::FalhaSomaNaoFinita(const TEFD_RegistroBase& VfRegistro, int VfCampo,
                                              std::vector<int> VfArquivos) const {
    std::sort(VfArquivos.begin(), VfArquivos.end());
    VfArquivos.erase(std::unique(VfArquivos.begin(), VfArquivos.end()), VfArquivos.end());
    std::string nomes;
    for (const int a : VfArquivos) {
        const bool daLista = a >= 1 && a <= static_cast<int>(MArquivosLidos->size());
        if (!nomes.empty()) nomes += ", ";
        nomes += "\"" + (daLista ? (*MArquivosLidos)[static_cast<std::size_t>(a - 1)].Caminho : MMatriz->Caminho) + "\"";
    }
    throw EVaranex(Formata("Registro %s, campo %d (%s): a soma dos valores lidos em %s não é um número finito.",
                           {VfRegistro.Codigo(), std::int64_t{VfCampo}, VfRegistro.DefCampo(VfCampo).Nome, nomes}));
}

bool TClassUnificaArquivo::MatrizTemRegistro(std::string_view VfCodigo) const {
    if (!MMatriz) return false;
    const std::uint32_t codigo = CodigoCompacto(VfCodigo);
    for (std::size_t i = 0; i < MMatriz->QuantidadeLinhas(); ++i)
        if (codigo != 0 ? MMatriz->Codigos[i] == codigo : CodigoDaLinha(MMatriz->Linha(i)) == VfCodigo) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Header pass: the head office's 0000, then its 0001, 0100 and 0110 from the lines that follow, up to
// its first 0140 or the first line of another block.

void TClassUnificaArquivo::LeCabecalhoMatriz(const TArquivoEntrada& VfMatriz) {
    const int arquivo = MMatriz == &MMatrizSeparada ? -1 : 0;
    const std::size_t quantidade = VfMatriz.QuantidadeLinhas();
    TItensLinha itens;
    auto posicione = [&](long linha) {
        MArquivoAtual = arquivo;
        MLinhaAtual = linha;
    };
    auto le = [&](long linha, auto&& f) {
        if (arquivo >= 0) {
            LeNaPosicao(arquivo, linha, f);
            return;
        }
        posicione(linha);
        try {
            f();
        } catch (const EErroLeitura&) {
            throw;
        } catch (const EVaranex& e) {
            throw EErroLeitura(VfMatriz.Caminho, linha, e.what());
        }
    };

    if (quantidade == 0) throw EErroLeitura(VfMatriz.Caminho, 1, "List index out of bounds (1)");
    le(1, [&] {
        itens.Corta(VfMatriz.Linha(0), true);
        // Without its 0000 the output would carry an empty identification of the company.
        if (itens[1] != "0000") throw EVaranex("O arquivo da matriz não começa pelo registro 0000.");
        if (arquivo == 0) MRelatorio->MarcaLevada(0, 0, "0000");
        Raiz()->LeCampos(itens);
        Raiz()->SetOrigem(arquivo + 1, 1);
        MVersaoLeiaute = static_cast<int>(Raiz()->CodVer());
    });
    for (std::size_t i = 1; i < quantidade; ++i) {
        const std::string_view codigo = CodigoDaLinha(VfMatriz.Linha(i));
        if (codigo == "0140" || codigo.empty() || codigo[0] != '0') break;
        le(static_cast<long>(i + 1), [&] {
            itens.Corta(VfMatriz.Linha(i), true);
            if (arquivo == 0 && (codigo == "0001" || codigo == "0100" || codigo == "0110"))
                MRelatorio->MarcaLevada(0, i, codigo);
            if (codigo == "0001") {
                auto r = Novo<TEFD_Registro_0001>();
                r->LeCampos(itens);
                MAtual[rgEFD0001] = Anexa(Raiz(), std::move(r));
            } else if (codigo == "0100" || codigo == "0110") {
                if (!MAtual[rgEFD0001]) ExigePai(nullptr, codigo, "0001");
                std::unique_ptr<TEFD_RegistroBase> r;
                if (codigo == "0100") r = Novo<TEFD_Registro_0100>();
                else r = Novo<TEFD_Registro_0110>(MVersaoLeiaute);
                r->LeCampos(itens);
                Anexa(MAtual[rgEFD0001], std::move(r));
            }
        });
    }
    MArquivoAtual = -1;
    MLinhaAtual = 0;
}

// ---------------------------------------------------------------------------------------------------
// Blocks I and P are not consolidated: the file keeps them, empty, when the head office's file has them.

void TClassUnificaArquivo::UnificaBlocoI() {
    if (!MatrizTemRegistro("I001")) return;
    auto* r = Anexa(Raiz(), std::make_unique<TEFD_Registro_I001>());
    r->DefineIndMovPorFilhos();
}

void TClassUnificaArquivo::UnificaBlocoP() {
    if (!MatrizTemRegistro("P001")) return;
    auto* r = Anexa(Raiz(), std::make_unique<TEFD_Registro_P001>());
    r->DefineIndMovPorFilhos();
}
