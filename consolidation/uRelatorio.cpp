/*
 * Builds the report of a consolidation from counts gathered while input files are read and passes
 * run, and renders it as text. ContaLinha counts each loaded line by record code and takes the
 * 0000 header and establishment CNPJs from it; MarcaLevada marks the lines a pass read, and the
 * two counts give the lines left out. TResumoBytes digests a file's bytes in 32-byte stripes over
 * four lanes, keeping a partial stripe between calls, so duplicate inputs can be found by size and
 * digest. VerificaEntradas must run before Texto, because Texto only prints the warnings it
 * stored.
 */
#include "consolidation/uRelatorio.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "consolidation/FuncoesVaranex.h"
#include "consolidation/entrada.h"
#include "util/erros.h"

// Undoes ChaveDoCodigo by copying the four bytes back in the same memory order, then drops the
// blank padding: "C10" packs as "C10 " and comes back as "C10". A key of four blanks gives an
// empty string.
std::string CodigoDaChave(TChaveCodigo VfChave) {
    char c[4];
    std::memcpy(c, &VfChave, 4);
    std::string codigo(c, 4);
    while (!codigo.empty() && codigo.back() == ' ') codigo.pop_back();
    return codigo;
}

namespace {
// Opening and closing records and block 9: the output gets its own, never the inputs'.
bool CodigoDeEstrutura(std::string_view codigo) {
    // Only four-character codes qualify. "9900" matches by its first character, "C001" and "C990"
    // by their ending, and "0000" matches neither.
    if (codigo.size() != 4) return false;
    if (codigo[0] == '9') return true;
    const std::string_view fim = codigo.substr(1);
    return fim == "001" || fim == "990";
}

// The CNPJ item of the lines that open an establishment; 0 for other codes.
int ItemCnpjEstabelecimento(std::string_view codigo) {
    // The zero returned for other codes works as false in the if with initializer in ContaLinha.
    if (codigo == "0140") return 4;
    if (codigo == "A010" || codigo == "C010" || codigo == "D010" || codigo == "F010") return 2;
    return 0;
}

std::string Exibe(std::string_view dado) { return TextoParaExibicao(dado); }

// "01012024" as "01/01/2024"; any other text as it stands.
std::string Data(std::string_view d) {
    if (d.size() != 8) return Exibe(d);
    return std::string(d.substr(0, 2)) + "/" + std::string(d.substr(2, 2)) + "/" + std::string(d.substr(4));
}

std::string Periodo(const TArquivoRelatorio& a) { return Data(a.DtIni) + " a " + Data(a.DtFin); }

std::string NomeBloco(char bloco) { return std::string("Bloco ") + bloco; }

}  // namespace

bool CodigoRefeitoNaSaida(std::string_view VfCodigo) { return CodigoDeEstrutura(VfCodigo); }

namespace {
// One word of eight bytes mixed into the digest (the round of xxHash64).
std::uint64_t Mistura(std::uint64_t estado, std::uint64_t palavra) {
    // Unsigned arithmetic wraps modulo 2^64, and the mixing depends on that: multiply-add, rotate
    // left by 31, then multiply.
    estado += palavra * 0xC2B2AE3D27D4EB4Full;
    estado = estado << 31 | estado >> 33;
    return estado * 0x9E3779B185EBCA87ull;
}
}  // namespace

// memcpy reads each 8-byte word without needing alignment, but the word's value follows the host's
// byte order. Each of the four words goes to its own lane.
void TResumoBytes::Faixa(const char* VfBytes) {
    for (std::size_t k = 0; k < 4; ++k) {
        std::uint64_t palavra;
        std::memcpy(&palavra, VfBytes + 8 * k, 8);
        MEstado[k] = Mistura(MEstado[k], palavra);
    }
}

