#include "efd/efd_base.h"

#include "efd/efd_leitura_itens.h"
#include "util/configuracao_regional.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstring>
#include <new>

namespace {
std::int64_t I(long v) { return static_cast<std::int64_t>(v); }
}  // namespace

TEFD_RegistroBase::TEFD_RegistroBase(const TDescritorRegistro& VFDescritor)
    : MDescritor(&VFDescritor) {}

TEFD_RegistroBase::~TEFD_RegistroBase() {
    if (MLinhaPropria) {
        std::free(const_cast<char*>(MLinha));
        InvalidaCorteDeLinhas();
    }
}

TEFD_ColecaoRegistros& TEFD_RegistroBase::Itens() {
    if (!MItens) {
        MItens = std::make_unique<TEFD_ColecaoRegistros>(*MDescritor->Filhos);
        MItens->SetRegistroPai(this);
    }
    return *MItens;
}

bool TEFD_RegistroBase::AceitaFilho(TEFD_TipoRegistro t) const {
    return MItens ? MItens->Aceita(t) : TEFD_ColecaoRegistros::AceitaEm(*MDescritor->Filhos, this, t);
}

void TEFD_RegistroBase::GeraCampos(TEFD_LineBuilder& VFBuilder) {
    // A line read as it is written, with no field changed since, goes out whole.
    const int ultimo = UltimoCampo();
    if (EscreveSeLinhaPronta(VFBuilder, ultimo)) return;
    EscreveCampos(VFBuilder, 2, ultimo);
}

int TEFD_RegistroBase::EscreveProntos(TEFD_LineBuilder& VFBuilder, int n, int ate) const {
    if (!ProntoNaLinha(n) || !ProntoNaLinha(n + 1) || !VFBuilder.SemRestricoes() ||
        ConfiguracaoRegional().SeparadorDecimal != ',')
        return 0;
    // The fields from n on that stand as written, one after the other, each reading its own item.
    const std::uint64_t prontos = (MDaLinha & MProntoLinha) >> (n - 2);
    int k = n + std::countr_one(prontos);
    k = std::min({k, ate + 1, MDescritor->ProprioItem + 2});
    if (k - n < 2) return 0;
    // The bar after the last item goes with it: a last item with none after it is left to EscreveCampo.
    // Fields n to k - 1 read their own items.
    const TItensLinha& itens = CorteDaLinha();
    std::string_view ultimo = itens[k - 1];
    if (ultimo.data() + ultimo.size() >= MLinha + MTamanhoLinha) {
        if (--k - n < 2) return 0;
        ultimo = itens[k - 1];
    }
    const char* const inicio = itens[n].data();
    VFBuilder.AddProntos(std::string_view(inicio, static_cast<std::size_t>(ultimo.data() + ultimo.size() + 1 - inicio)),
                         k - n);
    return k - n;
}

void TEFD_RegistroBase::EscreveCampos(TEFD_LineBuilder& VFBuilder, int n, int ate) const {
    while (n <= ate) {
        if (const int k = EscreveProntos(VFBuilder, n, ate)) {
            n += k;
        } else {
            EscreveCampo(VFBuilder, n++);
        }
    }
}

void TEFD_RegistroBase::ColetaFilhos(TEFD_ColecaoRegistros& VFDestino) {
    if (MItens) MItens->CopyFlatten(VFDestino);
}

TVariante TEFD_RegistroBase::Valor(int n) const {
    if (n < 2 || n > UltimoCampo()) return {};
    if (!TemValor(n)) return {};
    switch (DefCampo(n).Tipo) {
        case TTipoValor::Texto: return std::string(Texto(n));
        case TTipoValor::Inteiro:
        case TTipoValor::Inteiro64: return Inteiro(n);
        case TTipoValor::Decimal: return Decimal(n);
        case TTipoValor::Data: return Data(n);
    }
    return {};
}

TVariante TEFD_RegistroBase::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    std::string pedido(VFNomeCampo);
    if (!MDescritor->NomesExatos)
        for (char& c : pedido) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int i = 0; i < MDescritor->QuantidadeNomes(); ++i) {
        std::string nome = MDescritor->Nome(i);
        if (!MDescritor->NomesExatos)
            for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (nome == pedido) return Valor(i + 2);
    }
    return {};
}

bool TEFD_RegistroBase::SomaRegistroExistente(TEFD_RegistroBase*) { return false; }

