#pragma once
// Helpers shared by the tests: temporary folders, files written from lines, running the command.
#include <filesystem>
#include <string>
#include <vector>

namespace apoio {

// A fresh folder removed at the end of the test.
class TPastaTemporaria {
public:
    TPastaTemporaria();
    ~TPastaTemporaria();
    const std::filesystem::path& Caminho() const { return MCaminho; }
    // Writes the lines, each followed by CR LF, and returns the file's path.
    std::string Grava(const std::string& nome, const std::vector<std::string>& linhas,
                      const std::string& fim = "\r\n") const;
    std::string GravaBytes(const std::string& nome, const std::string& bytes) const;
    std::string operator/(const std::string& nome) const { return (MCaminho / nome).string(); }

private:
    std::filesystem::path MCaminho;
};

std::string LeBytes(const std::string& caminho);
// Lines of a file written with CR LF (fails the test when a line lacks its CR).
std::vector<std::string> LeLinhasCrLf(const std::string& caminho);

struct TResultadoComando {
    int Saida = -1;
    std::string Stdout;
    std::string Stderr;
};
// How the command is run, beyond its arguments.
struct TOpcoesCli {
    std::string SaidaPadrao;          // where its standard output goes ("": read back into Stdout)
    unsigned long LimiteMemoria = 0;  // its address space in bytes (0: no limit of its own)
};
// Runs the varanex-sped command with the arguments.
TResultadoComando ExecutaCli(const std::vector<std::string>& argumentos, const TOpcoesCli& opcoes = {});
// Starts the command with its standard output and error going to the paths given; returns its process id.
int IniciaCli(const std::vector<std::string>& argumentos, const std::string& saidaPadrao, const std::string& erroPadrao,
              unsigned long limiteMemoria = 0);

// Consolidates in memory and returns the output's lines.
std::vector<std::string> Consolida(const std::string& matriz, const std::vector<std::string>& filiais = {});

// A well-formed head office header used by many fixtures.
std::vector<std::string> CabecalhoMatriz(const std::string& versao = "006");

// Checks the closers and block 9 of a file's lines against the lines themselves; returns "" when right.
std::string ConfereTotais(const std::vector<std::string>& linhas);

std::string DirExemplos();
std::string DirReferencia();
std::string DirTestes();

}  // namespace apoio
