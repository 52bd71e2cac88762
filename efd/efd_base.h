#pragma once
// Line builder, field descriptions, record base and child lists: everything a record needs to be read
// from an input line and rendered to one SPED line.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "efd/efd_consts.h"
#include "util/conversoes.h"
#include "util/erros.h"
#include "util/itens_linha.h"
#include "util/memoria.h"

// Width for AddString without the 255-character cap of width 0.
inline constexpr int SemLimite = -1;

// Characters never allowed inside a field: the 32 control characters and "|".
extern const std::string_view CaracteresInvalidos;
inline bool CaracterInvalido(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '|'; }

class TEFD_LineBuilder {
public:
    TEFD_LineBuilder();
    // Back to an empty line ("|"), nothing ignored or cut off; the room already taken is kept.
    void Reinicia();

    void AddString(std::string_view S, int VFTamanho);
    void AddStringFixo(std::string_view S, int VFTamanho);
    void AddInteiro(std::int64_t N, int VFTamanho);
    void AddInteiroFixo(std::int64_t N, int VFTamanho);
    void AddFloat(double N, int VFTamanho, int VFDecimais);
    void AddDate(TData VFData);
    void AddMesAno(int VFMesAno);
    void AddMesAno(std::string_view VFMesAno);
    void AddAno(int VFAno);
    void AddHora(std::string_view VFHora);
    void AddTipo(TEFD_TipoRegistro VFTipo);
    void AddVazio();
    // A text already in its final form (digits and separators as this builder writes them): appended as it is.
    void AddPronto(std::string_view texto) { AddCampoGerado(texto, 0); }
    // Several fields at once, each already in its final form and followed by "|".
    void AddProntos(std::string_view campos, int quantidade) {
        MLinha += campos;
        MQuantidade += quantidade;
    }
    // No field ignored or cut off: every field is written as given.
    bool SemRestricoes() const { return MNaoGerarApos <= 0 && MMascaraIgnorados == 0 && MIgnorados.empty(); }

    // Common append step: limit, ignored fields, bars turned into blanks, then ValidaCampo.
    void AddCampo(std::string_view texto, int VFTamanho);
    static void ValidaCampo(std::string_view texto, int VFTamanho);
    // The length AddString allows for a width: 255 for 0, none (0) for SemLimite.
    static int LimiteString(int VFTamanho) { return VFTamanho == 0 ? 255 : (VFTamanho < 0 ? 0 : VFTamanho); }
    static std::string MascaraDecimais(int decimais);

    int QuantidadeCampos() const { return MQuantidade; }
    std::vector<std::int32_t> Ignorados() const { return MIgnorados; }
    void SetIgnorados(std::vector<std::int32_t> v);
    int NaoGerarApos() const { return MNaoGerarApos; }
    void SetNaoGerarApos(int v) { MNaoGerarApos = v; }
    // Ignored fields 1 to 63 as a bit mask (bit n = field n), as records keep them.
    void SetMascaraIgnorados(std::uint64_t m) { MMascaraIgnorados = m; }

    // The line: "|" and every field followed by "|".
    const std::string& GetText() const { return MLinha; }
    const std::string& Text() const { return MLinha; }
    std::string TomaTexto() { return std::move(MLinha); }

    // Field texts in order (field 1 first).
    std::vector<std::string> Campos() const;

private:
    bool CampoNaoGerado() const { return MNaoGerarApos > 0 && MQuantidade + 1 > MNaoGerarApos; }
    bool CampoIgnorado() const;
    void Acrescenta(std::string_view texto);
    void AddCampoGerado(std::string_view texto, int VFTamanho);

    std::string MLinha;
    int MQuantidade = 0;
    std::vector<std::int32_t> MIgnorados;
    std::uint64_t MMascaraIgnorados = 0;
    int MNaoGerarApos = 0;
    std::string MTemporario;
};

// ---------------------------------------------------------------------------------------------------
// Field descriptions. One table per record drives reading, writing, names and ReadCampoEspecial.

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

// Everything a record class is: its kind, fields, names list and accepted child kinds.
struct TDescritorRegistro {
    TEFD_TipoRegistro Tipo;
    std::span<const TDefCampo> Campos;          // fields 2, 3, ... in order
    const TTEfd_RegistrosArray* Filhos;          // accepted child kinds
    std::span<const char* const> Nomes = {};    // names list when it differs from the fields' names
    bool NomesExatos = false;                    // ReadCampoEspecial compares names as given (no upper-casing)

