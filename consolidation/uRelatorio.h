#pragma once
// What a consolidation did, told to the user: every input file with its lines carried over and left out,
// the merges, the values the output does not carry, the output's lines per block and the warnings about
// the inputs. Filled by the engine while it reads and by the assembly while it writes.
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "consolidation/verificacoes.h"
#include "util/recentes.h"

// A record code packed in 4 bytes (shorter codes padded with blanks), cheap to count by.
using TChaveCodigo = std::uint32_t;
inline TChaveCodigo ChaveDoCodigo(std::string_view VfCodigo) {
    TChaveCodigo chave;
    // The usual code of four characters read as one word (bytes copied one by one and read back as a word
    // would make the processor wait for them).
    if (VfCodigo.size() >= 4) {
        std::memcpy(&chave, VfCodigo.data(), 4);
        return chave;
    }
    char c[4] = {' ', ' ', ' ', ' '};
    if (!VfCodigo.empty()) std::memcpy(c, VfCodigo.data(), VfCodigo.size());
    std::memcpy(&chave, c, 4);
    return chave;
}
std::string CodigoDaChave(TChaveCodigo VfChave);

// Counts lines by code into a map, the counters of the codes met last kept at hand: a file's lines come in
// a few codes, and finding each in the map cost more than the rest of the count. Lives no longer than the
// map, which only grows meanwhile (its counters stay where they are).
class TContaPorCodigo {
public:
    explicit TContaPorCodigo(std::unordered_map<TChaveCodigo, long>& VfMapa) : MMapa(VfMapa) {}
    void Conta(TChaveCodigo VfChave) {
        if (long* const* contador = MRecentes.Procura(VfChave)) {
            ++**contador;
            return;
        }
        long& contador = MMapa[VfChave];
        ++contador;
        MRecentes.Guarda(VfChave, &contador);
    }

private:
    std::unordered_map<TChaveCodigo, long>& MMapa;
    TRecentes<long*> MRecentes;
};
// Opening and closing records and block 9: the output makes its own, never carries the inputs'.
bool CodigoRefeitoNaSaida(std::string_view VfCodigo);

// A digest of a file's bytes, fed in pieces of any size: the same bytes give the same digest however they
// were cut. With the size, it tells two files of the same content apart from the rest.
class TResumoBytes {
public:
    void Acrescenta(std::string_view VfBytes);
    std::uint64_t Valor() const;

private:
    // Four words at a time, one per lane, so that the lanes' multiplications do not wait for each other.
    void Faixa(const char* VfBytes);

    std::uint64_t MEstado[4] = {0x60EA27EEADC0B5D6ull, 0xC2B2AE3D27D4EB4Full, 0, 0x61C8864E7A143579ull};
    std::uint64_t MTamanho = 0;
    char MResto[32] = {};  // the bytes of a stripe not yet complete
    std::size_t MNoResto = 0;
};

// The digest of the file's bytes as they are now; none when it cannot be read or is no regular file.
std::optional<std::uint64_t> ResumoDoArquivo(const std::string& VfCaminho);

// One input file as it was read.
struct TArquivoRelatorio {
    std::string Caminho;
    // From its first 0000 line, as written there (8-bit text).
    bool Tem0000 = false;
    std::string Nome, Cnpj, DtIni, DtFin, CodVer;
    // CNPJs of its 0140, A010, C010, D010 and F010 lines, each once, in the order read.
    std::vector<std::string> Estabelecimentos;
    long Linhas = 0;
    // Its bytes (size and digest), as the reader gives them while the file goes by.
    std::uint64_t Tamanho = 0;
    TResumoBytes Resumo;
    bool ResumoLido = true;  // false: the digest was not made while it was read (no other input had its size)
    std::unordered_map<TChaveCodigo, long> LinhasPorCodigo;
    std::unordered_map<TChaveCodigo, long> LevadasPorCodigo;  // lines some pass read (carried or merged)
    std::vector<std::uint8_t> Levada;  // per line: 1 once a pass read it (as far as the last line marked)
    TCodificacaoArquivo Codificacao;
    std::vector<std::string> Avisos;  // the checks of the file against itself (VerificaArquivo)

    // Lines carried over per block letter, in the blocks' order in a file (0, A, C, ..., 1, 9).
    std::vector<std::pair<char, long>> LevadasPorBloco() const;
    // Lines no pass read, per record code (in code order).
    std::map<std::string, long> NaoLevadasPorCodigo() const;
};