using namespace leitura_itens;

namespace {
// The item cut of the line asked last, so that writing a record cuts its line once.
struct TCorteEmCache {
    const char* Linha = nullptr;
    std::uint32_t Tamanho = 0;
    std::uint64_t Geracao = 0;
    TItensLinha Itens;
};
thread_local TCorteEmCache Corte;
thread_local const TItensLinha* CorteEmUso = nullptr;
// Changes whenever a line that records referred to is released, so that no thread takes its cut for a new
// line that happens to get the same address. Lines are released on any thread, and a line that reuses the
// address reaches another thread only through a lock (the batches handed over), after the change: relaxed
// reads and increments are enough.
std::atomic<std::uint64_t> GeracaoLinhas{1};

bool ConfiguracaoPadrao() {
    const TConfiguracaoRegional& c = ConfiguracaoRegional();
    const TConfiguracaoRegional b;
    return c.SeparadorDecimal == b.SeparadorDecimal && c.SeparadorMilhar == b.SeparadorMilhar &&
           c.OrdemData == b.OrdemData && c.SeparadorData == b.SeparadorData;
}

// The value of an item as its field description reads it. 'semValor' tells an empty item read as no value.
struct TValorLido {
    std::int64_t Inteiro = 0;
    double Decimal = 0;
    TData Data{};
    bool SemValor = false;
};

TLeituraCampo LeituraDe(const TDefCampo& d) { return ClasseDoCampo(d, TEFD_LineBuilder::LimiteString(d.Tamanho)); }

// Whether an item is written exactly as it stands by its field: a text already trimmed, valid and within
// its width; a number or date as NumeroCanonico says, within its width; an empty item written empty.
bool ItemPronto(const TDefCampo& d, std::string_view t) {
    const TLeituraCampo c = LeituraDe(d);
    if (d.Tipo == TTipoValor::Texto) return TextoComoEscrito(c, t, false);
    if (d.Escrita == TEscrita::Vazio) return t.empty();
    if (t.empty())
        return VazioLidoSemValor(d) ||
               (d.Tipo == TTipoValor::Data && (d.Opcoes & (OpcaoCampo::VazioSemValor | OpcaoCampo::VazioZero)));
    return (c.Limite == 0 || t.size() <= c.Limite) && NumeroCanonico(c, t, false);
}

TValorLido ConverteItem(const TDefCampo& d, std::string_view t) {
    TValorLido v;
    const bool vazio = t.empty();
    switch (d.Tipo) {
        case TTipoValor::Texto: break;
        case TTipoValor::Inteiro:
        case TTipoValor::Inteiro64:
            if (vazio && VazioLidoSemValor(d)) v.SemValor = true;
            else if (vazio && (d.Opcoes & OpcaoCampo::VazioZero)) v.Inteiro = 0;
            else v.Inteiro = d.Tipo == TTipoValor::Inteiro ? TextoParaInteiro(t) : TextoParaInteiro64(t);
            break;
        case TTipoValor::Decimal:
            if (vazio && VazioLidoSemValor(d)) v.SemValor = true;
            else if (d.Opcoes & OpcaoCampo::DecimalOuZero) v.Decimal = TextoParaDecimalOuZero(t);
            else v.Decimal = TextoParaDecimal(t);
            break;
        case TTipoValor::Data:
            if (!(vazio && (d.Opcoes & (OpcaoCampo::VazioSemValor | OpcaoCampo::VazioZero)))) v.Data = TextoParaData(t);
            break;
    }
    return v;
}
}  // namespace

TCorteEmUso::TCorteEmUso(const TItensLinha& VfItens) : MAnterior(CorteEmUso) { CorteEmUso = &VfItens; }
TCorteEmUso::~TCorteEmUso() { CorteEmUso = MAnterior; }

void InvalidaCorteDeLinhas() { GeracaoLinhas.fetch_add(1, std::memory_order_relaxed); }

const TItensLinha& TEFD_RegistroBase::CorteDaLinha() const {
    if (CorteEmUso && CorteEmUso->Linha().data() == MLinha && CorteEmUso->Linha().size() == MTamanhoLinha)
        return *CorteEmUso;
    const std::uint64_t geracao = GeracaoLinhas.load(std::memory_order_relaxed);
    if (Corte.Linha != MLinha || Corte.Tamanho != MTamanhoLinha || Corte.Geracao != geracao) {
        Corte.Itens.Corta(std::string_view(MLinha, MTamanhoLinha));
        Corte.Linha = MLinha;
        Corte.Tamanho = MTamanhoLinha;
        Corte.Geracao = geracao;
    }
    return Corte.Itens;
}

