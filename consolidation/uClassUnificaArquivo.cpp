/*
 * Builds one record tree rooted in a 0000 from the head office's file and the branch files.
 * GeraRegistros loads the files, either whole or as streamed reading, and reads the head office's
 * header. It then runs one pass per block, A, C, D, F, I, M, P and 1, with block 0 last, and
 * finally hands the input bytes to the root. Each pass gives every line to the readers of its code
 * (PercorreLinhas), which attach a record under the current parent (LeFilho), write the line out
 * with no record (LeDireto) or sum it into a record with the same key (LePorChave). MAtual and
 * MArquivoDoAtual carry the current record of each kind, and the file it came from, from line to
 * line. LeNaPosicao sets the file and line that new records and errors report, and helper engines
 * read files in parallel before TomaParte joins their work back in the order of the files.
 */
#include "consolidation/uClassUnificaArquivo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <sys/stat.h>

#include "consolidation/FuncoesVaranex.h"
#include "consolidation/fluxo.h"
#include "consolidation/verificacoes.h"
#include "efd/efd_bloco_0.h"
#include "efd/efd_leiaute.h"
#include "efd/efd_registro_carregado.h"
#include "util/paralelo.h"

TClassUnificaArquivo::TClassUnificaArquivo() = default;
// The files' bytes may go with the engine when a consolidation stops: no cut of their lines is kept.
TClassUnificaArquivo::~TClassUnificaArquivo() { InvalidaCorteDeLinhas(); }

namespace {
}  // namespace

// A line opening with a bar needs one more character after it; otherwise some bar must have a
// character after it. For example "|0000|" and "x|0" pass, while "|" and "abc|" fail.
bool LinhaTemCodigo(std::string_view linha) {
    if (!linha.empty() && linha[0] == '|') return linha.size() > 1;  // the usual line
    const std::size_t p = linha.find('|');
    return p != std::string_view::npos && p + 1 < linha.size();
}

// Loads every listed file, reading them in parallel batches but committing them in list order:
// each file gets a report entry, its encoding, its digest and its checks, and MMatriz ends up
// pointing at the head office's lines.
void TClassUnificaArquivo::CarregaArquivos(const std::string& VfMatriz, const std::vector<std::string>& VfFiliais) {
    MArquivos.clear();
    // One slot per file is reserved, so the one push_back per file in the committing callback
    // never reallocates the vector.
    MArquivos.reserve(VfFiliais.size());
    MProgresso = {};
    MProgresso.TotalArquivos = static_cast<int>(VfFiliais.size());
    MProgresso.TotalEtapas = EtapasDaLeitura;
    // The next files are read while the one at hand is counted; each file's error comes at its turn.
    std::vector<std::optional<TArquivoEntrada>> lidos(VfFiliais.size());
    std::vector<TCodificacaoArquivo> codificacoes(VfFiliais.size());
    std::vector<TResumoBytes> resumos(VfFiliais.size());
    EmLotesOrdenados(
        VfFiliais.size(), VfFiliais.size(),
        [&](std::size_t k, std::size_t) {
            // The reading callback writes only slot k of lidos, codificacoes and resumos, so calls
            // for different files never touch the same element.
            TArquivoEntrada& a = lidos[k].emplace(CarregaArquivo(VfFiliais[k]));
            TCodificacaoArquivo& c = codificacoes[k];
            // The encoding is examined before any conversion, and Convertido tells the report that
            // the bytes were changed; the digest on the next step is taken after conversion.
            c = ExaminaCodificacao(a);
            if (MConverteUtf8 && c.Tipo == TCodificacao::Utf8) {
                ConverteUtf8ParaLatin1(a);
                c.Convertido = true;
            }
            resumos[k].Acrescenta(a.Conteudo->Texto());
        },
        [&](std::size_t k, std::size_t) {
            // The loaded file is moved into MArquivos and its slot is emptied, so the moved-from
            // object does not linger until the end.
            MArquivos.push_back(std::move(*lidos[k]));
            lidos[k].reset();
            const TArquivoEntrada& a = MArquivos.back();
            TArquivoRelatorio& relatorio = MRelatorio->NovoArquivo(a.Caminho);
            relatorio.Tamanho = a.Conteudo->Tamanho();
            relatorio.Resumo = resumos[k];
            relatorio.Codificacao = codificacoes[k];
            for (std::size_t i = 0; i < a.QuantidadeLinhas(); ++i) {
                const std::string_view linha = a.Linha(i);
                if (!LinhaTemCodigo(linha))
                    throw EErroLeitura(a.Caminho, static_cast<long>(i + 1), "List index out of bounds (1)");
                MRelatorio->ContaLinha(relatorio, linha);
            }
            // The head office's checks apply only when the first file of the list is the head
            // office's path.
            relatorio.Avisos = VerificaArquivo(a, relatorio, k == 0 && a.Caminho == VfMatriz);
            MProgresso.BytesLidos += relatorio.Tamanho;
            Progride(a.Caminho, true);
        });
    MRelatorio->VerificaEntradas();
    // When the head office heads the list, its loaded copy is reused. Otherwise it is loaded again
    // apart, with the same UTF-8 rule but with no report entry and no line check.
    if (!MArquivos.empty() && MArquivos.front().Caminho == VfMatriz) {
        MMatriz = &MArquivos.front();
    } else {
        MMatrizSeparada = CarregaArquivo(VfMatriz);
        if (MConverteUtf8 && ExaminaCodificacao(MMatrizSeparada).Tipo == TCodificacao::Utf8)
            ConverteUtf8ParaLatin1(MMatrizSeparada);
        MMatriz = &MMatrizSeparada;
    }
}

