#pragma once
// The consolidation engine: reads the head office's file and the branch files, pass by pass, into one
// record tree rooted in a 0000.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "consolidation/entrada.h"
#include "consolidation/uRelatorio.h"
#include "util/cancelamento.h"
#include "efd/efd_base.h"
#include "efd/efd_bloco_0.h"

class TClassUnificaArquivo {
public:
    TClassUnificaArquivo();
    ~TClassUnificaArquivo();
    TClassUnificaArquivo(const TClassUnificaArquivo&) = delete;
    TClassUnificaArquivo& operator=(const TClassUnificaArquivo&) = delete;

    // Builds and returns the root 0000; the caller owns the tree. VfFiliais is the whole path list:
    // the head office's file first, then the branch files.
    TArvore<TEFD_Registro_0000> GeraRegistros(const std::string& VfMatriz, const std::vector<std::string>& VfFiliais);

    // The report filled while reading (the engine's own one unless another is given before GeraRegistros),
    // and who is told how far the reading has gone.
    TRelatorioUnificacao& Relatorio() { return *MRelatorio; }
    void SetRelatorio(TRelatorioUnificacao* VfRelatorio) {
        MRelatorio = VfRelatorio ? VfRelatorio : &MRelatorioProprio;
    }
    TAoProgredir MAoProgredir;
    // When given, checked after each file loaded and each pass and between batches of lines: a request
    // to stop raises EUnificacaoCancelada.
    const TCancelamento* MCancelamento = nullptr;
    // Files whose text is UTF-8 are read as ISO-8859-1 (a character it cannot hold stops the run).
    bool MConverteUtf8 = false;
    // Counts, for the report, the non-empty input items of the record's fields that its line never carries
    // (fields not read, or written empty).
    void ContaValoresOmitidos(const TEFD_RegistroBase& VfRegistro, const TItensLinha& VfItens);
    // Counts one non-empty input value the output does not carry, for the file being read.
    void ContaValorOmitido(std::string_view VfCampo) { MRelatorio->ValorOmitido(ArquivoAtual(), VfCampo); }
    // Adds VfValor, read from the file at hand, to the decimal field VfCampo of VfRegistro. A sum that is
    // not a finite number (amounts past the largest a double holds) is never written: it raises the error
    // of FalhaSomaNaoFinita with the record's own file and the one at hand.
    void SomaCampo(TEFD_RegistroBase& VfRegistro, int VfCampo, double VfValor) const;
    // "Registro %s, campo %d (%s): a soma dos valores lidos em <files> não é um número finito.", the files
    // numbered as ArquivoAtual.
    [[noreturn]] void FalhaSomaNaoFinita(const TEFD_RegistroBase& VfRegistro, int VfCampo,
                                         std::vector<int> VfArquivos) const;

    // The first 0001 under the root; "Registro 0001 não encontrado." when there is none.
    TEFD_Registro_0001* LocalizaRegistro0001();

    // ---- Passes, in the order GeraRegistros runs them -------------------------------------------
    void LeCabecalhoMatriz(const TArquivoEntrada& VfMatriz);
    void UnificaBlocoA();
    void UnificaBlocoC();
    void UnificaBlocoD();
    void UnificaBlocoF();
    void UnificaBlocoI();
    void UnificaBlocoM();
    void UnificaBlocoP();
    void UnificaBloco1();
    void UnificaBloco0();

