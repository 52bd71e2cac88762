#include "consolidation/uUnificaBloco1.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_1.h"
#include "util/conversoes.h"

// Block 1 pass: every 1050 and 1900 of every file under one 1001, with every other record of the block
// that no rule merges; one 1020 per administrative proceeding and one 1010 per court action, the
// description of each repeat folded into the first; the company-level records (1100, 1200, 1300, 1500,
// 1600, 1700, 1800) merged by key. Children follow the record their parent line went into.

namespace {

// ---------------------------------------------------------------------------------------------------
// Merging of the descriptions of a repeated court action.

constexpr long long LarguraDescDecJud = 100;

// 1-based position of the first occurrence of s in t; 0 when there is none.
long long Pos(std::string_view s, std::string_view t) {
    const auto p = t.find(s);
    return p == std::string_view::npos ? 0 : static_cast<long long>(p) + 1;
}

// At most n characters of t from the 1-based position i (from the first when i < 1).
std::string_view Parte(std::string_view t, long long i, long long n) {
    if (n <= 0) return {};
    if (i < 1) i = 1;
    if (i > static_cast<long long>(t.size())) return {};
    return t.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(n));
}

std::string_view Apara(std::string_view t) {
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= 0x20) t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= 0x20) t.remove_suffix(1);
    return t;
}

// An amount of a description. It accepts the thousands separators the merged descriptions carry
// ("R$1.500,00"), so that a third repeat adds up; a text that does not convert counts as 0.
double ValorDescricao(std::string_view t) {
    try {
        return TextoParaDecimal(t);
    } catch (const EVaranex&) {
        return 0;
    }
}

// "R$1.234,50": the amount with thousands separators and two decimals, no blanks.
std::string FormaMonetaria(double valor) {
    if (!std::isfinite(valor)) throw EVaranex("Valor fora do intervalo.");
    std::string numero = FormataDecimalComMilhar(valor, 2);
    if (!numero.empty() && numero.front() == '-') return "-R$" + numero.substr(1);
    return "R$" + numero;
}

struct TPartesDescricao {
    std::string_view TextoLivre, Rotulo1, Rotulo2;
    double Valor1 = 0, Valor2 = 0;
};

// Cuts "free text > label1 = R$ amount1 e label2 = R$ amount2" at the first occurrences of its marks,
// whatever the text holds.
TPartesDescricao CortaDescricao(std::string_view d) {
    const long long tamanho = static_cast<long long>(d.size());
    const long long g = Pos(">", d), q = Pos("=", d), r = Pos("R$", d), e = Pos(" e ", d);
    TPartesDescricao p;
    p.TextoLivre = Apara(Parte(d, 1, g - 1));
    p.Rotulo1 = Apara(Parte(d, g + 1, q - g - 1));
    p.Valor1 = ValorDescricao(Apara(Parte(d, r + 2, e - 1 - r)));
    const std::string_view resto = e > 0 ? Parte(d, e, tamanho) : d;
    const long long restoTamanho = static_cast<long long>(resto.size());
    const long long x = Pos("e", resto), y = Pos("=", resto), z = Pos("R$", resto);
    p.Rotulo2 = Apara(Parte(resto, x + 1, y - 1 - x));
    p.Valor2 = ValorDescricao(Apara(Parte(resto, z + 2, restoTamanho)));
    return p;
}

// "label=R$sum" when the labels are equal and the sum is positive; otherwise both amounts, each with its
// own label.
void AcrescentaSoma(std::string& cauda, std::string_view rotuloE, double valorE, std::string_view rotuloN,
                    double valorN) {
    const double soma = rotuloN == rotuloE ? valorE + valorN : 0;
    cauda += rotuloE;
    cauda += '=';
    if (soma > 0) {
        cauda += FormaMonetaria(soma);
        return;
    }
    cauda += FormaMonetaria(valorE);
    cauda += ' ';
    cauda += rotuloN;
    cauda += '=';
    cauda += FormaMonetaria(valorN);
}

std::string SomaDescricoes(std::string_view existente, std::string_view nova) {
    const TPartesDescricao E = CortaDescricao(existente);
    const TPartesDescricao N = CortaDescricao(nova);
    std::string cauda = " > ";
    AcrescentaSoma(cauda, E.Rotulo1, E.Valor1, N.Rotulo1, N.Valor1);
    cauda += " e ";
    AcrescentaSoma(cauda, E.Rotulo2, E.Valor2, N.Rotulo2, N.Valor2);
    std::string cabeca(E.TextoLivre);
    if (N.TextoLivre != E.TextoLivre) {
        cabeca += ' ';
        cabeca += N.TextoLivre;
    }
    std::string resultado(Parte(cabeca, 1, LarguraDescDecJud - static_cast<long long>(cauda.size())));
    resultado += cauda;
    return resultado;
}

// ---------------------------------------------------------------------------------------------------
// Proceedings already under 1001, found as a search of its children in order would find them: the
// first record of each key. Only this pass's readers attach 1010 and 1020 records, so the index follows
// the children as they grow.

struct TIndiceProcessos {
    TEFD_RegistroBase* Dono = nullptr;
    std::unordered_map<std::string, TEFD_Registro_1010_PisCofins*> AcoesJudiciais;  // NUM_PROC|ID_SEC_JUD|ID_VARA
    std::unordered_set<std::string> ProcessosAdministrativos;                     // NUM_PROC

