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

std::unique_ptr<TEFD_RegistroBase> Novo0200(U& u, const TItensLinha&, TEFD_TipoRegistro) {
    return u.Novo<TEFD_Registro_0200>(TTipoArquivo::PisCofins, static_cast<int>(u.Raiz()->CodVer()));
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
}  // namespace

// Block 0 registries pass: every 0140 of every file with the registries that follow it, under the head
// office's 0001; the company-level records merged by key; then the accounts without repeats and the
// revenue compositions folded into one.
void TClassUnificaArquivo::UnificaBloco0() {
    MAtual[rgEFD0001] = LocalizaRegistro0001();
    TMesclaBloco0 mescla;
    {
        TMesclaAtiva ativa(mescla);
        static const std::vector<TLeitorCodigo> Leitores = ComCarregados(Leitores0, DoBloco0);
        PercorreArquivos(Leitores);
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
