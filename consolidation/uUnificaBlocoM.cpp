// Block M pass: the assessments of every file summed into one block M. Every file is read three times:
// the PIS credits first, then the totals (M200, M600) with their debits, so that every later line finds
// its totals, then the contributions, adjustments, untaxed revenue and the COFINS credits.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_M.h"
#include "efd/efd_leiaute.h"

namespace {

// Key of a merge. Pai is the record whose children are searched when that differs from one search to the
// next (the credit of a credit detail, the CST record of an untaxed-revenue detail). Texts of a key are
// joined by "|", which no field holds (lines are cut at it). Inteiro and the rates compare as numbers, so
// '0' and '00', or '1,65' and '1,6500', give the same key; an empty rate is 0.
struct TChaveM {
    const TEFD_RegistroBase* Pai = nullptr;
    std::string Texto;
    std::int64_t Inteiro = 0;
    double Taxa = 0;
    double TaxaPorQuantidade = 0;
    bool operator==(const TChaveM& o) const {
        return Pai == o.Pai && Texto == o.Texto && Inteiro == o.Inteiro && Taxa == o.Taxa &&
               TaxaPorQuantidade == o.TaxaPorQuantidade;
    }
};

struct THashChaveM {
    std::size_t operator()(const TChaveM& c) const {
        std::size_t h = std::hash<std::string>{}(c.Texto);
        auto mistura = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mistura(std::hash<const void*>{}(c.Pai));
        mistura(std::hash<std::int64_t>{}(c.Inteiro));
        mistura(c.Taxa == 0 ? 0 : std::hash<double>{}(c.Taxa));  // 0 and -0 are the same rate
        mistura(c.TaxaPorQuantidade == 0 ? 0 : std::hash<double>{}(c.TaxaPorQuantidade));
        return h;
    }
};

std::string Junta(std::string_view a, std::string_view b) {
    std::string t;
    t.reserve(a.size() + b.size() + 1);
    t.append(a).append(1, '|').append(b);
    return t;
}

// Records by key. Records are only ever appended while the pass runs and each key keeps the first
// record made with it, so a look-up finds what a search of the parent's children in order would find.
using TIndiceM = std::unordered_map<TChaveM, TEFD_RegistroBase*, THashChaveM>;

// What the pass keeps for one contribution, PIS or COFINS, from line to line and from file to file.
struct TLadoM {
    TIndiceM Creditos;               // M100 / M500: COD_CRED, IND_CRED_ORI, rate, rate per quantity
    TIndiceM DetalhesCredito;        // M105 / M505: their credit, NAT_BC_CRED, CST
    TIndiceM Debitos;                // M205 / M605: NUM_CAMPO, COD_REC
    TIndiceM Contribuicoes;          // M210 / M610: COD_CONT, rate
    TIndiceM NaoTributadas;          // M400 / M800: CST, COD_CTA
    TIndiceM DetalhesNaoTributada;   // M410 / M810: their M400 / M800, NAT_REC, COD_CTA
    // Whether the last credit line (M100 / M500) was summed into a credit that existed, and likewise the
    // last untaxed-revenue line (M400 / M800). The records those lines went into are the engine's current
    // ones of their kinds.
    bool CreditoSomado = false;
    bool NaoTributadaSomada = false;
};

struct TEstadoM {
    TLadoM Pis;
    TLadoM Cofins;
};

// The state of the pass that is running; readers are plain functions and find it here.
thread_local TEstadoM* GEstadoM = nullptr;

class TEstadoAtivo {
public:
    explicit TEstadoAtivo(TEstadoM& e) { GEstadoM = &e; }
    ~TEstadoAtivo() { GEstadoM = nullptr; }
    TEstadoAtivo(const TEstadoAtivo&) = delete;
    TEstadoAtivo& operator=(const TEstadoAtivo&) = delete;
};

TLadoM& Pis() { return GEstadoM->Pis; }
TLadoM& Cofins() { return GEstadoM->Cofins; }

// Field numbers below are shared by each PIS record and its COFINS twin.
void Soma(const TClassUnificaArquivo& u, TEFD_RegistroBase& r, const TEFD_RegistroBase& linha,
          std::initializer_list<int> campos) {
    for (int n : campos) u.SomaCampo(r, n, linha.Decimal(n));
}

// For the report: the line was summed into a record already made.
void Somada(TClassUnificaArquivo& u, const TEFD_RegistroBase& linha) { u.Relatorio().Mescla(linha.Codigo()); }

// ---- Rules shared by the twins ---------------------------------------------------------------------

// Each rule returns the record the line went into: the one it was summed into or the new one (null when
// the line is dropped).

// Credit (M100, M500) under M001, by COD_CRED, IND_CRED_ORI and the two rates (a credit is its base times
// its rate: credits at different rates are different credits).
template <class T>
TEFD_RegistroBase* AplicaCredito(TClassUnificaArquivo& u, TLadoM& lado, std::unique_ptr<T> linha) {
    TChaveM chave{nullptr, std::string(linha->Texto(2)), linha->Inteiro(3), linha->Decimal(5), linha->Decimal(7)};
    if (auto it = lado.Creditos.find(chave); it != lado.Creditos.end()) {
        TEFD_RegistroBase& r = *it->second;
        Somada(u, *linha);
        Soma(u, r, *linha, {4, 6, 8, 9, 10, 11, 12, 14, 15});
        if (linha->Texto(13) == "1") r.SetTexto(13, "1");
        lado.CreditoSomado = true;
        return &r;
    }
    T* r = u.Anexa(u.MAtual[rgEFDM001], std::move(linha));
    lado.Creditos.emplace(std::move(chave), r);
    lado.CreditoSomado = false;
    return r;
}

// Credit detail (M105, M505) under 'credito', the record the last credit line went into. With 'busca', an
// existing detail of the credit with the same NAT_BC_CRED and CST takes the line's values; otherwise the
// line becomes a new detail of the credit. Without a credit the line is dropped.
template <class T>
TEFD_RegistroBase* AplicaDetalheCredito(TClassUnificaArquivo& u, TLadoM& lado, TEFD_RegistroBase* credito, bool busca,
                        std::unique_ptr<T> linha) {
    if (!credito) {
        u.Relatorio().Descarta(linha->Codigo());
        return nullptr;
    }
    TChaveM chave{credito, Junta(linha->Texto(2), linha->Texto(3)), 0, 0};
    if (busca)
        if (auto it = lado.DetalhesCredito.find(chave); it != lado.DetalhesCredito.end()) {
            TEFD_RegistroBase& r = *it->second;
            Somada(u, *linha);
            Soma(u, r, *linha, {4, 5, 6, 7});
            r.SetDecimal(9, linha->Decimal(9));
            r.SetTexto(10, linha->Texto(10));
            return &r;
        }
    linha->CamposIgnorados({8});  // the total quantity is not combined
    T* r = u.Anexa(credito, std::move(linha));
    lado.DetalhesCredito.try_emplace(std::move(chave), r);
    return r;
}

// Totals (M200, M600): the first line makes the record, the others are summed field by field into it.
template <class T>
TEFD_RegistroBase* AplicaTotais(TClassUnificaArquivo& u, TEFD_RegistroBase* existente, std::unique_ptr<T> linha) {
    if (existente) {
        Somada(u, *linha);
        Soma(u, *existente, *linha, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
        return existente;
    }
    return u.Anexa(u.MAtual[rgEFDM001], std::move(linha));
}

// Debit by revenue code (M205, M605) under the totals, by NUM_CAMPO and COD_REC.
template <class T>
TEFD_RegistroBase* AplicaDebito(TClassUnificaArquivo& u, TLadoM& lado, TEFD_RegistroBase* totais,
                                std::unique_ptr<T> linha) {
    TChaveM chave{nullptr, Junta(linha->Texto(2), linha->Texto(3)), 0, 0};
    if (auto it = lado.Debitos.find(chave); it != lado.Debitos.end()) {
        Somada(u, *linha);
        Soma(u, *it->second, *linha, {4});
        return it->second;
    }
    T* r = u.Anexa(totais, std::move(linha));
    lado.Debitos.emplace(std::move(chave), r);
    return r;
}

// Contribution by code (M210, M610) under the totals, by COD_CONT and rate.
template <class T>
TEFD_RegistroBase* AplicaContribuicao(TClassUnificaArquivo& u, TLadoM& lado, TEFD_RegistroBase* totais,
                                      std::unique_ptr<T> linha) {
    TChaveM chave{nullptr, std::string(linha->Texto(2)), 0, linha->Decimal(8)};
    if (auto it = lado.Contribuicoes.find(chave); it != lado.Contribuicoes.end()) {
        TEFD_RegistroBase& r = *it->second;
        Somada(u, *linha);
        Soma(u, r, *linha, {3, 4, 9, 11, 12, 13, 14, 15, 16});
        if (linha->TemAjustesDaBase()) Soma(u, r, *linha, {5, 6, 7});
        return &r;
    }
    linha->CamposIgnorados({linha->PosicaoNaLinha(10)});  // the rate per quantity is not combined
    T* r = u.Anexa(totais, std::move(linha));
    lado.Contribuicoes.emplace(std::move(chave), r);
    return r;
}

// Untaxed revenue (M400, M800) under M001, by CST and account; the description stays the first line's.
template <class T>
TEFD_RegistroBase* AplicaNaoTributada(TClassUnificaArquivo& u, TLadoM& lado, std::unique_ptr<T> linha) {
    TChaveM chave{nullptr, Junta(linha->Texto(2), linha->Texto(4)), 0, 0};
    if (auto it = lado.NaoTributadas.find(chave); it != lado.NaoTributadas.end()) {
        Somada(u, *linha);
        Soma(u, *it->second, *linha, {3});
        lado.NaoTributadaSomada = true;
        return it->second;
    }
    T* r = u.Anexa(u.MAtual[rgEFDM001], std::move(linha));
    lado.NaoTributadas.emplace(std::move(chave), r);
    lado.NaoTributadaSomada = false;
    return r;
}

// Untaxed revenue detail (M410, M810) under the record the last untaxed-revenue line went into. Only when that
// line was summed into an existing record is an equal NAT_REC and account searched among its details;
// without a record the line is dropped.
template <class T>
TEFD_RegistroBase* AplicaDetalheNaoTributada(TClassUnificaArquivo& u, TLadoM& lado, TEFD_RegistroBase* naoTributada,
                                             std::unique_ptr<T> linha) {
    if (!naoTributada) {
        u.Relatorio().Descarta(linha->Codigo());
        return nullptr;
    }
    TChaveM chave{naoTributada, Junta(linha->Texto(2), linha->Texto(4)), 0, 0};
    if (lado.NaoTributadaSomada)
        if (auto it = lado.DetalhesNaoTributada.find(chave); it != lado.DetalhesNaoTributada.end()) {
            Somada(u, *linha);
            Soma(u, *it->second, *linha, {3});
            return it->second;
        }
    T* r = u.Anexa(naoTributada, std::move(linha));
    lado.DetalhesNaoTributada.try_emplace(std::move(chave), r);
    return r;
}

// Adjustments (M215, M220, M615, M620): every line is a new record, after the children of the contribution
// that the contribution line before it in its file went into.
template <class T>
T* AplicaAjuste(TClassUnificaArquivo& u, TEFD_TipoRegistro tipoContribuicao, std::unique_ptr<T> linha) {
    TEFD_RegistroBase* contribuicao = u.PaiNoArquivo(tipoContribuicao, linha->Codigo());
    return u.Anexa(contribuicao, std::move(linha));
}

template <class T, class... A>
std::unique_ptr<T> LeLinha(TClassUnificaArquivo& u, const TItensLinha& itens, A&&... args) {
    auto r = u.Novo<T>(std::forward<A>(args)...);
    r->LeCampos(itens);
    return r;
}

// The record a line went into becomes the current one of its kind: the lines of its file that follow
// (its children) go under it.
void Guarda(TClassUnificaArquivo& u, TEFD_TipoRegistro tipo, TEFD_RegistroBase* registro) {
    if (registro) u.Atualiza(tipo, registro);
}

// The parent of a detail line (M105, M505, M410, M810): none read in the whole run, null (the line is
// dropped); read only in an earlier file, an error: a detail never joins another file's record.
TEFD_RegistroBase* PaiDoDetalhe(const TClassUnificaArquivo& u, TEFD_TipoRegistro tipoPai, std::string_view codigo) {
    if (!u.MAtual[tipoPai]) return nullptr;
    return u.PaiNoArquivo(tipoPai, codigo);
}

// ---- Readers ---------------------------------------------------------------------------------------

void LeM100(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM100, AplicaCredito(u, Pis(), LeLinha<TEFD_Registro_M100>(u, itens)));
}
// Searched only when the last M100 line was summed into an existing M100.
void LeM105(TClassUnificaArquivo& u, const TItensLinha& itens) {
    TLadoM& pis = Pis();
    Guarda(u, rgEFDM105,
           AplicaDetalheCredito(u, pis, PaiDoDetalhe(u, rgEFDM100, "M105"), pis.CreditoSomado,
                                LeLinha<TEFD_Registro_M105>(u, itens)));
}
void LeM500(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM500, AplicaCredito(u, Cofins(), LeLinha<TEFD_Registro_M500>(u, itens)));
}
// Always searched among the details of the current M500.
void LeM505(TClassUnificaArquivo& u, const TItensLinha& itens) {
    TLadoM& cofins = Cofins();
    Guarda(u, rgEFDM505,
           AplicaDetalheCredito(u, cofins, PaiDoDetalhe(u, rgEFDM500, "M505"), true,
                                LeLinha<TEFD_Registro_M505>(u, itens)));
}

