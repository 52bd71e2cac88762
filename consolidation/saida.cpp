#include "consolidation/saida.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "util/cancelamento.h"
#include "util/erros.h"

namespace fs = std::filesystem;

namespace {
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

// Writes every byte of the buffer; 0 or the error.
int EscreveTudo(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// The temporary file. Bytes gather in buffers of about 256 KB that a thread of its own writes, so that
// making the next lines and writing the last ones go on together.
class TArquivoTemporario {
public:
    TArquivoTemporario(const std::string& destino, const TCancelamento* cancelamento)
        : MDestino(destino), MCancelamento(cancelamento) {
        fs::path alvo(destino);
        fs::path pasta = alvo.parent_path();
        if (pasta.empty()) pasta = ".";
        MCaminho = (pasta / ("." + alvo.filename().string() + ".XXXXXX")).string();
        MFd = ::mkstemp(MCaminho.data());
        if (MFd < 0) FalhaGravacao(destino, errno);
        // Like a file the user creates: read and write as the umask allows.
        mode_t mascara = ::umask(0);
        ::umask(mascara);
        ::fchmod(MFd, 0666 & ~mascara);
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
        if (!MRenomeado) ::unlink(MCaminho.c_str());
    }
    TArquivoTemporario(const TArquivoTemporario&) = delete;
    TArquivoTemporario& operator=(const TArquivoTemporario&) = delete;

    void Escreve(std::string_view bytes) {
        if (!MAtual.empty() && MAtual.size() + bytes.size() > Capacidade) Entrega();
        MAtual.append(bytes);
    }
    void Conclui() {
        if (!MAtual.empty()) Entrega();
        Encerra();
        if (MErro) FalhaGravacao(MDestino, MErro);
        VerificaCancelamento(MCancelamento);
        const int fd = MFd;
        MFd = -1;
        if (::close(fd) != 0) FalhaGravacao(MDestino, errno);
        if (std::rename(MCaminho.c_str(), MDestino.c_str()) != 0) FalhaGravacao(MDestino, errno);
        MRenomeado = true;
    }

private:
    static constexpr std::size_t Capacidade = std::size_t{256} << 10;
    static constexpr std::size_t MaximoNaFila = 3;

    // Hands the full buffer to the writer and takes an empty one; raises the writer's error, if any.
    void Entrega() {
        VerificaCancelamento(MCancelamento);
        if (!MGravador.joinable()) {
            if (const int erro = EscreveTudo(MFd, MAtual)) FalhaGravacao(MDestino, erro);
            MAtual.clear();
            return;
        }
        std::unique_lock trava(MTrava);
        MPodeEntregar.wait(trava, [&] { return MFila.size() < MaximoNaFila || MErro != 0; });
        if (MErro) {
            const int erro = MErro;
            trava.unlock();
            FalhaGravacao(MDestino, erro);
        }
        MFila.push_back(std::move(MAtual));
        if (!MLivres.empty()) {
            MAtual = std::move(MLivres.back());
            MLivres.pop_back();
        } else {
            MAtual = std::string();
            MAtual.reserve(Capacidade + 4096);
        }
        MAtual.clear();
        MTemTrabalho.notify_one();
    }
    void Grava() {
        for (;;) {
            std::string buffer;
            {
                std::unique_lock trava(MTrava);
                MTemTrabalho.wait(trava, [&] { return !MFila.empty() || MFim; });
                if (MFila.empty() || MErro) return;
                buffer = std::move(MFila.front());
                MFila.pop_front();
            }
            const int erro = EscreveTudo(MFd, buffer);
            std::lock_guard trava(MTrava);
            if (erro) MErro = erro;
            buffer.clear();
            MLivres.push_back(std::move(buffer));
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
    const TCancelamento* MCancelamento;
    std::string MCaminho;
    int MFd = -1;
    bool MRenomeado = false;
    std::string MAtual;
    std::mutex MTrava;
    std::condition_variable MTemTrabalho;
    std::condition_variable MPodeEntregar;
    std::deque<std::string> MFila;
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

void GravaArquivoSaida(const std::string& destino, const std::vector<std::string>& entradas,
                       const TProdutorBytes& produtor, const TCancelamento* cancelamento) {
    ChecaSaidaDiferenteDasEntradas(destino, entradas);
    std::error_code ec;
    const auto estado = fs::status(destino, ec);
    if (fs::is_directory(estado)) FalhaGravacao(destino, EISDIR);
    // A device or pipe is never replaced by a renamed file.
    if (fs::exists(estado) && !fs::is_regular_file(estado))
        throw EVaranex(Formata("Não foi possível gravar o arquivo \"%s\": o destino não é um arquivo comum.", {destino}));
    TArquivoTemporario temporario(destino, cancelamento);
    produtor([&](std::string_view bytes) { temporario.Escreve(bytes); });
    temporario.Conclui();
}