std::string_view TEFD_RegistroBase::ItemDaLinha(int n) const {
    const TItensLinha& itens = CorteDaLinha();
    const TDefCampo& d = DefCampo(n);
    return itens[d.Item ? d.Item : n];
}

bool TEFD_RegistroBase::SemValorNaLinha(int n) const {
    return VazioLidoSemValor(DefCampo(n)) && ItemDaLinha(n).empty();
}

std::int64_t TEFD_RegistroBase::Inteiro(int n) const {
    if (!DaLinha(n)) return MValores.Inteiro(n - 2);
    TConfiguracaoRegionalTemporaria padrao(TConfiguracaoRegional::Brasileira());
    return ConverteItem(DefCampo(n), ItemDaLinha(n)).Inteiro;
}

double TEFD_RegistroBase::Decimal(int n) const {
    if (!DaLinha(n)) return MValores.Decimal(n - 2);
    TConfiguracaoRegionalTemporaria padrao(TConfiguracaoRegional::Brasileira());
    return ConverteItem(DefCampo(n), ItemDaLinha(n)).Decimal;
}

TData TEFD_RegistroBase::Data(int n) const {
    if (!DaLinha(n)) return MValores.Data(n - 2);
    TConfiguracaoRegionalTemporaria padrao(TConfiguracaoRegional::Brasileira());
    return ConverteItem(DefCampo(n), ItemDaLinha(n)).Data;
}

void TEFD_RegistroBase::SetTexto(int n, std::string_view v) {
    if (DaLinha(n)) {
        const std::string copia(v);  // v may be the item itself
        Proprio(n).SetTexto(n - 2, copia);
        return;
    }
    Proprio(n).SetTexto(n - 2, v);
}

void TEFD_RegistroBase::PreparaLeitura(const TItensLinha& VFItens) {
    if (MLinhaPropria) {
        std::free(const_cast<char*>(MLinha));
        InvalidaCorteDeLinhas();
    }
    const std::string_view linha = VFItens.Linha();
    if (VFItens.Duravel()) {
        MLinha = linha.data();
        MLinhaPropria = false;
    } else {
        char* copia = static_cast<char*>(std::malloc(linha.size() + 1));
        if (!copia) throw std::bad_alloc();
        std::memcpy(copia, linha.data(), linha.size());
        MLinha = copia;
        MLinhaPropria = true;
    }
    MTamanhoLinha = static_cast<std::uint32_t>(linha.size());
    MDaLinha = 0;
    MProntoLinha = 0;
    MUltimoPronto = 0;
    // The items the record can read (and one more), cut in one go rather than one by one as they are asked.
    VFItens.QuantidadeAte(UltimoCampo() + 1);
}

void TEFD_RegistroBase::TomaPosseDaLinha() {
    if (!MLinha || MLinhaPropria) return;
    char* copia = static_cast<char*>(std::malloc(MTamanhoLinha + 1u));
    if (!copia) throw std::bad_alloc();
    std::memcpy(copia, MLinha, MTamanhoLinha);
    MLinha = copia;
    MLinhaPropria = true;
}

void TEFD_RegistroBase::LeCampos(const TItensLinha& VFItens) {
    PreparaLeitura(VFItens);
    LeCamposDe(VFItens, 2, UltimoCampo());
    MarcaLinhaPronta(VFItens);
}

