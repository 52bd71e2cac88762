#pragma once
// The record base: a record read from an input line and rendered to one SPED line. With it come the line
// builder, the field descriptions, the value store and the child lists, everything a record class needs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "efd/efd_campos.h"
#include "efd/efd_colecao.h"
#include "efd/efd_construtor_linha.h"
#include "efd/efd_consts.h"
#include "efd/efd_valores.h"
#include "util/configuracao_regional.h"
#include "util/conversoes.h"
#include "util/erros.h"
#include "util/itens_linha.h"
#include "util/memoria.h"

using TVariante = std::variant<std::monostate, std::int64_t, double, std::string, TData>;

// An error in a field of a record, read or written: "Registro %s, campo %d (%s): " and the field's own message.
class EErroCampo : public EVaranex {
public:
    using EVaranex::EVaranex;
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
    // Asked of a record never read, of the kind and state a line's record would have: the line a record read
    // from these items under 'VfPai' would write, its reading raising nothing and leaving no value of the
    // line out, so that it may go out with no record made: the line itself, or one made in 'VfTexto'; nothing
    // (an empty view) whenever unsure. By default the line when every field stands as written
    // (ItensComoEscritos, every field); a record whose reading or writing has rules of its own tells nothing
    // unless it tells its own.
    virtual std::string_view EscritaSemRegistro(const TItensLinha& VFItens, const TEFD_RegistroBase* VfPai,
                                                std::string& VfTexto) const;

    TEFD_TipoRegistro Reg() const { return MDescritor->Tipo; }
    std::string_view Codigo() const { return CodigoRegistro(Reg()); }
    TEFD_ColecaoRegistros& Itens();
    const TEFD_ColecaoRegistros* ItensSeExistem() const { return MItens.get(); }
    // Whether the list of its children takes a record of kind t (the list is not made for asking).
    bool AceitaFilho(TEFD_TipoRegistro t) const;
    int QuantidadeFilhos() const { return MItens ? MItens->Count() : 0; }
    TEFD_RegistroBase* RegistroPai() const { return MRegistroPai; }
    void SetRegistroPai(TEFD_RegistroBase* p) { MRegistroPai = p; }
    TVariante CampoEspecial(std::string_view VFNomeCampo) const { return ReadCampoEspecial(VFNomeCampo); }
    const TDescritorRegistro& Descritor() const { return *MDescritor; }

