#include "efd/efd_base.h"

#include "util/configuracao_regional.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>

const std::string_view CaracteresInvalidos(
    "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f|",
    33);

namespace {
std::string_view TiraFinal(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
    return s;
}
std::string_view Apara(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
    return TiraFinal(s);
}
std::int64_t I(long v) { return static_cast<std::int64_t>(v); }
}  // namespace

// ---------------------------------------------------------------------------------------------------
// TEFD_LineBuilder

TEFD_LineBuilder::TEFD_LineBuilder() {
    MLinha.reserve(128);
    MLinha += '|';
}

void TEFD_LineBuilder::Reinicia() {
    MLinha.assign(1, '|');
    MQuantidade = 0;
    MIgnorados.clear();
    MMascaraIgnorados = 0;
    MNaoGerarApos = 0;
}

void TEFD_LineBuilder::SetIgnorados(std::vector<std::int32_t> v) {
    MIgnorados = std::move(v);
    MMascaraIgnorados = 0;
}

bool TEFD_LineBuilder::CampoIgnorado() const {
    const int n = MQuantidade + 1;
    if (n < 64 && (MMascaraIgnorados >> n) & 1u) return true;
    return std::find(MIgnorados.begin(), MIgnorados.end(), n) != MIgnorados.end();
}

void TEFD_LineBuilder::Acrescenta(std::string_view texto) {
    MLinha += texto;
    MLinha += '|';
    ++MQuantidade;
}

void TEFD_LineBuilder::ValidaCampo(std::string_view texto, int VFTamanho) {
    if (VFTamanho > 0 && static_cast<int>(texto.size()) > VFTamanho)
        throw EVaranex(Formata("O string \"%s\" ultrapassou o limite de %d caracteres.",
                               {TextoParaExibicao(texto), I(VFTamanho)}));
    for (std::size_t i = 0; i < texto.size(); ++i)
        if (CaracterInvalido(texto[i]))
            throw EVaranex(Formata("O string \"%s\" possui um caracter inválido na posição %d.",
                                   {TextoParaExibicao(texto), I(static_cast<long>(i + 1))}));
}

void TEFD_LineBuilder::AddCampo(std::string_view texto, int VFTamanho) {
    if (CampoNaoGerado()) return;
    if (CampoIgnorado()) {
        Acrescenta({});
        return;
    }
    if (texto.find('|') != std::string_view::npos) {
        std::string t(texto);
        std::replace(t.begin(), t.end(), '|', ' ');
        ValidaCampo(t, VFTamanho);
        Acrescenta(t);
        return;
    }
    ValidaCampo(texto, VFTamanho);
    Acrescenta(texto);
}

void TEFD_LineBuilder::AddString(std::string_view S, int VFTamanho) {
    AddCampo(TiraFinal(S), LimiteString(VFTamanho));
}

void TEFD_LineBuilder::AddStringFixo(std::string_view S, int VFTamanho) {
    std::string_view t = TiraFinal(S);
    if (!t.empty() && static_cast<int>(t.size()) != VFTamanho && !CampoNaoGerado() && !CampoIgnorado())
        throw EVaranex(Formata("O string \"%s\" é inválido. Seu tamanho precisa ser de exatamente %d caracteres.",
                               {TextoParaExibicao(t), I(VFTamanho)}));
    AddCampo(t, VFTamanho);
}

void TEFD_LineBuilder::AddInteiro(std::int64_t N, int VFTamanho) {
    char buf[24];
    auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, N);
    (void)ec;
    AddCampoGerado(std::string_view(buf, static_cast<std::size_t>(fim - buf)), VFTamanho);
}

void TEFD_LineBuilder::AddInteiroFixo(std::int64_t N, int VFTamanho) {
    char buf[64];
    auto [fim, ec] = std::to_chars(buf + 32, buf + sizeof buf, N);
    (void)ec;
    char* inicio = buf + 32;
    while (fim - inicio < VFTamanho && inicio > buf) *--inicio = '0';
    AddCampoGerado(std::string_view(inicio, static_cast<std::size_t>(fim - inicio)), VFTamanho);
}