// The first attempt reads files in two goes. Only TRecomeca leads to the second attempt, and every
// other exception propagates. Before that attempt the parts already delivered are abandoned and
// the report starts afresh.
TArvore<TEFD_Registro_0000> TClassUnificaArquivo::GeraRegistros(const std::string& VfMatriz,
                                                                 const std::vector<std::string>& VfFiliais) {
    MDuasLeituras = true;
    try {
        return GeraRegistrosUmaVez(VfMatriz, VfFiliais);
    } catch (const TRecomeca&) {
    }
    // A file's opening blocks came back after its documents: the whole run again, each file read in one go.
    if (MAntecipacao) MAntecipacao->Abandona();
    *MRelatorio = TRelatorioUnificacao();
    MDuasLeituras = false;
    return GeraRegistrosUmaVez(VfMatriz, VfFiliais);
}

// Every per-run field is reset first, because GeraRegistros may call this twice on the same
// engine; MAtual[rgEFD0000] must be the new root so that Raiz() and the passes find it.
TArvore<TEFD_Registro_0000> TClassUnificaArquivo::GeraRegistrosUmaVez(const std::string& VfMatriz,
                                                                      const std::vector<std::string>& VfFiliais) {
    InvalidaCorteDeLinhas();
    TArvore<TEFD_Registro_0000> raiz(new TEFD_Registro_0000(TTipoArquivo::PisCofins));
    MAtual = {};
    MArquivoDoAtual = {};
    MPorChave.clear();
    MMesclados.clear();
    MAtual[rgEFD0000] = raiz.get();
    MMarcasCabecalho.clear();
    MCodigosMatriz.clear();
    MAberturas.clear();
    MLevadasAdiadas.clear();
    MBlocoAAntecipado = MBloco0Antecipado = false;
    MErroBloco0 = nullptr;

    // A head office that is no regular file (a pipe) can be read only once: then everything is read whole.
    struct stat st {};
    // When stat fails, or the path is no regular file, the run falls back to loading every file
    // whole.
    MDocumentosEmFluxo = MEmFluxo && ::stat(VfMatriz.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (MDocumentosEmFluxo) {
        CarregaArquivosEmFluxo(VfMatriz, VfFiliais);
    } else {
        CarregaArquivos(VfMatriz, VfFiliais);
        // The header pass needs the loaded head office. Its marks can be applied only after
        // CarregaArquivos has given file 0 its report entry.
        LeCabecalhoMatriz(*MMatriz);
        AplicaMarcasCabecalho();
    }
    std::vector<std::string> nomes;
    for (const auto& a : MArquivos) nomes.push_back(a.Caminho);
    raiz->SetArquivos(std::move(nomes));
    // Each pass is one step of progress: these ten calls with false match EtapasDaLeitura.
    Progride("Abertura (0000)", false);
    if (!MBlocoAAntecipado) UnificaBlocoA();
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
    // An error of a block 0 pass run early waits here, so any error of the passes before it is
    // raised first.
    if (MErroBloco0) std::rethrow_exception(MErroBloco0);
    if (!MBloco0Antecipado) UnificaBloco0();
    // A record merged from several files holds children of each: in the layout's order.
    for (TEFD_RegistroBase* r : MMesclados) OrdenaSeDeVariosArquivos(*r);
    Progride("Bloco 0", false);
    // Outside a pass ArquivoAtual() is 0 again.
    MArquivoAtual = -1;
    MLinhaAtual = 0;
    // The records refer to the lines of the files: the bytes go with the tree.
    for (auto& a : MArquivos)
        if (a.Conteudo) raiz->GuardaDadosEntrada(std::move(a.Conteudo));
    if (MMatrizSeparada.Conteudo) raiz->GuardaDadosEntrada(std::move(MMatrizSeparada.Conteudo));
    if (MAberturaMatriz.Conteudo) raiz->GuardaDadosEntrada(std::move(MAberturaMatriz.Conteudo));
    for (auto& a : MAberturas)
        if (a.Conteudo) raiz->GuardaDadosEntrada(std::move(a.Conteudo));
    MAberturas.clear();
    MLidos.clear();
    return raiz;
}

// Only the root's direct children are searched, and the first 0001 among them is returned.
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

// The lines are reached through MArquivosLidos, so a helper engine reads its main engine's file at
// the same index.
void TClassUnificaArquivo::PercorreArquivo(std::size_t VfArquivo, std::span<const TLeitorCodigo> VfLeitores) {
    PercorreLinhas((*MArquivosLidos)[VfArquivo], VfArquivo, VfLeitores);
}

// Each line is matched by its compact code against the readers sorted as (code, index) pairs; ties
// sort by index, so lower_bound with index 0 lands on the first reader of the code.
void TClassUnificaArquivo::PercorreLinhas(const TArquivoEntrada& VfLinhas, std::size_t VfArquivo,
                                          std::span<const TLeitorCodigo> VfLeitores, long VfAntesDaLinha) {
    // The readers by code, searched in order of code; a code's readers keep the order given.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> codigos;
    for (std::size_t k = 0; k < VfLeitores.size(); ++k)
        codigos.emplace_back(CodigoCompacto(VfLeitores[k].Codigo), static_cast<std::uint32_t>(k));
    std::sort(codigos.begin(), codigos.end());
    TItensLinha itens;
    const std::size_t f = VfArquivo;
    const auto& codigosLinhas = VfLinhas.Codigos;
    for (std::size_t i = 0; i < codigosLinhas.size(); ++i) {
        if (i % LinhasPorLote == 0) VerificaCancelamento(MCancelamento);
        const std::uint32_t codigo = codigosLinhas[i];
        // Lines whose stored code is 0 are given to no reader.
        if (codigo == 0) continue;
        // The limit is on the line's own number: with VfAntesDaLinha 100, reading ends at the
        // first line numbered 100 or more.
        if (VfAntesDaLinha > 0 && VfLinhas.NumeroLinha(i) >= VfAntesDaLinha) break;
        bool cortada = false;
        auto k = std::lower_bound(codigos.begin(), codigos.end(), std::pair<std::uint32_t, std::uint32_t>{codigo, 0});
        for (; k != codigos.end() && k->first == codigo; ++k) {
            // The line is split into items only once, at its first matching reader; every reader
            // of the code then shares those items, and lines with no reader are never split.
            if (!cortada) {
                itens.Corta(VfLinhas.Linha(i), true);
                cortada = true;
            }
            const TLeitorCodigo& leitor = VfLeitores[k->second];
            // LeNaPosicao makes records made by the reader take file f+1 and this line number as
            // their origin, and names this file and line in errors.
            LeNaPosicao(static_cast<int>(f), VfLinhas.NumeroLinha(i), [&] {
                // A reader function takes the line itself; otherwise a keyed row merges it and a
                // plain row attaches it.
                if (leitor.Leitor) leitor.Leitor(*this, itens);
                else if (leitor.PorChave) LePorChave(itens, leitor);
                else LeFilho(itens, leitor);
            });
        }
        if (!cortada) continue;
        // A line some reader took is recorded by its index in the whole file: in the counting
        // stream, in the deferred list of a reading thread, or straight in the report.
        const std::size_t indice = VfLinhas.PrimeiroIndice + i;
        if (MContagem) MContagem->ContaLevada(ChaveDoCodigo(itens.Codigo()));
        else if (MLevadas) MLevadas->emplace_back(indice, itens.Codigo());
        else MRelatorio->MarcaLevada(f, indice, itens.Codigo());
    }
    MArquivoAtual = -1;
    MLinhaAtual = 0;
}

// A helper shares the principal's cancellation, layout version, report, head office and root, and
// reads the principal's files by index; its other current records start empty.
TClassUnificaArquivo::TClassUnificaArquivo(const TClassUnificaArquivo& VfPrincipal, TAjudante)
    : MCancelamento(VfPrincipal.MCancelamento),
      MVersaoLeiaute(VfPrincipal.MVersaoLeiaute),
      MArquivosLidos(&VfPrincipal.Arquivos()),
      MRelatorio(VfPrincipal.MRelatorio),
      MMatriz(VfPrincipal.MMatriz) {
    MAtual[rgEFD0000] = VfPrincipal.MAtual[rgEFD0000];
}

// The header is this engine's own, which the helpers only borrow: it is never taken back, so the helpers
// still being made on the other thread read it while this one takes the others' records.
void TClassUnificaArquivo::TomaParte(const TClassUnificaArquivo& VfAjudante, TEFD_RegistroBase& VfParte) {
    // The children the helper read under its own opening are moved under this engine's current
    // opening of that kind, and the part's list is cleared so they sit only there.
    const TEFD_TipoRegistro abertura = VfParte.Reg();
    TEFD_ColecaoRegistros& lidos = VfParte.Itens();
    for (TEFD_RegistroBase* r : lidos) MAtual[abertura]->Itens().Add(r);
    lidos.Clear();
    // Only kinds the helper set are copied, so when joined file after file each kind ends as the
    // last one read anywhere, while kinds a file never touched keep their earlier record.
    for (std::size_t t = 0; t < MAtual.size(); ++t)
        if (VfAjudante.MAtual[t] && t != abertura && t != rgEFD0000) {
            MAtual[t] = VfAjudante.MAtual[t];
            MArquivoDoAtual[t] = VfAjudante.MArquivoDoAtual[t];
        }
}

namespace {
// An opening record is the block's own: lines under it need no record of their file before them.
bool Abertura(TEFD_TipoRegistro t) { return CodigoRegistro(t).substr(1) == "001"; }

// The company-level records merged by key across the files; every other code is carried one for one.
bool MescladoPorChave(std::string_view codigo) {
    // Fifteen codes, found by a linear search.
    static constexpr std::string_view Codigos[] = {"0035", "0111", "0120", "0600", "M300", "M350", "M700", "P200",
                                                   "1100", "1200", "1300", "1500", "1600", "1700", "1800"};
    return std::find(std::begin(Codigos), std::end(Codigos), codigo) != std::end(Codigos);
}

// The key of a line merged by key: its code, then every field that is not an amount; rates as numbers
// (an empty rate is 0), the other fields as text. Items never hold a bar, so the joined texts stay apart.
std::string ChaveDeMescla(const TItensLinha& itens) {
    const TRegistroLeiaute* r = RegistroDoLeiaute(itens.Codigo());
    const std::span<const TCampoLeiaute> campos = r ? CamposDoRegistro(*r) : std::span<const TCampoLeiaute>{};
    std::string chave(itens.Codigo());
    for (int n = 2; n < itens.Count(); ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 2);
        if (i < campos.size() && CampoDeValor(campos[i])) continue;
        chave += '|';
        if (i < campos.size() && CampoDeAliquota(campos[i])) {
            // A rate goes in as the bytes of its double, so two rate texts give the same key when
            // TextoParaDecimal returns the same number for both.
            double taxa = itens[n].empty() ? 0.0 : TextoParaDecimal(itens[n]);
            if (taxa == 0) taxa = 0;  // 0 and -0 are the same rate
            chave.append(reinterpret_cast<const char*>(&taxa), sizeof taxa);
        } else {
            chave += itens[n];
        }
    }
    return chave;
}

// Adds the amounts of a line to the record it is merged into: a carried record sums the line's items, a
// record of a class of its own its amount fields.
void SomaValores(TEFD_RegistroBase& existente, const TEFD_RegistroBase& linha, const TItensLinha& itens) {
    // A carried record sums its own items. Any other record adds, field by field, the line's value
    // into each amount field that its layout marks and its definition stores as a decimal.
    if (auto* carregado = dynamic_cast<TEFD_RegistroCarregado*>(&existente)) {
        carregado->SomaValores(itens);
        return;
    }
    const TRegistroLeiaute* r = RegistroDoLeiaute(existente.Codigo());
    // A code the layout does not know has nothing added.
    if (!r) return;
    const std::span<const TCampoLeiaute> campos = CamposDoRegistro(*r);
    for (int n = 2; n <= existente.UltimoCampo() && static_cast<std::size_t>(n - 2) < campos.size(); ++n)
        if (CampoDeValor(campos[static_cast<std::size_t>(n - 2)]) && existente.DefCampo(n).Tipo == TTipoValor::Decimal)
            existente.SetDecimal(n, existente.Decimal(n) + linha.Decimal(n));
}
}  // namespace

