#include "consolidation/saida.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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

class TArquivoTemporario {
public:
    explicit TArquivoTemporario(const std::string& destino) : MDestino(destino) {
        fs::path alvo(destino);
        fs::path pasta = alvo.parent_path();
        if (pasta.empty()) pasta = ".";
        MCaminho = (pasta / ("." + alvo.filename().string() + ".XXXXXX")).string();
        int fd = ::mkstemp(MCaminho.data());
        if (fd < 0) FalhaGravacao(destino, errno);
        // Like a file the user creates: read and write as the umask allows.
        mode_t mascara = ::umask(0);
        ::umask(mascara);
        ::fchmod(fd, 0666 & ~mascara);
        MArquivo = ::fdopen(fd, "wb");
        if (!MArquivo) {
            int erro = errno;
            ::close(fd);
            ::unlink(MCaminho.c_str());
            FalhaGravacao(destino, erro);
        }
        std::setvbuf(MArquivo, nullptr, _IOFBF, 1 << 20);
    }
    ~TArquivoTemporario() {
        if (MArquivo) std::fclose(MArquivo);
        if (!MRenomeado) ::unlink(MCaminho.c_str());
    }
    void Escreve(std::string_view linha) {
        if (std::fwrite(linha.data(), 1, linha.size(), MArquivo) != linha.size() ||
            std::fwrite("\r\n", 1, 2, MArquivo) != 2)
            FalhaGravacao(MDestino, errno);
    }
    void Conclui() {
        if (std::fflush(MArquivo) != 0 || std::ferror(MArquivo)) FalhaGravacao(MDestino, errno);
        std::FILE* f = MArquivo;
        MArquivo = nullptr;
        if (std::fclose(f) != 0) FalhaGravacao(MDestino, errno);
        if (std::rename(MCaminho.c_str(), MDestino.c_str()) != 0) FalhaGravacao(MDestino, errno);
        MRenomeado = true;
    }

private:
    std::string MDestino;
    std::string MCaminho;
    std::FILE* MArquivo = nullptr;
    bool MRenomeado = false;
};
}  // namespace

void ChecaSaidaDiferenteDasEntradas(const std::string& destino, const std::vector<std::string>& entradas) {
    for (const auto& e : entradas)
        if (MesmoArquivo(destino, e))
            throw EVaranex(Formata("O arquivo de saída \"%s\" é um dos arquivos de entrada; escolha outro nome.",
                                   {destino}));
}

void GravaArquivoSaida(const std::string& destino, const std::vector<std::string>& entradas,
                       const TProdutorLinhas& produtor) {
    ChecaSaidaDiferenteDasEntradas(destino, entradas);
    std::error_code ec;
    const auto estado = fs::status(destino, ec);
    if (fs::is_directory(estado)) FalhaGravacao(destino, EISDIR);
    // A device or pipe is never replaced by a renamed file.
    if (fs::exists(estado) && !fs::is_regular_file(estado))
        throw EVaranex(Formata("Não foi possível gravar o arquivo \"%s\": o destino não é um arquivo comum.", {destino}));
    TArquivoTemporario temporario(destino);
    produtor([&](std::string_view linha) { temporario.Escreve(linha); });
    temporario.Conclui();
}
