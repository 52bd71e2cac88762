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

void Le0140(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_0140>();
    r->LeCampos(itens);
    u.MReg0140 = u.Anexa(u.MReg0001, std::move(r));
}

// The registries of an establishment go under the 0140 read earlier in the same file.
template <class T, class... A>
T* LeCadastro(TClassUnificaArquivo& u, const TItensLinha& itens, std::string_view codigo, A&&... args) {
    u.ExigePai(u.MReg0140, codigo, "0140");
    auto r = u.Novo<T>(std::forward<A>(args)...);
    r->LeCampos(itens);
    return u.Anexa(u.MReg0140, std::move(r));
}

void Le0150(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.MReg0150 = LeCadastro<TEFD_Registro_0150>(u, itens, "0150");
}
void Le0190(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.MReg0190 = LeCadastro<TEFD_Registro_0190>(u, itens, "0190");
}
void Le0200(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.MREG0200 = LeCadastro<TEFD_Registro_0200>(u, itens, "0200", TTipoArquivo::PisCofins,
                                                static_cast<int>(u.MReg0000->CodVer()));
    u.ContaValoresOmitidos(*u.MREG0200, itens);
}
void Le0400(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.MReg0400 = LeCadastro<TEFD_Registro_0400>(u, itens, "0400");
}
void Le0450(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.MReg0450 = LeCadastro<TEFD_Registro_0450>(u, itens, "0450");
}

// An account is kept once per COD_CTA + DT_ALT + referential account; a repeat is released at once and
// the current 0500 is then the listed account that stands for it.
void Le0500(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_0500>();
    r->SetTipoArquivo(TTipoArquivo::PisCofins);
    r->LeCampos(itens);
    u.MReg0500 = r.get();
    const int antes = GMescla->Contas.Count();
    GMescla->Contas.Adicionar(r.get());
    if (GMescla->Contas.Count() > antes) {
        GMescla->ContasMantidas.push_back(std::move(r));
        return;
    }
    u.MReg0500 = GMescla->Contas.Localiza(*r);
    // For the report: the repeat is dropped, and with it a name or level that differed from the kept one.
    u.Relatorio().Mescla("0500");
    if (u.MReg0500 && r->NomeCta() != u.MReg0500->NomeCta()) u.ContaValorOmitido("0500 NOME_CTA");
    if (u.MReg0500 && r->Nivel() != u.MReg0500->Nivel()) u.ContaValorOmitido("0500 NIVEL");
}

void Le0900(TClassUnificaArquivo& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_0900>();
    r->LeCampos(itens);
    u.MReg0900 = r.get();
    if (!GMescla->ComposicoesLidas.empty()) u.Relatorio().Mescla("0900");  // folded into the first
    GMescla->Composicoes.Adicionar(r.get());
    GMescla->ComposicoesLidas.push_back(std::move(r));
}

constexpr TClassUnificaArquivo::TLeitorCodigo Leitores0[] = {
    {"0140", Le0140}, {"0150", Le0150}, {"0190", Le0190}, {"0200", Le0200},
    {"0400", Le0400}, {"0450", Le0450}, {"0500", Le0500}, {"0900", Le0900},
};
}  // namespace

// Block 0 registries pass: every 0140 of every file with the registries that follow it, under the head
// office's 0001; then the accounts without repeats and the revenue compositions folded into one.
void TClassUnificaArquivo::UnificaBloco0() {
    MReg0001 = LocalizaRegistro0001();
    TMesclaBloco0 mescla;
    {
        TMesclaAtiva ativa(mescla);
        PercorreArquivos(Leitores0);
    }
    for (auto& conta : mescla.ContasMantidas) Anexa(MReg0001, std::move(conta));
    MReg0900 = nullptr;
    if (mescla.Composicoes.Count() > 0) MReg0900 = Anexa(MReg0001, mescla.Composicoes.retornaUnico());
}