    int QuantidadeNomes() const { return static_cast<int>(Nomes.empty() ? Campos.size() : Nomes.size()); }
    const char* Nome(int i) const { return Nomes.empty() ? Campos[static_cast<std::size_t>(i)].Nome : Nomes[static_cast<std::size_t>(i)]; }
};

// ---------------------------------------------------------------------------------------------------
// Compact store of a record's values: one block of 8-byte slots followed by the texts.
class TValoresRegistro {
public:
    TValoresRegistro() = default;
    ~TValoresRegistro();
    TValoresRegistro(const TValoresRegistro&) = delete;
    TValoresRegistro& operator=(const TValoresRegistro&) = delete;

    void Aloca(int quantidade, std::size_t capacidadeTexto);
    bool Alocado() const { return MBloco != nullptr; }
    int Quantidade() const;
    // The record's ignored fields as a bit mask (bit n = field n); kept here, as few records have any.
    std::uint64_t Ignorados() const;
    void SetIgnorados(std::uint64_t mascara);  // the store must be made

    std::int64_t Inteiro(int i) const;
    double Decimal(int i) const;
    TData Data(int i) const;
    std::string_view Texto(int i) const;
    bool SemValor(int i) const;

    void SetInteiro(int i, std::int64_t v);
    void SetDecimal(int i, double v);
    void SetData(int i, TData v);
    void SetTexto(int i, std::string_view v);
    void SetSemValor(int i, bool v);

private:
    struct Cabecalho;
    Cabecalho* Cab() const;
    std::uint64_t* Slots() const;
    char* Textos() const;
    char* MBloco = nullptr;
};

// ---------------------------------------------------------------------------------------------------
class TEFD_RegistroBase;
class TEFD_ColecaoRegistros;

using TVariante = std::variant<std::monostate, std::int64_t, double, std::string, TData>;
using TEFD_RegistroBaseVisitor = std::function<void(void* VFDado, TEFD_RegistroBase* VFReg)>;

class TEFD_ColecaoRegistros {
public:
    // The kind list is referred to, not copied: it must outlive the list (the shared lists and each
    // record class's own list do).
    explicit TEFD_ColecaoRegistros(const TTEfd_RegistrosArray& VFTipos = TodosTiposRegistro);
    TEFD_ColecaoRegistros(const TEFD_ColecaoRegistros&) = delete;
    TEFD_ColecaoRegistros& operator=(const TEFD_ColecaoRegistros&) = delete;
    VARANEX_DO_POOL

    int Add(TEFD_RegistroBase* VFReg);
    void Insert(int VFIdx, TEFD_RegistroBase* VFReg);
    void Delete(int VFIdx);
    void Clear() { MLista.clear(); }
    int Count() const { return static_cast<int>(MLista.size()); }
    TEFD_RegistroBase* ReadItens(int VFIdx) const;
    TEFD_RegistroBase* Itens(int VFIdx) const { return ReadItens(VFIdx); }
    TEFD_RegistroBase* operator[](int VFIdx) const { return ReadItens(VFIdx); }
    void CopyTo(TEFD_ColecaoRegistros& VFCol) const;
    void CopyFlatten(TEFD_ColecaoRegistros& VFCol) const;
    void Sort();
    void VarreArvore(const TEFD_RegistroBaseVisitor& VFVisitor, void* VFInicial) const;
    bool Aceita(TEFD_TipoRegistro t) const;
    void Reserva(std::size_t n) { MLista.reserve(n); }
    // The list itself, taken over or handed out whole (the kinds are not checked).
    void AdotaLista(std::vector<TEFD_RegistroBase*>&& lista) { MLista = std::move(lista); }
    std::vector<TEFD_RegistroBase*> TomaLista() { return std::move(MLista); }

    TEFD_RegistroBase* RegistroPai() const { return MRegistroPai; }
    void SetRegistroPai(TEFD_RegistroBase* p) { MRegistroPai = p; }

    auto begin() const { return MLista.begin(); }
    auto end() const { return MLista.end(); }

private:
    void ChecaTipo(TEFD_RegistroBase* VFReg) const;
    const TTEfd_RegistrosArray* MTiposSuportados;
    std::vector<TEFD_RegistroBase*> MLista;
    TEFD_RegistroBase* MRegistroPai = nullptr;
};

class TEFD_RegistroBase {
public:
    explicit TEFD_RegistroBase(const TDescritorRegistro& VFDescritor);
    virtual ~TEFD_RegistroBase();
    TEFD_RegistroBase(const TEFD_RegistroBase&) = delete;
    TEFD_RegistroBase& operator=(const TEFD_RegistroBase&) = delete;
    // Records and their child lists are many and small: they come from the pool.
    VARANEX_DO_POOL