void TEFD_LineBuilder::AddCampoGerado(std::string_view texto, int VFTamanho) {
    // Digits, signs and separators made here: only the width can fail.
    if (CampoNaoGerado()) return;
    if (CampoIgnorado()) {
        Acrescenta({});
        return;
    }
    if (VFTamanho > 0 && static_cast<int>(texto.size()) > VFTamanho) ValidaCampo(texto, VFTamanho);
    Acrescenta(texto);
}

void TEFD_LineBuilder::AddFloat(double N, int VFTamanho, int VFDecimais) {
    if (CampoNaoGerado()) return;
    if (CampoIgnorado()) {
        Acrescenta({});
        return;
    }
    std::string& t = MTemporario;
    t.clear();
    AcrescentaDecimal(t, N, VFDecimais);
    AddCampoGerado(t, VFTamanho);
}

void TEFD_LineBuilder::AddDate(TData VFData) {
    if (VFData.Vazia()) {
        AddCampoGerado({}, 8);
        return;
    }
    int ano, mes, dia;
    DecodificaData(VFData, ano, mes, dia);
    char buf[8] = {static_cast<char>('0' + dia / 10), static_cast<char>('0' + dia % 10),
                   static_cast<char>('0' + mes / 10), static_cast<char>('0' + mes % 10),
                   static_cast<char>('0' + ano / 1000 % 10), static_cast<char>('0' + ano / 100 % 10),
                   static_cast<char>('0' + ano / 10 % 10), static_cast<char>('0' + ano % 10)};
    AddCampoGerado(std::string_view(buf, ano >= 1 && ano <= 9999 ? 8 : 0), 8);
}

void TEFD_LineBuilder::AddMesAno(int VFMesAno) { AddMesAno(std::to_string(VFMesAno)); }

void TEFD_LineBuilder::AddMesAno(std::string_view VFMesAno) {
    std::string_view a = Apara(VFMesAno);
    if (a.empty() || a == "0") {
        AddCampo({}, 6);
        return;
    }
    std::string t(VFMesAno);
    if (t.find('/') == std::string::npos && t.size() >= 2) t.insert(2, "/");
    TData d;
    if (!TentaLerData("01/" + t, d))
        throw EVaranex(Formata("\"%s\" não é um valor mês/ano válido.", {TextoParaExibicao(VFMesAno)}));
    int ano, mes, dia;
    DecodificaData(d, ano, mes, dia);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%04d", mes, ano);
    AddCampo(buf, 6);
}

void TEFD_LineBuilder::AddAno(int VFAno) {
    if (VFAno <= 0) {
        AddCampo({}, 4);
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, VFAno <= 100 ? "01/01/%02d" : "01/01/%04d", VFAno);
    TData d;
    if (!TentaLerData(buf, d)) throw EVaranex(Formata("%d não é um ano válido.", {I(VFAno)}));
    int ano, mes, dia;
    DecodificaData(d, ano, mes, dia);
    std::snprintf(buf, sizeof buf, "%04d", ano);
    AddCampo(buf, 4);
}

void TEFD_LineBuilder::AddHora(std::string_view VFHora) {
    if (Apara(VFHora).empty()) {
        AddCampo({}, 6);
        return;
    }
    std::string t;
    for (char c : VFHora)
        if (c != ':') t += c;
    t = std::string(Apara(t));
    while (t.size() < 6) t += '0';
    if (t.size() >= 4) t.insert(4, ":");
    if (t.size() >= 2) t.insert(2, ":");
    bool ok = t.size() == 8 && t[2] == ':' && t[5] == ':';
    int partes[3] = {0, 0, 0};
    for (int p = 0; ok && p < 3; ++p) {
        for (int k = 0; k < 2; ++k) {
            char c = t[static_cast<std::size_t>(p * 3 + k)];
            if (c < '0' || c > '9') ok = false;
            else partes[p] = partes[p] * 10 + (c - '0');
        }
    }
    ok = ok && partes[0] < 24 && partes[1] < 60 && partes[2] < 60;
    if (!ok) throw EVaranex(Formata("\"%s\" não é um horário válido.", {TextoParaExibicao(t)}));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", partes[0], partes[1], partes[2]);
    AddCampo(buf, 6);
}

