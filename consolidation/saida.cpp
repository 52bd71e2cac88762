#include "consolidation/saida.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/cancelamento.h"
#include "util/erros.h"

namespace fs = std::filesystem;

namespace {
// The temporary files being written, where a signal handler can find them without taking a lock or
// allocating: the descriptor of the folder and the file's name in it.
struct TTemporarioPendente {
    std::atomic<int> Estado{0};  // Livre, Preenchendo or Pronto
    int Pasta = -1;
    char Nome[NAME_MAX + 1] = {};
};
enum : int { Livre, Preenchendo, Pronto };
TTemporarioPendente GPendentes[8];
static_assert(std::atomic<int>::is_always_lock_free);

// Returns the slot taken, or -1 when every slot is in use (more outputs at once than any caller makes).
int RegistraPendente(int pasta, const std::string& nome) {
    if (nome.size() > NAME_MAX) return -1;
    for (int i = 0; i < static_cast<int>(std::size(GPendentes)); ++i) {
        int livre = Livre;
        if (!GPendentes[i].Estado.compare_exchange_strong(livre, Preenchendo)) continue;
        GPendentes[i].Pasta = pasta;
        std::memcpy(GPendentes[i].Nome, nome.c_str(), nome.size() + 1);
        GPendentes[i].Estado.store(Pronto);
        return i;
    }
    return -1;
}

void LiberaPendente(int i) {
    if (i >= 0) GPendentes[i].Estado.store(Livre);
}

std::atomic<bool> GPrefixoLinha{false};  // the message starts a line of its own (stderr is a terminal)

// Only async-signal-safe calls from here on.
void EscreveNoErro(const char* texto) {
    std::size_t n = std::strlen(texto);
    while (n > 0) {
        const ssize_t k = ::write(STDERR_FILENO, texto, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return;
        texto += k;
        n -= static_cast<std::size_t>(k);
    }
}

extern "C" void AoReceberSinal(int sinal) {
    for (auto& p : GPendentes)
        if (p.Estado.load() == Pronto) ::unlinkat(p.Pasta, p.Nome, 0);
    const char* nome = sinal == SIGINT ? "SIGINT" : sinal == SIGTERM ? "SIGTERM" : sinal == SIGHUP ? "SIGHUP" : "?";
    if (GPrefixoLinha.load()) EscreveNoErro("\n");
    EscreveNoErro("Unificação interrompida pelo sinal ");
    EscreveNoErro(nome);
    EscreveNoErro(".\n");
    ::_exit(128 + sinal);
}

std::string DescricaoErro(int erro) {
    switch (erro) {
        case ENOENT: return "a pasta não existe";
        case EACCES:
        case EPERM:
        case EROFS: return "permissão negada";
        case ENOSPC: return "não há espaço no disco";
        case EDQUOT: return "a cota do disco acabou";
        case EFBIG: return "o arquivo passou do tamanho máximo permitido";
        case EISDIR: return "o caminho é uma pasta";
        default: return std::strerror(erro);
    }
}

[[noreturn]] void FalhaGravacao(const std::string& destino, int erro) {
    throw EVaranex(Formata("Não foi possível gravar o arquivo \"%s\": %s.", {destino, DescricaoErro(erro)}));
}

bool MesmoArquivo(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    const fs::path pa = fs::weakly_canonical(a, ec);
    if (ec) return false;
    const fs::path pb = fs::weakly_canonical(b, ec);
    return !ec && pa == pb;
}

// Writes every byte at 'posicao' of 'fd'; 0 or the error.
int EscreveTudoEm(int fd, std::uint64_t posicao, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(posicao));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        posicao += static_cast<std::uint64_t>(n);
    }
    return 0;
}

