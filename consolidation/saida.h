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
// refused. Any failure removes the temporary file and leaves an existing target untouched; so does a
// request to stop (checked before each buffer of about 256 KB goes to the disk and before the rename),
// which raises EUnificacaoCancelada.
void GravaArquivoSaida(const std::string& destino, const std::vector<std::string>& entradas,
                       const TProdutorBytes& produtor, const TCancelamento* cancelamento = nullptr);

// Refuses an output path that is one of the inputs (the same file, however named).
void ChecaSaidaDiferenteDasEntradas(const std::string& destino, const std::vector<std::string>& entradas);