// MResto holds 0 to 31 bytes between calls. For example, with 10 bytes held and 50 given, 22
// complete one stripe, the loop finds no further full stripe (22+32 > 50), and 28 bytes are kept.
// That is the same split as 60 bytes given at once.
void TResumoBytes::Acrescenta(std::string_view VfBytes) {
    MTamanho += VfBytes.size();
    std::size_t i = 0;
    if (MNoResto > 0) {
        const std::size_t falta = std::min(sizeof MResto - MNoResto, VfBytes.size());
        std::memcpy(MResto + MNoResto, VfBytes.data(), falta);
        MNoResto += falta;
        i = falta;
        // The input did not even fill the stripe, so all of it now sits in MResto and the copy
        // below must not run.
        if (MNoResto < sizeof MResto) return;
        Faixa(MResto);
        MNoResto = 0;
    }
    for (; i + sizeof MResto <= VfBytes.size(); i += sizeof MResto) Faixa(VfBytes.data() + i);
    std::memcpy(MResto, VfBytes.data() + i, VfBytes.size() - i);
    MNoResto = VfBytes.size() - i;
}

// The loop body is empty because the digest is fed through MAoLer while Proxima reads. The
// callback given to Resto ignores what it receives. Only EVaranex becomes nullopt; other
// exceptions propagate.
std::optional<std::uint64_t> ResumoDoArquivo(const std::string& VfCaminho) {
    // Read as the consolidation reads its inputs, every byte told to the digest as it goes by.
    try {
        TLeituraEmPartes leitura(VfCaminho);
        // Only a regular file: what became a pipe or a device since it was read is no longer that input.
        if (!leitura.ArquivoComum()) return std::nullopt;
        TResumoBytes resumo;
        leitura.MAoLer = [&](std::string_view bytes) { resumo.Acrescenta(bytes); };
        for (std::string_view linha; leitura.Proxima(linha);) {
        }
        leitura.Resto([](std::string_view) {});
        return resumo.Valor();
    } catch (const EVaranex&) {
        return std::nullopt;
    }
}

// Being const, it can be called at any point without disturbing later Acrescenta calls. The
// leftover bytes are mixed in 8-byte words, the last one zero-padded (28 bytes give words of 8, 8,
// 8 and 4). The total length is then mixed in, so trailing zero bytes still change the digest.
std::uint64_t TResumoBytes::Valor() const {
    auto gira = [](std::uint64_t v, int n) { return v << n | v >> (64 - n); };
    std::uint64_t h = gira(MEstado[0], 1) + gira(MEstado[1], 7) + gira(MEstado[2], 12) + gira(MEstado[3], 18);
    for (std::size_t k = 0; k < MNoResto; k += 8) {
        std::uint64_t palavra = 0;
        std::memcpy(&palavra, MResto + k, std::min<std::size_t>(8, MNoResto - k));
        h = Mistura(h, palavra);
    }
    h = Mistura(h, MTamanho);
    // The last avalanche of xxHash64: every bit of the state reaches every bit of the digest.
    h ^= h >> 33;
    h *= 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0x165667B19E3779F9ull;
    h ^= h >> 32;
    return h;
}

// Blocks found in Ordem sort by their position there. Any other letter sorts after all of them, by
// byte value. Empty codes fall under '?'. For example, C100 5, C170 10 and 0150 2 give 0 2, then C
// 15.
std::vector<std::pair<char, long>> TArquivoRelatorio::LevadasPorBloco() const {
    static constexpr std::string_view Ordem = "0ABCDEFGHIKMP19";
    auto posicao = [](char bloco) {
        const std::size_t p = Ordem.find(bloco);
        return p == std::string_view::npos ? Ordem.size() + static_cast<unsigned char>(bloco) : p;
    };
    std::map<std::size_t, std::pair<char, long>> porPosicao;
    for (const auto& [chave, n] : LevadasPorCodigo) {
        const std::string codigo = CodigoDaChave(chave);
        const char bloco = codigo.empty() ? '?' : codigo.front();
        auto& par = porPosicao[posicao(bloco)];
        par.first = bloco;
        par.second += n;
    }
    std::vector<std::pair<char, long>> r;
    for (const auto& [p, par] : porPosicao) r.push_back(par);
    return r;
}