void LeM200(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM200, AplicaTotais(u, u.MAtual[rgEFDM200], LeLinha<TEFD_Registro_M200>(u, itens)));
}
void LeM205(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.ExigePaiNaExecucao(u.MAtual[rgEFDM200], "M205", "M200");
    Guarda(u, rgEFDM205, AplicaDebito(u, Pis(), u.MAtual[rgEFDM200], LeLinha<TEFD_Registro_M205>(u, itens)));
}
void LeM600(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM600, AplicaTotais(u, u.MAtual[rgEFDM600], LeLinha<TEFD_Registro_M600>(u, itens)));
}
void LeM605(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.ExigePaiNaExecucao(u.MAtual[rgEFDM600], "M605", "M600");
    Guarda(u, rgEFDM605, AplicaDebito(u, Cofins(), u.MAtual[rgEFDM600], LeLinha<TEFD_Registro_M605>(u, itens)));
}

void LeM210(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.ExigePaiNaExecucao(u.MAtual[rgEFDM200], "M210", "M200");
    Guarda(u, rgEFDM210,
           AplicaContribuicao(u, Pis(), u.MAtual[rgEFDM200], LeLinha<TEFD_Registro_M210>(u, itens, u.MVersaoLeiaute)));
}
void LeM215(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM215, AplicaAjuste(u, rgEFDM210, LeLinha<TEFD_Registro_M215>(u, itens)));
}
void LeM220(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM220, AplicaAjuste(u, rgEFDM210, LeLinha<TEFD_Registro_M220>(u, itens)));
}
void LeM400(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM400, AplicaNaoTributada(u, Pis(), LeLinha<TEFD_Registro_M400>(u, itens)));
}
void LeM410(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM410,
           AplicaDetalheNaoTributada(u, Pis(), PaiDoDetalhe(u, rgEFDM400, "M410"),
                                     LeLinha<TEFD_Registro_M410>(u, itens)));
}
void LeM610(TClassUnificaArquivo& u, const TItensLinha& itens) {
    u.ExigePaiNaExecucao(u.MAtual[rgEFDM600], "M610", "M600");
    Guarda(u, rgEFDM610,
           AplicaContribuicao(u, Cofins(), u.MAtual[rgEFDM600],
                              LeLinha<TEFD_Registro_M610>(u, itens, u.MVersaoLeiaute)));
}
void LeM615(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM615, AplicaAjuste(u, rgEFDM610, LeLinha<TEFD_Registro_M615>(u, itens)));
}
void LeM620(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM620, AplicaAjuste(u, rgEFDM610, LeLinha<TEFD_Registro_M620>(u, itens)));
}
void LeM800(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM800, AplicaNaoTributada(u, Cofins(), LeLinha<TEFD_Registro_M800>(u, itens)));
}
void LeM810(TClassUnificaArquivo& u, const TItensLinha& itens) {
    Guarda(u, rgEFDM810,
           AplicaDetalheNaoTributada(u, Cofins(), PaiDoDetalhe(u, rgEFDM800, "M810"),
                                     LeLinha<TEFD_Registro_M810>(u, itens)));
}

