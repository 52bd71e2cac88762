#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_0.h"

namespace {
// What the pass merges across files. The lists refer to the records; the records read stay owned here
// until the kept ones are attached to the tree, and the rest is released when the pass ends.
struct TMesclaBloco0 {
    TColecaoRegistro0500 Contas;
    std::vector<std::unique_ptr<TEFD_Registro_0500>> ContasMantidas;  // in the order of Contas
    TColecaoRegistro0900 Composicoes;
    std::vector<std::unique_ptr<TEFD_Registro_0900>> ComposicoesLidas;
};
TMesclaBloco0* GMescla = nullptr;

class TMesclaAtiva {
public:
    explicit TMesclaAtiva(TMesclaBloco0& m) { GMescla = &m; }
    ~TMesclaAtiva() { GMescla = nullptr; }
    TMesclaAtiva(const TMesclaAtiva&) = delete;
    TMesclaAtiva& operator=(const TMesclaAtiva&) = delete;
};

// An account is kept once per COD_CTA + DT_ALT + referential account; a repeat is released at once and
// the current 0500 is then the listed account that stands for it.
void Le0500(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_0500>();
    r->SetTipoArquivo(TTipoArquivo::PisCofins);
    r->LeCampos(itens);
    u.Atualiza(rgEFD0500, r.get());
    const int antes = GMescla->Contas.Count();
    GMescla->Contas.Adicionar(r.get());
    if (GMescla->Contas.Count() > antes) {
        GMescla->ContasMantidas.push_back(std::move(r));
        return;
    }
    TEFD_Registro_0500* mantida = GMescla->Contas.Localiza(*r);
    u.Atualiza(rgEFD0500, mantida);
    // For the report: the repeat is dropped, and with it a name or level that differed from the kept one.
    u.Relatorio().Mescla("0500");
    if (mantida && r->NomeCta() != mantida->NomeCta()) u.ContaValorOmitido("0500 NOME_CTA");
    if (mantida && r->Nivel() != mantida->Nivel()) u.ContaValorOmitido("0500 NIVEL");
}

void Le0900(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_0900>();
    r->LeCampos(itens);
    u.Atualiza(rgEFD0900, r.get());
    if (!GMescla->ComposicoesLidas.empty()) u.Relatorio().Mescla("0900");  // folded into the first
    GMescla->Composicoes.Adicionar(r.get());
    GMescla->ComposicoesLidas.push_back(std::move(r));
}

using U = TClassUnificaArquivo;

// The layout version is the head office's COD_VER, read before any file (its record is not read again here:
// registries are read on two threads at once).
std::unique_ptr<TEFD_RegistroBase> Novo0200(U& u, const TItensLinha&, TEFD_TipoRegistro) {
    return u.Novo<TEFD_Registro_0200>(TTipoArquivo::PisCofins, u.MVersaoLeiaute);
}

// The registries of an establishment go under the 0140 read earlier in the same file.
constexpr U::TLeitorCodigo Leitores0[] = {
    U::Filho(rgEFD0140, rgEFD0001, U::Constroi<TEFD_Registro_0140>),
    U::Filho(rgEFD0150, rgEFD0140, U::Constroi<TEFD_Registro_0150>),
    U::Filho(rgEFD0190, rgEFD0140, U::Constroi<TEFD_Registro_0190>),
    U::Filho(rgEFD0200, rgEFD0140, Novo0200),
    U::Filho(rgEFD0400, rgEFD0140, U::Constroi<TEFD_Registro_0400>),
    U::Filho(rgEFD0450, rgEFD0140, U::Constroi<TEFD_Registro_0450>),
    U::Proprio("0500", Le0500),
    U::Proprio("0900", Le0900),
};

bool DoBloco0(std::string_view codigo) { return codigo[0] == '0'; }

// The pass's readers in two: the establishments' registries (the 0140 and every row that goes under it,
// at any depth), which depend only on lines of their own file and are read as each file is read; and the
// rest, read by the pass itself. A code read by rows of both sides would be read in another order: then
// nothing is read apart.
struct TLeitores0 {
    std::vector<U::TLeitorCodigo> Todos, Cadastros, Demais;
    TLeitores0() : Todos(U::ComCarregados(Leitores0, DoBloco0)) {
        std::vector<bool> doEstabelecimento(QuantidadeTiposRegistro, false);
        doEstabelecimento[rgEFD0140] = true;
        auto simples = [](const U::TLeitorCodigo& l) { return !l.Leitor && !l.PorChave; };
        for (bool cresceu = true; cresceu;) {
            cresceu = false;
            for (const U::TLeitorCodigo& l : Todos)
                if (simples(l) && doEstabelecimento[l.TipoPai] && !doEstabelecimento[l.Tipo])
                    doEstabelecimento[l.Tipo] = cresceu = true;
        }
        for (const U::TLeitorCodigo& l : Todos)
            (simples(l) && doEstabelecimento[l.Tipo] ? Cadastros : Demais).push_back(l);
        for (const U::TLeitorCodigo& c : Cadastros)
            for (const U::TLeitorCodigo& d : Demais)
                if (c.Codigo == d.Codigo) {
                    Cadastros.clear();
                    Demais = Todos;
                    return;
                }
    }
};
const TLeitores0& LeitoresDoBloco0() {
    static const TLeitores0 leitores;
    return leitores;
}
}  // namespace

