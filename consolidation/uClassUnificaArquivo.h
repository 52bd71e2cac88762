#pragma once
// The consolidation engine: reads the head office's file and the branch files, pass by pass, into one
// record tree rooted in a 0000.
#include <array>
#include <atomic>
#include <optional>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "consolidation/entrada.h"
#include "consolidation/uRelatorio.h"
#include "consolidation/verificacoes.h"
#include "util/cancelamento.h"
#include "efd/efd_arquivo.h"
#include "efd/efd_base.h"
#include "efd/efd_bloco_0.h"

class TFluxoBloco;

// Passes over the files that GeraRegistros reports as done.
constexpr int EtapasDaLeitura = 10;
// Lines a pass reads between two checks of a request to stop.
constexpr std::size_t LinhasPorLote = 16384;
// A line must give at least two items (something before a bar, and the code after it).
bool LinhaTemCodigo(std::string_view VfLinha);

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
    // Blocks A, C, D, F and I go out as each file is read instead of into the tree: their places in the tree
    // hold parts (TEFD_Trecho) whose text went to MCorpo (which appends it and says where it starts), or
    // stays in the part when MCorpo is not set. Only blocks 0, M, P and 1 are kept until the end.
    bool MEmFluxo = false;
    std::function<std::uint64_t(std::string_view)> MCorpo;
    // Lines of blocks A, C, D and F that went out with no record made (LeDireto), counted by the reading
    // threads as each block of a file ends.
    std::atomic<long> MLinhasSemRegistro{0};
    // Told the path of a file about to be read a second time (a block whose lines are out of the order it can
    // go out in), from the thread that reads it.
    std::function<void(const std::string&)> MAntesDeReler;
    // The size of the parts a file whose documents go out as read is read in.
    std::size_t MParteDaLeitura = std::size_t{8} << 20;
    // Told, from the thread reading it, each time the bytes of the file of that index before that position
    // have left the system's cache (but the stretches the output copies from it, which leave once copied).
    std::function<void(std::size_t, std::uint64_t)> MAoEsquecer;
    // Told, when block C's documents can go into the output while the files are still read, on the engine's
    // thread: 'Comeca' with the root once blocks 0 and A are merged, before any file's documents are read
    // (false turns it down); then 'Parte', from the reading threads, one at a time, with each file's part of
    // block C and its place, in the files' order, as soon as that file and every one before it are read. A part
    // that failed is not delivered; what was not delivered goes out as usual. 'Proxima': where the first goes.
    // 'EscreveEm' (from any thread): writes bytes at that place of the output; false when it cannot. A file
    // whose part's place is known while it is read (every part before it delivered) writes the text of that
    // part there instead of to the body. 'Abandona': the parts delivered are no longer the run's (it is made
    // again).
    class TAntecipacao {
    public:
        virtual ~TAntecipacao() = default;
        virtual bool Comeca(TEFD_RegistroBase& VfRaiz) = 0;
        virtual void Parte(const TEFD_Trecho& VfParte, std::uint64_t VfPosicao) = 0;
        virtual std::uint64_t Proxima() const = 0;
        virtual bool EscreveEm(std::uint64_t VfPosicao, std::string_view VfBytes) = 0;
        virtual void Abandona() = 0;
    };
    TAntecipacao* MAntecipacao = nullptr;
    // What ends each line of those parts: the output's CR LF, or what the assembly is asked to end lines with.
    std::string MTerminadorCorpo = "\r\n";
    // With MCorpo: runs of at least this many bytes of lines that go out exactly as they stand in a file read
    // in pieces (their line break the body's) are left in that file, the parts naming the stretch (its origin
    // the file's index in the list read); 0 sends every line to MCorpo. The files read, for copying from
    // them: path and identity by index, as the reading found them.
    std::size_t MCopiaDasEntradas = std::size_t{64} << 10;
    struct TEntradaLida {
        std::string Caminho;
        TLeituraEmPartes::TIdentidade Identidade;
    };
    std::vector<TEntradaLida> EntradasLidas() const;

    // Counts, for the report, the non-empty input items of the record's fields that its line never carries
    // (fields not read, or written empty).
    void ContaValoresOmitidos(const TEFD_RegistroBase& VfRegistro, const TItensLinha& VfItens);
    // Field n's item, when the field leaves it out and it is not empty.
    void ContaItemOmitido(const TEFD_RegistroBase& VfRegistro, const TItensLinha& VfItens, int n);
    // Counts one non-empty input value the output does not carry, for the file being read.
    void ContaValorOmitido(std::string_view VfCampo);
    // Adds VfValor, read from the file at hand, to the decimal field VfCampo of VfRegistro. A sum that is
    // not a finite number (amounts past the largest a double holds) is never written: it raises the error
    // of FalhaSomaNaoFinita with the record's own file and the one at hand.
    void SomaCampo(TEFD_RegistroBase& VfRegistro, int VfCampo, double VfValor) const;
    // "Registro %s, campo %d (%s): a soma dos valores lidos em <files> não é um número finito.", the files
    // numbered as ArquivoAtual.
    [[noreturn]] void FalhaSomaNaoFinita(const TEFD_RegistroBase& VfRegistro, int VfCampo,
                                         std::vector<int> VfArquivos) const;

    // In the pass of a block that went out as it was read: the first error its files met, in the order of
    // the files, is raised; otherwise each file's part goes under the opening record, in that order.
    void JuntaPartes(char VfBloco, TEFD_RegistroBase& VfAbertura);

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
        // The records it makes may tell what their line writes with no record made (EscritaSemRegistro).
        bool Direto = false;
    };
    // Whether a record class tells rightly what its line writes with no record made: it tells it itself, or
    // it reads and writes its fields as every record does.
    template <class T>
    static constexpr bool DiretoDe =
        std::is_same_v<decltype(&T::EscritaSemRegistro),
                       std::string_view (T::*)(const TItensLinha&, const TEFD_RegistroBase*, std::string&) const> ||
        (std::is_same_v<decltype(&T::EscritaSemRegistro), decltype(&TEFD_RegistroBase::EscritaSemRegistro)> &&
         std::is_same_v<decltype(&T::LeCampos), decltype(&TEFD_RegistroBase::LeCampos)> &&
         std::is_same_v<decltype(&T::GeraCampos), decltype(&TEFD_RegistroBase::GeraCampos)>);
    static constexpr TLeitorCodigo Proprio(std::string_view VfCodigo, TLeitor VfLeitor) { return {VfCodigo, VfLeitor}; }
    static constexpr TLeitorCodigo Filho(TEFD_TipoRegistro VfTipo, TEFD_TipoRegistro VfPai, TConstrutor VfConstroi,
                                         bool VfDireto = false) {
        return {CodigoRegistro(VfTipo), nullptr, VfTipo, VfPai, VfConstroi, false, VfDireto};
    }
    // Of a pass's rows, those whose lines may go out with no record made (LeDireto): their records tell
    // what the line writes (Direto), their kind is no row's parent (nothing read later looks for the
    // record), and theirs is the only row of the code.
    static std::vector<bool> LeitoresDiretos(std::span<const TLeitorCodigo> VfLeitores);
    // A child row whose records are made by their class's constructor with the given arguments.
    template <class T, auto... Args>
    static constexpr TLeitorCodigo FilhoDe(TEFD_TipoRegistro VfTipo, TEFD_TipoRegistro VfPai) {
        return Filho(VfTipo, VfPai, Constroi<T, Args...>, DiretoDe<T>);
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
    // The codes of the establishments' registries (an 0140 and every row under it), read as each file is read
    // when its documents go out as read; none when some code is also read by the block 0 pass's other rows.
    static std::vector<std::string_view> CodigosDosCadastros();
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
    // The same for lines of file 'VfArquivo' held apart; 'VfAntesDaLinha', when not 0, stops before the first
    // line of that number or a later one.
    void PercorreLinhas(const TArquivoEntrada& VfLinhas, std::size_t VfArquivo, std::span<const TLeitorCodigo> VfLeitores,
                        long VfAntesDaLinha = 0);

    // The readers of a block whose records go out as they are read (A, C, D, F, I), and that block's new
    // opening record.
    static std::span<const TLeitorCodigo> LeitoresDoBloco(char VfBloco);
    static std::span<const TLeitorCodigo> LeitoresBlocoA();
    static std::span<const TLeitorCodigo> LeitoresBlocoC();
    static std::span<const TLeitorCodigo> LeitoresBlocoD();
    static std::span<const TLeitorCodigo> LeitoresBlocoF();
    static std::span<const TLeitorCodigo> LeitoresBlocoI();
    static std::unique_ptr<TEFD_RegistroBase> NovaAbertura(char VfBloco);
    // Blocks that go out as they are read, in the order of their passes.
    static constexpr std::string_view BlocosEmFluxo = "ACDFI";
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
            [&](TClassUnificaArquivo& ajudante, std::size_t f) { TomaParte(ajudante, *partes[f]);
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
    // As LeFilho, for a line of a kind that is never a parent, read while its block goes out as read: when
    // 'VfModelo' (a record of the row never read) tells what the line writes, that goes out with no record
    // made; whether it did (otherwise nothing was done).
    bool LeDireto(const TItensLinha& VfItens, const TLeitorCodigo& VfLeitor, const TEFD_RegistroBase& VfModelo);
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

    // ---- Reading file by file, the documents going out (uFluxoArquivos.cpp) ---------------------------
    // What reading one file gave besides its lines kept: its report, the parts of the blocks that went out
    // and the first error of each block, raised at that block's pass; an error of the file itself.
    struct TArquivoLido {
        TArquivoEntrada Mantidas;
        TArquivoRelatorio Relatorio;
        std::array<std::unique_ptr<TEFD_Trecho>, BlocosEmFluxo.size()> Trechos;
        std::array<std::exception_ptr, BlocosEmFluxo.size()> Erros;
        std::exception_ptr ErroDoArquivo;
        std::vector<std::uint32_t> CodigosVistos;  // of the head office's file
        // The establishments' registries (each 0140 with what goes under it) read on the reading thread, under
        // an 0001 of the file's own, by a helper that keeps the current records they leave; the lines it read
        // (index in Mantidas and code), and its first error with the number of the line it was raised at.
        struct TCadastros {
            std::unique_ptr<TClassUnificaArquivo> Leitor;
            TArvore<TEFD_Registro_0001> Abertura;
            std::vector<std::pair<std::size_t, std::string_view>> Levadas;
            std::exception_ptr Erro;
            long LinhaDoErro = 0;
        };
        std::unique_ptr<TCadastros> Cadastros;
        // Between the reading of the file's opening blocks and the reading of the rest: where the second goes
        // on, the bytes the digest has, and the checks of the lines read so far.
        struct TContinuacao {
            TLeituraEmPartes::TRetomada Retomada;
            std::uint64_t ResumoAte = 0;
            std::unique_ptr<TVerificacaoArquivo> Verificacao;
            TExameCodificacao Exame;
        };
        std::unique_ptr<TContinuacao> Continuacao;
        // The reading of the rest met a line of the opening blocks (and stopped there).
        bool AberturaForaDeOrdem = false;
    };
    // How much of a file one reading takes: all of it; its opening blocks (0 and A: its lines up to the first
    // of another block), which every file gives before any file's documents are read; or the rest of it.
    enum class TTrechoLeitura { Tudo, Abertura, Resto };
    // Reads the registries of a file just read (its kept lines), for the block 0 pass to take in its turn.
    void LeCadastros(std::size_t VfArquivo, TArquivoLido& VfLido);
    // Reads file 'VfArquivo' (on any thread), or the part of it 'VfTrecho' says, its documents going out as they
    // are read.
    void LeArquivoEmFluxo(std::size_t VfArquivo, bool VfDaMatriz, TArquivoLido& VfLido,
                          TTrechoLeitura VfTrecho = TTrechoLeitura::Tudo);
    // Hands the document lines of a file to their blocks' streams; the others are kept.
    // 'VfLeitura': the reading the lines come from, or null for a file kept whole already (its lines are not
    // kept again).
    void DistribuiLinhas(std::size_t VfArquivo, TArquivoLido& VfLido, TLeituraEmPartes* VfLeitura,
                         const std::function<bool(std::string_view&, long&)>& VfProxima);
    // A block read again whole (its lines out of the order its parts can go out in) from the file's lines
    // of that block.
    std::unique_ptr<TEFD_Trecho> LeBlocoInteiro(const TArquivoEntrada& VfLinhas, std::size_t VfArquivo, char VfBloco);
    // The lines of one block read again from the file, which must not have changed.
    TArquivoEntrada ReleLinhasDoBloco(std::size_t VfArquivo, char VfBloco);
    // Lets the bytes of file 'VfArquivo' read before 'VfAte' leave the system's cache, but the stretches
    // 'VfMantidos' (TLeituraEmPartes::Esquece), and tells MAoEsquecer how far that went.
    void Esquece(TLeituraEmPartes& VfLeitura, std::size_t VfArquivo, std::uint64_t VfAte,
                 std::vector<std::pair<std::uint64_t, std::uint64_t>> VfMantidos);
    void AplicaMarcasCabecalho();
    void CarregaArquivosEmFluxo(const std::string& VfMatriz, const std::vector<std::string>& VfFiliais);
    std::vector<TArquivoLido> MLidos;
    bool MDocumentosEmFluxo = false;  // MEmFluxo, for this run
    // Files read in two goes (TTrechoLeitura) where they can be; not when the run is made again because a
    // file's opening blocks came back after its documents (TRecomeca).
    bool MDuasLeituras = true;
    struct TRecomeca {};
    // The lines kept of each file's opening blocks, when the files are read in two goes (those of the rest
    // are in MArquivos), for the block 0 pass; MArquivos otherwise.
    std::vector<TArquivoEntrada> MAberturas;
    const TArquivoEntrada& LinhasDoBloco0(std::size_t VfArquivo) const {
        const bool apartadas = VfArquivo < MAberturas.size() && MAberturas[VfArquivo].Conteudo;
        return apartadas ? MAberturas[VfArquivo] : MArquivos[VfArquivo];
    }
    // Blocks A and 0 merged as soon as every file's opening blocks are read, for MAntecipacao; whether it
    // takes the deliveries. The block 0 pass's error waits for its turn, and the lines it read (by file) for
    // their file's report.
    bool AntecipaAbertura();
    bool MBlocoAAntecipado = false, MBloco0Antecipado = false;
    bool MAntecipando = false;  // the block 0 pass runs before the files join the report
    // Where each file's part of block C starts in the output, once the start of the one before it and its size
    // are known (SemInicio until then): set under MTravaInicios by whichever thread learns the last of the two,
    // read by the reading threads.
    static constexpr std::uint64_t SemInicio = UINT64_MAX;
    std::unique_ptr<std::atomic<std::uint64_t>[]> MIniciosC;
    std::vector<std::uint64_t> MTamanhosC;
    std::vector<const TEFD_Trecho*> MPartesC;  // the parts to place (null: none, or one that failed)
    std::size_t MEntreguesC = 0;               // files whose part was handed to MAntecipacao (or had none)
    std::mutex MTravaInicios;
    // File 'VfArquivo's part of block C, whole, is this size; 'VfParte', when not null, goes into its place as
    // soon as that is known.
    void InformaParteC(std::size_t VfArquivo, std::uint64_t VfTamanho, const TEFD_Trecho* VfParte);
    // Text of file 'VfArquivo's part of block C, 'VfAntes' bytes into it, written at its place in the output
    // when that place is known: where.
    std::optional<std::uint64_t> EscreveNoLugar(std::size_t VfArquivo, std::uint64_t VfAntes, std::string_view VfTexto);
    // How far the second reading of each file has come (the place of its line at hand; UINT64_MAX once read),
    // written by the thread reading it, read by the one choosing the next file to read.
    std::unique_ptr<std::atomic<std::uint64_t>[]> MLidoAte;
    std::exception_ptr MErroBloco0;
    std::vector<std::vector<std::uint8_t>> MLevadasAdiadas;  // by file, per line of its opening: 1 when read
    TArvore<TEFD_Registro_0000> GeraRegistrosUmaVez(const std::string& VfMatriz,
                                                    const std::vector<std::string>& VfFiliais);
    TLeituraEmPartes::TIdentidade MIdentidadeAbertura;  // the head office's when its opening lines were read
    TArquivoEntrada MAberturaMatriz;  // the head office's lines the header pass reads
    std::vector<std::uint32_t> MCodigosMatriz;
    // The header pass's lines of the head office carried, marked once its file joins the report.
    std::vector<std::pair<std::size_t, std::string>> MMarcasCabecalho;
    // The stream the line at hand goes to (attaching), and where the reading counts for the report; or,
    // for a pass on a reading thread, where the lines read (index and code) go until the report has the file.
    TFluxoBloco* MFluxo = nullptr;
    TFluxoBloco* MContagem = nullptr;
    std::vector<std::pair<std::size_t, std::string_view>>* MLevadas = nullptr;
    // The size and modification time of each file when it was first read.
    std::vector<TLeituraEmPartes::TIdentidade> MIdentidades;
    std::vector<char> MResumosNecessarios;  // per input: its digest is made as it is read
    // Takes what a helper read under an opening record of its own, 'VfParte': its records go under this
    // engine's current record of that kind, and the helper's current records (but that opening) become this
    // engine's.
    void TomaParte(const TClassUnificaArquivo& VfAjudante, TEFD_RegistroBase& VfParte);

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

template <class F>
void TClassUnificaArquivo::LeNaPosicao(int arquivo, long linha, F&& ler) {
    MArquivoAtual = arquivo;
    MLinhaAtual = linha;
    try {
        ler();
    } catch (const EErroLeitura&) {
        throw;
    } catch (const EVaranex& e) {
        const std::string& nome = arquivo >= 0 && arquivo < static_cast<int>(MArquivosLidos->size())
                                      ? (*MArquivosLidos)[static_cast<std::size_t>(arquivo)].Caminho
                                      : MMatriz->Caminho;
        throw EErroLeitura(nome, linha, e.what());
    }
}