// The items are not used: the record is built from its kind alone and reads its fields afterwards.
std::unique_ptr<TEFD_RegistroBase> TClassUnificaArquivo::ConstroiCarregado(TClassUnificaArquivo& u, const TItensLinha&,
                                                                            TEFD_TipoRegistro VfTipo) {
    return u.Novo<TEFD_RegistroCarregado>(VfTipo);
}

std::vector<TClassUnificaArquivo::TLeitorCodigo> TClassUnificaArquivo::ComCarregados(
    std::span<const TLeitorCodigo> VfProprios, bool (*VfDaPassagem)(std::string_view VfCodigo)) {
    // The pass's own readers come first, so every code they handle keeps their reader and gets no
    // added row.
    std::vector<TLeitorCodigo> leitores(VfProprios.begin(), VfProprios.end());
    for (const TRegistroLeiaute& r : RegistrosDoLeiaute()) {
        // Layout levels below 2 get no row. Neither do 0100 and 0110, which the header pass reads
        // from the head office alone.
        if (r.Nivel < 2 || r.Codigo == "0100" || r.Codigo == "0110" || !VfDaPassagem(r.Codigo)) continue;
        if (std::any_of(VfProprios.begin(), VfProprios.end(),
                        [&](const TLeitorCodigo& l) { return l.Codigo == r.Codigo; }))
            continue;
        const TEFD_TipoRegistro tipo = *TipoDoCodigo(r.Codigo);
        // The parent kind comes from the layout's parent code of the record.
        const TEFD_TipoRegistro pai = *TipoDoCodigo(CodigoPaiNoLeiaute(r.Codigo));
        leitores.push_back(MescladoPorChave(r.Codigo) ? PorChave(tipo, pai, ConstroiCarregado)
                                                      : Filho(tipo, pai, ConstroiCarregado));
    }
    return leitores;
}