// For example, 12 C100 lines counted and 9 read gives C100 3. Codes only in LevadasPorCodigo are
// ignored, and differences of zero or below are dropped. String keys keep the result in code
// order.
std::map<std::string, long> TArquivoRelatorio::NaoLevadasPorCodigo() const {
    std::map<std::string, long> r;
    for (const auto& [chave, n] : LinhasPorCodigo) {
        auto it = LevadasPorCodigo.find(chave);
        const long naoLevadas = n - (it == LevadasPorCodigo.end() ? 0 : it->second);
        if (naoLevadas > 0) r[CodigoDaChave(chave)] = naoLevadas;
    }
    return r;
}

// The returned reference points into a vector, so it becomes invalid after the next NovoArquivo or
// AdotaArquivo if the vector grows.
TArquivoRelatorio& TRelatorioUnificacao::NovoArquivo(std::string VfCaminho) {
    TArquivoRelatorio& a = MArquivos.emplace_back();
    a.Caminho = std::move(VfCaminho);
    return a;
}

void TRelatorioUnificacao::ContaLinha(TArquivoRelatorio& VfArquivo, std::string_view VfLinha,
                                      TContaPorCodigo* VfPorCodigo) {
    const std::string_view codigo = CodigoDaLinha(VfLinha);
    ++VfArquivo.Linhas;
    // With a TContaPorCodigo, the count goes to the map it was built on rather than to the map
    // named here.
    if (VfPorCodigo) VfPorCodigo->Conta(ChaveDoCodigo(codigo));
    else ++VfArquivo.LinhasPorCodigo[ChaveDoCodigo(codigo)];
    // Only the first 0000 fills the header fields. Later ones are counted but not read.
    if (codigo == "0000" && !VfArquivo.Tem0000) {
        const TItensLinha itens(VfLinha);
        // A missing item reads as an empty string. Items 2, 6, 7, 8 and 9 give the version, start
        // and end dates, name and CNPJ.
        auto item = [&](int n) { return itens.Existe(n) ? std::string(itens[n]) : std::string(); };
        VfArquivo.Tem0000 = true;
        VfArquivo.CodVer = item(2);
        VfArquivo.DtIni = item(6);
        VfArquivo.DtFin = item(7);
        VfArquivo.Nome = item(8);
        VfArquivo.Cnpj = item(9);
        return;
    }
    if (const int n = ItemCnpjEstabelecimento(codigo)) {
        const TItensLinha itens(VfLinha);
        // A line without the CNPJ item, or with it empty, adds no establishment.
        if (!itens.Existe(n) || itens[n].empty()) return;
        const std::string cnpj(itens[n]);
        auto& lista = VfArquivo.Estabelecimentos;
        // A linear search keeps each CNPJ once, in first-seen order.
        if (std::find(lista.begin(), lista.end(), cnpj) == lista.end()) lista.push_back(cnpj);
    }
}

void TRelatorioUnificacao::ValorOmitido(int VfArquivo, std::string_view VfCampo, long VfQuantos) {
    // Files may be read on more than one thread at once.
    static std::mutex trava;
    // The mutex is static, so it is shared by every report object, not only this one.
    std::lock_guard travado(trava);
    MOmitidos[std::string(VfCampo)][VfArquivo] += VfQuantos;
}

// Gives 0 when DefineSaida was never called.
long TRelatorioUnificacao::LinhasSaida() const {
    long n = 0;
    for (const auto& [bloco, linhas] : MSaidaPorBloco) n += linhas;
    return n;
}

