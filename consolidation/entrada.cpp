#include "consolidation/entrada.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "consolidation/FuncoesVaranex.h"
#include "util/erros.h"
#include "util/palavras.h"

namespace {
std::string DescricaoErro(int erro) {
    switch (erro) {
        case ENOENT: return "arquivo não encontrado";
        case EACCES:
        case EPERM: return "permissão negada";
        case EISDIR: return "o caminho é uma pasta, não um arquivo";
        case ENOTDIR: return "caminho inválido";
        case EIO: return "erro de leitura do disco";
        case ENODATA: return "o arquivo está vazio";
        case ENODEV: return "o caminho é um dispositivo, não um arquivo";
        case ENOTSOCK: return "o caminho é um socket, não um arquivo";
        case ENOMEM: return "memória insuficiente para lê-lo";
        default: return std::strerror(erro);
    }
}

// Counts the "\n" of a text eight bytes at a time, each one marked by the top bit of its byte.
std::size_t ContaQuebras(std::string_view texto) {
    std::size_t n = 0, i = 0;
    for (; i + 8 <= texto.size(); i += 8) {
        std::uint64_t palavra;
        std::memcpy(&palavra, texto.data() + i, 8);
        n += static_cast<std::size_t>(std::popcount(palavras::MarcasDe(palavra, '\n')));
    }
    for (; i < texto.size(); ++i) n += texto[i] == '\n';
    return n;
}

[[noreturn]] void FalhaAbertura(const std::string& caminho, int erro) {
    throw EVaranex(Formata("Não foi possível ler o arquivo \"%s\": %s.", {caminho, DescricaoErro(erro)}));
}

// Only a regular file or a pipe is read: a device (/dev/zero, a terminal) may never end, a socket is no
// file. The reason as DescricaoErro knows it, or 0.
int TipoRecusado(mode_t modo) {
    if (S_ISREG(modo) || S_ISFIFO(modo)) return 0;
    if (S_ISDIR(modo)) return EISDIR;
    if (S_ISSOCK(modo)) return ENOTSOCK;
    return ENODEV;
}

struct TDescritorAberto {
    int Fd;
    ~TDescritorAberto() { ::close(Fd); }
};
}  // namespace

std::vector<std::string_view> CortaEmLinhas(std::string_view texto) {
    std::vector<std::string_view> linhas;
    std::size_t inicio = 0;
    const std::size_t n = texto.size();
    while (inicio < n) {
        std::size_t p = inicio + palavras::PrimeiraQuebra(texto.data() + inicio, n - inicio);
        linhas.push_back(texto.substr(inicio, p - inicio));
        if (p < n && texto[p] == '\r' && p + 1 < n && texto[p + 1] == '\n') ++p;
        inicio = p + 1;
    }
    return linhas;
}