TEFD_RegistroBase* TClassUnificaArquivo::LeFilho(const TItensLinha& VfItens, const TLeitorCodigo& VfLeitor) {
    // An opening parent is the block's single record, whichever file made it. Any other parent
    // must have been set by the file at hand, so a child whose last parent of that kind came from
    // an earlier file stops the run.
    TEFD_RegistroBase* pai =
        Abertura(VfLeitor.TipoPai) ? MAtual[VfLeitor.TipoPai] : PaiNoArquivo(VfLeitor.TipoPai, VfLeitor.Codigo);
    auto r = VfLeitor.Constroi(*this, VfItens, VfLeitor.Tipo);
    r->LeCampos(VfItens);
    ContaValoresOmitidos(*r, VfItens);
    // When a stream is set, the record goes to it, which may hand back a different pointer; that
    // pointer becomes the current record of the kind.
    if (MFluxo) {
        TEFD_RegistroBase* lido = MFluxo->Anexa(pai, std::move(r), VfLeitor.Tipo);
        Atualiza(VfLeitor.Tipo, lido);
        return lido;
    }
    TEFD_RegistroBase* lido = Anexa(pai, std::move(r));
    Atualiza(VfLeitor.Tipo, lido);
    return lido;
}

bool TClassUnificaArquivo::LeDireto(const TItensLinha& VfItens, const TLeitorCodigo& VfLeitor,
                                    const TEFD_RegistroBase& VfModelo) {
    // The parent is chosen as in LeFilho, and this needs MFluxo to be set.
    TEFD_RegistroBase* pai =
        Abertura(VfLeitor.TipoPai) ? MAtual[VfLeitor.TipoPai] : PaiNoArquivo(VfLeitor.TipoPai, VfLeitor.Codigo);
    // A parent no longer on the path, or one that takes no child of this kind, is LeFilho's to tell.
    if (!MFluxo->NoCaminho(pai) || !pai->AceitaFilho(VfModelo.Reg())) return false;
    // The written text may live in this per-thread buffer, so the returned view lasts only until
    // this thread's next call.
    thread_local std::string texto;
    const std::string_view escrita = VfModelo.EscritaSemRegistro(VfItens, pai, texto);
    // An empty text means the model cannot tell what the line writes, and the caller must read the
    // line with a record.
    if (escrita.empty()) return false;
    MFluxo->AnexaLinha(pai, VfModelo.Codigo(), escrita);
    // The record the line would have made is released once the next line comes: as it is then.
    Atualiza(VfLeitor.Tipo, RegistroLiberado());
    return true;
}