// Copies 'tamanho' bytes of 'origem' from 'inicio' to 'posicao' of 'fd'; 0 or the error. The kernel copies them
// where it can; otherwise they pass through a buffer.
int CopiaTudoEm(int fd, std::uint64_t posicao, int origem, std::uint64_t inicio, std::uint64_t tamanho) {
    off_t de = static_cast<off_t>(inicio), para = static_cast<off_t>(posicao);
    while (tamanho > 0) {
        const ssize_t n = ::copy_file_range(origem, &de, fd, &para, tamanho, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) break;
        if (n < 0) return errno;
        if (n == 0) return EIO;  // the file copied from is shorter than what was written to it
        tamanho -= static_cast<std::uint64_t>(n);
    }
    std::string buffer(std::min<std::uint64_t>(tamanho, std::uint64_t{1} << 20), '\0');
    while (tamanho > 0) {
        const ssize_t n = ::pread(origem, buffer.data(), std::min<std::uint64_t>(tamanho, buffer.size()), de);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        if (const int erro = EscreveTudoEm(fd, static_cast<std::uint64_t>(para),
                                           std::string_view(buffer.data(), static_cast<std::size_t>(n))))
            return erro;
        de += n;
        para += n;
        tamanho -= static_cast<std::uint64_t>(n);
    }
    return 0;
}

// ".<name>.XXXXXX", or, when that would pass the longest name the folder takes, the name's start and a
// hash of all of it: two long names that share their start still get temporary names of their own.
std::string NomeTemporario(int pasta, const std::string& nome) {
    long maximo = ::fpathconf(pasta, _PC_NAME_MAX);
    if (maximo <= 0) maximo = NAME_MAX;
    const std::string sufixo = ".XXXXXX";
    if (nome.size() + 1 + sufixo.size() <= static_cast<std::size_t>(maximo)) return "." + nome + sufixo;
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : nome) h = (h ^ c) * 1099511628211ull;
    char hash[20];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(h));
    const std::size_t resto = static_cast<std::size_t>(maximo) - 1 - std::strlen(hash) - sufixo.size();
    return "." + nome.substr(0, std::min(resto, nome.size())) + hash + sufixo;
}