void TEFD_RegistroBase::LeCamposDe(const TItensLinha& VFItens, int de, int ate) {
    // The usual case in one pass over the table: a field that reads its item with no conversion. Every other
    // field is read by LeCampo, which converts, keeps a value of its own or raises the field's error.
    const bool refere = MLinha && VFItens.Linha().size() == MTamanhoLinha;
    const bool padrao = refere && ConfiguracaoPadrao();
    const int cortados = VFItens.QuantidadeAte(ate);
    const std::string_view* itens = VFItens.Cortados();
    // Items are cut at the bars: with no control character in them, none holds a character a field refuses.
    const bool semInvalidos = VFItens.CortadosSemControle();
    // Every field's item stands at or after item 2: four bytes of the line before it there, before them all.
    const bool linhaAntes = cortados > 2 && itens[2].data() >= VFItens.Linha().data() + 4;
    const TLeituraCampo* const leituras = MDescritor->Leituras.data();
    // Fields past 65 are not marked as referring to their items (MDaLinha has 64 bits).
    const int ultimoMarcado = refere ? std::min(ate, static_cast<int>(CamposComLeitura) + 1) : de - 1;
    std::uint64_t lidos = 0, prontos = 0;
    int n = de;
    for (; n <= ultimoMarcado; ++n) {
        const TLeituraCampo& c = leituras[n - 2];
        if (c.Item < cortados) {
            if (const TSemConversao l = LeituraSemConversao(c, itens[c.Item], padrao, semInvalidos, linhaAntes)) {
                const std::uint64_t bit = std::uint64_t{1} << (n - 2);
                lidos |= bit;
                if (l == RefereComoEscrito) prontos |= bit;
                continue;
            }
        }
        MarcaLidos(lidos, prontos);
        lidos = prontos = 0;
        LeCampo(VFItens, n);
    }
    MarcaLidos(lidos, prontos);
    for (; n <= ate; ++n) LeCampo(VFItens, n);
}

namespace {
// Two codes alike; the usual four characters compared as one word.
bool MesmoCodigo(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() != 4) return a == b;
    std::uint32_t x, y;
    std::memcpy(&x, a.data(), 4);
    std::memcpy(&y, b.data(), 4);
    return x == y;
}

std::uint64_t CamposAte(int ultimo) {
    return ultimo - 1 >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (ultimo - 1)) - 1;
}
}  // namespace

int TEFD_RegistroBase::UltimoItemDeLinhaInteira(const TItensLinha& VFItens) const {
    // The line's last item, as long as the record reads that far (a line with more is not cut further).
    const int ultimo = VFItens.QuantidadeAte(UltimoCampo() + 1) - 1;
    if (ultimo < 2 || ultimo > UltimoCampo() || ultimo - 1 > 64 || ultimo - 1 > MDescritor->ProprioItem) return 0;
    const std::string_view linha = VFItens.Linha();
    if (linha.front() != '|' || linha.back() != '|' || !MesmoCodigo(VFItens[1], Codigo())) return 0;
    return ultimo;
}

void TEFD_RegistroBase::MarcaLinhaPronta(const TItensLinha& VFItens) {
    MUltimoPronto = 0;
    if (LinhaLida().size() != VFItens.Linha().size()) return;
    const int ultimo = UltimoItemDeLinhaInteira(VFItens);
    if (ultimo == 0) return;
    const std::uint64_t campos = CamposAte(ultimo);
    if ((MDaLinha & MProntoLinha & campos) != campos) return;
    MUltimoPronto = static_cast<std::uint8_t>(ultimo);
}

bool TEFD_RegistroBase::LinhaPronta(int ultimo) const {
    return MUltimoPronto != 0 && MUltimoPronto == ultimo && (MDaLinha & CamposAte(ultimo)) == CamposAte(ultimo);
}

bool TEFD_RegistroBase::LinhaProntaAte(const TEFD_LineBuilder& VFBuilder, int ultimo) const {
    // Nothing ignored or cut off, and the usual decimal separator.
    return LinhaPronta(ultimo) && VFBuilder.QuantidadeCampos() == 1 && VFBuilder.SemRestricoes() &&
           ConfiguracaoRegional().SeparadorDecimal == ',';
}

std::string_view TEFD_RegistroBase::EscritaSemRegistro(const TItensLinha& VFItens, const TEFD_RegistroBase*,
                                                       std::string&) const {
    return ItensComoEscritos(VFItens, UltimoCampo()) ? VFItens.Linha() : std::string_view{};
}