    // Virtual operations, in slot order.
    virtual void GeraCampos(TEFD_LineBuilder& VFBuilder);
    virtual void ColetaFilhos(TEFD_ColecaoRegistros& VFDestino);
    virtual TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const;
    virtual bool SomaRegistroExistente(TEFD_RegistroBase* VFRegistro);
    // Fills the fields from an input line (items of TItensLinha); by default every field of the table.
    virtual void LeCampos(const TItensLinha& VFItens);

    TEFD_TipoRegistro Reg() const { return MDescritor->Tipo; }
    std::string_view Codigo() const { return CodigoRegistro(Reg()); }
    TEFD_ColecaoRegistros& Itens();
    const TEFD_ColecaoRegistros* ItensSeExistem() const { return MItens.get(); }
    int QuantidadeFilhos() const { return MItens ? MItens->Count() : 0; }
    TEFD_RegistroBase* RegistroPai() const { return MRegistroPai; }
    void SetRegistroPai(TEFD_RegistroBase* p) { MRegistroPai = p; }
    TVariante CampoEspecial(std::string_view VFNomeCampo) const { return ReadCampoEspecial(VFNomeCampo); }
    const TDescritorRegistro& Descritor() const { return *MDescritor; }

    std::string TextoLinha();
    // The same line made in the given builder, which is started afresh (its room kept for the next line).
    void MontaLinha(TEFD_LineBuilder& VFBuilder);
    // A new free-standing list of every record below this one, depth first; the caller owns the list.
    std::unique_ptr<TEFD_ColecaoRegistros> TodosRegistrosFilhos();
    void VarreArvore(const TEFD_RegistroBaseVisitor& VFVisitor, void* VFInicial);
    int NumeroCampo(std::string_view VFNome) const;
    std::string NomeCampo(int VFNumero) const;
    void CamposIgnorados(std::initializer_list<int> VFArray);
    void CamposIgnorados(const std::vector<int>& VFArray);
    void IgnoraCampo(std::string_view VFNome);
    std::vector<std::int32_t> Ignorados() const;
    bool CampoIgnorado(int VFNumero) const;
    void NaoGerarCamposApos(int VFNumero) { MNaoGerarApos = static_cast<std::int16_t>(VFNumero); }
    int NaoGerarApos() const { return MNaoGerarApos; }
    void SetVersaoLeiaute(int VersaoLeiaute) { MVersaoLeiaute = static_cast<std::int16_t>(VersaoLeiaute); }
    int VersaoLeiaute() const { return MVersaoLeiaute; }

    // Where the record was read: file number (1 = first file, 0 = not read) and 1-based line.
    void SetOrigem(int arquivo, long linha) {
        MArquivoOrigem = static_cast<std::uint16_t>(arquivo);
        MLinhaOrigem = static_cast<std::uint32_t>(linha);
    }
    int ArquivoOrigem() const { return MArquivoOrigem; }
    long LinhaOrigem() const { return static_cast<long>(MLinhaOrigem); }