void TRelatorioUnificacao::VerificaEntradas() {
    // Clearing first means a second call does not repeat warnings.
    MAvisos.clear();
    if (MArquivos.empty()) return;
    for (const TArquivoRelatorio& a : MArquivos) MAvisos.insert(MAvisos.end(), a.Avisos.begin(), a.Avisos.end());
    if (auto aviso = VerificaCodificacoes(MArquivos)) MAvisos.push_back(std::move(*aviso));
    const TArquivoRelatorio& matriz = MArquivos.front();
    for (std::size_t i = 1; i < MArquivos.size(); ++i) {
        const TArquivoRelatorio& f = MArquivos[i];
        // A file lacking its 0000, or a head office lacking its own, skips these comparisons.
        // Dates and versions are compared as raw text.
        if (!f.Tem0000 || !matriz.Tem0000) continue;
        // The CNPJ root is its first eight characters. A shorter CNPJ is compared whole, since
        // substr stops at the end.
        if (f.Cnpj.substr(0, 8) != matriz.Cnpj.substr(0, 8))
            MAvisos.push_back(Formata("A filial \"%s\" tem o CNPJ %s, de raiz diferente da matriz (%s).",
                                      {f.Caminho, Exibe(f.Cnpj), Exibe(matriz.Cnpj)}));
        if (f.DtIni != matriz.DtIni || f.DtFin != matriz.DtFin)
            MAvisos.push_back(Formata("A filial \"%s\" é do período %s, diferente do período da matriz (%s).",
                                      {f.Caminho, Periodo(f), Periodo(matriz)}));
        if (f.CodVer != matriz.CodVer)
            MAvisos.push_back(Formata("A filial \"%s\" usa a versão de leiaute %s, diferente da matriz (%s).",
                                      {f.Caminho, Exibe(f.CodVer), Exibe(matriz.CodVer)}));
    }
    // The same establishment in two files.
    std::map<std::string, std::vector<std::size_t>> arquivosDoCnpj;
    for (std::size_t i = 0; i < MArquivos.size(); ++i)
        for (const auto& cnpj : MArquivos[i].Estabelecimentos) arquivosDoCnpj[cnpj].push_back(i);
    for (const auto& [cnpj, arquivos] : arquivosDoCnpj) {
        if (arquivos.size() < 2) continue;
        std::string nomes;
        // Three files give "a", "b" e "c"; two give "a" e "b".
        for (std::size_t k = 0; k < arquivos.size(); ++k)
            nomes += (k == 0                     ? "\""
                      : k + 1 == arquivos.size() ? " e \""
                                                 : ", \"") +
                     MArquivos[arquivos[k]].Caminho + "\"";
        MAvisos.push_back(
            Formata("O estabelecimento de CNPJ %s aparece em mais de um arquivo: %s.", {Exibe(cnpj), nomes}));
    }
    // The same content under two names: files of one size and one digest (made now from the file, once,
    // when its reading left it out).
    std::vector<std::optional<std::optional<std::uint64_t>>> resumos(MArquivos.size());
    auto resumo = [&](std::size_t i) {
        const TArquivoRelatorio& a = MArquivos[i];
        if (!resumos[i])
            resumos[i] = a.ResumoLido ? std::optional<std::uint64_t>(a.Resumo.Valor()) : ResumoDoArquivo(a.Caminho);
        return *resumos[i];
    };
    for (std::size_t i = 0; i < MArquivos.size(); ++i)
        for (std::size_t j = i + 1; j < MArquivos.size(); ++j) {
            const auto& a = MArquivos[i];
            const auto& b = MArquivos[j];
            // Two entries with the same path are not reported here.
            if (a.Caminho == b.Caminho || a.Tamanho != b.Tamanho) continue;
            const std::optional<std::uint64_t> ra = resumo(i), rb = resumo(j);
            if (ra && rb && *ra == *rb)
                MAvisos.push_back(Formata("Os arquivos \"%s\" e \"%s\" têm o mesmo conteúdo.", {a.Caminho, b.Caminho}));
        }
}

