#pragma once
// The body of the output (the documents' lines) as the reading leaves it: partly in a temporary file of the
// output's folder, partly in the input files themselves, where lines go out exactly as they stand; and the
// writing of the output that copies both in their places.
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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

// Writes the file 'VfArquivo' assembles of 'VfRaiz' to 'VfSaida' (refused when it is one of 'VfEntradas'),
// each part's pieces copied from the body (origin -1) or from the input of that index in 'VfLidas'. An input
// copied from must be as its reading found it (size and modification time) when the copy starts and once
// every byte is written; otherwise the run stops with the message of a file changed between two readings,
// and nothing is written, as with any failure.
void GravaSaidaComCorpo(const std::string& VfSaida, const std::vector<std::string>& VfEntradas,
                        TEFD_RegistroBase* VfRaiz, TEFD_Arquivo& VfArquivo, const TCorpoDaSaida& VfCorpo,
                        const std::vector<TClassUnificaArquivo::TEntradaLida>& VfLidas,
                        const TCancelamento* VfCancelamento = nullptr);