void TEFD_LineBuilder::AddTipo(TEFD_TipoRegistro VFTipo) { AddCampo(CodigoRegistro(VFTipo), 4); }

void TEFD_LineBuilder::AddVazio() { AddCampo({}, 0); }

std::string TEFD_LineBuilder::MascaraDecimais(int decimais) {
    std::string m = "#0";
    if (decimais > 0) m += "." + std::string(static_cast<std::size_t>(decimais), '0');
    return m;
}

std::vector<std::string> TEFD_LineBuilder::Campos() const {
    std::vector<std::string> r;
    std::size_t inicio = 1;
    for (int i = 0; i < MQuantidade; ++i) {
        std::size_t p = MLinha.find('|', inicio);
        r.emplace_back(MLinha.substr(inicio, p - inicio));
        inicio = p + 1;
    }
    return r;
}

// ---------------------------------------------------------------------------------------------------
// TValoresRegistro

struct TValoresRegistro::Cabecalho {
    std::uint32_t Quantidade;
    std::uint32_t Usado;
    std::uint32_t Capacidade;
    std::uint32_t Reservado;
    std::uint64_t SemValor;
    std::uint64_t Ignorados;
};

TValoresRegistro::~TValoresRegistro() { std::free(MBloco); }

TValoresRegistro::Cabecalho* TValoresRegistro::Cab() const { return reinterpret_cast<Cabecalho*>(MBloco); }
std::uint64_t* TValoresRegistro::Slots() const {
    return reinterpret_cast<std::uint64_t*>(MBloco + sizeof(Cabecalho));
}
char* TValoresRegistro::Textos() const {
    return MBloco + sizeof(Cabecalho) + sizeof(std::uint64_t) * Cab()->Quantidade;
}

void TValoresRegistro::Aloca(int quantidade, std::size_t capacidadeTexto) {
    std::free(MBloco);
    const std::size_t tamanho = sizeof(Cabecalho) + sizeof(std::uint64_t) * static_cast<std::size_t>(quantidade) + capacidadeTexto;
    MBloco = static_cast<char*>(std::calloc(1, tamanho));
    if (!MBloco) throw std::bad_alloc();
    Cab()->Quantidade = static_cast<std::uint32_t>(quantidade);
    Cab()->Capacidade = static_cast<std::uint32_t>(capacidadeTexto);
}

int TValoresRegistro::Quantidade() const { return MBloco ? static_cast<int>(Cab()->Quantidade) : 0; }
std::uint64_t TValoresRegistro::Ignorados() const { return MBloco ? Cab()->Ignorados : 0; }
void TValoresRegistro::SetIgnorados(std::uint64_t mascara) { Cab()->Ignorados = mascara; }

std::int64_t TValoresRegistro::Inteiro(int i) const {
    if (i < 0 || i >= Quantidade()) return 0;
    return static_cast<std::int64_t>(Slots()[i]);
}
double TValoresRegistro::Decimal(int i) const {
    if (i < 0 || i >= Quantidade()) return 0;
    double d;
    std::memcpy(&d, &Slots()[i], sizeof d);
    return d;
}
TData TValoresRegistro::Data(int i) const {
    if (i < 0 || i >= Quantidade()) return {};
    return TData{static_cast<std::int32_t>(Slots()[i])};
}
std::string_view TValoresRegistro::Texto(int i) const {
    if (i < 0 || i >= Quantidade()) return {};
    std::uint64_t s = Slots()[i];
    return {Textos() + static_cast<std::uint32_t>(s), static_cast<std::size_t>(s >> 32)};
}
bool TValoresRegistro::SemValor(int i) const {
    if (i < 0 || i >= Quantidade() || i >= 64) return false;
    return (Cab()->SemValor >> i) & 1u;
}

