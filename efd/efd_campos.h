#pragma once
// Field descriptions. One table per record drives reading, writing, names and ReadCampoEspecial.
#include <array>
#include <cstdint>
#include <cstddef>
#include <span>
#include <string_view>

#include "efd/efd_construtor_linha.h"
#include "efd/efd_consts.h"

enum class TTipoValor : std::uint8_t { Texto, Inteiro, Inteiro64, Decimal, Data };
enum class TEscrita : std::uint8_t { String, StringFixo, Inteiro, InteiroFixo, Float, Date, Vazio };

namespace OpcaoCampo {
inline constexpr std::uint8_t VazioSemValor = 1;  // an empty item is "no value", written as an empty field
inline constexpr std::uint8_t VazioZero = 2;      // an empty item reads as 0 (or the zero date)
inline constexpr std::uint8_t DecimalOuZero = 4;  // lenient decimal: as it stands, unconvertible gives 0
inline constexpr std::uint8_t NaoLido = 8;        // not read from the input: keeps the new record's value
inline constexpr std::uint8_t ItemOpcional = 16;  // a line without the item reads as no value
}  // namespace OpcaoCampo

struct TDefCampo {
    const char* Nome;
    TTipoValor Tipo;
    TEscrita Escrita;
    std::int16_t Tamanho;  // builder width; 0 = the operation's default, SemLimite = no check
    std::int8_t Decimais;
    std::uint8_t Opcoes;
    std::int8_t Item;  // input item; 0 = the field's own number

    constexpr TDefCampo DoItem(int item) const {
        TDefCampo c = *this;
        c.Item = static_cast<std::int8_t>(item);
        return c;
    }
    constexpr TDefCampo Com(std::uint8_t opcoes) const {
        TDefCampo c = *this;
        c.Opcoes = static_cast<std::uint8_t>(c.Opcoes | opcoes);
        return c;
    }
};

constexpr TDefCampo CampoTexto(const char* nome, TEscrita escrita, int tamanho, std::uint8_t opcoes = 0) {
    return {nome, TTipoValor::Texto, escrita, static_cast<std::int16_t>(tamanho), 0, opcoes, 0};
}
constexpr TDefCampo CampoString(const char* nome, int tamanho, std::uint8_t opcoes = 0) {
    return CampoTexto(nome, TEscrita::String, tamanho, opcoes);
}
constexpr TDefCampo CampoStringFixo(const char* nome, int tamanho, std::uint8_t opcoes = 0) {
    return CampoTexto(nome, TEscrita::StringFixo, tamanho, opcoes);
}
constexpr TDefCampo CampoInteiro(const char* nome, TEscrita escrita, int tamanho, std::uint8_t opcoes = 0) {
    return {nome, TTipoValor::Inteiro, escrita, static_cast<std::int16_t>(tamanho), 0, opcoes, 0};
}
constexpr TDefCampo CampoInteiro64(const char* nome, TEscrita escrita, int tamanho, std::uint8_t opcoes = 0) {
    return {nome, TTipoValor::Inteiro64, escrita, static_cast<std::int16_t>(tamanho), 0, opcoes, 0};
}
constexpr TDefCampo CampoDecimal(const char* nome, int tamanho, int decimais, std::uint8_t opcoes = 0) {
    return {nome, TTipoValor::Decimal, TEscrita::Float, static_cast<std::int16_t>(tamanho),
            static_cast<std::int8_t>(decimais), opcoes, 0};
}
// A decimal kept from the input but always written as an empty field.
constexpr TDefCampo CampoDecimalVazio(const char* nome, std::uint8_t opcoes = 0) {
    TDefCampo c = CampoDecimal(nome, 0, 0, opcoes);
    c.Escrita = TEscrita::Vazio;
    return c;
}
constexpr TDefCampo CampoData(const char* nome, std::uint8_t opcoes = 0) {
    return {nome, TTipoValor::Data, TEscrita::Date, 8, 0, opcoes, 0};
}

// Never defined: a field name looked up in a table that does not hold it calls this, which stops the
// compilation of the lookup below.
void CampoNaoEstaNaTabela(std::string_view nome);

