#pragma once
// Writing the consolidated file safely: every line to a temporary file in the target's folder, renamed
// over the target only once all of it is written.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TCancelamento;

// Hands the file's bytes, in pieces of any size (whole lines with their CR LF), to the writer given to it.
using TProdutorBytes = std::function<void(const std::function<void(std::string_view)>& escreve)>;

// Writes the bytes as given, with no byte-order mark. An output path that names one of the inputs is
// refused. An existing target keeps its permission bits; a target that is a symbolic link stays one, and
// the file it points to is the one replaced. Any failure removes the temporary file and leaves an existing target
// untouched; so does a request to stop (checked before each buffer of about 256 KB goes to the disk and before the
// rename), which raises EUnificacaoCancelada.
void GravaArquivoSaida(const std::string& destino, const std::vector<std::string>& entradas,
                       const TProdutorBytes& produtor, const TCancelamento* cancelamento = nullptr);

// Refuses an output path that is one of the inputs (the same file, however named).
void ChecaSaidaDiferenteDasEntradas(const std::string& destino, const std::vector<std::string>& entradas);

// The reason of a failed write (errno) as the messages show it: "não há espaço no disco", ...
std::string DescricaoErroGravacao(int erro);

// For the whole process: SIGINT, SIGTERM and SIGHUP remove the temporary output being written, print
// "Unificação interrompida pelo sinal <nome>." on standard error and end the process with 128 + the
// signal's number; SIGXFSZ and SIGPIPE are ignored, so that a file size limit or a closed pipe shows as the
// write's own error, reported like any other.
void InstalaTratamentoDeSinais();