namespace {
// Each file read: its company, establishments, lines, lines carried by block and lines not carried.
void EscreveArquivo(std::ostream& s, const TArquivoRelatorio& a, std::size_t i) {
    // Files are numbered from 1, and the first is always labeled as the head office.
    s << "\nArquivo " << (i + 1) << (i == 0 ? " (matriz)" : " (filial)") << ": " << a.Caminho << "\n";
    if (a.Tem0000) {
        s << "  Empresa: " << Exibe(a.Nome) << "\n";
        s << "  CNPJ: " << Exibe(a.Cnpj) << "\n";
        s << "  Período: " << Periodo(a) << "\n";
    }
    // The encoding line appears only when NomeDaCodificacao gives a non-empty name.
    if (const std::string c = NomeDaCodificacao(a.Codificacao); !c.empty()) s << "  Codificação: " << c << "\n";
    s << "  Estabelecimentos:";
    if (a.Estabelecimentos.empty()) s << " nenhum";
    for (std::size_t k = 0; k < a.Estabelecimentos.size(); ++k) s << (k ? ", " : " ") << Exibe(a.Estabelecimentos[k]);
    s << "\n";
    s << "  Linhas: " << a.Linhas << "\n";
    s << "  Linhas levadas por bloco:";
    const auto levadas = a.LevadasPorBloco();
    if (levadas.empty()) s << " nenhuma";
    bool primeira = true;
    for (const auto& [bloco, n] : levadas) {
        s << (primeira ? " " : ", ") << bloco << " " << n;
        primeira = false;
    }
    s << "\n";
    const auto naoLevadas = a.NaoLevadasPorCodigo();
    long estrutura = 0;
    std::ostringstream outras;
    for (const auto& [codigo, n] : naoLevadas) {
        // Structural lines are summed into a single line, since the output writes its own.
        if (CodigoDeEstrutura(codigo)) {
            estrutura += n;
            continue;
        }
        outras << "    " << (codigo.empty() ? "(sem código)" : Exibe(codigo)) << ": " << n << "\n";
    }
    if (!outras.str().empty()) s << "  Linhas não levadas por registro:\n" << outras.str();
    if (estrutura > 0) s << "  Aberturas, encerramentos de bloco e bloco 9 refeitos na saída: " << estrutura << "\n";
}

// A count per record code under its title; nothing when there is none.
void EscreveContagens(std::ostream& s, std::string_view titulo, const std::map<std::string, long>& contagens) {
    if (contagens.empty()) return;
    s << "\n" << titulo << "\n";
    // The codes come out in map order, sorted as text.
    for (const auto& [codigo, n] : contagens) s << "  " << codigo << ": " << n << "\n";
}

// Values the inputs held that the output does not carry, per field, with the count of each file.
void EscreveOmitidos(std::ostream& s, const std::map<std::string, std::map<int, long>>& omitidos) {
    if (omitidos.empty()) return;
    s << "\nValores informados que o arquivo gerado não leva:\n";
    for (const auto& [campo, porArquivo] : omitidos) {
        long total = 0;
        // The total is the sum over files; the file numbers are printed as they were passed to
        // ValorOmitido.
        for (const auto& [arquivo, n] : porArquivo) total += n;
        s << "  " << campo << ": " << total << " (";
        bool primeiro = true;
        for (const auto& [arquivo, n] : porArquivo) {
            s << (primeiro ? "" : ", ") << "arquivo " << arquivo << ": " << n;
            primeiro = false;
        }
        s << ")\n";
    }
}
}  // namespace

// The sections appear in this order: warnings, each file, merges, discards, omitted values, then
// the output's blocks. Empty sections are left out.
std::string TRelatorioUnificacao::Texto() const {
    std::ostringstream s;
    s << "Relatório da unificação\n";
    if (!MAvisos.empty()) {
        s << "\nAvisos:\n";
        for (const auto& a : MAvisos) s << "  - " << a << "\n";
    }
    for (std::size_t i = 0; i < MArquivos.size(); ++i) EscreveArquivo(s, MArquivos[i], i);
    EscreveContagens(s, "Registros unidos a outro já lido (repetidos descartados ou valores somados):", MMesclas);
    EscreveContagens(s, "Linhas lidas e descartadas (sem o registro a que pertencem):", MDescartes);
    EscreveOmitidos(s, MOmitidos);
    // The output section appears only when DefineSaida gave a non-empty list.
    if (!MSaidaPorBloco.empty()) {
        s << "\nArquivo gerado: " << LinhasSaida() << " linhas\n";
        for (const auto& [bloco, n] : MSaidaPorBloco) s << "  " << NomeBloco(bloco) << ": " << n << "\n";
    }
    return s.str();
}