namespace {
// The file's bytes, read straight into their block: the size the file has, or growing for a pipe.
std::unique_ptr<TBlocoBytes> LeBytes(const std::string& caminho) {
    struct stat st {};
    if (::stat(caminho.c_str(), &st) != 0) FalhaAbertura(caminho, errno);
    if (const int recusa = TipoRecusado(st.st_mode)) FalhaAbertura(caminho, recusa);
    // Opened without waiting: a named pipe that nobody writes to reads as empty instead of hanging.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) FalhaAbertura(caminho, errno);
    const TDescritorAberto aberto{fd};
    // What was opened, in case the name was given to something else meanwhile.
    if (::fstat(fd, &st) != 0) FalhaAbertura(caminho, errno);
    if (const int recusa = TipoRecusado(st.st_mode)) FalhaAbertura(caminho, recusa);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto conteudo = std::make_unique<TBlocoBytes>(
        S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 1 << 16);
    TBlocoBytes& bloco = *conteudo;
    std::size_t lidos = 0;
    for (;;) {
        if (lidos == bloco.Capacidade()) bloco.Reserva(bloco.Capacidade() * 2);
        const ssize_t n = ::read(fd, bloco.Dados() + lidos, bloco.Capacidade() - lidos);
        if (n < 0) {
            if (errno == EINTR) continue;
            FalhaAbertura(caminho, errno ? errno : EIO);
        }
        if (n == 0) break;
        lidos += static_cast<std::size_t>(n);
    }
    bloco.SetTamanho(lidos);
    return conteudo;
}

// Where each line of the text (which lies in the file's block) starts, and its code, up to the first 9999.
void IndexaLinhas(TArquivoEntrada& a, std::string_view texto) {
    const TBlocoBytes& bloco = *a.Conteudo;
    // The line index is sized once: grown by doubling it would hold up to twice the room it needs.
    const std::size_t quebras = ContaQuebras(texto);
    const bool longo = bloco.Tamanho() > 0xFFFFFFFFu;
    if (longo) a.Inicios64.reserve(quebras + 2);
    else a.Inicios32.reserve(quebras + 2);
    a.Codigos.reserve(quebras + 1);
    auto marca = [&](std::size_t posicao) {
        if (longo) a.Inicios64.push_back(posicao);
        else a.Inicios32.push_back(static_cast<std::uint32_t>(posicao));
    };
    // Lines up to the first 9999, found without cutting what follows it.
    const std::size_t deslocamento = static_cast<std::size_t>(texto.data() - bloco.Texto().data());
    std::size_t inicio = 0;
    const std::size_t n = texto.size();
    const char* const bytes = texto.data();
    while (inicio < n) {
        std::size_t p = inicio + palavras::PrimeiraQuebra(bytes + inicio, n - inicio);
        const std::string_view linha = texto.substr(inicio, p - inicio);
        const std::string_view codigo = CodigoDaLinha(linha);
        marca(deslocamento + inicio);
        a.Codigos.push_back(CodigoCompacto(codigo));
        if (p < n && texto[p] == '\r' && p + 1 < n && texto[p + 1] == '\n') ++p;
        inicio = p + 1;
        if (codigo == "9999") break;
    }
    marca(deslocamento + std::min(inicio, n));
}

TArquivoEntrada CarregaArquivoSemFalhaDeMemoria(const std::string& caminho) {
    TArquivoEntrada a;
    a.Caminho = caminho;
    a.Conteudo = LeBytes(caminho);
    std::string_view texto = a.Conteudo->Texto();
    if (texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3);
    // A file with nothing in it is never a SPED file: most often an export that failed.
    if (texto.empty()) FalhaAbertura(caminho, ENODATA);
    IndexaLinhas(a, texto);
    return a;
}
}  // namespace

TArquivoEntrada CarregaArquivo(const std::string& caminho) {
    try {
        return CarregaArquivoSemFalhaDeMemoria(caminho);
    } catch (const std::bad_alloc&) {
        FalhaAbertura(caminho, ENOMEM);
    }
}

std::string_view TArquivoEntrada::Linha(std::size_t i) const {
    const std::size_t inicio = Inicios64.empty() ? Inicios32[i] : Inicios64[i];
    const std::size_t proximo = Inicios64.empty() ? Inicios32[i + 1] : Inicios64[i + 1];
    const char* const bytes = Conteudo->Dados();
    std::size_t fim = proximo;
    // The break before the next line: "\r\n", "\n" or "\r" (none after a last line that has none).
    if (fim > inicio && (bytes[fim - 1] == '\n' || bytes[fim - 1] == '\r')) {
        --fim;
        if (bytes[fim] == '\n' && fim > inicio && bytes[fim - 1] == '\r') --fim;
    }
    return {bytes + inicio, fim - inicio};
}

std::vector<std::string_view> TArquivoEntrada::Linhas() const {
    std::vector<std::string_view> r;
    r.reserve(QuantidadeLinhas());
    for (std::size_t i = 0; i < QuantidadeLinhas(); ++i) r.push_back(Linha(i));
    return r;
}

// ---------------------------------------------------------------------------------------------------
// Reading in pieces.

