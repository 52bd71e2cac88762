#pragma once
// Writing the consolidated file safely: every line to a temporary file in the target's folder, renamed
// over the target only once all of it is written.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

// The same for a producer that also hands pieces of another file (descriptor, start, size), copied in their
// place by the kernel. 'confere', when given, is told once every byte is in the temporary file and before it
// is renamed; what it raises stops the writing as any failure does, and comes before a failure of a copy
// (a copy cut short because its file changed is told as the change).
using TCopiaPedaco = std::function<void(int origem, std::uint64_t inicio, std::uint64_t tamanho)>;
using TProdutorComCopias =
    std::function<void(const std::function<void(std::string_view)>& escreve, const TCopiaPedaco& copia)>;
// 'copiado', when given, is told each piece once it is in the temporary file, on the thread that writes it.
// 'reserva': bytes the producer will certainly hand over from its first piece on (pieces and text between
// them); their room is taken in the file in one go when that piece comes.
void GravaArquivoSaida(const std::string& destino, const std::vector<std::string>& entradas,
                       const TProdutorComCopias& produtor, const TCancelamento* cancelamento = nullptr,
                       const std::function<void()>& confere = {}, const TCopiaPedaco& copiado = {},
                       std::uint64_t reserva = 0);

// The output's temporary file begun before its bytes are all known (made as GravaArquivoSaida makes it, with
// the same checks of the target): parts are written into their places (CopiaEm, EscreveEm, from any thread: each
// writes at its place and moves nothing else); then GravaArquivoSaida(TSaidaComecada&, ...), once those are
// done, writes the rest around them, told of each part standing in the file by a piece of origin JaNoLugar
// starting at the place the part has, and renames it over the target. Removed with the object when it was not
// renamed.
class TSaidaComecada {
public:
    TSaidaComecada(const std::string& destino, const std::vector<std::string>& entradas,
                   const TCancelamento* cancelamento = nullptr);
    ~TSaidaComecada();
    TSaidaComecada(const TSaidaComecada&) = delete;
    TSaidaComecada& operator=(const TSaidaComecada&) = delete;
    // Copies 'tamanho' bytes of 'origem' from 'inicio', or writes the bytes, at 'posicao' of the file; 0 or the
    // error.
    int CopiaEm(std::uint64_t posicao, int origem, std::uint64_t inicio, std::uint64_t tamanho);
    int EscreveEm(std::uint64_t posicao, std::string_view bytes);
    int Descritor() const;
    struct TImpl;

private:
    std::unique_ptr<TImpl> M;
    friend void GravaArquivoSaida(TSaidaComecada&, std::uint64_t, const TProdutorComCopias&,
                                  const std::function<void()>&, const TCopiaPedaco&, std::uint64_t);
};
// The origin of a piece that stands in the file already: the writing goes past it.
constexpr int JaNoLugar = -2;
// Raised by the writing into a file begun early when its first piece of origin JaNoLugar does not come where the
// writing is ('intactoDesde' below), nothing written past that place: the file is as it was, the pieces written
// early still in their places.
struct ELugarDiferente {};
// 'intactoDesde': where the first piece of origin JaNoLugar is to come.
void GravaArquivoSaida(TSaidaComecada& comecada, std::uint64_t intactoDesde, const TProdutorComCopias& produtor,
                       const std::function<void()>& confere = {}, const TCopiaPedaco& copiado = {},
                       std::uint64_t reserva = 0);

// A temporary file in the target's folder that bytes are appended to from any thread, to be copied into the
// output later; removed with the object, and by the stopping signals.
class TArquivoCorpo {
public:
    explicit TArquivoCorpo(const std::string& VfDestino);
    ~TArquivoCorpo();
    TArquivoCorpo(const TArquivoCorpo&) = delete;
    TArquivoCorpo& operator=(const TArquivoCorpo&) = delete;
    // Appends the bytes and returns where they start; a failed write raises the output's error.
    std::uint64_t Acrescenta(std::string_view VfBytes);
    int Descritor() const { return MFd; }

private:
    std::string MDestino;
    std::string MCaminho;
    int MPasta = -1;
    int MFd = -1;
    int MPendente = -1;
    std::mutex MTrava;
    std::uint64_t MTamanho = 0;
};

// Refuses an output path that is one of the inputs (the same file, however named).
void ChecaSaidaDiferenteDasEntradas(const std::string& destino, const std::vector<std::string>& entradas);

// The reason of a failed write (errno) as the messages show it: "não há espaço no disco", ...
std::string DescricaoErroGravacao(int erro);

// For the whole process: SIGINT, SIGTERM and SIGHUP remove the temporary output being written, print
// "Unificação interrompida pelo sinal <nome>." on standard error and end the process with 128 + the
// signal's number; SIGXFSZ and SIGPIPE are ignored, so that a file size limit or a closed pipe shows as the
// write's own error, reported like any other.
void InstalaTratamentoDeSinais();