// A new temporary file in the folder 'pasta' (a descriptor of it) named after 'nome'. Its name is registered
// for the stopping signals before the file is made: a signal taken by another thread while it is being made
// still finds it (a name registered and not yet made is no harm: removing it fails). Its descriptor (or -1 with
// errno set), its path and its slot among the pending files.
int CriaTemporario(int pasta, const fs::path& dir, const std::string& nome, std::string& caminho, int& pendente) {
    static constexpr char Letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device origem;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        std::string nomeTemporario = NomeTemporario(pasta, nome);
        for (std::size_t i = nomeTemporario.size() - 6; i < nomeTemporario.size(); ++i)
            nomeTemporario[i] = Letras[origem() % (sizeof Letras - 1)];
        sigset_t sinais, antes;
        sigemptyset(&sinais);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sinais, s);
        ::pthread_sigmask(SIG_BLOCK, &sinais, &antes);
        pendente = RegistraPendente(pasta, nomeTemporario);
        const int fd = ::openat(pasta, nomeTemporario.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const int erro = errno;
        if (fd < 0) {
            LiberaPendente(pendente);
            pendente = -1;
        }
        ::pthread_sigmask(SIG_SETMASK, &antes, nullptr);
        if (fd >= 0) {
            caminho = (dir / nomeTemporario).string();
            return fd;
        }
        if (erro != EEXIST) {
            errno = erro;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// The temporary file. Bytes gather in buffers of about 256 KB that a thread of its own writes, so that
// making the next lines and writing the last ones go on together.
class TArquivoTemporario {
public:
    // 'arquivo' is the file replaced at the end (the target, or the file a link target points to); messages
    // name the target as given.
    TArquivoTemporario(const std::string& destino, const fs::path& arquivo, const TCancelamento* cancelamento)
        : MDestino(destino), MArquivo(arquivo.string()), MCancelamento(cancelamento) {
        fs::path pasta = arquivo.parent_path();
        if (pasta.empty()) pasta = ".";
        MPasta = ::open(pasta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (MPasta < 0) FalhaGravacao(destino, errno);
        MFd = CriaTemporario(MPasta, pasta, arquivo.filename().string(), MCaminho, MPendente);
        if (MFd < 0) {
            const int erro = errno;
            ::close(MPasta);
            FalhaGravacao(destino, erro);
        }
        struct stat anterior {};
        if (::stat(MArquivo.c_str(), &anterior) == 0 && S_ISREG(anterior.st_mode)) {
            // The file replaced keeps its owner, when this process may give it, and its permission bits.
            if (anterior.st_uid != ::geteuid() || anterior.st_gid != ::getegid())
                (void)::fchown(MFd, anterior.st_uid, anterior.st_gid);
            ::fchmod(MFd, anterior.st_mode & 07777);
        } else {
            // Like a file the user creates: read and write as the umask allows.
            mode_t mascara = ::umask(0);
            ::umask(mascara);
            ::fchmod(MFd, 0666 & ~mascara);
        }
        MAtual.reserve(Capacidade + 4096);
        try {
            MGravador = std::thread([this] { Grava(); });
        } catch (const std::system_error&) {
            // Without a thread the buffers are written as they fill.
        }
    }
    ~TArquivoTemporario() {
        Encerra();
        if (MFd >= 0) ::close(MFd);
        if (!MRenomeado && !MCaminho.empty()) ::unlink(MCaminho.c_str());
        LiberaPendente(MPendente);
        if (MPasta >= 0) ::close(MPasta);
    }
    TArquivoTemporario(const TArquivoTemporario&) = delete;
    TArquivoTemporario& operator=(const TArquivoTemporario&) = delete;

    void Escreve(std::string_view bytes) {
        ChecaAlcance(bytes.size());
        if (!MCopias.empty()) EntregaCopias();
        if (!MAtual.empty() && MAtual.size() + bytes.size() > Capacidade) Entrega();
        if (MAtual.empty()) MInicioAtual = MPosicao;
        MPosicao += bytes.size();
        MAtual.append(bytes);
    }
    // Bytes of another file, in their place after what was written so far. Pieces that come one after the
    // other go to the writer together. A piece of origin JaNoLugar stands in the file from 'inicio' on, which
    // must be where the writing is.
    void Copia(int origem, std::uint64_t inicio, std::uint64_t tamanho) {
        if (tamanho == 0) return;
        if (origem == JaNoLugar) {
            // Past the first, such a piece out of its place is a fault of the early writing.
            if (inicio != MPosicao && MIntactoDesde == UINT64_MAX) FalhaGravacao(MDestino, EIO);
            if (inicio != MPosicao) throw ELugarDiferente{};
            MIntactoDesde = UINT64_MAX;  // what stood there is where it was to be
        } else {
            ChecaAlcance(tamanho);
        }
        if (!MAtual.empty()) Entrega();
        if (MReserva > 0) {
            // Room for what is known to follow, taken at once: the file system has no room to find for
            // each piece as it comes. Only an aid: where it cannot, the pieces find their room as usual.
            (void)::fallocate(MFd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(MPosicao), static_cast<off_t>(MReserva));
            MReserva = 0;
        }
        if (MCopias.empty()) MInicioCopias = MPosicao;
        MPosicao += tamanho;
        MCopias.push_back({origem, inicio, tamanho});
        MBytesCopias += tamanho;
        if (MCopias.size() >= CopiasPorPedido || MBytesCopias >= Capacidade * 32) EntregaCopias();
    }
    // 'confere' is told once every byte is written, before a failure to write is raised: a piece copied from
    // a file that changed meanwhile is told as that.
    // Told each piece once it is copied, on the thread that copies it.
    TCopiaPedaco MCopiado;
    // Bytes known to follow from the first piece copied on (never more than the file will have there).
    std::uint64_t MReserva = 0;
    // Parts were written into it before the writing (TSaidaComecada).
    bool MComecado = false;
    // Waits for the writer to finish what it was handed.
    void Espera() { Encerra(); }
    // Nothing is handed over past this before the first piece of origin JaNoLugar (what was written there early
    // stays as it was until the writing is known to come to it at its place).
    std::uint64_t MIntactoDesde = UINT64_MAX;
    void ChecaAlcance(std::uint64_t tamanho) const {
        if (MPosicao + tamanho > MIntactoDesde) throw ELugarDiferente{};
    }
    int Descritor() const { return MFd; }
    void Conclui(const std::function<void()>& confere = {}) {
        if (!MCopias.empty()) EntregaCopias();
        if (!MAtual.empty()) Entrega();
        Encerra();
        if (confere) confere();
        // A file begun early holds exactly what was handed over.
        if (!MErro && MComecado && ::ftruncate(MFd, static_cast<off_t>(MPosicao)) != 0) MErro = errno;
        if (MErro) FalhaGravacao(MDestino, MErro);
        VerificaCancelamento(MCancelamento);
        const int fd = MFd;
        MFd = -1;
        if (::close(fd) != 0) FalhaGravacao(MDestino, errno);
        if (std::rename(MCaminho.c_str(), MArquivo.c_str()) != 0) FalhaGravacao(MDestino, errno);
        MRenomeado = true;
    }

private:
    static constexpr std::size_t Capacidade = std::size_t{256} << 10;
    static constexpr std::size_t CopiasPorPedido = 4096;
    // A piece of another file to copy.
    struct TCopia {
        int Origem;
        std::uint64_t Inicio, Tamanho;
    };
    // Bytes to write, or pieces of other files to copy one after the other, from Posicao on.
    struct TPedido {
        std::uint64_t Posicao = 0;
        std::string Bytes;
        std::vector<TCopia> Copias;
    };
    int CopiaPecas(std::uint64_t posicao, const std::vector<TCopia>& copias) const {
        for (const TCopia& c : copias) {
            if (c.Origem != JaNoLugar) {
                if (const int erro = CopiaTudoEm(MFd, posicao, c.Origem, c.Inicio, c.Tamanho)) return erro;
                if (MCopiado) MCopiado(c.Origem, c.Inicio, c.Tamanho);
            }
            posicao += c.Tamanho;
        }
        return 0;
    }

    static constexpr std::size_t MaximoNaFila = 3;

    // Waits for room in the writer's queue and puts the request there; raises the writer's error, if any.
    void Enfileira(TPedido pedido) {
        std::unique_lock trava(MTrava);
        MPodeEntregar.wait(trava, [&] { return MFila.size() < MaximoNaFila || MErro != 0; });
        if (MErro) {
            const int erro = MErro;
            trava.unlock();
            FalhaGravacao(MDestino, erro);
        }
        MFila.push_back(std::move(pedido));
        MTemTrabalho.notify_one();
    }
    // Hands the pieces gathered to the writer; raises the writer's error, if any.
    void EntregaCopias() {
        VerificaCancelamento(MCancelamento);
        std::vector<TCopia> copias = std::move(MCopias);
        MCopias = {};
        MBytesCopias = 0;
        if (!MGravador.joinable()) {
            if (const int erro = CopiaPecas(MInicioCopias, copias)) FalhaGravacao(MDestino, erro);
            return;
        }
        Enfileira(TPedido{MInicioCopias, {}, std::move(copias)});
    }
    // Hands the full buffer to the writer and takes an empty one; raises the writer's error, if any.
    void Entrega() {
        VerificaCancelamento(MCancelamento);
        if (!MGravador.joinable()) {
            if (const int erro = EscreveTudoEm(MFd, MInicioAtual, MAtual)) FalhaGravacao(MDestino, erro);
            MAtual.clear();
            return;
        }
        Enfileira(TPedido{MInicioAtual, std::move(MAtual), {}});
        std::lock_guard trava(MTrava);
        if (!MLivres.empty()) {
            MAtual = std::move(MLivres.back());
            MLivres.pop_back();
        } else {
            MAtual = std::string();
            MAtual.reserve(Capacidade + 4096);
        }
        MAtual.clear();
    }
    void Grava() {
        for (;;) {
            TPedido pedido;
            {
                std::unique_lock trava(MTrava);
                MTemTrabalho.wait(trava, [&] { return !MFila.empty() || MFim; });
                if (MFila.empty() || MErro) return;
                pedido = std::move(MFila.front());
                MFila.pop_front();
            }
            const bool copia = !pedido.Copias.empty();
            const int erro = copia ? CopiaPecas(pedido.Posicao, pedido.Copias)
                                   : EscreveTudoEm(MFd, pedido.Posicao, pedido.Bytes);
            std::lock_guard trava(MTrava);
            if (erro) MErro = erro;
            if (!copia) {
                pedido.Bytes.clear();
                MLivres.push_back(std::move(pedido.Bytes));
            }
            MPodeEntregar.notify_one();
            if (MErro) return;
        }
    }
    // Lets the writer finish what it was given and waits for it.
    void Encerra() {
        if (!MGravador.joinable()) return;
        {
            std::lock_guard trava(MTrava);
            MFim = true;
        }
        MTemTrabalho.notify_one();
        MGravador.join();
    }

    std::string MDestino;
    std::string MArquivo;
    const TCancelamento* MCancelamento;
    std::string MCaminho;
    int MPasta = -1;
    int MPendente = -1;
    int MFd = -1;
    bool MRenomeado = false;
    std::string MAtual;
    std::vector<TCopia> MCopias;  // pieces not yet handed to the writer (never together with bytes in MAtual)
    std::uint64_t MBytesCopias = 0;
    std::uint64_t MPosicao = 0;       // bytes handed over so far
    std::uint64_t MInicioAtual = 0;   // where MAtual's bytes go in the file
    std::uint64_t MInicioCopias = 0;  // where MCopias' first piece goes
    std::mutex MTrava;
    std::condition_variable MTemTrabalho;
    std::condition_variable MPodeEntregar;
    std::deque<TPedido> MFila;
    std::vector<std::string> MLivres;
    bool MFim = false;
    int MErro = 0;
    std::thread MGravador;
};
}  // namespace

void ChecaSaidaDiferenteDasEntradas(const std::string& destino, const std::vector<std::string>& entradas) {
    for (const auto& e : entradas)
        if (MesmoArquivo(destino, e))
            throw EVaranex(Formata("O arquivo de saída \"%s\" é um dos arquivos de entrada; escolha outro nome.",
                                   {destino}));
}

namespace {
// The file a target names: itself, or, for a symbolic link, the file at the end of its chain of links
// (which need not exist yet). Links that loop are left to the writing to report.
fs::path ArquivoDoDestino(const std::string& destino) {
    fs::path atual(destino);
    for (int saltos = 0; saltos < 40; ++saltos) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(atual, ec))) return atual;
        const fs::path alvo = fs::read_symlink(atual, ec);
        if (ec) return atual;
        atual = alvo.is_absolute() ? alvo : atual.parent_path() / alvo;
    }
    return atual;
}
}  // namespace