TEFD_RegistroBase* TClassUnificaArquivo::LePorChave(const TItensLinha& VfItens, const TLeitorCodigo& VfLeitor) {
    // Unlike LeFilho, the parent may come from any file. With no parent, ExigePai given null
    // always throws.
    TEFD_RegistroBase* pai = MAtual[VfLeitor.TipoPai];
    if (!pai) ExigePai(nullptr, VfLeitor.Codigo, CodigoRegistro(VfLeitor.TipoPai));
    auto r = VfLeitor.Constroi(*this, VfItens, VfLeitor.Tipo);
    r->LeCampos(VfItens);
    ContaValoresOmitidos(*r, VfItens);
    std::string chave = ChaveDeMescla(VfItens);
    // The parent's address joins the key, so lines with equal fields under different parents stay
    // apart.
    chave.append(reinterpret_cast<const char*>(&pai), sizeof pai);
    auto [it, novo] = MPorChave.try_emplace(std::move(chave), nullptr);
    // The first line with a key attaches its record. A later one, for example the same line in a
    // second file, sums its amounts into that record and counts a merge, and its own record is
    // freed at scope end.
    if (novo) {
        it->second = Anexa(pai, std::move(r));
    } else {
        SomaValores(*it->second, *r, VfItens);
        MRelatorio->Mescla(VfLeitor.Codigo);
        // Each merged record is listed once, for the reordering after block 0.
        if (std::find(MMesclados.begin(), MMesclados.end(), it->second) == MMesclados.end())
            MMesclados.push_back(it->second);
    }
    Atualiza(VfLeitor.Tipo, it->second);
    return it->second;
}