// The number of the field named 'nome' in a record's table (field 2 is the first), found when compiling.
template <std::size_t N>
consteval int NumeroDoCampo(const TDefCampo (&campos)[N], std::string_view nome) {
    for (std::size_t i = 0; i < N; ++i)
        if (nome == campos[i].Nome) return static_cast<int>(i) + 2;
    CampoNaoEstaNaTabela(nome);
    return 0;
}

// Whether no two fields of a table have one name.
constexpr bool NomesUnicos(std::span<const TDefCampo> campos) {
    for (std::size_t i = 0; i < campos.size(); ++i)
        for (std::size_t j = i + 1; j < campos.size(); ++j)
            if (std::string_view(campos[i].Nome) == campos[j].Nome) return false;
    return true;
}

// How many fields from field 2 on each read their own item (none another's, none left unread).
constexpr int CamposDoProprioItem(std::span<const TDefCampo> campos) {
    int n = 0;
    while (static_cast<std::size_t>(n) < campos.size() &&
           (campos[static_cast<std::size_t>(n)].Item == 0 || campos[static_cast<std::size_t>(n)].Item == n + 2) &&
           !(campos[static_cast<std::size_t>(n)].Opcoes & OpcaoCampo::NaoLido))
        ++n;
    return n;
}

// Whether an empty item of the field reads as no value (a lenient decimal reads it as 0, a date as none).
constexpr bool VazioLidoSemValor(const TDefCampo& d) {
    if (!(d.Opcoes & OpcaoCampo::VazioSemValor)) return false;
    return d.Tipo == TTipoValor::Inteiro || d.Tipo == TTipoValor::Inteiro64 ||
           (d.Tipo == TTipoValor::Decimal && !(d.Opcoes & OpcaoCampo::DecimalOuZero));
}

// How a field reads its item with no conversion, worked out once from its description: which test says
// whether the item stands as the field writes it, and that test's figures. Every line read asks it of
// each field.
enum class TClasseLeitura : std::uint8_t {
    Lenta,        // read by the field's own conversion (not read from the line, or an item elsewhere)
    TextoVazio,   // a text written empty: as written only when empty
    TextoRefere,  // a text written some other way: never as written
    Texto,        // trimmed, within Limite, no character a field refuses
    TextoFixo,    // as Texto, and empty or exactly Tamanho long
    Decimal,      // "[-]digits[,Decimais digits]", at most 15 significant digits
    Inteiro,      // "[-]digits", no leading zero, at most Maximo digits
    InteiroFixo,  // exactly Tamanho digits (at most Maximo)
    Data,         // ddmmyyyy, a valid date
    NumeroNunca,  // a number or date whose writing never stands as its item
};
struct TLeituraCampo {
    TClasseLeitura Classe = TClasseLeitura::Lenta;
    std::uint8_t Item = 0;          // the line's item the field reads
    std::uint8_t Decimais = 0;
    std::uint8_t Maximo = 0;        // digits an integer holds within its range
    bool VazioComoEscrito = false;  // a number: an empty item is no value, written empty
    std::uint16_t Limite = 0;       // longest item standing as written (0: any)
    std::uint16_t Tamanho = 0;      // the exact width of a fixed text or integer
};

// The test of a field's items, whichever item it reads. 'limiteTexto': the longest text the field writes as
// given (the line builder's rule for its width).
constexpr TLeituraCampo ClasseDoCampo(const TDefCampo& d, int limiteTexto) {
    TLeituraCampo c;
    if (d.Tipo == TTipoValor::Texto) {
        switch (d.Escrita) {
            case TEscrita::Vazio: c.Classe = TClasseLeitura::TextoVazio; break;
            case TEscrita::String: c.Classe = TClasseLeitura::Texto; break;
            case TEscrita::StringFixo: c.Classe = TClasseLeitura::TextoFixo; break;
            default: c.Classe = TClasseLeitura::TextoRefere; break;
        }
        c.Limite = static_cast<std::uint16_t>(limiteTexto);
        c.Tamanho = static_cast<std::uint16_t>(d.Tamanho > 0 ? d.Tamanho : 0);
        return c;
    }
    c.VazioComoEscrito = VazioLidoSemValor(d);
    c.Limite = static_cast<std::uint16_t>(d.Tamanho > 0 ? d.Tamanho : 0);
    const bool inteiro = d.Tipo == TTipoValor::Inteiro || d.Tipo == TTipoValor::Inteiro64;
    c.Maximo = d.Tipo == TTipoValor::Inteiro ? 9 : 18;  // always within range
    c.Classe = TClasseLeitura::NumeroNunca;
    switch (d.Escrita) {
        case TEscrita::Float:
            if (d.Tipo == TTipoValor::Decimal && d.Decimais >= 0 && d.Decimais <= 15) {
                c.Classe = TClasseLeitura::Decimal;
                c.Decimais = static_cast<std::uint8_t>(d.Decimais);
            }
            break;
        case TEscrita::Inteiro:
        case TEscrita::InteiroFixo:
            if (!inteiro) break;
            c.Classe = d.Escrita == TEscrita::InteiroFixo && d.Tamanho > 0 ? TClasseLeitura::InteiroFixo
                                                                           : TClasseLeitura::Inteiro;
            c.Tamanho = c.Limite;
            break;
        case TEscrita::Date:
            if (d.Tipo == TTipoValor::Data) c.Classe = TClasseLeitura::Data;
            break;
        default: break;
    }
    return c;
}