    // Values by field number (field 2 is the first data field).
    // A field read from the input line keeps referring to its item there; its value is converted again,
    // as it was when read, each time it is asked. A field set afterwards keeps its own value.
    std::string_view Texto(int n) const { return DaLinha(n) ? ItemDaLinha(n) : MValores.Texto(n - 2); }
    std::int64_t Inteiro(int n) const;
    double Decimal(int n) const;
    TData Data(int n) const;
    bool TemValor(int n) const { return DaLinha(n) ? !SemValorNaLinha(n) : !MValores.SemValor(n - 2); }
    void SetTexto(int n, std::string_view v);
    void SetInteiro(int n, std::int64_t v) { Proprio(n).SetInteiro(n - 2, v); }
    void SetDecimal(int n, double v) { Proprio(n).SetDecimal(n - 2, v); }
    void SetData(int n, TData v) { Proprio(n).SetData(n - 2, v); }
    void SetSemValor(int n, bool v = true) { Proprio(n).SetSemValor(n - 2, v); }
    // The field's value as a variant of its kind (unassigned when it has no value).
    TVariante Valor(int n) const;
    const TDefCampo& DefCampo(int n) const { return MDescritor->Campos[static_cast<std::size_t>(n - 2)]; }
    int UltimoCampo() const { return static_cast<int>(MDescritor->Campos.size()) + 1; }

protected:
    // Reads field n from its input item as its description says.
    void LeCampo(const TItensLinha& VFItens, int n);
    // Writes field n as its description says.
    void EscreveCampo(TEFD_LineBuilder& VFBuilder, int n) const;
    // Reserves room for the texts of a line before fields are read one by one.
    void PreparaLeitura(const TItensLinha& VFItens);
    // Reads fields 'de' to 'ate' of a document without values (cancelled, denied): what it informs is
    // kept, while an amount it leaves empty, or an item its line does not reach, is written as an empty
    // field instead of a made-up 0.
    void LeCamposSemValores(const TItensLinha& VFItens, int de, int ate) {
        std::vector<int> vazios;
        for (int n = de; n <= ate; ++n) {
            if (!VFItens.Existe(n) || (DefCampo(n).Tipo == TTipoValor::Decimal && VFItens[n].empty()))
                vazios.push_back(n);
            else LeCampo(VFItens, n);
        }
        CamposIgnorados(vazios);
    }
    // The value store, made on first write (a record never written holds the new record's values).
    TValoresRegistro& Valores() {
        if (!MValores.Alocado()) MValores.Aloca(static_cast<int>(MDescritor->Campos.size()), 16);
        return MValores;
    }
    // Field n set by hand: it no longer refers to the line.
    TValoresRegistro& Proprio(int n) {
        if (n >= 2 && n - 2 < 64) MDaLinha &= ~(std::uint64_t{1} << (n - 2));
        return Valores();
    }
    bool DaLinha(int n) const { return n >= 2 && n - 2 < 64 && ((MDaLinha >> (n - 2)) & 1u); }
    std::string_view ItemDaLinha(int n) const;
    // An empty item of a field that reads it as no value.
    bool SemValorNaLinha(int n) const;
    std::string_view LinhaLida() const { return {MLinha, MTamanhoLinha}; }
    // After the fields are read: notes whether the line is "|code|" and then items that each stand as
    // their field writes them, every field from its own item, and nothing else.
    void MarcaLinhaPronta(const TItensLinha& VFItens);
    // Whether the line, up to field 'ultimo' and no further, stands as written, no field set since.
    bool LinhaPronta(int ultimo) const;
    // Whether fields 2 to 'ultimo' can go out as the line has them, in one piece, with this builder.
    bool LinhaProntaAte(const TEFD_LineBuilder& VFBuilder, int ultimo) const;
    void EscreveLinhaPronta(TEFD_LineBuilder& VFBuilder, int ultimo) const;
    // Field n refers to an item that stands as the field is written.
    bool ProntoNaLinha(int n) const { return n >= 2 && n - 2 < 64 && (((MDaLinha & MProntoLinha) >> (n - 2)) & 1u); }

    const TDescritorRegistro* MDescritor;
    TEFD_RegistroBase* MRegistroPai = nullptr;
    std::unique_ptr<TEFD_ColecaoRegistros> MItens;
    TValoresRegistro MValores;
    // The input line the fields marked in MDaLinha refer to; owned when the line was not durable.
    const char* MLinha = nullptr;
    std::uint64_t MDaLinha = 0;
    std::uint64_t MProntoLinha = 0;  // items that stand as written (widths and separators included)
    std::uint32_t MTamanhoLinha = 0;
    std::uint32_t MLinhaOrigem = 0;
    std::int16_t MNaoGerarApos = 0;
    std::int16_t MVersaoLeiaute = 0;
    std::uint16_t MArquivoOrigem = 0;
    bool MLinhaPropria = false;
    std::uint8_t MUltimoPronto = 0;  // the line stands as written up to this field and has no more (0: no)
};

// Forgets the item cut kept for writing: called when a line that records referred to is released.
void InvalidaCorteDeLinhas();

// Releases a tree: every record reached through the child list of its own parent, then the root.
void LiberaArvore(TEFD_RegistroBase* VFRaiz);
struct TLiberaArvore {
    void operator()(TEFD_RegistroBase* r) const { LiberaArvore(r); }
};
template <class T>
using TArvore = std::unique_ptr<T, TLiberaArvore>;

// Named accessors over fields, for record classes: EFD_TEXTO(CodPart, 4) gives CodPart() and SetCodPart().
#define EFD_TEXTO(Nome, n)                                       \
    std::string_view Nome() const { return Texto(n); }          \
    void Set##Nome(std::string_view v) { SetTexto(n, v); }
#define EFD_INTEIRO(Nome, n)                                     \
    std::int64_t Nome() const { return Inteiro(n); }            \
    void Set##Nome(std::int64_t v) { SetInteiro(n, v); }
#define EFD_DECIMAL(Nome, n)                                     \
    double Nome() const { return Decimal(n); }                  \
    void Set##Nome(double v) { SetDecimal(n, v); }
#define EFD_DATA(Nome, n)                                        \
    TData Nome() const { return Data(n); }                      \
    void Set##Nome(TData v) { SetData(n, v); }