std::string DescricaoErroGravacao(int erro) { return DescricaoErro(erro); }

void InstalaTratamentoDeSinais() {
    GPrefixoLinha.store(::isatty(STDERR_FILENO) == 1);
    struct sigaction acao {};
    acao.sa_handler = AoReceberSinal;
    sigemptyset(&acao.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&acao.sa_mask, s);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(s, &acao, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

namespace {
// The file a target names, refused when it is a folder, a device or a pipe.
fs::path ChecaDestino(const std::string& destino) {
    const fs::path arquivo = ArquivoDoDestino(destino);
    std::error_code ec;
    const auto estado = fs::status(arquivo, ec);
    if (fs::is_directory(estado)) FalhaGravacao(destino, EISDIR);
    // A device or pipe is never replaced by a renamed file.
    if (fs::exists(estado) && !fs::is_regular_file(estado))
        throw EVaranex(
            Formata("Não foi possível gravar o arquivo \"%s\": o destino não é um arquivo comum.", {destino}));
    return arquivo;
}
}  // namespace

void GravaArquivoSaida(const std::string& destino, const std::vector<std::string>& entradas,
                       const TProdutorBytes& produtor, const TCancelamento* cancelamento) {
    ChecaSaidaDiferenteDasEntradas(destino, entradas);
    const fs::path arquivo = ChecaDestino(destino);
    TArquivoTemporario temporario(destino, arquivo, cancelamento);
    produtor([&](std::string_view bytes) { temporario.Escreve(bytes); });
    temporario.Conclui();
}

namespace {
// What the producer hands over into the temporary file, then the file renamed over its target.
void GravaComCopias(TArquivoTemporario& temporario, const TProdutorComCopias& produtor,
                    const std::function<void()>& confere, const TCopiaPedaco& copiado, std::uint64_t reserva) {
    temporario.MCopiado = copiado;
    temporario.MReserva = reserva;
    produtor([&](std::string_view bytes) { temporario.Escreve(bytes); },
             [&](int origem, std::uint64_t inicio, std::uint64_t tamanho) {
                 temporario.Copia(origem, inicio, tamanho);
             });
    temporario.Conclui(confere);
}
}  // namespace

void GravaArquivoSaida(const std::string& destino, const std::vector<std::string>& entradas,
                       const TProdutorComCopias& produtor, const TCancelamento* cancelamento,
                       const std::function<void()>& confere, const TCopiaPedaco& copiado,
                       std::uint64_t reserva) {
    ChecaSaidaDiferenteDasEntradas(destino, entradas);
    const fs::path arquivo = ChecaDestino(destino);
    TArquivoTemporario temporario(destino, arquivo, cancelamento);
    GravaComCopias(temporario, produtor, confere, copiado, reserva);
}

struct TSaidaComecada::TImpl {
    TImpl(const std::string& destino, const TCancelamento* cancelamento)
        : Temporario(destino, ChecaDestino(destino), cancelamento) {}
    TArquivoTemporario Temporario;
};

TSaidaComecada::TSaidaComecada(const std::string& destino, const std::vector<std::string>& entradas,
                               const TCancelamento* cancelamento) {
    ChecaSaidaDiferenteDasEntradas(destino, entradas);
    M = std::make_unique<TImpl>(destino, cancelamento);
    M->Temporario.MComecado = true;
}

TSaidaComecada::~TSaidaComecada() = default;

int TSaidaComecada::CopiaEm(std::uint64_t posicao, int origem, std::uint64_t inicio, std::uint64_t tamanho) {
    return CopiaTudoEm(M->Temporario.Descritor(), posicao, origem, inicio, tamanho);
}

int TSaidaComecada::EscreveEm(std::uint64_t posicao, std::string_view bytes) {
    return EscreveTudoEm(M->Temporario.Descritor(), posicao, bytes);
}

int TSaidaComecada::Descritor() const { return M->Temporario.Descritor(); }

void GravaArquivoSaida(TSaidaComecada& comecada, std::uint64_t intactoDesde, const TProdutorComCopias& produtor,
                       const std::function<void()>& confere, const TCopiaPedaco& copiado, std::uint64_t reserva) {
    comecada.M->Temporario.MIntactoDesde = intactoDesde;
    try {
        GravaComCopias(comecada.M->Temporario, produtor, confere, copiado, reserva);
    } catch (const ELugarDiferente&) {
        // What was handed over is written (and told) before the caller goes on without this file.
        comecada.M->Temporario.Espera();
        throw;
    }
}

TArquivoCorpo::TArquivoCorpo(const std::string& VfDestino) : MDestino(VfDestino) {
    const fs::path arquivo = ArquivoDoDestino(VfDestino);
    fs::path pasta = arquivo.parent_path();
    if (pasta.empty()) pasta = ".";
    MPasta = ::open(pasta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (MPasta < 0) FalhaGravacao(VfDestino, errno);
    MFd = CriaTemporario(MPasta, pasta, arquivo.filename().string() + ".corpo", MCaminho, MPendente);
    if (MFd < 0) {
        const int erro = errno;
        ::close(MPasta);
        MPasta = -1;
        FalhaGravacao(VfDestino, erro);
    }
}

TArquivoCorpo::~TArquivoCorpo() {
    if (MFd >= 0) ::close(MFd);
    if (!MCaminho.empty()) ::unlink(MCaminho.c_str());
    LiberaPendente(MPendente);
    if (MPasta >= 0) ::close(MPasta);
}

std::uint64_t TArquivoCorpo::Acrescenta(std::string_view VfBytes) {
    std::lock_guard trava(MTrava);
    const std::uint64_t inicio = MTamanho;
    std::uint64_t pos = inicio;
    while (!VfBytes.empty()) {
        const ssize_t n = ::pwrite(MFd, VfBytes.data(), VfBytes.size(), static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) FalhaGravacao(MDestino, n < 0 ? errno : EIO);
        VfBytes.remove_prefix(static_cast<std::size_t>(n));
        pos += static_cast<std::uint64_t>(n);
    }
    MTamanho = pos;
    return inicio;
}