    void Limpa() {
        Dono = nullptr;
        AcoesJudiciais.clear();
        ProcessosAdministrativos.clear();
    }
};
TIndiceProcessos IndiceProcessos;

// Items never hold a "|", so the joined key tells its parts apart.
std::string ChaveAcaoJudicial(std::string_view numProc, std::string_view idSecJud, std::string_view idVara) {
    std::string chave;
    chave.reserve(numProc.size() + idSecJud.size() + idVara.size() + 2);
    chave.append(numProc).append(1, '|').append(idSecJud).append(1, '|').append(idVara);
    return chave;
}

TIndiceProcessos& IndiceDe(TClassUnificaArquivo& u) {
    TIndiceProcessos& ind = IndiceProcessos;
    if (ind.Dono == u.MAtual[rgEFD1001]) return ind;
    ind.Limpa();
    ind.Dono = u.MAtual[rgEFD1001];
    for (TEFD_RegistroBase* r : ind.Dono->Itens()) {
        if (auto* a = dynamic_cast<TEFD_Registro_1010_PisCofins*>(r))
            ind.AcoesJudiciais.emplace(ChaveAcaoJudicial(a->NUM_PROC(), a->ID_SEC_JUD(), a->ID_VARA()), a);
        else if (auto* p = dynamic_cast<TEFD_Registro_1020_PisCofins*>(r))
            ind.ProcessosAdministrativos.emplace(p->NUM_PROC());
    }
    return ind;
}

// Keeps the index for one run of the pass and forgets it afterwards, even when reading stops.
class TIndiceDaPassagem {
public:
    TIndiceDaPassagem() { IndiceProcessos.Limpa(); }
    ~TIndiceDaPassagem() { IndiceProcessos.Limpa(); }
    TIndiceDaPassagem(const TIndiceDaPassagem&) = delete;
    TIndiceDaPassagem& operator=(const TIndiceDaPassagem&) = delete;
};

// ---------------------------------------------------------------------------------------------------
// Readers.

// The first 1010 of a court action is kept; a repeat only adds its description to it.
void Le1010(TClassUnificaArquivo& u, const TItensLinha& itens) {
    TIndiceProcessos& ind = IndiceDe(u);
    std::string chave = ChaveAcaoJudicial(itens[2], itens[3], itens[4]);
    if (auto existente = ind.AcoesJudiciais.find(chave); existente != ind.AcoesJudiciais.end()) {
        TEFD_Registro_1010_PisCofins* acao = existente->second;
        acao->SetDESC_DEC_JUD(SomaDescDecJud(itens[6], *acao));
        u.Relatorio().Mescla("1010");
        u.Atualiza(rgEFD1010, acao);
        return;
    }
    auto r = u.Novo<TEFD_Registro_1010_PisCofins>();
    r->LeCampos(itens);
    auto* acao = u.Anexa(u.MAtual[rgEFD1001], std::move(r));
    u.Atualiza(rgEFD1010, acao);
    ind.AcoesJudiciais.emplace(std::move(chave), acao);
}

// The first 1020 of an administrative proceeding is kept; its repeats are dropped unread.
void Le1020(TClassUnificaArquivo& u, const TItensLinha& itens) {
    TIndiceProcessos& ind = IndiceDe(u);
    std::string chave(itens[2]);
    if (ind.ProcessosAdministrativos.contains(chave)) {
        u.Relatorio().Mescla("1020");
        return;
    }
    auto r = u.Novo<TEFD_Registro_1020_PisCofins>();
    r->LeCampos(itens);
    u.Atualiza(rgEFD1020PisCofins, u.Anexa(u.MAtual[rgEFD1001], std::move(r)));
    ind.ProcessosAdministrativos.emplace(std::move(chave));
}

using U = TClassUnificaArquivo;

constexpr U::TLeitorCodigo Leitores1[] = {
    U::Filho(rgEFD1050, rgEFD1001, U::Constroi<TEFD_Registro_1050>),
    U::Proprio("1010", Le1010),
    U::Proprio("1020", Le1020),
    U::PorChave(rgEFD1100, rgEFD1001, U::Constroi<TEFD_Registro_1100PisCofins>),
    U::PorChave(rgEFD1500, rgEFD1001, U::Constroi<TEFD_Registro_1500PisCofins>),
    U::Filho(rgEFD1900, rgEFD1001, U::Constroi<TEFD_Registro_1900PisCofins>),
};

bool DoBloco1(std::string_view codigo) { return codigo[0] == '1'; }
}  // namespace

std::string SomaDescDecJud(std::string_view VFNova, const TEFD_Registro_1010_PisCofins& VFRegistro) {
    try {
        return SomaDescricoes(VFRegistro.DESC_DEC_JUD(), VFNova);
    } catch (const std::exception&) {
        return std::string(VFNova);
    }
}

void TClassUnificaArquivo::UnificaBloco1() {
    auto* abertura = Anexa(Raiz(), std::make_unique<TEFD_Registro_1001>());
    MAtual[rgEFD1001] = abertura;
    TIndiceDaPassagem indice;
    static const std::vector<TLeitorCodigo> Leitores = ComCarregados(Leitores1, DoBloco1);
    PercorreArquivos(Leitores);
    OrdenaSeDeVariosArquivos(*abertura);
    abertura->DefineIndMovPorFilhos();
}