void TValoresRegistro::SetInteiro(int i, std::int64_t v) {
    Slots()[i] = static_cast<std::uint64_t>(v);
    SetSemValor(i, false);
}
void TValoresRegistro::SetDecimal(int i, double v) {
    std::memcpy(&Slots()[i], &v, sizeof v);
    SetSemValor(i, false);
}
void TValoresRegistro::SetData(int i, TData v) {
    Slots()[i] = static_cast<std::uint32_t>(v.Dias);
    SetSemValor(i, false);
}
void TValoresRegistro::SetSemValor(int i, bool v) {
    if (i >= 64) return;
    if (v) Cab()->SemValor |= std::uint64_t{1} << i;
    else Cab()->SemValor &= ~(std::uint64_t{1} << i);
}

void TValoresRegistro::SetTexto(int i, std::string_view v) {
    Cabecalho* c = Cab();
    std::uint64_t s = Slots()[i];
    const std::size_t atual = static_cast<std::size_t>(s >> 32);
    if (v.size() <= atual) {  // fits where the old text was
        std::memmove(Textos() + static_cast<std::uint32_t>(s), v.data(), v.size());
        Slots()[i] = (static_cast<std::uint64_t>(v.size()) << 32) | static_cast<std::uint32_t>(s);
        return;
    }
    if (c->Usado + v.size() > c->Capacidade) {
        std::string copia(v);  // v may point into the block that is about to move
        const std::size_t nova = (c->Usado + copia.size()) * 2 + 16;
        const std::size_t cabeca = sizeof(Cabecalho) + sizeof(std::uint64_t) * c->Quantidade;
        char* bloco = static_cast<char*>(std::realloc(MBloco, cabeca + nova));
        if (!bloco) throw std::bad_alloc();
        MBloco = bloco;
        Cab()->Capacidade = static_cast<std::uint32_t>(nova);
        SetTexto(i, copia);
        return;
    }
    std::memcpy(Textos() + c->Usado, v.data(), v.size());
    Slots()[i] = (static_cast<std::uint64_t>(v.size()) << 32) | c->Usado;
    c->Usado += static_cast<std::uint32_t>(v.size());
}

// ---------------------------------------------------------------------------------------------------
// TEFD_ColecaoRegistros

TEFD_ColecaoRegistros::TEFD_ColecaoRegistros(const TTEfd_RegistrosArray& VFTipos) : MTiposSuportados(&VFTipos) {}

bool TEFD_ColecaoRegistros::Aceita(TEFD_TipoRegistro t) const {
    if (MTiposSuportados == &TodosTiposRegistro) return true;
    return std::find(MTiposSuportados->begin(), MTiposSuportados->end(), t) != MTiposSuportados->end();
}

void TEFD_ColecaoRegistros::ChecaTipo(TEFD_RegistroBase* VFReg) const {
    if (!Aceita(VFReg->Reg()))
        throw EVaranex(Formata("Esta coleção não suporta registros do tipo %s", {VFReg->Codigo()}));
}

int TEFD_ColecaoRegistros::Add(TEFD_RegistroBase* VFReg) {
    if (!VFReg) return -1;
    ChecaTipo(VFReg);
    MLista.push_back(VFReg);
    if (MRegistroPai) VFReg->SetRegistroPai(MRegistroPai);
    return Count() - 1;
}