    std::string TextoLinha();
    // The record takes a copy of the input line it refers to, which is about to go (nothing when it holds
    // one already).
    void TomaPosseDaLinha();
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
    // Reads field n from its input item as its description says; an error names the record and the field.
    void LeCampo(const TItensLinha& VFItens, int n);
    // Runs 'f', which reads field n: its error is raised again naming the record and the field (by the
    // field's description: the names list of some records is another layout's).
    template <class F>
    decltype(auto) NoCampo(int n, F&& f) const {
        try {
            return f();
        } catch (const EErroCampo&) {
            throw;
        } catch (const EVaranex& e) {
            FalhaNoCampo(n, n >= 2 && n <= UltimoCampo() ? std::string(DefCampo(n).Nome) : NomeCampo(n), e);
        }
    }
    // "Registro %s, campo %d (%s): " and the error's message.
    [[noreturn]] void FalhaNoCampo(int n, const std::string& nome, const std::exception& e) const;
    void LeItemDoCampo(const TItensLinha& VFItens, int n);
    // Reads fields 'de' to 'ate' as LeCampo does, one after the other.
    void LeCamposDe(const TItensLinha& VFItens, int de, int ate);
    // Fields 'lidos' refer to their items; of them, those in 'prontos' stand as written.
    void MarcaLidos(std::uint64_t lidos, std::uint64_t prontos) {
        MDaLinha |= lidos;
        MProntoLinha = (MProntoLinha & ~lidos) | prontos;
    }
    // Writes field n as its description says.
    void EscreveCampo(TEFD_LineBuilder& VFBuilder, int n) const;
    // Writes in one go the fields from n on, up to 'ate', that stand in the line as EscreveCampo would write
    // them, their items one after the other; how many (0 when fewer than two: EscreveCampo writes those).
    int EscreveProntos(TEFD_LineBuilder& VFBuilder, int n, int ate) const;
    // Fields n to 'ate' as EscreveCampo writes them, those standing as written in one go.
    void EscreveCampos(TEFD_LineBuilder& VFBuilder, int n, int ate) const;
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
    // The line's items, cut once for as long as the line is the one at hand.
    const TItensLinha& CorteDaLinha() const;
    // An empty item of a field that reads it as no value.
    bool SemValorNaLinha(int n) const;
    std::string_view LinhaLida() const { return {MLinha, MTamanhoLinha}; }
    // After the fields are read: notes whether the line is "|code|" and then items that each stand as
    // their field writes them, every field from its own item, and nothing else.
    void MarcaLinhaPronta(const TItensLinha& VFItens);
    // The line's last item when the line is "|code|" and then items up to it, no more than the record reads
    // and every field to it reading its own item: a line that may go out whole; otherwise 0.
    int UltimoItemDeLinhaInteira(const TItensLinha& VFItens) const;
    // For a record whose rules write the line otherwise than it stands: it does not go out whole as read.
    void DesmarcaLinhaPronta() { MUltimoPronto = 0; }
    // Whether the line, up to field 'ultimo' and no further, stands as written, no field set since.
    bool LinhaPronta(int ultimo) const;
    // Whether fields 2 to 'ultimo' can go out as the line has them, in one piece, with this builder.
    bool LinhaProntaAte(const TEFD_LineBuilder& VFBuilder, int ultimo) const;
    // Without reading them: whether the items are "|code|" and fields 2 to 'ultimo' and no more, each read
    // from its item with no conversion and standing as its field writes it, the fields after 'ultimo' reading
    // no item, the usual settings in force and nothing of this record ignored or cut off: what LeCampos,
    // MarcaLinhaPronta and LinhaProntaAte(ultimo) would find of a record like this one read from them.
    bool ItensComoEscritos(const TItensLinha& VFItens, int ultimo) const;
    void EscreveLinhaPronta(TEFD_LineBuilder& VFBuilder, int ultimo) const;
    // Writes fields 2 to 'ultimo' as the line has them when LinhaProntaAte allows it; whether it did.
    bool EscreveSeLinhaPronta(TEFD_LineBuilder& VFBuilder, int ultimo) const {
        if (!LinhaProntaAte(VFBuilder, ultimo)) return false;
        EscreveLinhaPronta(VFBuilder, ultimo);
        return true;
    }
    // Field n refers to an item that stands as the field is written.
    bool ProntoNaLinha(int n) const { return n >= 2 && n - 2 < 64 && (((MDaLinha & MProntoLinha) >> (n - 2)) & 1u); }
    // EscreveCampo writes field n as its item stands (under the settings in force); the item is ItemDaLinha(n).
    bool ComoNaLinha(int n) const {
        return ProntoNaLinha(n) &&
               (DefCampo(n).Escrita != TEscrita::Float || ConfiguracaoRegional().SeparadorDecimal == ',');
    }
    // Field n's item when it is not empty and ComoNaLinha(n); empty otherwise.
    std::string_view ItemComoNaLinha(int n) const { return ComoNaLinha(n) ? ItemDaLinha(n) : std::string_view{}; }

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

// While it lives, writing a record on this thread whose line is the one 'VfItens' cut takes the items from
// that cut instead of cutting the line again: a line read and written at once is cut once.
class TCorteEmUso {
public:
    explicit TCorteEmUso(const TItensLinha& VfItens);
    ~TCorteEmUso();
    TCorteEmUso(const TCorteEmUso&) = delete;
    TCorteEmUso& operator=(const TCorteEmUso&) = delete;

private:
    const TItensLinha* MAnterior;
};

// Releases a tree: every record reached through the child list of its own parent, then the root.
void LiberaArvore(TEFD_RegistroBase* VFRaiz);
struct TLiberaArvore {
    void operator()(TEFD_RegistroBase* r) const { LiberaArvore(r); }
};
template <class T>
using TArvore = std::unique_ptr<T, TLiberaArvore>;

// Named accessors over fields, for record classes: EFD_TEXTO(CodPart, "COD_PART") gives CodPart() and
// SetCodPart() over the field of that name in the class's table `Campos`. The field's number is found when
// compiling: a name the table does not hold does not compile.
#define EFD_TEXTO(Nome, NomeCampo)                                                          \
    std::string_view Nome() const { return Texto(NumeroDoCampo(Campos, NomeCampo)); }      \
    void Set##Nome(std::string_view v) { SetTexto(NumeroDoCampo(Campos, NomeCampo), v); }
#define EFD_INTEIRO(Nome, NomeCampo)                                                        \
    std::int64_t Nome() const { return Inteiro(NumeroDoCampo(Campos, NomeCampo)); }        \
    void Set##Nome(std::int64_t v) { SetInteiro(NumeroDoCampo(Campos, NomeCampo), v); }
#define EFD_DECIMAL(Nome, NomeCampo)                                                        \
    double Nome() const { return Decimal(NumeroDoCampo(Campos, NomeCampo)); }              \
    void Set##Nome(double v) { SetDecimal(NumeroDoCampo(Campos, NomeCampo), v); }
#define EFD_DATA(Nome, NomeCampo)                                                           \
    TData Nome() const { return Data(NumeroDoCampo(Campos, NomeCampo)); }                  \
    void Set##Nome(TData v) { SetData(NumeroDoCampo(Campos, NomeCampo), v); }