// Field n's reading of its line: an item after the line's code, or the field's own conversion for a field not
// read from the line.
constexpr TLeituraCampo LeituraDoCampo(const TDefCampo& d, int n, int limiteTexto) {
    const int item = d.Item ? d.Item : n;
    if ((d.Opcoes & OpcaoCampo::NaoLido) || item < 2 || item > 255) return {};
    TLeituraCampo c = ClasseDoCampo(d, limiteTexto);
    c.Item = static_cast<std::uint8_t>(item);
    return c;
}

// Fields 2 to 65 (a line's fields past 65 are read one by one).
inline constexpr std::size_t CamposComLeitura = 64;
constexpr std::array<TLeituraCampo, CamposComLeitura> LeiturasDosCampos(std::span<const TDefCampo> campos) {
    std::array<TLeituraCampo, CamposComLeitura> r{};
    for (std::size_t i = 0; i < campos.size() && i < r.size(); ++i)
        r[i] = LeituraDoCampo(campos[i], static_cast<int>(i) + 2, TEFD_LineBuilder::LimiteString(campos[i].Tamanho));
    return r;
}

// Whether the field's item never reaches the output: written empty, or not read.
constexpr bool ItemOmitido(const TDefCampo& d) {
    return d.Escrita == TEscrita::Vazio || (d.Opcoes & OpcaoCampo::NaoLido);
}
// The fields whose item never reaches the output: bit n - 2 for field n up to field 64; bit 63 stands for
// any field from 65 on.
constexpr std::uint64_t CamposDeItemOmitido(std::span<const TDefCampo> campos) {
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (ItemOmitido(campos[i])) m |= std::uint64_t{1} << (i < 63 ? i : 63);
    return m;
}

// Whether fields 2 to 'ultimo' of a line cut into 'cortados' items stand as their fields write them.
using TConfereItens = bool (*)(const std::string_view* itens, int cortados, int ultimo, bool semInvalidos,
                               bool linhaAntes);

// Everything a record class is: its kind, fields, names list and accepted child kinds.
struct TDescritorRegistro {
    TEFD_TipoRegistro Tipo;
    std::span<const TDefCampo> Campos;          // fields 2, 3, ... in order
    const TTEfd_RegistrosArray* Filhos;          // accepted child kinds
    std::span<const char* const> Nomes = {};    // names list when it differs from the fields' names
    bool NomesExatos = false;                    // ReadCampoEspecial compares names as given (no upper-casing)
    // Whether a line's fields 2 to 'ultimo' stand as written, made by the compiler from the fields
    // (ItensComoEscritosDe) for the kinds read the most; otherwise the table of readings is gone through.
    TConfereItens ConfereItens = nullptr;
    // Worked out from the fields, never given: they are looked at for every line read.
    int ProprioItem = CamposDoProprioItem(Campos);
    std::uint64_t Omitidos = CamposDeItemOmitido(Campos);
    std::array<TLeituraCampo, CamposComLeitura> Leituras = LeiturasDosCampos(Campos);

    int QuantidadeNomes() const { return static_cast<int>(Nomes.empty() ? Campos.size() : Nomes.size()); }
    const char* Nome(int i) const {
        return Nomes.empty() ? Campos[static_cast<std::size_t>(i)].Nome : Nomes[static_cast<std::size_t>(i)];
    }
};