// ---- Order -----------------------------------------------------------------------------------------

// The totals gather their children from every file: always in the layout's order (debits, then
// contributions); every other merged record of the block when its children come from several files.
void OrdenaBloco(TEFD_RegistroBase& abertura) {
    for (TEFD_RegistroBase* r : abertura.Itens()) {
        if (r->Reg() == rgEFDM200 || r->Reg() == rgEFDM600) {
            TClassUnificaArquivo::OrdenaPeloLeiaute(*r);
            if (const TEFD_ColecaoRegistros* filhos = r->ItensSeExistem())
                for (TEFD_RegistroBase* f : *filhos) TClassUnificaArquivo::OrdenaSeDeVariosArquivos(*f);
        } else {
            TClassUnificaArquivo::OrdenaSeDeVariosArquivos(*r);
        }
    }
}

constexpr TClassUnificaArquivo::TLeitorCodigo LeitoresCreditos[] = {{"M100", LeM100}, {"M105", LeM105}};
constexpr TClassUnificaArquivo::TLeitorCodigo LeitoresTotais[] = {
    {"M200", LeM200}, {"M205", LeM205}, {"M600", LeM600}, {"M605", LeM605}};
constexpr TClassUnificaArquivo::TLeitorCodigo LeitoresDetalhes[] = {
    {"M210", LeM210}, {"M215", LeM215}, {"M220", LeM220}, {"M400", LeM400}, {"M410", LeM410}, {"M500", LeM500},
    {"M505", LeM505}, {"M610", LeM610}, {"M615", LeM615}, {"M620", LeM620}, {"M800", LeM800}, {"M810", LeM810}};