// How far a consolidation has gone.
struct TProgresso {
    int ArquivosLidos = 0;
    int TotalArquivos = 0;
    int EtapasFeitas = 0;  // passes over the files, then the writing of the output
    int TotalEtapas = 0;
    std::uint64_t BytesLidos = 0;
    std::string Etapa;  // what was just done
    int Feito() const { return ArquivosLidos + EtapasFeitas; }
    int Total() const { return TotalArquivos + TotalEtapas; }
};
using TAoProgredir = std::function<void(const TProgresso&)>;

class TRelatorioUnificacao {
public:
    // ---- Filled while the files are loaded ------------------------------------------------------
    // A file about to be read; its size and digest are the reader's to give.
    TArquivoRelatorio& NovoArquivo(std::string VfCaminho);
    // Counts one line of the file being loaded; takes the 0000 and the establishments' CNPJs from it.
    // 'VfPorCodigo', when given, counts into the file's LinhasPorCodigo.
    void ContaLinha(TArquivoRelatorio& VfArquivo, std::string_view VfLinha, TContaPorCodigo* VfPorCodigo = nullptr);
    // A pass read line 'VfLinha' (0-based) of file 'VfArquivo' (0-based).
    void MarcaLevada(std::size_t VfArquivo, std::size_t VfLinha, std::string_view VfCodigo) {
        TArquivoRelatorio& a = MArquivos[VfArquivo];
        if (VfLinha >= a.Levada.size()) a.Levada.resize(VfLinha + 1, 0);
        if (a.Levada[VfLinha]) return;
        a.Levada[VfLinha] = 1;
        ++a.LevadasPorCodigo[ChaveDoCodigo(VfCodigo)];
    }

    // ---- Filled by the passes --------------------------------------------------------------------
    // A line of this code merged into a record already read (repeat dropped, amounts summed).
    void Mescla(std::string_view VfCodigo) { ++MMesclas[std::string(VfCodigo)]; }
    // A line of this code read and then dropped by the rules (no record to go under).
    void Descarta(std::string_view VfCodigo) { ++MDescartes[std::string(VfCodigo)]; }
    // A non-empty input value the output does not carry; 'VfArquivo' 1-based as the engine counts.
    void ValorOmitido(int VfArquivo, std::string_view VfCampo, long VfQuantos = 1);
    // A file read apart (on another thread) joins the report, after the ones before it.
    TArquivoRelatorio& AdotaArquivo(TArquivoRelatorio&& VfArquivo) { return MArquivos.emplace_back(std::move(VfArquivo)); }

    // ---- Filled by the assembly ------------------------------------------------------------------
    void DefineSaida(std::vector<std::pair<char, long>> VfLinhasPorBloco) {
        MSaidaPorBloco = std::move(VfLinhasPorBloco);
    }

    // ---- Checks of the inputs --------------------------------------------------------------------
    // Each file's own warnings, in the order of the files, then the files compared with the first one (the
    // head office's) and with each other; the warnings found replace any earlier ones.
    void VerificaEntradas();

    // ---- Reading ---------------------------------------------------------------------------------
    const std::vector<TArquivoRelatorio>& Arquivos() const { return MArquivos; }
    const std::map<std::string, long>& Mesclas() const { return MMesclas; }
    const std::map<std::string, long>& Descartes() const { return MDescartes; }
    // Field ("C500 SUB") -> file (1-based) -> how many values.
    const std::map<std::string, std::map<int, long>>& ValoresOmitidos() const { return MOmitidos; }
    // Blocks in the output's order, with their lines (closers included).
    const std::vector<std::pair<char, long>>& SaidaPorBloco() const { return MSaidaPorBloco; }
    long LinhasSaida() const;
    const std::vector<std::string>& Avisos() const { return MAvisos; }
    // The whole report in Portuguese (UTF-8), one fact a line.
    std::string Texto() const;

private:
    std::vector<TArquivoRelatorio> MArquivos;
    std::map<std::string, long> MMesclas;
    std::map<std::string, long> MDescartes;
    std::map<std::string, std::map<int, long>> MOmitidos;
    std::vector<std::pair<char, long>> MSaidaPorBloco;
    std::vector<std::string> MAvisos;
};
