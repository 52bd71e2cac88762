#pragma once
// The consolidation engine: reads the head office's file and the branch files, pass by pass, into one
// record tree rooted in a 0000.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "consolidation/entrada.h"
#include "consolidation/uRelatorio.h"
#include "util/cancelamento.h"
#include "efd/efd_base.h"
#include "efd/efd_bloco_0.h"

class TEFD_Registro_A001;
class TEFD_Registro_A010;
class TEFD_Registro_A100;
class TEFD_Registro_A170;
class TEFD_Registro_C001;
class TEFD_Registro_C010;
class TEFD_Registro_C100;
class TEFD_Registro_C110;
class TEFD_Registro_C111PisCofins;
class TEFD_Registro_C120;
class TEFD_Registro_C170;
class TEFD_Registro_C175;
class TEFD_Registro_C175PisCofins;
class TEFD_Registro_C380;
class TEFD_Registro_C381;
class TEFD_Registro_C385;
class TEFD_Registro_C400;
class TEFD_Registro_C405;
class TEFD_Registro_C481;
class TEFD_Registro_C485;
class TEFD_Registro_C490PisCofins;
class TEFD_Registro_C491;
class TEFD_Registro_C495;
class TEFD_Registro_C500;
class TEFD_Registro_C501;
class TEFD_Registro_C505;
class TEFD_Registro_D001;
class TEFD_Registro_D010;
class TEFD_Registro_D100;
class TEFD_Registro_D101;
class TEFD_Registro_D105;
class TEFD_Registro_D500;
class TEFD_Registro_F001;
class TEFD_Registro_F100;
class TEFD_Registro_F010;
class TEFD_Registro_F550;
class TEFD_Registro_M001;
class TEFD_Registro_M100;
class TEFD_Registro_M105;
class TEFD_Registro_M200;
class TEFD_Registro_M205;
class TEFD_Registro_M210;
class TEFD_Registro_M215;
class TEFD_Registro_M220;
class TEFD_Registro_M400;
class TEFD_Registro_M410;
class TEFD_Registro_M500;
class TEFD_Registro_M505;
class TEFD_Registro_M600;
class TEFD_Registro_M605;
class TEFD_Registro_M610;
class TEFD_Registro_M615;
class TEFD_Registro_M620;
class TEFD_Registro_M800;
class TEFD_Registro_M810;
class TEFD_Registro_1001;
class TEFD_Registro_1050;
class TEFD_Registro_1010_PisCofins;
class TEFD_Registro_1020_PisCofins;
class TEFD_Registro_1100PisCofins;
class TEFD_Registro_1500PisCofins;
class TEFD_Registro_1900PisCofins;
class TEFD_Registro_0150;
class TEFD_Registro_0190;
class TEFD_Registro_0200;
class TEFD_Registro_0400;
class TEFD_Registro_0450;
class TEFD_Registro_0500;
class TEFD_Registro_0900;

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
    void SetRelatorio(TRelatorioUnificacao* VfRelatorio) { MRelatorio = VfRelatorio ? VfRelatorio : &MRelatorioProprio; }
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
    struct TLeitorCodigo {
        std::string_view Codigo;
        TLeitor Leitor;
    };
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
    // A block whose files stand alone: each file read apart under an opening record of its own (the
    // helper's 'VfAbertura' member), then what each read goes under this engine's, in the order of the
    // files; the current records listed in VfAtuais end as the last of their kind read, as file after file.
    template <class T, class... R>
    void PercorreArquivosApartados(T* TClassUnificaArquivo::*VfAbertura, std::span<const TLeitorCodigo> VfLeitores,
                                   R* TClassUnificaArquivo::*... VfAtuais) {
        std::vector<TArvore<T>> partes(Arquivos().size());
        PorArquivoEmParalelo(
            [&](TClassUnificaArquivo& ajudante, std::size_t f) {
                partes[f].reset(new T);
                ajudante.*VfAbertura = partes[f].get();
                ajudante.PercorreArquivo(f, VfLeitores);
            },
            [&](TClassUnificaArquivo& ajudante, std::size_t f) {
                TEFD_ColecaoRegistros& lidos = partes[f]->Itens();
                for (TEFD_RegistroBase* r : lidos) (this->*VfAbertura)->Itens().Add(r);
                lidos.Clear();
                ((ajudante.*VfAtuais ? void(this->*VfAtuais = ajudante.*VfAtuais) : void()), ...);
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
    // Reads a child line into a new T: its parent must have been read earlier in the same file; the
    // record is attached under it, and the input values its writing leaves out are counted.
    template <class T, class... A>
    T* LeFilho(const TItensLinha& VfItens, TEFD_RegistroBase* VfPai, std::string_view VfCodigo,
               std::string_view VfCodigoPai, A&&... VfArgs) {
        ExigePai(VfPai, VfCodigo, VfCodigoPai);
        auto r = Novo<T>(std::forward<A>(VfArgs)...);
        r->LeCampos(VfItens);
        ContaValoresOmitidos(*r, VfItens);
        return Anexa(VfPai, std::move(r));
    }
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

    // Current records: for an opening record the block's single one, for the others the one read last.
    TEFD_Registro_0000* MReg0000 = nullptr;
    TEFD_Registro_0001* MReg0001 = nullptr;
    TEFD_Registro_A001* MRegA001 = nullptr;
    TEFD_Registro_A010* MRegA010 = nullptr;
    TEFD_Registro_A100* MRegA100 = nullptr;
    TEFD_Registro_A170* MRegA170 = nullptr;
    TEFD_Registro_C001* MRegC001 = nullptr;
    TEFD_Registro_C010* MRegC010 = nullptr;
    TEFD_Registro_C100* MRegC100 = nullptr;
    TEFD_Registro_C110* MRegC110 = nullptr;
    TEFD_Registro_C111PisCofins* MRegC111 = nullptr;
    TEFD_Registro_C120* MRegC120 = nullptr;
    TEFD_Registro_C170* MRegC170 = nullptr;
    TEFD_Registro_C175* MRegC175 = nullptr;
    TEFD_Registro_C175PisCofins* MRegC175PisCofins = nullptr;
    TEFD_Registro_C380* MRegC380 = nullptr;
    TEFD_Registro_C381* MRegC381 = nullptr;
    TEFD_Registro_C385* MRegC385 = nullptr;
    TEFD_Registro_C400* MRegC400 = nullptr;
    TEFD_Registro_C405* MRegC405 = nullptr;
    TEFD_Registro_C481* MRegC481 = nullptr;
    TEFD_Registro_C485* MRegC485 = nullptr;
    TEFD_Registro_C490PisCofins* MRegC490 = nullptr;
    TEFD_Registro_C491* MRegC491 = nullptr;
    TEFD_Registro_C495* MRegC495 = nullptr;
    TEFD_Registro_C500* MRegC500 = nullptr;
    TEFD_Registro_C501* MRegC501 = nullptr;
    TEFD_Registro_C505* MRegC505 = nullptr;
    TEFD_Registro_D001* MRegD001 = nullptr;
    TEFD_Registro_D010* MRegD010 = nullptr;
    TEFD_Registro_D100* MRegD100 = nullptr;
    TEFD_Registro_D101* MRegD101 = nullptr;
    TEFD_Registro_D105* MRegD105 = nullptr;
    TEFD_Registro_D500* MRegD500 = nullptr;
    TEFD_Registro_F001* MRegF001 = nullptr;
    TEFD_Registro_F100* MRegF100 = nullptr;
    TEFD_Registro_F010* MRegF010 = nullptr;
    TEFD_Registro_F550* MRegF550 = nullptr;
    TEFD_Registro_M001* MRegM001 = nullptr;
    TEFD_Registro_M100* MRegM100 = nullptr;
    TEFD_Registro_M105* MRegM105 = nullptr;
    TEFD_Registro_M200* MRegM200 = nullptr;
    TEFD_Registro_M205* MRegM205 = nullptr;
    TEFD_Registro_M210* MRegM210 = nullptr;
    TEFD_Registro_M215* MRegM215 = nullptr;
    TEFD_Registro_M220* MRegM220 = nullptr;
    TEFD_Registro_M400* MRegM400 = nullptr;
    TEFD_Registro_M410* MRegM410 = nullptr;
    TEFD_Registro_M500* MRegM500 = nullptr;
    TEFD_Registro_M505* MRegM505 = nullptr;
    TEFD_Registro_M600* MRegM600 = nullptr;
    TEFD_Registro_M605* MRegM605 = nullptr;
    TEFD_Registro_M610* MRegM610 = nullptr;
    TEFD_Registro_M615* MRegM615 = nullptr;
    TEFD_Registro_M620* MRegM620 = nullptr;
    TEFD_Registro_M800* MRegM800 = nullptr;
    TEFD_Registro_M810* MRegM810 = nullptr;
    TEFD_Registro_1001* MReg1001 = nullptr;
    TEFD_Registro_1050* MReg1050 = nullptr;
    TEFD_Registro_1010_PisCofins* MReg1010 = nullptr;
    TEFD_Registro_1020_PisCofins* MReg1020 = nullptr;
    TEFD_Registro_1100PisCofins* MReg1100 = nullptr;
    TEFD_Registro_1500PisCofins* MReg1500 = nullptr;
    TEFD_Registro_1900PisCofins* MReg1900 = nullptr;
    TEFD_Registro_0140* MReg0140 = nullptr;
    TEFD_Registro_0150* MReg0150 = nullptr;
    TEFD_Registro_0190* MReg0190 = nullptr;
    TEFD_Registro_0200* MREG0200 = nullptr;
    TEFD_Registro_0400* MReg0400 = nullptr;
    TEFD_Registro_0450* MReg0450 = nullptr;
    TEFD_Registro_0500* MReg0500 = nullptr;
    TEFD_Registro_0900* MReg0900 = nullptr;

private:
    // Runs 'ler' with the current file and line set, placing any reading error there.
    template <class F>
    void LeNaPosicao(int arquivo, long linha, F&& ler);
    void CarregaArquivos(const std::string& VfMatriz, const std::vector<std::string>& VfFiliais);

    // Progress after a file loaded or a pass done.
    void Progride(std::string_view VfEtapa, bool VfArquivo);

    // A helper engine for one file of a pass read in parallel.
    struct TAjudante {};
    TClassUnificaArquivo(const TClassUnificaArquivo& VfPrincipal, TAjudante);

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