    // ---- What the passes share -----------------------------------------------------------------
    using TLeitor = void (*)(TClassUnificaArquivo&, const TItensLinha&);
    // How the record of a plain line of a kind is made: its class, and what that class takes from the
    // engine or from the line.
    using TConstrutor = std::unique_ptr<TEFD_RegistroBase> (*)(TClassUnificaArquivo&, const TItensLinha&,
                                                               TEFD_TipoRegistro);
    // A pass's reader of one code. A code with rules of its own has a function; a plain line is a row:
    // its kind, the kind of the record it goes under (the one of that kind its file read last, or the
    // record that line went into) and how its record is made. A row merged by key makes a new record only
    // when no record of its kind under the same parent has the same key; otherwise it adds its amounts.
    struct TLeitorCodigo {
        std::string_view Codigo;
        TLeitor Leitor = nullptr;
        TEFD_TipoRegistro Tipo = rgEFD0000;
        TEFD_TipoRegistro TipoPai = rgEFD0000;
        TConstrutor Constroi = nullptr;
        bool PorChave = false;
    };
    static constexpr TLeitorCodigo Proprio(std::string_view VfCodigo, TLeitor VfLeitor) { return {VfCodigo, VfLeitor}; }
    static constexpr TLeitorCodigo Filho(TEFD_TipoRegistro VfTipo, TEFD_TipoRegistro VfPai, TConstrutor VfConstroi) {
        return {CodigoRegistro(VfTipo), nullptr, VfTipo, VfPai, VfConstroi};
    }
    static constexpr TLeitorCodigo PorChave(TEFD_TipoRegistro VfTipo, TEFD_TipoRegistro VfPai, TConstrutor VfConstroi) {
        return {CodigoRegistro(VfTipo), nullptr, VfTipo, VfPai, VfConstroi, true};
    }
    // The plain way of making a record: its class's constructor with the given arguments.
    template <class T, auto... Args>
    static std::unique_ptr<TEFD_RegistroBase> Constroi(TClassUnificaArquivo& u, const TItensLinha&, TEFD_TipoRegistro) {
        return u.Novo<T>(Args...);
    }
    // A record carried as its line stands (the codes no class reads).
    static std::unique_ptr<TEFD_RegistroBase> ConstroiCarregado(TClassUnificaArquivo& u, const TItensLinha&,
                                                                TEFD_TipoRegistro VfTipo);
    // A pass's own readers followed by one row for every other code of the layout that 'VfDaPassagem'
    // gives the pass: carried under its official parent, or merged by key when it is a company-level
    // record. Openings, closers, block 9 and the head office's 0100 and 0110 get no row.
    static std::vector<TLeitorCodigo> ComCarregados(std::span<const TLeitorCodigo> VfProprios,
                                                    bool (*VfDaPassagem)(std::string_view VfCodigo));

    // Reads every line of every file in order and hands each line to the readers of its code, in the
    // order given. A reading error is raised again naming the file and the line.
    void PercorreArquivos(std::span<const TLeitorCodigo> VfLeitores);
    // The same for one file (0 = the first of the list).
    void PercorreArquivo(std::size_t VfArquivo, std::span<const TLeitorCodigo> VfLeitores);
    // For a pass where each file stands alone (nothing merged, every parent in its own file): 'le' reads
    // each file on a helper engine of its own that shares this one's files and report, two files at a
    // time; then 'junta' takes each helper's work into this engine, in the order of the files. The first
    // reading error, in the order of the files, is raised as reading them one by one would raise it.
    void PorArquivoEmParalelo(const std::function<void(TClassUnificaArquivo&, std::size_t)>& le,
                              const std::function<void(TClassUnificaArquivo&, std::size_t)>& junta);
    // A block whose files stand alone: each file read apart under an opening record T of its own, then
    // what each read goes under this engine's opening record of that kind, in the order of the files; the
    // current records end as the last of their kind read, as file after file.
    template <class T>
    void PercorreArquivosApartados(std::span<const TLeitorCodigo> VfLeitores) {
        std::vector<TArvore<T>> partes(Arquivos().size());
        PorArquivoEmParalelo(
            [&](TClassUnificaArquivo& ajudante, std::size_t f) {
                partes[f].reset(new T);
                ajudante.MAtual[partes[f]->Reg()] = partes[f].get();
                ajudante.PercorreArquivo(f, VfLeitores);
            },
            [&](TClassUnificaArquivo& ajudante, std::size_t f) {
                const TEFD_TipoRegistro abertura = partes[f]->Reg();
                TEFD_ColecaoRegistros& lidos = partes[f]->Itens();
                for (TEFD_RegistroBase* r : lidos) MAtual[abertura]->Itens().Add(r);
                lidos.Clear();
                TomaAtuais(ajudante, abertura);
            });
    }