// The record right under M001 that a code of block M hangs from, however deep.
std::string_view RegistroDoBloco(std::string_view codigo) {
    for (std::string_view pai = CodigoPaiNoLeiaute(codigo); !pai.empty() && pai != "M001";
         pai = CodigoPaiNoLeiaute(pai))
        codigo = pai;
    return codigo;
}

// The other codes of the block are read in the round of the record they hang from: the PIS credits' in
// the first, everything else's in the last (the totals' own children all have rules of their own).
bool DosCreditos(std::string_view codigo) { return codigo[0] == 'M' && RegistroDoBloco(codigo) == "M100"; }
bool DosDetalhes(std::string_view codigo) {
    return codigo[0] == 'M' && RegistroDoBloco(codigo) != "M100" && codigo != "M200" && codigo != "M205" &&
           codigo != "M600" && codigo != "M605";
}
}  // namespace

void TClassUnificaArquivo::UnificaBlocoM() {
    TEstadoM estado;
    TEstadoAtivo ativo(estado);
    MAtual[rgEFDM200] = nullptr;
    MAtual[rgEFDM600] = nullptr;
    auto* abertura = Anexa(Raiz(), std::make_unique<TEFD_Registro_M001>());
    MAtual[rgEFDM001] = abertura;
    static const std::vector<TLeitorCodigo> Creditos = ComCarregados(LeitoresCreditos, DosCreditos);
    static const std::vector<TLeitorCodigo> Detalhes = ComCarregados(LeitoresDetalhes, DosDetalhes);
    PercorreArquivos(Creditos);
    PercorreArquivos(LeitoresTotais);
    PercorreArquivos(Detalhes);
    // M100, M200, M300, ... in the layout's order; the sort is stable, so each code keeps its order of creation.
    OrdenaPeloLeiaute(*abertura);
    OrdenaBloco(*abertura);
    abertura->DefineIndMovPorFilhos();
}