void TClassUnificaArquivo::OrdenaPeloLeiaute(TEFD_RegistroBase& VfRegistro) {
    // With fewer than two children there is nothing to reorder.
    if (VfRegistro.QuantidadeFilhos() < 2) return;
    std::vector<TEFD_RegistroBase*> filhos = VfRegistro.Itens().TomaLista();
    // A stable sort by layout position, so children of one code keep the order they were read in.
    std::stable_sort(filhos.begin(), filhos.end(), [](const TEFD_RegistroBase* a, const TEFD_RegistroBase* b) {
        return OrdemNoLeiaute(a->Codigo()) < OrdemNoLeiaute(b->Codigo());
    });
    VfRegistro.Itens().AdotaLista(std::move(filhos));
}

void TClassUnificaArquivo::OrdenaSeDeVariosArquivos(TEFD_RegistroBase& VfRegistro) {
    const TEFD_ColecaoRegistros* filhos = VfRegistro.ItensSeExistem();
    if (!filhos || filhos->Count() < 2) return;
    // Children all from the first child's file keep that file's order; the first child from
    // another file triggers the sort.
    const int arquivo = (*filhos)[0]->ArquivoOrigem();
    for (const TEFD_RegistroBase* f : *filhos)
        if (f->ArquivoOrigem() != arquivo) {
            OrdenaPeloLeiaute(VfRegistro);
            return;
        }
}