std::vector<std::string_view> TClassUnificaArquivo::CodigosDosCadastros() {
    std::vector<std::string_view> codigos;
    for (const TLeitorCodigo& l : LeitoresDoBloco0().Cadastros) codigos.push_back(l.Codigo);
    return codigos;
}

void TClassUnificaArquivo::LeCadastros(std::size_t VfArquivo, TArquivoLido& VfLido) {
    const std::vector<TLeitorCodigo>& leitores = LeitoresDoBloco0().Cadastros;
    if (leitores.empty()) return;
    VfLido.Cadastros = std::make_unique<TArquivoLido::TCadastros>();
    TArquivoLido::TCadastros& c = *VfLido.Cadastros;
    c.Leitor.reset(new TClassUnificaArquivo(*this, TAjudante{}));
    c.Abertura.reset(new TEFD_Registro_0001);
    TClassUnificaArquivo& leitor = *c.Leitor;
    leitor.MAtual[rgEFD0001] = c.Abertura.get();
    leitor.MLevadas = &c.Levadas;
    try {
        leitor.PercorreLinhas(VfLido.Mantidas, VfArquivo, leitores);
    } catch (const EUnificacaoCancelada&) {
        throw;
    } catch (...) {
        // Raised by the pass when it comes to this line, unless a line before it fails first.
        c.Erro = std::current_exception();
        c.LinhaDoErro = std::max(1L, leitor.MLinhaAtual);
    }
    leitor.MLevadas = nullptr;
}

// Block 0 registries pass: every 0140 of every file with the registries that follow it, under the head
// office's 0001; the company-level records merged by key; then the accounts without repeats and the
// revenue compositions folded into one.
void TClassUnificaArquivo::UnificaBloco0() {
    MAtual[rgEFD0001] = LocalizaRegistro0001();
    TMesclaBloco0 mescla;
    {
        TMesclaAtiva ativa(mescla);
        const TLeitores0& leitores = LeitoresDoBloco0();
        // Before the files join the report, the lines read are marked for it, by file.
        std::vector<std::pair<std::size_t, std::string_view>> levadas;
        struct TSemLevadas {
            TClassUnificaArquivo& u;
            ~TSemLevadas() { u.MLevadas = nullptr; }
        } semLevadas{*this};
        for (std::size_t f = 0; f < MArquivos.size(); ++f) {
            const TArquivoEntrada& linhas = LinhasDoBloco0(f);
            MLevadas = MAntecipando ? &levadas : nullptr;
            TArquivoLido::TCadastros* lidos = f < MLidos.size() ? MLidos[f].Cadastros.get() : nullptr;
            if (!lidos) {
                PercorreLinhas(linhas, f, leitores.Todos);
            } else {
                // The registries were read with the file: the rest of its lines, up to the line where they failed.
                PercorreLinhas(linhas, f, leitores.Demais, lidos->Erro ? lidos->LinhaDoErro : 0);
                if (lidos->Erro) std::rethrow_exception(lidos->Erro);
                TomaParte(*lidos->Leitor, *lidos->Abertura);
                if (MLevadas) levadas.insert(levadas.end(), lidos->Levadas.begin(), lidos->Levadas.end());
                else
                    for (const auto& [i, codigo] : lidos->Levadas) MRelatorio->MarcaLevada(f, i, codigo);
            }
            if (!MLevadas) continue;
            std::vector<std::uint8_t>& marcas = MLevadasAdiadas[f];
            marcas.resize(linhas.QuantidadeLinhas());
            for (const auto& l : levadas) marcas[l.first] = 1;
            levadas.clear();
        }
    }
    for (auto& conta : mescla.ContasMantidas) Anexa(MAtual[rgEFD0001], std::move(conta));
    MAtual[rgEFD0900] = nullptr;
    if (mescla.Composicoes.Count() > 0) {
        auto unico = mescla.Composicoes.retornaUnico();
        for (int n = TEFD_Registro_0900::PrimeiroValor; n <= TEFD_Registro_0900::UltimoValor; ++n) {
            if (std::isfinite(unico->Decimal(n))) continue;
            std::vector<int> arquivos;
            for (const auto& r : mescla.ComposicoesLidas) arquivos.push_back(r->ArquivoOrigem());
            FalhaSomaNaoFinita(*unico, n, std::move(arquivos));
        }
        MAtual[rgEFD0900] = Anexa(MAtual[rgEFD0001], std::move(unico));
    }
    // The head office's opening records, the company-level ones, the establishments and the merged ones
    // were made in that order: the layout's is another.
    OrdenaPeloLeiaute(*MAtual[rgEFD0001]);
}