void TEFD_ColecaoRegistros::Insert(int VFIdx, TEFD_RegistroBase* VFReg) {
    if (!VFReg) return;
    if (VFIdx < 0 || VFIdx > Count()) FalhaIndiceLista(VFIdx);
    ChecaTipo(VFReg);
    MLista.insert(MLista.begin() + VFIdx, VFReg);
}

void TEFD_ColecaoRegistros::Delete(int VFIdx) {
    if (VFIdx < 0 || VFIdx >= Count()) FalhaIndiceLista(VFIdx);
    MLista.erase(MLista.begin() + VFIdx);
}

TEFD_RegistroBase* TEFD_ColecaoRegistros::ReadItens(int VFIdx) const {
    if (VFIdx < 0 || VFIdx >= Count()) FalhaIndiceLista(VFIdx);
    return MLista[static_cast<std::size_t>(VFIdx)];
}

void TEFD_ColecaoRegistros::CopyTo(TEFD_ColecaoRegistros& VFCol) const {
    for (auto* r : MLista) VFCol.Add(r);
}

void TEFD_ColecaoRegistros::CopyFlatten(TEFD_ColecaoRegistros& VFCol) const {
    for (auto* r : MLista) {
        VFCol.Add(r);
        r->ColetaFilhos(VFCol);
    }
}

void TEFD_ColecaoRegistros::Sort() {
    std::stable_sort(MLista.begin(), MLista.end(),
                     [](const TEFD_RegistroBase* a, const TEFD_RegistroBase* b) { return a->Reg() < b->Reg(); });
}

void TEFD_ColecaoRegistros::VarreArvore(const TEFD_RegistroBaseVisitor& VFVisitor, void* VFInicial) const {
    for (auto* r : MLista) r->VarreArvore(VFVisitor, VFInicial);
}

// ---------------------------------------------------------------------------------------------------
// TEFD_RegistroBase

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