void TClassUnificaArquivo::PorArquivoEmParalelo(const std::function<void(TClassUnificaArquivo&, std::size_t)>& le,
                                                const std::function<void(TClassUnificaArquivo&, std::size_t)>& junta) {
    const std::size_t n = MArquivos.size();
    // One helper per file, each built on the thread that reads that file; the vector keeps every
    // helper alive until the function returns.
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
    // Given null this always throws, which is how callers report a missing parent. A parent read
    // in another file than ArquivoAtual() is refused the same way.
    if (!VfPai || VfPai->ArquivoOrigem() != ArquivoAtual())
        throw EVaranex(Formata("Registro %s sem um registro %s antes dele no mesmo arquivo.", {VfCodigo, VfCodigoPai}));
}

void TClassUnificaArquivo::ExigePaiNaExecucao(const TEFD_RegistroBase* VfPai, std::string_view VfCodigo,
                                              std::string_view VfCodigoPai) const {
    // Only a missing parent is refused; the file it came from does not matter.
    if (!VfPai)
        throw EVaranex(
            Formata("Registro %s sem um registro %s antes dele nos arquivos lidos.", {VfCodigo, VfCodigoPai}));
}

// The observer sees the new counts before cancellation is checked, so a stop request raises after
// the last progress is reported.
void TClassUnificaArquivo::Progride(std::string_view VfEtapa, bool VfArquivo) {
    if (VfArquivo) ++MProgresso.ArquivosLidos;
    else ++MProgresso.EtapasFeitas;
    MProgresso.Etapa = std::string(VfEtapa);
    if (MAoProgredir) MAoProgredir(MProgresso);
    VerificaCancelamento(MCancelamento);
}

void TClassUnificaArquivo::ContaValoresOmitidos(const TEFD_RegistroBase& VfRegistro, const TItensLinha& VfItens) {
    // Bit b of Omitidos stands for field b+2; each round clears the lowest set bit. For example
    // 0b1010 checks fields 3 and 5.
    for (std::uint64_t campos = VfRegistro.Descritor().Omitidos; campos; campos &= campos - 1) {
        const int bit = std::countr_zero(campos);
        // Bit 63 stands for every field from 65 to UltimoCampo, all checked, and then the loop
        // ends.
        if (bit == 63) {  // fields from 65 on, looked at one by one
            for (int n = 65; n <= VfRegistro.UltimoCampo(); ++n) ContaItemOmitido(VfRegistro, VfItens, n);
            break;
        }
        ContaItemOmitido(VfRegistro, VfItens, bit + 2);
    }
}

void TClassUnificaArquivo::ContaItemOmitido(const TEFD_RegistroBase& VfRegistro, const TItensLinha& VfItens, int n) {
    const TDefCampo& d = VfRegistro.DefCampo(n);
    if (!ItemOmitido(d)) return;
    // A definition with no item of its own reads the item at the field's number.
    const int item = d.Item ? d.Item : n;
    // Only items present and non-empty count, under the name "code field-name".
    if (VfItens.Existe(item) && !VfItens[item].empty())
        ContaValorOmitido(std::string(VfRegistro.Codigo()) + " " + d.Nome);
}

void TClassUnificaArquivo::ContaValorOmitido(std::string_view VfCampo) {
    // With a counting stream the name is counted in its map; otherwise the report counts it for
    // the file at hand.
    if (MContagem) ++MContagem->Omitidos[std::string(VfCampo)];
    else MRelatorio->ValorOmitido(ArquivoAtual(), VfCampo);
}

void TClassUnificaArquivo::SomaCampo(TEFD_RegistroBase& VfRegistro, int VfCampo, double VfValor) const {
    const double soma = VfRegistro.Decimal(VfCampo) + VfValor;
    // The sum is checked before it is written, so on failure the record keeps its previous value;
    // DBL_MAX plus DBL_MAX, for instance, raises the error.
    if (!std::isfinite(soma)) FalhaSomaNaoFinita(VfRegistro, VfCampo, {VfRegistro.ArquivoOrigem(), ArquivoAtual()});
    VfRegistro.SetDecimal(VfCampo, soma);
}