TLeituraEmPartes::TLeituraEmPartes(const std::string& VfCaminho, std::size_t VfTamanhoParte) : MCaminho(VfCaminho) {
    struct stat st {};
    if (::stat(MCaminho.c_str(), &st) != 0) FalhaAbertura(MCaminho, errno);
    if (const int recusa = TipoRecusado(st.st_mode)) FalhaAbertura(MCaminho, recusa);
    MFd = ::open(MCaminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (MFd < 0) FalhaAbertura(MCaminho, errno);
    if (::fstat(MFd, &st) != 0 || TipoRecusado(st.st_mode)) {
        const int erro = TipoRecusado(st.st_mode) ? TipoRecusado(st.st_mode) : errno;
        ::close(MFd);
        FalhaAbertura(MCaminho, erro);
    }
    ::fcntl(MFd, F_SETFL, ::fcntl(MFd, F_GETFL) & ~O_NONBLOCK);
    MComum = S_ISREG(st.st_mode);
    MIdentidade = TIdentidade::De(st);
    try {
        MBytes = std::make_unique<TBlocoBytes>(VfTamanhoParte);
    } catch (const std::bad_alloc&) {
        ::close(MFd);
        FalhaAbertura(MCaminho, ENOMEM);
    }
}

TLeituraEmPartes::TLeituraEmPartes(const std::string& VfCaminho, std::size_t VfTamanhoParte,
                                   const TRetomada& VfRetomada)
    : TLeituraEmPartes(VfCaminho, VfTamanhoParte) {
    if (!MComum || !(MIdentidade == VfRetomada.Identidade) ||
        ::lseek(MFd, static_cast<off_t>(VfRetomada.Posicao), SEEK_SET) < 0)
        throw ArquivoAlterado(MCaminho);
    MPrimeira = false;
    MNumero = VfRetomada.Linhas;
    MBytesLidos = MEsquecidoAte = MFimMantido = MPosicao = VfRetomada.Posicao;
}

void TLeituraEmPartes::Devolve() {
    MInicio = static_cast<std::size_t>(MPosicao - (MBytesLidos - MBytes->Tamanho()));
    --MNumero;
    MAcabou = false;
}

TLeituraEmPartes::~TLeituraEmPartes() {
    if (MFd >= 0) ::close(MFd);
}

std::uint64_t TLeituraEmPartes::PosicaoSeguinte() const {
    return MBytesLidos - (MBytes->Tamanho() - MInicio);
}

void TLeituraEmPartes::Esquece(std::uint64_t VfAte, std::vector<std::pair<std::uint64_t, std::uint64_t>> VfMantidos) {
    VfAte = std::min(VfAte, MBytesLidos);
    if (MFd < 0 || !MComum || VfAte <= MEsquecidoAte) return;
    std::sort(VfMantidos.begin(), VfMantidos.end());
    // The system lets go of pages in whole groups (up to a large page each) that lie wholly in the stretch
    // told: a group across the last point told stays, so each time the stretch starts that much before it,
    // but never in a stretch kept.
    constexpr std::uint64_t Volta = std::uint64_t{2} << 20;
    std::uint64_t de = std::max(MFimMantido, MEsquecidoAte > Volta ? MEsquecidoAte - Volta : 0);
    auto esquece = [&](std::uint64_t ate) {
        if (ate > de)
            ::posix_fadvise(MFd, static_cast<off_t>(de), static_cast<off_t>(ate - de), POSIX_FADV_DONTNEED);
    };
    for (const auto& [inicio, tamanho] : VfMantidos) {
        if (inicio >= VfAte) break;
        esquece(inicio);
        de = std::max(de, inicio + tamanho);
        MFimMantido = std::max(MFimMantido, inicio + tamanho);
    }
    esquece(VfAte);
    MEsquecidoAte = VfAte;
}

bool TLeituraEmPartes::Enche() {
    if (MFimArquivo) return false;
    TBlocoBytes& b = *MBytes;
    if (MAntesDeMover) MAntesDeMover();
    // What was handed out goes; the start of a line not yet whole moves to the front.
    const std::size_t guardados = b.Tamanho() - MInicio;
    if (MInicio > 0) {
        std::memmove(b.Dados(), b.Dados() + MInicio, guardados);
        b.SetTamanho(guardados);
        MInicio = 0;
    }
    // A line longer than the room there is: the room grows with it.
    try {
        if (guardados * 2 > b.Capacidade()) b.Reserva(b.Capacidade() * 2);
    } catch (const std::bad_alloc&) {
        FalhaAbertura(MCaminho, ENOMEM);
    }
    for (;;) {
        const ssize_t n = ::read(MFd, b.Dados() + b.Tamanho(), b.Capacidade() - b.Tamanho());
        if (n < 0) {
            if (errno == EINTR) continue;
            FalhaAbertura(MCaminho, errno ? errno : EIO);
        }
        if (n == 0) {
            MFimArquivo = true;
            return false;
        }
        if (MAoLer) MAoLer(std::string_view(b.Dados() + b.Tamanho(), static_cast<std::size_t>(n)));
        b.SetTamanho(b.Tamanho() + static_cast<std::size_t>(n));
        MBytesLidos += static_cast<std::uint64_t>(n);
        return true;
    }
}

bool TLeituraEmPartes::Proxima(std::string_view& VfLinha) {
    if (MAcabou) return false;
    TBlocoBytes& b = *MBytes;
    if (MPrimeira) {
        // The byte-order mark, and the empty file, as CarregaArquivo sees them.
        while (b.Tamanho() < 3 && Enche()) {
        }
        if (std::string_view(b.Dados(), b.Tamanho()).substr(0, 3) == "\xEF\xBB\xBF") MInicio = 3;
        if (b.Tamanho() == MInicio) FalhaAbertura(MCaminho, ENODATA);
        MPrimeira = false;
    }
    std::size_t procurado = MInicio;  // bytes before this hold no line break
    for (;;) {
        const char* const bytes = b.Dados();
        const std::size_t fim = b.Tamanho();
        if (MInicio >= fim && MFimArquivo) {
            MAcabou = true;
            return false;
        }
        std::size_t p = procurado + palavras::PrimeiraQuebra(bytes + procurado, fim - procurado);
        // A line is whole at its break, or at the end of the file; a CR at the end of what was read may be
        // the start of a CR LF.
        const bool quebraCompleta = p < fim && (bytes[p] == '\n' || p + 1 < fim || MFimArquivo);
        if (p == fim && !MFimArquivo) {
            const std::size_t ja = fim - MInicio;
            Enche();
            procurado = MInicio + ja;
            continue;
        }
        if (p < fim && !quebraCompleta) {
            const std::size_t ja = p - MInicio;
            Enche();
            procurado = MInicio + ja;
            continue;
        }
        VfLinha = std::string_view(b.Dados() + MInicio, p - MInicio);
        MPosicao = MBytesLidos - fim + MInicio;
        const std::size_t quebra = p;
        if (p < fim && bytes[p] == '\r' && p + 1 < fim && bytes[p + 1] == '\n') ++p;
        MInicio = p < fim ? p + 1 : fim;
        MQuebra = std::string_view(bytes + quebra, MInicio - quebra);
        ++MNumero;
        if (CodigoDaLinha(VfLinha) == "9999") MAcabou = true;
        return true;
    }
}

void TLeituraEmPartes::Resto(const std::function<void(std::string_view)>& VfParte) {
    if (!MAcabou || MPrimeira) return;
    TBlocoBytes& b = *MBytes;
    for (;;) {
        if (b.Tamanho() > MInicio) VfParte(std::string_view(b.Dados() + MInicio, b.Tamanho() - MInicio));
        MInicio = b.Tamanho();
        if (!Enche()) return;
    }
}

void TArquivoEntrada::Acrescenta(std::string_view VfLinha, long VfNumero, std::size_t VfReserva) {
    if (!Conteudo) Conteudo = std::make_unique<TBlocoBytes>(std::max<std::size_t>(VfReserva, 1 << 16));
    TBlocoBytes& b = *Conteudo;
    const std::size_t inicio = b.Tamanho();
    if (inicio + VfLinha.size() + 1 > b.Capacidade())
        b.Reserva(std::max(b.Capacidade() * 2, inicio + VfLinha.size() + 1));
    std::memcpy(b.Dados() + inicio, VfLinha.data(), VfLinha.size());
    b.Dados()[inicio + VfLinha.size()] = '\n';
    b.SetTamanho(inicio + VfLinha.size() + 1);
    // Starts past 4 GB need 8 bytes: the index moves to them once.
    const bool longo = !Inicios64.empty() || b.Tamanho() > 0xFFFFFFFFu;
    if (longo && Inicios64.empty()) {
        Inicios64.assign(Inicios32.begin(), Inicios32.end());
        Inicios32 = {};
    }
    if (longo) {
        Inicios64.push_back(inicio);
    } else {
        Inicios32.push_back(static_cast<std::uint32_t>(inicio));
    }
    const std::size_t i = Codigos.size();
    Codigos.push_back(CodigoCompacto(CodigoDaLinha(VfLinha)));
    if (Numeros.empty() && VfNumero != static_cast<long>(i + 1)) {
        Numeros.reserve(i + 1);
        for (std::size_t k = 0; k < i; ++k) Numeros.push_back(static_cast<std::uint32_t>(k + 1));
    }
    if (!Numeros.empty() || VfNumero != static_cast<long>(i + 1)) Numeros.push_back(static_cast<std::uint32_t>(VfNumero));
}

void TArquivoEntrada::Conclui() {
    if (!Conteudo) Conteudo = std::make_unique<TBlocoBytes>(1);
    Conteudo->Recolhe();
    const std::size_t fim = Conteudo->Tamanho();
    if (!Inicios64.empty() || fim > 0xFFFFFFFFu) Inicios64.push_back(fim);
    else Inicios32.push_back(static_cast<std::uint32_t>(fim));
}

EVaranex ArquivoAlterado(const std::string& VfCaminho) {
    return EVaranex(Formata("O arquivo \"%s\" foi alterado enquanto a unificação o lia (tamanho ou data de "
                            "modificação mudaram entre duas leituras); unifique de novo.",
                            {VfCaminho}));
}
