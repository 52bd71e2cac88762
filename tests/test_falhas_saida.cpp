// Faults while writing the consolidated file, through the real command: a clear message, exit code 1, no
// partial or temporary file left, and an existing target left as it was.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The command's own file size limit, inherited by it through exec. A caller may already ignore SIGXFSZ
// (every write past the limit then fails with EFBIG) or leave it at its default, which would kill the
// command silently if the command did not ignore it itself.
class TLimiteDeArquivo {
public:
    TLimiteDeArquivo(rlim_t bytes, bool ignoraSinal = true) {
        ::getrlimit(RLIMIT_FSIZE, &MAntes);
        MSinal = std::signal(SIGXFSZ, ignoraSinal ? SIG_IGN : SIG_DFL);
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
    const struct {
        const char* Descricao;
        bool IgnoraSinal;
    } casos[] = {{"SIGXFSZ ignored by the caller", true}, {"SIGXFSZ left at its default", false}};
    for (const auto& c : casos) {
        TPastaTemporaria p;
        const std::string saida = p / "consolidado.txt";
        p.GravaBytes("consolidado.txt", "conteudo anterior");
        apoio::TResultadoComando r;
        {
            TLimiteDeArquivo limite(4096, c.IgnoraSinal);  // the consolidated examples take more than this
            ASSERT_TRUE(limite.Ativo());
            r = Consolida(saida);
        }
        EXPECT_EQ(r.Saida, 1) << c.Descricao;
        EXPECT_EQ(r.Stdout, "") << c.Descricao;
        EXPECT_EQ(r.Stderr, Falha(saida, "o arquivo passou do tamanho máximo permitido")) << c.Descricao;
        EXPECT_EQ(apoio::LeBytes(saida), "conteudo anterior") << c.Descricao;
        EXPECT_EQ(Conteudo(p.Caminho()), std::vector<std::string>{"consolidado.txt"}) << c.Descricao;
        // Without the limit the same command writes the whole file.
        r = Consolida(saida);
        ASSERT_EQ(r.Saida, 0) << r.Stderr;
        EXPECT_GT(fs::file_size(saida), 4096u);
        EXPECT_EQ(Conteudo(p.Caminho()), std::vector<std::string>{"consolidado.txt"});
    }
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

// Whether the folder holds a hidden file: the temporary output.
bool TemTemporario(const fs::path& pasta) {
    for (const auto& e : fs::directory_iterator(pasta))
        if (e.path().filename().string().front() == '.') return true;
    return false;
}

// Waits until a hidden file is created in the folder watched (or the command ends first).
bool EsperaTemporario(int inotify, const fs::path& pasta, pid_t pid) {
    char eventos[4096] __attribute__((aligned(__alignof__(inotify_event))));
    for (;;) {
        if (TemTemporario(pasta)) return true;
        siginfo_t fim{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &fim, WEXITED | WNOHANG | WNOWAIT) == 0 && fim.si_pid == pid)
            return false;
        pollfd f{inotify, POLLIN, 0};
        if (::poll(&f, 1, 100) > 0 && ::read(inotify, eventos, sizeof eventos) <= 0) return false;
    }
}

// Each stopping signal sent while the output of a large generated input is being written.
TEST(FalhasDeSaida, SignalWhileWritingRemovesTheTemporaryFileAndKeepsTheOldOne) {
    TPastaTemporaria p;
    const auto entradas = bench::GeraConjunto(11, 3, 24u << 20, (p.Caminho() / "entrada").string());
    const struct {
        int Sinal;
        const char* Nome;
    } casos[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const auto& c : casos) {
        TPastaTemporaria destino;
        const std::string saida = destino / "consolidado.txt";
        destino.GravaBytes("consolidado.txt", "conteudo anterior");
        const int inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(inotify, 0);
        ASSERT_GE(::inotify_add_watch(inotify, destino.Caminho().c_str(), IN_CREATE), 0);
        auto argumentos = entradas;
        argumentos.insert(argumentos.end(), {"-o", saida});
        const pid_t pid = apoio::IniciaCli(argumentos, p / "stdout", p / "stderr");
        // The command at the lowest priority, so that the test sees its temporary file in time.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), 19);
        const bool visto = EsperaTemporario(inotify, destino.Caminho(), pid);
        ::close(inotify);
        // Held still while its temporary file is there, then signalled.
        ::kill(pid, SIGSTOP);
        const bool escrevendo = visto && TemTemporario(destino.Caminho());
        ::kill(pid, c.Sinal);
        ::kill(pid, SIGCONT);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(escrevendo) << c.Nome << ": the command ended before its output could be interrupted";
        ASSERT_TRUE(WIFEXITED(status)) << c.Nome << ": ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.Sinal) << c.Nome;
        EXPECT_EQ(apoio::LeBytes(p / "stderr"), std::string("Unificação interrompida pelo sinal ") + c.Nome + ".\n");
        EXPECT_EQ(apoio::LeBytes(p / "stdout"), "") << c.Nome;
        EXPECT_EQ(apoio::LeBytes(saida), "conteudo anterior") << c.Nome;
        EXPECT_EQ(Conteudo(destino.Caminho()), std::vector<std::string>{"consolidado.txt"}) << c.Nome;
    }
}

// Targets that are written in place of what the user left there: any legal name, the old file's
// permission bits, and a symbolic link written through (the file it points to replaced, the link kept).
TEST(FalhasDeSaida, TargetsKeepTheirNamePermissionsAndLinks) {
    TPastaTemporaria referencia;
    ASSERT_EQ(Consolida(referencia / "c.txt").Saida, 0);
    const std::string esperado = apoio::LeBytes(referencia / "c.txt");
    const std::string longo = std::string(251, 'n') + ".txt";  // 255 bytes, the longest a name may be
    const struct {
        const char* Descricao;
        std::string Saida;             // as given to the command
        std::string Link;              // "" or where Saida points to, as the link holds it
        std::string Arquivo;           // the file that must hold the output
        int ModoAnterior;              // -1: no file there before
        int ModoEsperado;              // -1: as the umask gives
    } casos[] = {
        {"name of 255 bytes", longo, "", longo, -1, -1},
        {"name of 248 bytes", longo.substr(7), "", longo.substr(7), -1, -1},
        {"name of 255 bytes over an old file", longo, "", longo, 0644, 0644},
        {"old file of mode 0600", "c.txt", "", "c.txt", 0600, 0600},
        {"old file of mode 0640", "c.txt", "", "c.txt", 0640, 0640},
        {"link to a file in another folder", "c.txt", "real/alvo.txt", "real/alvo.txt", 0600, 0600},
        {"link to a file not there yet", "c.txt", "real/novo.txt", "real/novo.txt", -1, -1},
    };
    for (const auto& c : casos) {
        TPastaTemporaria p;
        fs::create_directories(p.Caminho() / "real");
        if (c.ModoAnterior >= 0) {
            p.GravaBytes(c.Arquivo, "conteudo anterior");
            ASSERT_EQ(::chmod((p / c.Arquivo).c_str(), static_cast<mode_t>(c.ModoAnterior)), 0);
        }
        if (!c.Link.empty()) fs::create_symlink(c.Link, p.Caminho() / c.Saida);
        const auto r = Consolida(p / c.Saida);
        ASSERT_EQ(r.Saida, 0) << c.Descricao << ": " << r.Stderr;
        EXPECT_EQ(apoio::LeBytes(p / c.Arquivo), esperado) << c.Descricao;
        if (!c.Link.empty()) {
            EXPECT_TRUE(fs::is_symlink(p.Caminho() / c.Saida)) << c.Descricao;
            EXPECT_EQ(fs::read_symlink(p.Caminho() / c.Saida).string(), c.Link) << c.Descricao;
        }
        struct stat st {};
        ASSERT_EQ(::stat((p / c.Arquivo).c_str(), &st), 0);
        if (c.ModoEsperado >= 0) {
            EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.ModoEsperado)) << c.Descricao;
        } else {
            const mode_t mascara = ::umask(0);
            ::umask(mascara);
            EXPECT_EQ(st.st_mode & 07777, 0666 & ~mascara) << c.Descricao;
        }
        // Nothing else was left, in either folder.
        std::vector<std::string> esperados{fs::path(c.Saida).filename().string(), "real"};
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(Conteudo(p.Caminho()), esperados) << c.Descricao;
        EXPECT_EQ(Conteudo(p.Caminho() / "real").size(), c.Arquivo.rfind("real/", 0) == 0 ? 1u : 0u) << c.Descricao;
    }
}

}  // namespace