void TClassUnificaArquivo::FalhaSomaNaoFinita(const TEFD_RegistroBase& VfRegistro, int VfCampo,
                                              std::vector<int> VfArquivos) const {
    // Sorted and deduplicated, so {3,1,3} names file 1 then file 3, once each.
    std::sort(VfArquivos.begin(), VfArquivos.end());
    VfArquivos.erase(std::unique(VfArquivos.begin(), VfArquivos.end()), VfArquivos.end());
    std::string nomes;
    for (const int a : VfArquivos) {
        // Numbers 1 to the list's size name that file; any other, such as 0 for a head office read
        // apart, names the head office.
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
    // Codes already seen in the head office's file answer without a scan; otherwise its lines are
    // scanned, comparing the text code when the compact code is 0.
    if (std::find(MCodigosMatriz.begin(), MCodigosMatriz.end(), codigo) != MCodigosMatriz.end()) return true;
    for (std::size_t i = 0; i < MMatriz->QuantidadeLinhas(); ++i)
        if (codigo != 0 ? MMatriz->Codigos[i] == codigo : CodigoDaLinha(MMatriz->Linha(i)) == VfCodigo) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Header pass: the head office's 0000, then its 0001, 0100 and 0110 from the lines that follow, up to
// its first 0140 or the first line of another block.

void TClassUnificaArquivo::LeCabecalhoMatriz(const TArquivoEntrada& VfMatriz) {
    // 0 when the head office is the first of the list, -1 when it was loaded apart, so the root's
    // origin file becomes 1 or 0.
    const int arquivo = MMatriz == &MMatrizSeparada ? -1 : 0;
    const std::size_t quantidade = VfMatriz.QuantidadeLinhas();
    TItensLinha itens;

    if (quantidade == 0) throw EErroLeitura(VfMatriz.Caminho, 1, "List index out of bounds (1)");
    // A head office read apart from the branches (number -1) is named in errors by its own path.
    LeNaPosicao(arquivo, 1, [&] {
        itens.Corta(VfMatriz.Linha(0), true);
        // Without its 0000 the output would carry an empty identification of the company.
        if (itens[1] != "0000") throw EVaranex("O arquivo da matriz não começa pelo registro 0000.");
        // Marks go to report file 0, so they are kept only when the head office is that file.
        if (arquivo == 0) MMarcasCabecalho.emplace_back(0, "0000");
        Raiz()->LeCampos(itens);
        Raiz()->SetOrigem(arquivo + 1, 1);
        // The version read here is what 0110 records are built with below.
        MVersaoLeiaute = static_cast<int>(Raiz()->CodVer());
    });
    for (std::size_t i = 1; i < quantidade; ++i) {
        const std::string_view codigo = CodigoDaLinha(VfMatriz.Linha(i));
        // The header ends at the first 0140, a line with no code, or a code outside block 0; other
        // block 0 codes before that are read by no one here.
        if (codigo == "0140" || codigo.empty() || codigo[0] != '0') break;
        LeNaPosicao(arquivo, VfMatriz.NumeroLinha(i), [&] {
            itens.Corta(VfMatriz.Linha(i), true);
            if (arquivo == 0 && (codigo == "0001" || codigo == "0100" || codigo == "0110"))
                MMarcasCabecalho.emplace_back(i, codigo);
            if (codigo == "0001") {
                auto r = Novo<TEFD_Registro_0001>();
                r->LeCampos(itens);
                Atualiza(rgEFD0001, Anexa(Raiz(), std::move(r)));
            } else if (codigo == "0100" || codigo == "0110") {
                // An 0100 or 0110 before any 0001 stops the run, since ExigePai given null always
                // throws.
                if (!MAtual[rgEFD0001]) ExigePai(nullptr, codigo, "0001");
                std::unique_ptr<TEFD_RegistroBase> r;
                if (codigo == "0100") r = Novo<TEFD_Registro_0100>();
                else r = Novo<TEFD_Registro_0110>(MVersaoLeiaute);
                r->LeCampos(itens);
                const TEFD_TipoRegistro tipo = r->Reg();
                Atualiza(tipo, Anexa(MAtual[rgEFD0001], std::move(r)));
            }
        });
    }
    // Outside the pass ArquivoAtual() is 0 again.
    MArquivoAtual = -1;
    MLinhaAtual = 0;
}

void TClassUnificaArquivo::AplicaMarcasCabecalho() {
    // Each mark is the line's 0-based index in file 0 with its code, and the list is cleared so no
    // mark is applied twice.
    for (const auto& [linha, codigo] : MMarcasCabecalho) MRelatorio->MarcaLevada(0, linha, codigo);
    MMarcasCabecalho.clear();
}
