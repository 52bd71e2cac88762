// Bad input files, each kept under tests/dados/ruins/, through the real command: the message a user must
// see (file, line and the system's text), exit code 1, nothing on stdout and no output file written. Then
// the inputs that must work.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"

namespace fs = std::filesystem;

namespace {

using apoio::ExecutaCli;
using apoio::TPastaTemporaria;

// Path of a fixture under the bad-input data folder.
std::string Ruim(const std::string& nome) { return apoio::DirTestes() + "/dados/ruins/" + nome; }

// The command fails with exactly this message, writes nothing and leaves no file in the output folder.
void ConfereRecusa(const std::vector<std::string>& entradas, const std::string& mensagem, const std::string& caso) {
    // A fresh folder for each call, so the emptiness check also catches partial or temporary files
    // left behind.
    TPastaTemporaria p;
    std::vector<std::string> argumentos = entradas;
    argumentos.insert(argumentos.end(), {"-o", p / "saida.txt"});
    const auto r = ExecutaCli(argumentos);
    EXPECT_EQ(r.Saida, 1) << caso;
    EXPECT_EQ(r.Stdout, "") << caso;
    // stderr must be exactly the message plus one newline.
    EXPECT_EQ(r.Stderr, mensagem + "\n") << caso;
    EXPECT_TRUE(fs::is_empty(p.Caminho())) << caso << ": a file was left in the output folder";
}

// A listening Unix socket, bound to a name in the file system.
struct TSocket {
    // bind creates the socket's entry at the given path. Fd is left at -1 if socket or bind fails,
    // which the test checks before use. snprintf truncates a path longer than sun_path.
    explicit TSocket(std::string caminho) : Caminho(std::move(caminho)) {
        Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        std::snprintf(endereco.sun_path, sizeof endereco.sun_path, "%s", Caminho.c_str());
        if (Fd >= 0 && ::bind(Fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0) {
            ::close(Fd);
            Fd = -1;
        }
    }
    ~TSocket() {
        if (Fd >= 0) ::close(Fd);
    }
    std::string Caminho;
    int Fd = -1;
};

// One refused input: what it is, which fixture, in which role, and the message expected.
struct TCasoRuim {
    const char* Descricao;
    const char* Arquivo;
    bool ComoMatriz;  // given as the head office's file instead of as a branch
    const char* Mensagem;  // after "<file>, "; {matriz} and {arquivo} stand for the paths given
    const char* Matriz = "matriz.txt";  // the head office given before the branch
};

// Replaces every occurrence of each marker, searching again from the start after each replacement.
std::string ComCaminhos(std::string texto, const std::string& matriz, const std::string& arquivo) {
    for (const auto& [marca, caminho] : {std::pair<std::string, std::string>{"{matriz}", matriz}, {"{arquivo}", arquivo}})
        for (std::size_t p; (p = texto.find(marca)) != std::string::npos;) texto.replace(p, marca.size(), caminho);
    return texto;
}

// Each message starts with the failing file's path and ", ". The line numbers count within that
// file.
TEST(EntradasRuins, EachBadFileStopsWithItsMessageAndLocation) {
    const TCasoRuim casos[] = {
        {"empty line", "linha-vazia.txt", false, "linha 5: List index out of bounds (1)"},
        {"line without a bar", "linha-sem-barra.txt", false, "linha 4: List index out of bounds (1)"},
        {"line of one field", "linha-de-um-campo.txt", false,
         "linha 4: Registro 0150, campo 2 (COD_PART): List index out of bounds (2)"},
        {"non-numeric integer", "inteiro-nao-numerico.txt", false,
         "linha 6: Registro C100, campo 6 (COD_SIT): '0A' is not a valid integer value"},
        {"malformed date", "data-malformada.txt", false,
         "linha 6: Registro C100, campo 10 (DT_DOC): '1O/01/2024' is not a valid date"},
        {"impossible date", "data-impossivel.txt", false,
         "linha 6: Registro C100, campo 10 (DT_DOC): '31/02/2024' is not a valid date"},
        {"malformed decimal", "decimal-malformado.txt", false,
         "linha 6: Registro C100, campo 12 (VL_DOC): '1230,0,0' is not a valid floating point value"},
        {"line shorter than its record", "linha-curta.txt", false,
         "linha 6: Registro C100, campo 9 (CHV_NFE): List index out of bounds (9)"},
        {"over-long field at writing", "campo-longo.txt", false,
         "linha 4: Registro 0150, campo 3 (NOME): O string \"FORNECEDOR FORNECEDOR FORNECEDOR FORNECEDOR "
         "FORNECEDOR FORNECEDOR FORNECEDOR FORNECEDOR FORNECEDOR FORNECEDOR FORNECEDOR\" ultrapassou o limite "
         "de 100 caracteres."},
        {"wrong-width field at writing", "campo-largura-errada.txt", false,
         "linha 3: Registro 0140, campo 4 (Cnpj): O string \"1122233300026\" é inválido. Seu tamanho precisa "
         "ser de exatamente 14 caracteres."},
        {"control character inside a field", "caractere-de-controle.txt", false,
         "linha 3: Registro 0140, campo 3 (Nome): O string \"EMPRESA\tMODELO\" possui um caracter inválido na "
         "posição 8."},
        {"child with no parent in its file", "filho-sem-pai.txt", false,
         "linha 5: Registro C100 sem um registro C010 antes dele no mesmo arquivo."},
        {"head office whose first line is not 0000", "matriz-sem-0000.txt", true,
         "linha 1: O arquivo da matriz não começa pelo registro 0000."},
        // A NUL byte quoted in a message is shown, and the message goes on after it.
        {"NUL inside a number", "nul-em-numero.txt", false, "linha 6: Registro C100, campo 6 (COD_SIT): '0\\0A' is not a valid integer value"},
        {"NUL inside a text", "nul-em-texto.txt", false,
         "linha 3: Registro 0140, campo 3 (Nome): O string \"EMPRESA\\0MODELO\" possui um caracter inválido na "
         "posição 8."},
        // Amounts summed past the largest number are refused, not written as 0,00.
        {"amounts summed past the largest number", "m200-soma-infinita.txt", false,
         "linha 5: Registro M200, campo 2 (VL_TOT_CONT_NC_PER): a soma dos valores lidos em \"{matriz}\", "
         "\"{arquivo}\" não é um número finito.",
         "matriz-m200-enorme.txt"},
    };
    for (const auto& c : casos) {
        const std::string arquivo = Ruim(c.Arquivo);
        // Checked first so that a missing fixture is not taken for the expected failure.
        ASSERT_TRUE(fs::is_regular_file(arquivo)) << arquivo;
        const std::string matriz = Ruim(c.Matriz);
        const std::vector<std::string> entradas =
            c.ComoMatriz ? std::vector<std::string>{arquivo} : std::vector<std::string>{matriz, arquivo};
        ConfereRecusa(entradas, arquivo + ", " + ComCaminhos(c.Mensagem, matriz, arquivo), c.Descricao);
    }
}

TEST(EntradasRuins, FilesThatCannotBeReadAreNamedWithTheReason) {
    const std::string matriz = Ruim("matriz.txt");
    const std::string vazio = Ruim("vazio.txt");
    // The zero-byte cases rely on this fixture being empty.
    ASSERT_EQ(fs::file_size(vazio), 0u);
    const std::string inexistente = Ruim("nao-existe.txt");
    const std::string pasta = apoio::DirTestes() + "/dados/ruins";
    TPastaTemporaria p;
    const TSocket socket(p / "socket");
    // Stops here if the socket could not be created, since the socket case below would be
    // meaningless without it.
    ASSERT_GE(socket.Fd, 0);
    struct {
        const char* Descricao;
        std::vector<std::string> Entradas;
        std::string Mensagem;
    } casos[] = {
        {"missing branch",
         {matriz, inexistente},
         "Não foi possível ler o arquivo \"" + inexistente + "\": arquivo não encontrado."},
        {"missing head office",
         {inexistente, matriz},
         "Não foi possível ler o arquivo \"" + inexistente + "\": arquivo não encontrado."},
        {"directory given as a file",
         {matriz, pasta},
         "Não foi possível ler o arquivo \"" + pasta + "\": o caminho é uma pasta, não um arquivo."},
        {"zero-byte branch",
         {matriz, vazio},
         "Não foi possível ler o arquivo \"" + vazio + "\": o arquivo está vazio."},
        {"zero-byte head office",
         {vazio, matriz},
         "Não foi possível ler o arquivo \"" + vazio + "\": o arquivo está vazio."},
        // Opens, but every read fails: the memory of a process read from its start.
        {"unreadable file",
         {matriz, "/proc/self/mem"},
         "Não foi possível ler o arquivo \"/proc/self/mem\": erro de leitura do disco."},
        // Devices that never end are not read until memory runs out.
        {"endless device as a branch", {matriz, "/dev/zero"},
         "Não foi possível ler o arquivo \"/dev/zero\": o caminho é um dispositivo, não um arquivo."},
        {"endless device as the head office", {"/dev/urandom", matriz},
         "Não foi possível ler o arquivo \"/dev/urandom\": o caminho é um dispositivo, não um arquivo."},
        {"socket", {matriz, socket.Caminho},
         "Não foi possível ler o arquivo \"" + socket.Caminho + "\": o caminho é um socket, não um arquivo."},
    };
    for (const auto& c : casos) ConfereRecusa(c.Entradas, c.Mensagem, c.Descricao);
}

// A file larger than the memory the command may take: refused with its name, not a bare allocation error.
TEST(EntradasRuins, FileLargerThanTheMemoryAvailableIsNamed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#endif
    TPastaTemporaria p;
    const std::string grande = p / "grande.txt";
    {
        std::ofstream f(grande, std::ios::binary);
        f << "|0000|";
    }
    // 4 GiB, four times the limit set below.
    fs::resize_file(grande, std::uintmax_t{4} << 30);  // sparse: takes no room on the disk
    TPastaTemporaria destino;
    apoio::TOpcoesCli opcoes;
    // 1 GiB, too little to hold the whole file.
    opcoes.LimiteMemoria = 1ul << 30;
    const auto r = ExecutaCli({Ruim("matriz.txt"), grande, "-o", destino / "saida.txt"}, opcoes);
    EXPECT_EQ(r.Saida, 1);
    EXPECT_EQ(r.Stderr, "Não foi possível ler o arquivo \"" + grande + "\": memória insuficiente para lê-lo.\n");
    EXPECT_TRUE(fs::is_empty(destino.Caminho()));
}

TEST(EntradasRuins, NamedPipeWithoutWriterReadsAsEmptyInsteadOfHanging) {
    TPastaTemporaria p;
    const std::string fifo = p / "fifo.txt";
    // Opening a FIFO for reading normally waits for a writer. Here no writer ever comes, and the
    // command must still end with the empty-file message.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ConfereRecusa({Ruim("matriz.txt"), fifo}, "Não foi possível ler o arquivo \"" + fifo + "\": o arquivo está vazio.",
                  "named pipe");
}

TEST(EntradasRuins, FileWithoutReadPermissionWhenNotRoot) {
    // Root bypasses permission bits, so the file would be read.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: a permission bit does not stop reading";
    TPastaTemporaria p;
    // A copy of a valid head office, so only the removed permissions can make it fail.
    const std::string fechado = p.GravaBytes("fechado.txt", apoio::LeBytes(Ruim("matriz.txt")));
    ::chmod(fechado.c_str(), 0);
    ConfereRecusa({Ruim("matriz.txt"), fechado},
                  "Não foi possível ler o arquivo \"" + fechado + "\": permissão negada.", "no read permission");
}

TEST(EntradasQueFuncionam, LfOnlyByteOrderMarkAndSignatureGiveTheSameFileAsPlainCrLf) {
    TPastaTemporaria p;
    // The plain CRLF head office gives the reference output.
    const auto r = ExecutaCli({Ruim("matriz.txt"), "-o", p / "crlf.txt"});
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    const std::string esperado = apoio::LeBytes(p / "crlf.txt");
    ASSERT_NE(esperado.find("|0140|E1|"), std::string::npos);
    // An empty result from ConfereTotais means the totals agree.
    EXPECT_EQ(apoio::ConfereTotais(apoio::LeLinhasCrLf(p / "crlf.txt")), "");
    for (const char* nome : {"matriz-lf.txt", "matriz-bom.txt", "matriz-assinada.txt"}) {
        const std::string saida = p / (std::string("saida-") + nome);
        const auto s = ExecutaCli({Ruim(nome), "-o", saida});
        EXPECT_EQ(s.Saida, 0) << nome << ": " << s.Stderr;
        EXPECT_EQ(s.Stderr, "") << nome;
        // Each variant must give a byte-identical file.
        EXPECT_EQ(apoio::LeBytes(saida), esperado) << nome;
    }
    // The same files as branches: each brings its establishment, nothing else.
    const auto f = ExecutaCli({Ruim("matriz.txt"), Ruim("matriz-lf.txt"), Ruim("matriz-bom.txt"),
                               Ruim("matriz-assinada.txt"), "-o", p / "filiais.txt"});
    ASSERT_EQ(f.Saida, 0) << f.Stderr;
    const auto linhas = apoio::LeLinhasCrLf(p / "filiais.txt");
    EXPECT_EQ(apoio::ConfereTotais(linhas), "");
    // One 0140 line per file given, four in all, whatever each file's line ending, mark or
    // signature.
    EXPECT_EQ(
        std::count_if(linhas.begin(), linhas.end(), [](const std::string& l) { return l.rfind("|0140|", 0) == 0; }), 4);
}

}  // namespace
