/*
 * Test helpers built on the filesystem and on POSIX processes. A temporary folder with a unique
 * name holds the files written from lines and is removed with everything in it. The command is run
 * in a forked child, which can get an address-space limit and has its standard output and error
 * sent to files that the parent reads back after waiting. Consolidation is run in memory twice,
 * once reading whole and once streaming, and the two results must match. ConfereTotais recounts a
 * file's lines and checks the closer and block 9 counts against them.
 */
#include "apoio/apoio_testes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_arquivo.h"
#include "efd/efd_bloco_0.h"

namespace fs = std::filesystem;

namespace apoio {

// The name combines the process id, a counter shared by the process and a random number. Parallel
// test processes, and several folders within one test, therefore get different paths.
TPastaTemporaria::TPastaTemporaria() {
    static std::atomic<int> contador{0};
    std::random_device rd;
    MCaminho = fs::temp_directory_path() /
               ("varanex-teste-" + std::to_string(::getpid()) + "-" + std::to_string(contador++) + "-" +
                std::to_string(rd() % 100000));
    fs::create_directories(MCaminho);
}

// Owner permissions are added back first, so a test that took them away can still be cleaned up.
// The error_code overloads keep the destructor from throwing.
TPastaTemporaria::~TPastaTemporaria() {
    std::error_code ec;
    fs::permissions(MCaminho, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(MCaminho, ec);
}

// Every line gets the terminator, the last one included; pass "\n" as fim to write LF files.
std::string TPastaTemporaria::Grava(const std::string& nome, const std::vector<std::string>& linhas,
                                    const std::string& fim) const {
    std::string bytes;
    for (const auto& l : linhas) bytes += l + fim;
    return GravaBytes(nome, bytes);
}

std::string TPastaTemporaria::GravaBytes(const std::string& nome, const std::string& bytes) const {
    const std::string caminho = (MCaminho / nome).string();
    std::ofstream f(caminho, std::ios::binary);
    f << bytes;
    return caminho;
}

std::string LeBytes(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The file is split at each CR LF. A trailing piece with no CR LF fails the test and is dropped:
// "A\r\nB" gives only "A". A bare "\n" stays inside its line.
std::vector<std::string> LeLinhasCrLf(const std::string& caminho) {
    std::string bytes = LeBytes(caminho);
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    while (inicio < bytes.size()) {
        std::size_t p = bytes.find("\r\n", inicio);
        EXPECT_NE(p, std::string::npos) << "line without CR LF at the end of " << caminho;
        if (p == std::string::npos) break;
        linhas.push_back(bytes.substr(inicio, p - inicio));
        inicio = p + 2;
    }
    return linhas;
}

// In the child, RLIMIT_AS is set as both the soft and the hard limit. The child exits with 126
// when the limit can't be set, and with 127 when execv returns, which it does only on failure.
// execv needs writable char pointers, so the arguments are copied. The parent gets the child's
// pid, or -1 when fork fails.
int IniciaCli(const std::vector<std::string>& argumentos, const std::string& saidaPadrao, const std::string& erroPadrao,
              unsigned long limiteMemoria) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (limiteMemoria > 0) {
            const rlimit limite{limiteMemoria, limiteMemoria};
            if (::setrlimit(RLIMIT_AS, &limite) != 0) ::_exit(126);
        }
        FILE* o = std::freopen(saidaPadrao.c_str(), "w", stdout);
        FILE* e = std::freopen(erroPadrao.c_str(), "w", stderr);
        (void)o;
        (void)e;
        std::vector<char*> argv;
        std::string cli = VARANEX_CLI;
        argv.push_back(cli.data());
        std::vector<std::string> copia = argumentos;
        for (auto& a : copia) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(cli.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// Saida is the exit status, or -1 when the child did not exit normally, for example when a signal
// ended it. The output files are read before the folder is removed on return.
TResultadoComando ExecutaCli(const std::vector<std::string>& argumentos, const TOpcoesCli& opcoes) {
    TPastaTemporaria pasta;
    const std::string out = pasta / "stdout", err = pasta / "stderr";
    const std::string& saidaPadrao = opcoes.SaidaPadrao;
    const pid_t pid = IniciaCli(argumentos, saidaPadrao.empty() ? out : saidaPadrao, err, opcoes.LimiteMemoria);
    int status = 0;
    ::waitpid(pid, &status, 0);
    TResultadoComando r;
    r.Saida = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Stdout = saidaPadrao.empty() ? LeBytes(out) : "";
    r.Stderr = LeBytes(err);
    return r;
}

// The head office file comes first in the list and is also passed on its own. When the two
// readings differ, the EXPECTs record the failure, but the whole reading's lines or error are what
// the caller gets. Its exception is rethrown with its original type.
std::vector<std::string> Consolida(const std::string& matriz, const std::vector<std::string>& filiais) {
    std::vector<std::string> lista{matriz};
    lista.insert(lista.end(), filiais.begin(), filiais.end());
    // Read whole into one tree, and with the documents going out as each file is read: the same lines, or
    // the same error.
    struct TResultado {
        std::vector<std::string> Linhas;
        std::exception_ptr Erro;
        std::string Mensagem;
    };
    auto consolida = [&](bool emFluxo) {
        TResultado r;
        try {
            TClassUnificaArquivo unifica;
            unifica.MEmFluxo = emFluxo;
            unifica.MTerminadorCorpo = "\n";
            auto raiz = unifica.GeraRegistros(matriz, lista);
            TEFD_Arquivo arquivo;
            r.Linhas = arquivo.MontaArquivo(raiz.get());
        } catch (const std::exception& e) {
            r.Erro = std::current_exception();
            r.Mensagem = e.what();
        }
        return r;
    };
    const TResultado inteiro = consolida(false);
    const TResultado emFluxo = consolida(true);
    EXPECT_EQ(inteiro.Mensagem, emFluxo.Mensagem) << "reading whole and reading as the documents go out differ";
    EXPECT_EQ(inteiro.Linhas, emFluxo.Linhas) << "reading whole and reading as the documents go out differ";
    if (inteiro.Erro) std::rethrow_exception(inteiro.Erro);
    return inteiro.Linhas;
}

std::vector<std::string> CabecalhoMatriz(const std::string& versao) {
    return {
        "|0000|" + versao + "|0|||01012024|31012024|EMPRESA MODELO LTDA|11222333000181|SP|3550308||00|0|",
        "|0001|0|",
        "|0100|JOAO CONTADOR|12345678901|SP123456|11222333000181|01310100|AV PAULISTA|1000||BELA VISTA|1133334444||contador@exemplo.com.br|3550308|",
        "|0110|1|1|1|1|",
    };
}

// The first pass counts lines per code and per block letter, and returns at once on a line that is
// too short or lacks its leading bar.
std::string ConfereTotais(const std::vector<std::string>& linhas) {
    std::map<std::string, long> porCodigo;
    std::map<char, long> porBloco;
    std::map<std::string, long> declarados9900;
    std::ostringstream erros;
    for (const auto& l : linhas) {
        if (l.size() < 6 || l[0] != '|') return "malformed line: " + l;
        std::string codigo = l.substr(1, 4);
        porCodigo[codigo]++;
        porBloco[codigo[0]]++;
    }
    for (const auto& l : linhas) {
        std::string codigo = l.substr(1, 4);
        std::string resto = l.substr(6);
        if (codigo == "9900") {
            std::string reg = resto.substr(0, resto.find('|'));
            // For "|9900|C100|3|", resto is "C100|3|": reg is "C100", and stol reads 3, stopping
            // at the bar.
            long q = std::stol(resto.substr(resto.find('|') + 1));
            declarados9900[reg] = q;
        } else if (codigo.substr(1) == "990") {
            long q = std::stol(resto);
            long esperado = porBloco[codigo[0]];
            if (codigo[0] == '0') esperado = porBloco['0'];
            if (q != esperado) erros << codigo << " says " << q << " but the block has " << esperado << "; ";
        } else if (codigo == "9999") {
            if (std::stol(resto) != static_cast<long>(linhas.size())) erros << "9999 wrong; ";
        }
    }
    // operator[] adds a code that has no 9900 with a count of 0, so the message says "says 0".
    // After this loop, declarados9900 holds every counted code, so the size check below fails only
    // when 9900 lists extra codes.
    for (const auto& [codigo, q] : porCodigo)
        if (declarados9900[codigo] != q)
            erros << "9900 of " << codigo << " says " << declarados9900[codigo] << " but there are " << q << "; ";
    if (declarados9900.size() != porCodigo.size()) erros << "9900 lists codes that are not in the file; ";
    return erros.str();
}

// The three folders come from values fixed when the tests are built.
std::string DirExemplos() { return VARANEX_DIR_EXEMPLOS; }
std::string DirReferencia() { return VARANEX_DIR_REFERENCIA; }
std::string DirTestes() { return VARANEX_DIR_TESTES; }

}  // namespace apoio