    // A new record that remembers the file and line being read.
    template <class T, class... A>
    std::unique_ptr<T> Novo(A&&... args) {
        auto r = std::make_unique<T>(std::forward<A>(args)...);
        r->SetOrigem(MArquivoAtual + 1, MLinhaAtual);
        return r;
    }
    // Attaches the record under its parent (the parent's kind check applies) and returns it.
    template <class T>
    T* Anexa(TEFD_RegistroBase* VfPai, std::unique_ptr<T> VfReg) {
        VfPai->Itens().Add(VfReg.get());
        return VfReg.release();
    }
    // Reads a plain line as its row says: its parent must have been read earlier in the same file (an
    // opening record is the block's own); the record is attached under it and becomes the current one of
    // its kind, and the input values its writing leaves out are counted.
    TEFD_RegistroBase* LeFilho(const TItensLinha& VfItens, const TLeitorCodigo& VfLeitor);
    // Reads a line merged by key as its row says, under the current record of the parent's kind: summed
    // into the record of its kind there with the same key, or a new one. Returns the record it went into.
    TEFD_RegistroBase* LePorChave(const TItensLinha& VfItens, const TLeitorCodigo& VfLeitor);
    // The record a line of this kind went into (made or merged into) becomes the current one of its kind,
    // for the lines of the same file that follow.
    void Atualiza(TEFD_TipoRegistro VfTipo, TEFD_RegistroBase* VfRegistro) {
        MAtual[VfTipo] = VfRegistro;
        MArquivoDoAtual[VfTipo] = static_cast<std::uint16_t>(ArquivoAtual());
    }
    // The current record of a parent kind when the line that made it (or merged into it) was read in the
    // file being read; otherwise stops the consolidation naming the child's code and the parent's.
    TEFD_RegistroBase* PaiNoArquivo(TEFD_TipoRegistro VfTipoPai, std::string_view VfCodigo) const {
        TEFD_RegistroBase* pai = MAtual[VfTipoPai];
        if (!pai || MArquivoDoAtual[VfTipoPai] != ArquivoAtual())
            ExigePai(nullptr, VfCodigo, CodigoRegistro(VfTipoPai));
        return pai;
    }
    // Puts a record's children in the layout's order, stably: records of one code keep theirs.
    static void OrdenaPeloLeiaute(TEFD_RegistroBase& VfRegistro);
    // The same for a record that gathers its children from more than one file; a record whose children
    // all come from one file keeps the file's order.
    static void OrdenaSeDeVariosArquivos(TEFD_RegistroBase& VfRegistro);
    // Stops the consolidation when the parent of a child line was not read earlier in the same file.
    void ExigePai(const TEFD_RegistroBase* VfPai, std::string_view VfCodigo, std::string_view VfCodigoPai) const;
    // Stops it when the parent was not read earlier in the run (any file): block M's rule.
    void ExigePaiNaExecucao(const TEFD_RegistroBase* VfPai, std::string_view VfCodigo,
                            std::string_view VfCodigoPai) const;

    // The file being read: 1 = the first of the list; 0 outside a pass.
    int ArquivoAtual() const { return MArquivoAtual + 1; }
    long LinhaAtual() const { return MLinhaAtual; }
    const std::vector<TArquivoEntrada>& Arquivos() const { return MArquivos; }
    // Whether the head office's file (first of the list) holds a line of this code.
    bool MatrizTemRegistro(std::string_view VfCodigo) const;

    // Layout version: the head office's COD_VER.
    int MVersaoLeiaute = 0;

    // Current records, by kind: for an opening record the block's single one, for the others the one read
    // last. Kinds that share a code are kept under the first kind of the code.
    std::array<TEFD_RegistroBase*, QuantidadeTiposRegistro> MAtual{};
    // The file (1 = first) of the line that made the current record of a kind or went into it.
    std::array<std::uint16_t, QuantidadeTiposRegistro> MArquivoDoAtual{};
    // The current record of a kind, as the class the engine reads that kind as.
    template <class T>
    T* Atual(TEFD_TipoRegistro VfTipo) const {
        return static_cast<T*>(MAtual[VfTipo]);
    }
    TEFD_Registro_0000* Raiz() const { return Atual<TEFD_Registro_0000>(rgEFD0000); }

private:
    // Runs 'ler' with the current file and line set, placing any reading error there.
    template <class F>
    void LeNaPosicao(int arquivo, long linha, F&& ler);
    void CarregaArquivos(const std::string& VfMatriz, const std::vector<std::string>& VfFiliais);
    // Takes a helper's current records (those it read: not its opening record VfAbertura).
    void TomaAtuais(const TClassUnificaArquivo& VfAjudante, TEFD_TipoRegistro VfAbertura);

    // Progress after a file loaded or a pass done.
    void Progride(std::string_view VfEtapa, bool VfArquivo);

    // A helper engine for one file of a pass read in parallel.
    struct TAjudante {};
    TClassUnificaArquivo(const TClassUnificaArquivo& VfPrincipal, TAjudante);

    // Records merged by key, by kind, parent and key; and the records lines were merged into.
    std::unordered_map<std::string, TEFD_RegistroBase*> MPorChave;
    std::vector<TEFD_RegistroBase*> MMesclados;

    std::vector<TArquivoEntrada> MArquivos;
    const std::vector<TArquivoEntrada>* MArquivosLidos = &MArquivos;  // a helper reads its main engine's
    TRelatorioUnificacao MRelatorioProprio;
    TRelatorioUnificacao* MRelatorio = &MRelatorioProprio;
    TProgresso MProgresso;
    const TArquivoEntrada* MMatriz = nullptr;
    TArquivoEntrada MMatrizSeparada;  // when the head office is not the first of the list
    int MArquivoAtual = -1;
    long MLinhaAtual = 0;
};
