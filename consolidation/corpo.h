#pragma once
// The body of the output (the documents' lines) as the reading leaves it: partly in a temporary file of the
// output's folder, partly in the input files themselves, where lines go out exactly as they stand; and the
// writing of the output that copies both in their places.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "consolidation/saida.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_arquivo.h"

// The temporary file, made when the first lines come; appended to from the reading threads. A failure to
// make or write it waits until the inputs are read: their errors come first.
class TCorpoDaSaida {
public:
    explicit TCorpoDaSaida(std::string VfDestino) : MDestino(std::move(VfDestino)) {}
    std::uint64_t Acrescenta(std::string_view VfBytes);
    // Raises the failure met, if any.
    void Confere();
    int Descritor() const { return MCorpo ? MCorpo->Descritor() : -1; }

private:
    std::string MDestino;
    std::mutex MTrava;
    std::optional<TArquivoCorpo> MCorpo;
    std::exception_ptr MErro;
};

// Block C's parts written into the output's temporary file while the files are still read, each in the place
// the output gives it: the bytes before block C's first part are counted on the root once blocks 0 and A are
// merged (Comeca); each part is delivered with its place. A thread of its own copies them from the body and the
// inputs, giving the body's room back as it goes. Nothing is begun when the target cannot take the file now (the
// final writing says why, in its turn); a copy that fails ends the placing, and what was not placed goes out
// with the final writing. Comeca, Conclui and Abandona are the engine's (or its caller's) thread's; Parte comes
// from the reading threads, one at a time, and EscreveEm from any of them (it writes at a place and moves nothing);
// the copying thread touches only the parts handed to it, the body, the inputs and the file.
class TDocumentosAntecipados : public TClassUnificaArquivo::TAntecipacao {
public:
    TDocumentosAntecipados(std::string VfSaida, std::vector<std::string> VfEntradas, const TCorpoDaSaida& VfCorpo,
                           const TCancelamento* VfCancelamento = nullptr);
    ~TDocumentosAntecipados() override;
    TDocumentosAntecipados(const TDocumentosAntecipados&) = delete;
    TDocumentosAntecipados& operator=(const TDocumentosAntecipados&) = delete;
    // The inputs pieces are copied from (path and identity by index), asked when the placing begins.
    std::function<std::vector<TClassUnificaArquivo::TEntradaLida>()> MEntradas;
    // Told on the copying thread before each part is placed (tests hold the thread there).
    std::function<void()> MAntesDaParte;

    bool Comeca(TEFD_RegistroBase& VfRaiz) override;
    void Parte(const TEFD_Trecho& VfParte, std::uint64_t VfPosicao) override;
    std::uint64_t Proxima() const override { return MProxima; }
    bool EscreveEm(std::uint64_t VfPosicao, std::string_view VfBytes) override;
    // Stops the copies and forgets the file begun (removed) and what it held.
    void Abandona() override;
    // A part standing in the file, from Posicao on.
    struct TColocada {
        const TEFD_Trecho* Parte;
        std::uint64_t Posicao, Tamanho;
    };
    // Waits for the copies under way: the parts then in the file, in order (none when nothing was begun).
    const std::vector<TColocada>& Conclui();
    // Whether anything was, or is being, written into the file: parts handed over to be placed, or text written
    // in place.
    bool Escreveu() const;
    // Whether the part was handed over to be placed (until Conclui, it may be being copied).
    bool Entregue(const TEFD_Trecho* VfParte) const;
    // Once, with the whole output's records in order ('VfLista', its lines ended by 'VfTerminador'): hands over
    // the parts of the blocks after C, each at its place counted from where block C's parts were placed (the
    // lines between rendered; their records are not rendered elsewhere meanwhile). Nothing when a part of
    // block C was not handed over, or a line between cannot be rendered.
    void ColocaAposC(const std::vector<TEFD_RegistroBase*>& VfLista, std::string_view VfTerminador);
    // The file, once begun.
    TSaidaComecada* Saida() { return MSaida.get(); }
    // Raises the change of the first input a part was copied from that is no longer as it was read.
    void Confere() const;

private:
    struct TPendente {
        const TEFD_Trecho* Parte;
        std::uint64_t Posicao, Tamanho;
        std::vector<TEFD_Trecho::TPedaco> Pedacos;
        std::string Texto;
    };
    void Copia();
    bool CopiaParte(const TPendente& VfParte);

    std::string MSaidaCaminho;
    std::vector<std::string> MEntradasSaida;
    const TCorpoDaSaida& MCorpo;
    const TCancelamento* MCancelamento;
    std::vector<TClassUnificaArquivo::TEntradaLida> MLidas;
    std::unique_ptr<TSaidaComecada> MSaida;
    std::uint64_t MProxima = 0;  // where block C's first part goes
    mutable std::mutex MTrava;
    std::condition_variable MTem;
    std::deque<TPendente> MFila;
    std::unordered_map<const TEFD_Trecho*, std::uint64_t> MEntregues;  // every part handed over, with its place
    bool MAposC = false;  // the parts after block C were handed over
    bool MFim = false;
    bool MFalhou = false;  // the copying thread's: a part could not be placed
    std::vector<TColocada> MColocadas;
    std::atomic<bool> MEscreveu{false};  // text written in place, from the reading threads
    std::thread MCopiador;
    struct TCopiaApoio;
    std::unique_ptr<TCopiaApoio> MApoio;  // the copying thread's: the inputs opened, the body's releaser
};

// Writes the file 'VfArquivo' assembles of 'VfRaiz' to 'VfSaida' (refused when it is one of 'VfEntradas'),
// each part's pieces copied from the body (origin -1) or from the input of that index in 'VfLidas'. An input
// copied from must be as its reading found it (size and modification time) when the copy starts and once
// every byte is written; otherwise the run stops with the message of a file changed between two readings,
// and nothing is written, as with any failure. With 'VfAntecipados', what it wrote is gone past in its file when
// the output comes to it at its place, and taken from its file into another one otherwise.
void GravaSaidaComCorpo(const std::string& VfSaida, const std::vector<std::string>& VfEntradas,
                        TEFD_RegistroBase* VfRaiz, TEFD_Arquivo& VfArquivo, const TCorpoDaSaida& VfCorpo,
                        const std::vector<TClassUnificaArquivo::TEntradaLida>& VfLidas,
                        const TCancelamento* VfCancelamento = nullptr,
                        TDocumentosAntecipados* VfAntecipados = nullptr);