bool TEFD_RegistroBase::ItensComoEscritos(const TItensLinha& VFItens, int ultimo) const {
    if (MNaoGerarApos > 0 || MValores.Ignorados() != 0 || !ConfiguracaoPadrao() ||
        ConfiguracaoRegional().SeparadorDecimal != ',')
        return false;
    if (UltimoItemDeLinhaInteira(VFItens) != ultimo) return false;
    const std::string_view linha = VFItens.Linha();
    const int cortados = VFItens.QuantidadeCortada();
    const std::string_view* itens = VFItens.Cortados();
    const bool semInvalidos = VFItens.CortadosSemControle();
    const bool linhaAntes = cortados > 2 && itens[2].data() >= linha.data() + 4;
    if (!(MDescritor->ConfereItens ? MDescritor->ConfereItens(itens, cortados, ultimo, semInvalidos, linhaAntes)
                                   : ItensComoEscritosPorTabela(MDescritor->Leituras.data(), itens, cortados, ultimo,
                                                                semInvalidos, linhaAntes)))
        return false;
    // The fields after the line's last item read none of its items.
    for (int n = ultimo + 1; n <= UltimoCampo(); ++n) {
        const TDefCampo& d = DefCampo(n);
        if (!(d.Opcoes & (OpcaoCampo::NaoLido | OpcaoCampo::ItemOpcional)) || (d.Item ? d.Item : n) <= ultimo)
            return false;
    }
    return true;
}

void TEFD_RegistroBase::EscreveLinhaPronta(TEFD_LineBuilder& VFBuilder, int ultimo) const {
    VFBuilder.AddProntos(LinhaLida().substr(Codigo().size() + 2), ultimo - 1);
}

void TEFD_RegistroBase::FalhaNoCampo(int n, const std::string& nome, const std::exception& e) const {
    throw EErroCampo(Formata("Registro %s, campo %d (%s): %s", {Codigo(), I(n), nome, e.what()}));
}

void TEFD_RegistroBase::LeCampo(const TItensLinha& VFItens, int n) {
    NoCampo(n, [&] { LeItemDoCampo(VFItens, n); });
}

void TEFD_RegistroBase::LeItemDoCampo(const TItensLinha& VFItens, int n) {
    const TDefCampo& d = DefCampo(n);
    if (d.Opcoes & OpcaoCampo::NaoLido) return;
    const int item = d.Item ? d.Item : n;
    if ((d.Opcoes & OpcaoCampo::ItemOpcional) && !VFItens.Existe(item)) return;
    const std::string_view t = VFItens[item];
    // The field refers to its item when the line is the one kept and, for a number or date, the settings
    // are the usual ones; otherwise it keeps its own value.
    const bool naLinha = MLinha && n - 2 < 64 && VFItens.Linha().size() == MTamanhoLinha;
    const bool padrao = ConfiguracaoPadrao();
    const std::uint64_t bit = std::uint64_t{1} << ((n - 2) & 63);
    if (const TSemConversao l = naLinha ? LeituraSemConversao(LeituraDe(d), t, padrao, false, false) : SemConversao) {
        MarcaLidos(bit, l == RefereComoEscrito ? bit : 0);
        return;
    }
    const TValorLido v = ConverteItem(d, t);  // raises the conversion's error
    if (naLinha && (d.Tipo == TTipoValor::Texto || padrao)) {
        // No value when empty is told by the item again when asked.
        MarcaLidos(bit, t.empty() && ItemPronto(d, t) ? bit : 0);
        return;
    }
    switch (d.Tipo) {
        case TTipoValor::Texto: SetTexto(n, t); break;
        case TTipoValor::Inteiro:
        case TTipoValor::Inteiro64: v.SemValor ? SetSemValor(n) : SetInteiro(n, v.Inteiro); break;
        case TTipoValor::Decimal: v.SemValor ? SetSemValor(n) : SetDecimal(n, v.Decimal); break;
        case TTipoValor::Data: SetData(n, v.Data); break;
    }
}

void TEFD_RegistroBase::EscreveCampo(TEFD_LineBuilder& VFBuilder, int n) const {
    const TDefCampo& d = DefCampo(n);
    if (d.Escrita == TEscrita::Vazio || (d.Tipo != TTipoValor::Texto && !TemValor(n))) {
        VFBuilder.AddVazio();
        return;
    }
    // An item that already stands as it would be written goes out as it is.
    if (ComoNaLinha(n)) {
        VFBuilder.AddPronto(ItemDaLinha(n));
        return;
    }
    switch (d.Escrita) {
        case TEscrita::String: VFBuilder.AddString(Texto(n), d.Tamanho); break;
        case TEscrita::StringFixo: VFBuilder.AddStringFixo(Texto(n), d.Tamanho); break;
        case TEscrita::Inteiro: VFBuilder.AddInteiro(Inteiro(n), d.Tamanho); break;
        case TEscrita::InteiroFixo: VFBuilder.AddInteiroFixo(Inteiro(n), d.Tamanho); break;
        case TEscrita::Float: VFBuilder.AddFloat(Decimal(n), d.Tamanho, d.Decimais); break;
        case TEscrita::Date: VFBuilder.AddDate(Data(n)); break;
        case TEscrita::Vazio: VFBuilder.AddVazio(); break;
    }
}

