// Faults while writing the consolidated file, through the real command: a clear message, exit code 1, no
// partial or temporary file left, and an existing target left as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "bench/gerador.h"

namespace fs = std::filesystem;

namespace {

using apoio::ExecutaCli;
using apoio::TPastaTemporaria;

std::vector<std::string> Exemplos() {
    const std::string d = apoio::DirExemplos();
    return {d + "/matriz.txt", d + "/filial-campinas.txt", d + "/filial-recife.txt"};
}

apoio::TResultadoComando Consolida(const std::string& saida) {
    auto argumentos = Exemplos();
    argumentos.insert(argumentos.end(), {"-o", saida});
    return ExecutaCli(argumentos);
}

std::vector<std::string> Conteudo(const fs::path& pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

void GravaBytes(const std::string& caminho, const std::string& bytes) {
    std::ofstream f(caminho, std::ios::binary);
    f << bytes;
    ASSERT_TRUE(f.flush()) << caminho;
}

std::string Falha(const std::string& saida, const std::string& motivo) {
    return "Não foi possível gravar o arquivo \"" + saida + "\": " + motivo + ".\n";
}

// The command's own file size limit, as a full disk shows itself to a process that writes past it: the
// signal ignored, every write beyond the limit fails (EFBIG). Inherited by the command through exec.
class TLimiteDeArquivo {
public:
    explicit TLimiteDeArquivo(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &MAntes);
        MSinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{bytes, MAntes.rlim_max};
        MAtivo = ::setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~TLimiteDeArquivo() {
        ::setrlimit(RLIMIT_FSIZE, &MAntes);
        std::signal(SIGXFSZ, MSinal);
    }
    bool Ativo() const { return MAtivo; }

private:
    rlimit MAntes{};
    void (*MSinal)(int) = SIG_DFL;
    bool MAtivo = false;
};

TEST(FalhasDeSaida, FileSizeLimitReachedWhileWritingLeavesNothingAndKeepsTheOldFile) {
    TPastaTemporaria p;
    const std::string saida = p / "consolidado.txt";
    p.GravaBytes("consolidado.txt", "conteudo anterior");
    apoio::TResultadoComando r;
    {
        TLimiteDeArquivo limite(4096);  // the consolidated examples take more than this
        ASSERT_TRUE(limite.Ativo());
        r = Consolida(saida);
    }
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr, Falha(saida, "o arquivo passou do tamanho máximo permitido"));
    EXPECT_EQ(apoio::LeBytes(saida), "conteudo anterior");
    EXPECT_EQ(Conteudo(p.Caminho()), std::vector<std::string>{"consolidado.txt"});
    // Without the limit the same command writes the whole file.
    r = Consolida(saida);
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    EXPECT_GT(fs::file_size(saida), 4096u);
    EXPECT_EQ(Conteudo(p.Caminho()), std::vector<std::string>{"consolidado.txt"});
}

// The limit reached with several megabytes of lines still being made and written.
TEST(FalhasDeSaida, FileSizeLimitReachedInALargeOutput) {
    TPastaTemporaria p;
    const auto entradas = bench::GeraConjunto(7, 3, 8u << 20, (p.Caminho() / "entrada").string());
    const std::string saida = p / "consolidado.txt";
    p.GravaBytes("consolidado.txt", "conteudo anterior");
    auto argumentos = entradas;
    argumentos.insert(argumentos.end(), {"-o", saida});
    apoio::TResultadoComando r;
    {
        TLimiteDeArquivo limite(3u << 20);
        ASSERT_TRUE(limite.Ativo());
        r = ExecutaCli(argumentos);
    }
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Stderr, Falha(saida, "o arquivo passou do tamanho máximo permitido"));
    EXPECT_EQ(apoio::LeBytes(saida), "conteudo anterior");
    EXPECT_EQ(Conteudo(p.Caminho()), (std::vector<std::string>{"consolidado.txt", "entrada"}));
    r = ExecutaCli(argumentos);
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    EXPECT_GT(fs::file_size(saida), 6u << 20);
}

TEST(FalhasDeSaida, FullDiskLeavesNothingAndKeepsTheOldFile) {
    TPastaTemporaria p;
    const fs::path disco = p.Caminho() / "disco";
    fs::create_directories(disco);
    if (::geteuid() != 0 || ::mount("tmpfs", disco.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here";
    struct TDesmonta {
        std::string Caminho;
        ~TDesmonta() { ::umount2(Caminho.c_str(), MNT_DETACH); }
    } desmonta{disco.string()};
    const std::string saida = (disco / "consolidado.txt").string();
    GravaBytes(saida, "conteudo anterior");
    GravaBytes((disco / "ocupado").string(), std::string(8192, 'x'));
    const auto r = Consolida(saida);
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr, Falha(saida, "não há espaço no disco"));
    EXPECT_EQ(apoio::LeBytes(saida), "conteudo anterior");
    EXPECT_EQ(Conteudo(disco), (std::vector<std::string>{"consolidado.txt", "ocupado"}));
}

TEST(FalhasDeSaida, FoldersThatCannotTakeTheFile) {
    TPastaTemporaria p;
    fs::create_directories(p.Caminho() / "pasta");
    std::string semPermissao = "/sys/varanex-consolidado.txt";
    if (::geteuid() != 0) {
        fs::create_directories(p.Caminho() / "fechada");
        fs::permissions(p.Caminho() / "fechada", fs::perms::owner_read | fs::perms::owner_exec);
        semPermissao = p / "fechada/consolidado.txt";
    }
    const struct {
        const char* Descricao;
        std::string Saida;
        std::string Motivo;
    } casos[] = {
        {"folder that does not exist", p / "nao-existe/consolidado.txt", "a pasta não existe"},
        {"folder that cannot be written", semPermissao, "permissão negada"},
        {"output that is an existing folder", p / "pasta", "o caminho é uma pasta"},
    };
    for (const auto& c : casos) {
        const auto r = Consolida(c.Saida);
        EXPECT_EQ(r.Saida, 1) << c.Descricao;
        EXPECT_EQ(r.Stdout, "") << c.Descricao;
        EXPECT_EQ(r.Stderr, Falha(c.Saida, c.Motivo)) << c.Descricao;
    }
    EXPECT_TRUE(fs::is_empty(p.Caminho() / "pasta"));
    EXPECT_FALSE(fs::exists(p.Caminho() / "nao-existe"));
    EXPECT_FALSE(fs::exists("/sys/varanex-consolidado.txt"));
}

}  // namespace
