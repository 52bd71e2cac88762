#pragma once
// Input files, read once into memory: 8-bit text kept byte for byte, cut into lines.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <sys/stat.h>

#include "util/erros.h"
#include "util/memoria.h"

struct TArquivoEntrada {
    std::string Caminho;                    // as the caller gave it
    // The file's bytes; held apart so that moving the file keeps the lines valid.
    std::unique_ptr<TBlocoBytes> Conteudo;
    std::vector<std::uint32_t> Codigos;     // each line's record code packed by CodigoCompacto (0 = none)

    // The lines up to and including the first 9999 line, without line breaks.
    std::size_t QuantidadeLinhas() const { return Codigos.size(); }
    std::string_view Linha(std::size_t i) const;
    std::vector<std::string_view> Linhas() const;

    // Where each line starts in the bytes, and where the one after the last would: 4 bytes a line for
    // files under 4 GB, 8 above. A line ends where the next starts, less its line break.
    std::vector<std::uint32_t> Inicios32;
    std::vector<std::uint64_t> Inicios64;

    // The 1-based number of line i in its file: lines kept from a file read in pieces are only some of its
    // lines (empty: every line, so line i is number i + 1).
    std::vector<std::uint32_t> Numeros;
    long NumeroLinha(std::size_t i) const { return Numeros.empty() ? static_cast<long>(i + 1) : Numeros[i]; }
    // The place its first line has among the lines kept of its file, when they were kept in two goes.
    std::size_t PrimeiroIndice = 0;

    // Keeps a line read in pieces (its bytes copied, followed by a "\n"), with its number in the file;
    // 'VfReserva' is the room taken the first time (the file's size, when every line is kept).
    void Acrescenta(std::string_view VfLinha, long VfNumero, std::size_t VfReserva = 0);
    // After the last line kept.
    void Conclui();
};

// A record code of four characters packed into one number, to compare codes quickly; 0 for any other text.
inline std::uint32_t CodigoCompacto(std::string_view codigo) {
    if (codigo.size() != 4) return 0;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(codigo[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(codigo[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(codigo[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(codigo[3])) << 24;
}

// Reads a file: a UTF-8 byte-order mark before the first line is dropped; CR LF, LF and CR end lines;
// what follows the first 9999 line (a digital signature) is not read. Only a regular file or a pipe is
// read. Raises EVaranex naming the file when it cannot be read (memory that runs out included).
TArquivoEntrada CarregaArquivo(const std::string& caminho);

// Cuts a text into lines as CarregaArquivo does (without the 9999 rule).
std::vector<std::string_view> CortaEmLinhas(std::string_view texto);

// Reads a file in pieces, handing out its lines one at a time with the cut of CarregaArquivo (byte-order
// mark dropped, CR LF, LF and CR end lines, nothing after the first 9999 line), so that memory follows the
// longest line and not the file. The same checks of what the path names and the same messages as
// CarregaArquivo.
class TLeituraEmPartes {
public:
    explicit TLeituraEmPartes(const std::string& VfCaminho, std::size_t VfTamanhoParte = std::size_t{8} << 20);
    // The file as it was when opened, to find out whether it changed before a second reading.
    struct TIdentidade {
        std::uint64_t Tamanho = 0;
        std::int64_t Segundos = 0, Nanos = 0;
        bool operator==(const TIdentidade&) const = default;
        // Of the file 'st' describes.
        static TIdentidade De(const struct stat& st) {
            return {static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                    static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
        }
    };
    // Where a reading stopped, for another to go on from there: the next line's place in the file, the lines
    // handed out before it, and the file as the first reading found it.
    struct TRetomada {
        std::uint64_t Posicao = 0;
        long Linhas = 0;
        TIdentidade Identidade;
    };
    // Goes on from where another reading of the same file stopped; raises the change of the file when it is
    // no longer as that reading found it. MAoLer is told the bytes from there on.
    TLeituraEmPartes(const std::string& VfCaminho, std::size_t VfTamanhoParte, const TRetomada& VfRetomada);
    TRetomada Retomada() const { return {PosicaoSeguinte(), MNumero, MIdentidade}; }
    // The line last handed out is handed out again by the next call (only right after Proxima gave it).
    void Devolve();
    ~TLeituraEmPartes();
    TLeituraEmPartes(const TLeituraEmPartes&) = delete;
    TLeituraEmPartes& operator=(const TLeituraEmPartes&) = delete;

    // The next line, valid until the next call; false after the first 9999 line or at the end of the file.
    // Raises "o arquivo está vazio" for a file with nothing in it, as CarregaArquivo does.
    bool Proxima(std::string_view& VfLinha);
    // 1-based number of the line last handed out.
    long NumeroLinha() const { return MNumero; }
    // Where in the file the line last handed out starts, and the break that ended it ("\r\n", "\n", "\r", or
    // nothing for a last line with none).
    std::uint64_t PosicaoLinha() const { return MPosicao; }
    std::string_view QuebraLinha() const { return MQuebra; }
    // What follows the first 9999 line's break, in pieces, to the end of the file (nothing when the file
    // has no 9999 line). Call after Proxima returned false.
    void Resto(const std::function<void(std::string_view)>& VfParte);
    // Bytes read so far.
    std::uint64_t BytesLidos() const { return MBytesLidos; }
    // Where in the file the bytes not yet handed out start.
    std::uint64_t PosicaoSeguinte() const;
    // Tells the system that the bytes read before 'VfAte' (at most those read so far) and not told before
    // will not be read again, but for the stretches 'VfMantidos' (start, size; any order): their pages may
    // leave its cache. Advice only, for files larger than memory, whose pages would otherwise crowd out those
    // still to come: nothing read changes, and a stretch read again comes from the disk.
    void Esquece(std::uint64_t VfAte, std::vector<std::pair<std::uint64_t, std::uint64_t>> VfMantidos);
    // The bytes before this were told to Esquece.
    std::uint64_t EsquecidoAte() const { return MEsquecidoAte; }
    const TIdentidade& Identidade() const { return MIdentidade; }
    bool ArquivoComum() const { return MComum; }
    // Told before the bytes of the lines handed out so far are moved or overwritten.
    std::function<void()> MAntesDeMover;
    // Told every byte read, in order (what follows the 9999 too, once Resto reads it).
    std::function<void(std::string_view)> MAoLer;
    const std::string& Caminho() const { return MCaminho; }

private:
    // Reads more bytes after those kept; false at the end of the file.
    bool Enche();

    std::string MCaminho;
    int MFd = -1;
    bool MComum = false;
    TIdentidade MIdentidade;
    std::unique_ptr<TBlocoBytes> MBytes;
    std::size_t MInicio = 0;  // first byte not yet handed out
    bool MFimArquivo = false;
    bool MAcabou = false;  // the 9999 was handed out, or the end reached
    bool MPrimeira = true;
    long MNumero = 0;
    std::uint64_t MBytesLidos = 0;
    std::uint64_t MEsquecidoAte = 0;
    std::uint64_t MFimMantido = 0;  // where the last stretch kept that Esquece was told of ends
    std::uint64_t MPosicao = 0;
    std::string_view MQuebra;
};

// The error of an input that changed between two readings of it (size or modification time).
EVaranex ArquivoAlterado(const std::string& VfCaminho);