std::string TEFD_RegistroBase::TextoLinha() {
    TEFD_LineBuilder b;
    MontaLinha(b);
    return b.TomaTexto();
}

void TEFD_RegistroBase::MontaLinha(TEFD_LineBuilder& b) {
    b.Reinicia();
    b.SetMascaraIgnorados(MValores.Ignorados());
    b.SetNaoGerarApos(MNaoGerarApos);
    try {
        b.AddTipo(Reg());
        GeraCampos(b);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        const int n = b.QuantidadeCampos() + 1;
        FalhaNoCampo(n, NomeCampo(n), e);
    }
}

std::unique_ptr<TEFD_ColecaoRegistros> TEFD_RegistroBase::TodosRegistrosFilhos() {
    auto lista = std::make_unique<TEFD_ColecaoRegistros>(TodosTiposRegistro);
    ColetaFilhos(*lista);
    return lista;
}

void TEFD_RegistroBase::VarreArvore(const TEFD_RegistroBaseVisitor& VFVisitor, void* VFInicial) {
    VFVisitor(VFInicial, this);
    if (MItens) MItens->VarreArvore(VFVisitor, VFInicial);
}

int TEFD_RegistroBase::NumeroCampo(std::string_view VFNome) const {
    std::string nome(VFNome);
    for (char& c : nome)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (int i = 0; i < MDescritor->QuantidadeNomes(); ++i)
        if (nome == MDescritor->Nome(i)) return i + 2;
    return -1;
}

std::string TEFD_RegistroBase::NomeCampo(int VFNumero) const {
    if (VFNumero == 1) return "REG";
    if (VFNumero >= 2 && VFNumero - 2 < MDescritor->QuantidadeNomes()) return MDescritor->Nome(VFNumero - 2);
    return {};
}

void TEFD_RegistroBase::CamposIgnorados(std::initializer_list<int> VFArray) {
    CamposIgnorados(std::vector<int>(VFArray));
}

void TEFD_RegistroBase::CamposIgnorados(const std::vector<int>& VFArray) {
    std::uint64_t mascara = MValores.Ignorados();
    for (int n : VFArray)
        if (n >= 1 && n < 64) mascara |= std::uint64_t{1} << n;
    if (mascara != MValores.Ignorados()) Valores().SetIgnorados(mascara);
}

void TEFD_RegistroBase::IgnoraCampo(std::string_view VFNome) { CamposIgnorados({NumeroCampo(VFNome)}); }

std::vector<std::int32_t> TEFD_RegistroBase::Ignorados() const {
    std::vector<std::int32_t> r;
    for (int n = 1; n < 64; ++n)
        if ((MValores.Ignorados() >> n) & 1u) r.push_back(n);
    return r;
}

bool TEFD_RegistroBase::CampoIgnorado(int VFNumero) const {
    return VFNumero >= 1 && VFNumero < 64 && ((MValores.Ignorados() >> VFNumero) & 1u);
}

namespace {
void LiberaSubarvore(TEFD_RegistroBase* VFRaiz) {
    if (const TEFD_ColecaoRegistros* itens = VFRaiz->ItensSeExistem()) {
        std::vector<TEFD_RegistroBase*> proprios;
        proprios.reserve(static_cast<std::size_t>(itens->Count()));
        for (auto* r : *itens)
            if (r->RegistroPai() == VFRaiz) {
                r->SetRegistroPai(nullptr);  // a record listed twice is released once
                proprios.push_back(r);
            }
        for (auto* r : proprios) LiberaSubarvore(r);
    }
    delete VFRaiz;
}
}  // namespace

void LiberaArvore(TEFD_RegistroBase* VFRaiz) {
    if (!VFRaiz) return;
    LiberaSubarvore(VFRaiz);
    // With the tree gone, the memory of its records goes back to the system when nothing else lives.
    DevolveBlocosOciosos();
}