void TEFD_RegistroBase::GeraCampos(TEFD_LineBuilder& VFBuilder) {
    // A line read as it is written, with no field changed since, goes out whole.
    const int ultimo = UltimoCampo();
    if (LinhaProntaAte(VFBuilder, ultimo)) {
        EscreveLinhaPronta(VFBuilder, ultimo);
        return;
    }
    for (int n = 2; n <= ultimo; ++n) EscreveCampo(VFBuilder, n);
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

namespace {
// The item cut of the line asked last, so that writing a record cuts its line once.
struct TCorteEmCache {
    const char* Linha = nullptr;
    std::uint32_t Tamanho = 0;
    std::uint64_t Geracao = 0;
    TItensLinha Itens;
};
thread_local TCorteEmCache Corte;
std::uint64_t GeracaoLinhas = 1;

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

bool Digito(char c) { return c >= '0' && c <= '9'; }

// Whether an empty item of the field reads as no value (a lenient decimal reads it as 0, a date as none).
bool VazioLidoSemValor(const TDefCampo& d) {
    if (!(d.Opcoes & OpcaoCampo::VazioSemValor)) return false;
    return d.Tipo == TTipoValor::Inteiro || d.Tipo == TTipoValor::Inteiro64 ||
           (d.Tipo == TTipoValor::Decimal && !(d.Opcoes & OpcaoCampo::DecimalOuZero));
}

// Whether an item already stands as its field writes its value under the Brazilian settings: such an item
// reads without fail and is written as it is, with no conversion either way. Widths are not looked at.
bool ItemCanonico(const TDefCampo& d, std::string_view t) {
    const std::size_t n = t.size();
    if (n == 0) return false;
    switch (d.Escrita) {
        case TEscrita::Float: {
            if (d.Tipo != TTipoValor::Decimal || d.Decimais > 15) return false;
            std::size_t i = t[0] == '-' ? 1 : 0;
            const std::size_t inicio = i;
            while (i < n && Digito(t[i])) ++i;
            const std::size_t nInteiro = i - inicio;
            if (nInteiro == 0 || (nInteiro > 1 && t[inicio] == '0')) return false;
            if (d.Decimais > 0) {
                if (i >= n || t[i] != ',') return false;
                const std::size_t casas = ++i;
                while (i < n && Digito(t[i])) ++i;
                if (i - casas != static_cast<std::size_t>(d.Decimais)) return false;
            }
            if (i != n) return false;
            // At most 15 significant digits, so that the value read is exactly the one written; no "-0".
            std::size_t significativos = 0;
            for (std::size_t k = inicio; k < n; ++k)
                if (t[k] != ',' && (significativos > 0 || t[k] != '0')) ++significativos;
            if (significativos == 0) return inicio == 0;
            return significativos <= 15;
        }
        case TEscrita::Inteiro:
        case TEscrita::InteiroFixo: {
            if (d.Tipo != TTipoValor::Inteiro && d.Tipo != TTipoValor::Inteiro64) return false;
            const std::size_t maximo = d.Tipo == TTipoValor::Inteiro ? 9 : 18;  // always within range
            if (d.Escrita == TEscrita::InteiroFixo && d.Tamanho > 0) {
                if (n != static_cast<std::size_t>(d.Tamanho) || n > maximo) return false;
                for (char c : t)
                    if (!Digito(c)) return false;
                return true;
            }
            const std::size_t inicio = t[0] == '-' ? 1 : 0;
            if (n - inicio == 0 || n - inicio > maximo || (t[inicio] == '0' && (n - inicio > 1 || inicio == 1)))
                return false;
            for (std::size_t i = inicio; i < n; ++i)
                if (!Digito(t[i])) return false;
            return true;
        }
        case TEscrita::Date: {
            if (d.Tipo != TTipoValor::Data || n != 8) return false;
            for (char c : t)
                if (!Digito(c)) return false;
            auto num = [&](std::size_t i, std::size_t k) {
                int v = 0;
                for (std::size_t j = i; j < i + k; ++j) v = v * 10 + (t[j] - '0');
                return v;
            };
            return DataValida(num(4, 4), num(2, 2), num(0, 2));
        }
        default: return false;
    }
}

// Whether an item is written exactly as it stands by its field: a text already trimmed, valid and within
// its width; a number or date as ItemCanonico says, within its width; an empty item written empty.
bool ItemPronto(const TDefCampo& d, std::string_view t) {
    if (d.Escrita == TEscrita::Vazio) return t.empty();
    if (d.Tipo == TTipoValor::Texto) {
        if (d.Escrita != TEscrita::String && d.Escrita != TEscrita::StringFixo) return false;
        if (!t.empty() && static_cast<unsigned char>(t.back()) <= 0x20) return false;
        if (d.Escrita == TEscrita::StringFixo && !t.empty() && t.size() != static_cast<std::size_t>(d.Tamanho)) return false;
        const auto limite = static_cast<std::size_t>(TEFD_LineBuilder::LimiteString(d.Tamanho));
        if (limite > 0 && t.size() > limite) return false;
        for (char c : t)
            if (CaracterInvalido(c)) return false;
        return true;
    }
    if (t.empty())
        return VazioLidoSemValor(d) ||
               (d.Tipo == TTipoValor::Data && (d.Opcoes & (OpcaoCampo::VazioSemValor | OpcaoCampo::VazioZero)));
    return (d.Tamanho <= 0 || t.size() <= static_cast<std::size_t>(d.Tamanho)) && ItemCanonico(d, t);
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

void InvalidaCorteDeLinhas() { ++GeracaoLinhas; }

std::string_view TEFD_RegistroBase::ItemDaLinha(int n) const {
    if (Corte.Linha != MLinha || Corte.Tamanho != MTamanhoLinha || Corte.Geracao != GeracaoLinhas) {
        Corte.Itens.Corta(std::string_view(MLinha, MTamanhoLinha));
        Corte.Linha = MLinha;
        Corte.Tamanho = MTamanhoLinha;
        Corte.Geracao = GeracaoLinhas;
    }
    const TDefCampo& d = DefCampo(n);
    return Corte.Itens[d.Item ? d.Item : n];
}

bool TEFD_RegistroBase::SemValorNaLinha(int n) const { return VazioLidoSemValor(DefCampo(n)) && ItemDaLinha(n).empty(); }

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
}

void TEFD_RegistroBase::LeCampos(const TItensLinha& VFItens) {
    PreparaLeitura(VFItens);
    for (int n = 2; n <= UltimoCampo(); ++n) LeCampo(VFItens, n);
    MarcaLinhaPronta(VFItens);
}

namespace {
std::uint64_t CamposAte(int ultimo) {
    return ultimo - 1 >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (ultimo - 1)) - 1;
}
}  // namespace

void TEFD_RegistroBase::MarcaLinhaPronta(const TItensLinha& VFItens) {
    MUltimoPronto = 0;
    const int ultimo = VFItens.Count() - 1;
    if (ultimo < 2 || ultimo > UltimoCampo() || ultimo - 1 > 64) return;
    const std::string_view linha = LinhaLida();
    if (linha.size() != VFItens.Linha().size() || linha.front() != '|' || linha.back() != '|' ||
        VFItens[1] != Codigo())
        return;
    const std::uint64_t campos = CamposAte(ultimo);
    if ((MDaLinha & MProntoLinha & campos) != campos) return;
    for (int n = 2; n <= ultimo; ++n) {
        const TDefCampo& d = DefCampo(n);
        if ((d.Item != 0 && d.Item != n) || (d.Opcoes & OpcaoCampo::NaoLido)) return;
    }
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

void TEFD_RegistroBase::EscreveLinhaPronta(TEFD_LineBuilder& VFBuilder, int ultimo) const {
    VFBuilder.AddProntos(LinhaLida().substr(Codigo().size() + 2), ultimo - 1);
}

void TEFD_RegistroBase::LeCampo(const TItensLinha& VFItens, int n) {
    const TDefCampo& d = DefCampo(n);
    if (d.Opcoes & OpcaoCampo::NaoLido) return;
    const int item = d.Item ? d.Item : n;
    if ((d.Opcoes & OpcaoCampo::ItemOpcional) && !VFItens.Existe(item)) return;
    const std::string_view t = VFItens[item];
    // The field refers to its item when the line is the one kept and the settings are the usual ones;
    // otherwise it keeps its own value.
    const bool refere = MLinha && n - 2 < 64 && VFItens.Linha().size() == MTamanhoLinha &&
                        (d.Tipo == TTipoValor::Texto || ConfiguracaoPadrao());
    const std::uint64_t bit = std::uint64_t{1} << ((n - 2) & 63);
    if (refere && (d.Tipo == TTipoValor::Texto || ItemCanonico(d, t))) {
        // Nothing to convert: the item reads without fail. A number or date standing as written needs
        // only its width checked to go out as it is.
        MDaLinha |= bit;
        const bool pronto = d.Tipo == TTipoValor::Texto
                                ? ItemPronto(d, t)
                                : d.Tamanho <= 0 || t.size() <= static_cast<std::size_t>(d.Tamanho);
        if (pronto) MProntoLinha |= bit;
        else MProntoLinha &= ~bit;
        return;
    }
    const TValorLido v = ConverteItem(d, t);  // raises the conversion's error
    if (refere) {
        MDaLinha |= bit;  // no value when empty is told by the item again when asked
        if (t.empty() && ItemPronto(d, t)) MProntoLinha |= bit;
        else MProntoLinha &= ~bit;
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
    if (ProntoNaLinha(n) && (d.Escrita != TEscrita::Float || ConfiguracaoRegional().SeparadorDecimal == ',')) {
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
        throw EVaranex(Formata("Registro %s, campo %d (%s): %s", {Codigo(), I(n), NomeCampo(n), e.what()}));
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
