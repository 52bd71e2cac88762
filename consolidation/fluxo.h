#pragma once
// One input's document block going out as it is read. Each record read is attached under its parent and its
// line rendered at once; a record stays in memory only while it is on the path from the block's opening
// record to the last record read, where the next lines may still go. A line of a kind that is never a parent,
// whose record would write what its row's record never read tells (EscritaSemRegistro), goes out with no
// record made (AnexaLinha): most of a file's items. The lines gather into a part of the
// output (TEFD_Trecho) whose text goes, some hundreds of KB at a time, to where the engine keeps the body of
// the file; where the lines rendered are the input's own bytes, line break included, and follow each other
// there for at least MMinimoCopia bytes, the part names that stretch of the input instead, to be copied from
// it when the output is written. In a file whose lines follow the layout's order this gives the lines the
// whole tree would give, in the same order; a line whose parent has left that path (a C170 after a C400 of the same establishment)
// would go elsewhere in the whole tree: reading it raises ELinhaForaDeOrdem, and the engine reads that block
// again whole.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "consolidation/uRelatorio.h"
#include "efd/efd_arquivo.h"
#include "efd/efd_base.h"

class TClassUnificaArquivo;

// Raised when a line's parent is no longer on the path being read. Not an error of the input.
struct ELinhaForaDeOrdem {};

class TFluxoBloco {
public:
    // Where the text goes: appends it and returns where it starts. Null keeps it in the part itself.
    using TGuardaCorpo = std::function<std::uint64_t(std::string_view)>;

    // 'VfAbertura': the block's opening record, which the engine's readers find as the current one of its
    // kind; 'VfCaminho' names the file in rendering errors.
    TFluxoBloco(TClassUnificaArquivo& VfMotor, std::unique_ptr<TEFD_RegistroBase> VfAbertura, std::string VfCaminho,
                TGuardaCorpo VfCorpo, std::string VfTerminador);
    ~TFluxoBloco();
    TFluxoBloco(const TFluxoBloco&) = delete;
    TFluxoBloco& operator=(const TFluxoBloco&) = delete;

    TEFD_RegistroBase* Abertura() const { return MCaminho.front().Registro; }
    // Attaches 'VfRegistro' (read as kind 'VfTipo') under 'VfPai', which must be on the path, and renders its
    // line; the records the path leaves are released. Returns the record.
    TEFD_RegistroBase* Anexa(TEFD_RegistroBase* VfPai, std::unique_ptr<TEFD_RegistroBase> VfRegistro,
                             TEFD_TipoRegistro VfTipo);
    // The same for a line of code 'VfCodigo' that goes out with no record made (its kind is never a parent),
    // as 'VfTexto': the path goes back to 'VfPai' and the text is taken as a record rendered as it.
    void AnexaLinha(TEFD_RegistroBase* VfPai, std::string_view VfCodigo, std::string_view VfTexto);
    // Whether 'VfPai' is on the path, where a line under it may go.
    bool NoCaminho(const TEFD_RegistroBase* VfPai) const;
    // The input line about to be read stands at 'VfPosicao' of the input 'VfOrigem' (an index the part's
    // pieces use), followed by the body's line break: a record rendered as exactly this text is taken from
    // there. Holds for the records the readers attach until the next line.
    void LinhaNaEntrada(std::string_view VfLinha, int VfOrigem, std::uint64_t VfPosicao) {
        MNaEntrada = {VfLinha, VfOrigem, VfPosicao};
    }
    // Renders a whole subtree read apart, depth first, and releases it (the block read again whole).
    void RenderizaArvore(TEFD_RegistroBase& VfRaiz);
    // The records still held take copies of their input lines, whose bytes are about to go.
    void GuardaLinhas();
    // Releases what is left and hands over the part, with its last text stored.
    std::unique_ptr<TEFD_Trecho> Conclui();
    // Where the run of lines being taken from the input starts (it may yet become a piece of it), or the
    // largest value when there is none; and the pieces of the input made since the last call, added to
    // 'VfPedacos' (start, size).
    std::uint64_t InicioDaCopiaAberta() const { return MCopia.Tamanho > 0 ? MCopia.Inicio : UINT64_MAX; }
    void PedacosNovosDaEntrada(std::vector<std::pair<std::uint64_t, std::uint64_t>>& VfPedacos);

    // What the reading counted, given to the report only once the block is read to its end: lines carried per
    // code, and values the output does not carry per field.
    std::unordered_map<TChaveCodigo, long> Levadas;
    // Lines that went out with no record made (AnexaLinha).
    long LinhasSemRegistro = 0;
    std::map<std::string, long> Omitidos;
    void ContaLevada(TChaveCodigo VfChave) { MContaLevadas.Conta(VfChave); }
    // The least run of lines taken from the input as a piece of it (shorter runs go out as text), set by
    // whoever tells the lines' places in the input (LinhaNaEntrada); 0 takes every run.
    std::size_t MMinimoCopia = 0;
    // When set, asked for each text about to go to the body with the part's bytes before it: where it was
    // written in the output itself, at its place there (a piece of origin JaNoLugar), or nothing (it goes to
    // the body).
    std::function<std::optional<std::uint64_t>(std::uint64_t VfAntes, std::string_view VfTexto)> MNoLugar;

private:
    TContaPorCodigo MContaLevadas{Levadas};
    struct TNoCaminho {
        TEFD_RegistroBase* Registro;
        TEFD_TipoRegistro Tipo;  // the kind it is current as, in the engine
    };
    void Renderiza(TEFD_RegistroBase& VfRegistro);
    // Goes back along the path to 'VfPai', which must be on it (ELinhaForaDeOrdem otherwise).
    void RecuaAte(const TEFD_RegistroBase* VfPai);
    // A line rendered: taken from the input when it stands there as the next line, text otherwise.
    void Leva(std::string_view VfTexto);
    // Releases the records of the path above position 'VfFica'.
    void Recua(std::size_t VfFica);
    void Guarda();
    // A line rendered as it stands in the input: the run of such lines grows by it.
    void TomaDaEntrada(std::string_view VfTexto);
    // Ends the run: a piece of the input when it reached MMinimoCopia bytes, text otherwise.
    void EncerraCopia();

    TClassUnificaArquivo& MMotor;
    std::string MArquivo;
    TGuardaCorpo MCorpo;
    std::string MTerminador;
    std::vector<TNoCaminho> MCaminho;
    std::unique_ptr<TEFD_Trecho> MTrecho;
    std::string MTexto;
    struct TLinhaNaEntrada {
        std::string_view Texto;
        int Origem = -1;
        std::uint64_t Posicao = 0;
    } MNaEntrada;
    // The run of lines taken from the input so far; while it is shorter than MMinimoCopia its text is in
    // MTexto from MInicioDaCopia on.
    TEFD_Trecho::TPedaco MCopia{-1, 0, 0};
    bool MCopiaFirme = false;
    std::size_t MPedacosDados = 0;  // the part's pieces PedacosNovosDaEntrada has looked at
    std::uint64_t MBytesDosPedacos = 0;  // of the part's pieces so far
    std::size_t MInicioDaCopia = 0;
};

// What the engine's current records point to once the record they were is released: a line under it raises
// ELinhaForaDeOrdem.
TEFD_RegistroBase* RegistroLiberado();
