#include "consolidation/verificacoes.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>

#include "consolidation/FuncoesVaranex.h"
#include "consolidation/entrada.h"
#include "consolidation/uRelatorio.h"
#include "efd/efd_leiaute.h"
#include "util/erros.h"
#include "util/itens_linha.h"

namespace {
// Differences and unknown lines listed in full in one warning; the rest are counted.
constexpr std::size_t ListadosPorAviso = 5;
// Characters of a line quoted in a warning.
constexpr std::size_t CaracteresCitados = 40;

// Length of the valid UTF-8 multi-byte sequence starting at 'i' (a byte above 0x7F); 0 when there is none.
std::size_t SequenciaUtf8(std::string_view t, std::size_t i) {
    auto cont = [&](std::size_t k, unsigned char min = 0x80, unsigned char max = 0xBF) {
        if (i + k >= t.size()) return false;
        const auto b = static_cast<unsigned char>(t[i + k]);
        return b >= min && b <= max;
    };
    const auto b = static_cast<unsigned char>(t[i]);
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        const bool segundo = b == 0xE0 ? cont(1, 0xA0) : b == 0xED ? cont(1, 0x80, 0x9F) : cont(1);
        return segundo && cont(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const bool segundo = b == 0xF0 ? cont(1, 0x90) : b == 0xF4 ? cont(1, 0x80, 0x8F) : cont(1);
        return segundo && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// The code point of a valid sequence of SequenciaUtf8.
char32_t PontoDeCodigo(std::string_view s) {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[k])); };
    switch (s.size()) {
        case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
        case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        default: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

std::size_t Inicio(const TArquivoEntrada& a, std::size_t i) {
    return a.Inicios64.empty() ? a.Inicios32[i] : a.Inicios64[i];
}

void DefineInicio(TArquivoEntrada& a, std::size_t i, std::size_t posicao) {
    if (a.Inicios64.empty()) a.Inicios32[i] = static_cast<std::uint32_t>(posicao);
    else a.Inicios64[i] = posicao;
}

// The bytes of the lines read, from the first line's start to the end of the last one's line break.
std::string_view TrechoLido(const TArquivoEntrada& a) {
    if (a.QuantidadeLinhas() == 0 || !a.Conteudo) return {};
    const std::size_t inicio = Inicio(a, 0), fim = Inicio(a, a.QuantidadeLinhas());
    return a.Conteudo->Texto().substr(inicio, fim - inicio);
}

// A line quoted in a warning: its first characters, shown as text.
std::string Citacao(std::string_view linha) {
    const bool cortada = linha.size() > CaracteresCitados;
    return "\"" + TextoParaExibicao(linha.substr(0, CaracteresCitados)) + (cortada ? "...\"" : "\"");
}

std::string NomeLinha(const std::string& caminho, long linha) {
    return Formata("%s, linha %d", {caminho, static_cast<std::int64_t>(linha)});
}

// Items listed in one warning: the first few, then how many more.
std::string Lista(const std::vector<std::string>& itens) {
    std::string r;
    for (std::size_t k = 0; k < itens.size() && k < ListadosPorAviso; ++k) r += (k ? "; " : "") + itens[k];
    if (itens.size() > ListadosPorAviso)
        r += Formata("; e mais %d", {static_cast<std::int64_t>(itens.size() - ListadosPorAviso)});
    return r;
}

std::string Plural(long n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// The count a closer or a 9900 states in item 'n'; empty when the item is not a whole number.
std::optional<long> Contagem(const TItensLinha& itens, int n) {
    if (!itens.Existe(n)) return std::nullopt;
    const std::string_view t = itens[n];
    long v = 0;
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || erro != std::errc() || fim != t.data() + t.size()) return std::nullopt;
    return v;
}

std::string Informado(const TItensLinha& itens, int n, const std::optional<long>& v) {
    if (v) return std::to_string(*v);
    return itens.Existe(n) ? "\"" + TextoParaExibicao(itens[n]) + "\"" : "nada";
}

// Whether the line starts as a record of the layout does: "|", a code of the layout, "|".
bool PareceRegistro(std::string_view linha) {
    return linha.size() >= 6 && linha[0] == '|' && linha[5] == '|' && CodigoDoLeiaute(linha.substr(1, 4));
}

// The 9999 count, each closer's (x990, 9990) and each 9900's against the lines read.
std::vector<std::string> DiferencasDeContagem(const TArquivoEntrada& a, const TArquivoRelatorio& r) {
    std::map<char, long> porBloco;
    for (const auto& [chave, n] : r.LinhasPorCodigo) {
        const std::string codigo = CodigoDaChave(chave);
        if (!codigo.empty()) porBloco[codigo.front()] += n;
    }
    auto linhasDoCodigo = [&](std::string_view codigo) -> long {
        if (codigo.size() != 4) return 0;
        auto it = r.LinhasPorCodigo.find(ChaveDoCodigo(codigo));
        return it == r.LinhasPorCodigo.end() ? 0 : it->second;
    };
    const std::uint32_t Fim990 = CodigoCompacto("A990") >> 8;
    const std::uint32_t c9900 = CodigoCompacto("9900"), c9999 = CodigoCompacto("9999");
    std::vector<std::string> diferencas;
    std::map<std::string, bool> com9900;
    TItensLinha itens;
    for (std::size_t i = 0; i < a.QuantidadeLinhas(); ++i) {
        const std::uint32_t c = a.Codigos[i];
        if (c == 0 || ((c >> 8) != Fim990 && c != c9900 && c != c9999)) continue;
        itens.Corta(a.Linha(i));
        const std::string codigo(itens.Codigo());
        const std::string onde = "linha " + std::to_string(i + 1) + ": ";
        if (c == c9900) {
            const std::string reg = itens.Existe(2) ? std::string(itens[2]) : std::string();
            com9900[reg] = true;
            const auto v = Contagem(itens, 3);
            const long linhas = linhasDoCodigo(reg);
            if (v != linhas)
                diferencas.push_back(onde + "9900 de " + TextoParaExibicao(reg) + " informa " + Informado(itens, 3, v) +
                                     ", o arquivo tem " + std::to_string(linhas));
            continue;
        }
        const auto v = Contagem(itens, 2);
        if (c == c9999) {
            const long linhas = static_cast<long>(a.QuantidadeLinhas());
            if (v != linhas)
                diferencas.push_back(onde + "9999 informa " + Informado(itens, 2, v) + " linhas, o arquivo tem " +
                                     std::to_string(linhas));
            continue;
        }
        const char bloco = codigo.front();
        const long linhas = porBloco[bloco];
        if (v != linhas)
            diferencas.push_back(onde + codigo + " informa " + Informado(itens, 2, v) + ", o bloco " + bloco + " tem " +
                                 std::to_string(linhas));
    }
    // Once a file counts its codes in 9900 lines, every code it has needs one.
    if (!com9900.empty()) {
        std::map<std::string, long> porCodigo;
        for (const auto& [chave, n] : r.LinhasPorCodigo) porCodigo[CodigoDaChave(chave)] = n;
        for (const auto& [codigo, n] : porCodigo)
            if (codigo.size() == 4 && CodigoDoLeiaute(codigo) && !com9900.count(codigo))
                diferencas.push_back("sem 9900 de " + codigo + ", o arquivo tem " + std::to_string(n));
    }
    return diferencas;
}
}  // namespace

std::string NomeDaCodificacao(const TCodificacaoArquivo& VfCodificacao) {
    switch (VfCodificacao.Tipo) {
        case TCodificacao::Ascii: return "";
        case TCodificacao::Latin1: return "ISO-8859-1";
        case TCodificacao::Utf8: return VfCodificacao.Convertido ? "UTF-8, gravado em ISO-8859-1" : "UTF-8";
        case TCodificacao::Mista: return "UTF-8 e ISO-8859-1 misturados";
    }
    return "";
}

TCodificacaoArquivo ExaminaCodificacao(const TArquivoEntrada& VfArquivo) {
    TCodificacaoArquivo c;
    const std::string_view t = TrechoLido(VfArquivo);
    if (t.empty()) return c;
    // Most lines are plain ASCII: skipped eight bytes at a time; the line of a byte above 0x7F is found by
    // walking the line starts forward (a multi-byte sequence never spans a line break, which is ASCII).
    const std::size_t base = Inicio(VfArquivo, 0);
    std::size_t linha = 0;
    long ultimaUtf8 = 0, ultimaLatin1 = 0;
    for (std::size_t p = 0; p < t.size();) {
        for (std::uint64_t palavra; p + 8 <= t.size(); p += 8) {
            std::memcpy(&palavra, t.data() + p, 8);
            if (palavra & 0x8080808080808080ull) break;
        }
        while (p < t.size() && static_cast<unsigned char>(t[p]) < 0x80) ++p;
        if (p >= t.size()) break;
        while (Inicio(VfArquivo, linha + 1) <= base + p) ++linha;
        const long numero = static_cast<long>(linha + 1);
        const std::size_t n = SequenciaUtf8(t, p);
        if (n) {
            if (ultimaUtf8 != numero && c.LinhasUtf8++ == 0) c.PrimeiraLinhaUtf8 = numero;
            ultimaUtf8 = numero;
        } else {
            if (ultimaLatin1 != numero && c.LinhasLatin1++ == 0) c.PrimeiraLinhaLatin1 = numero;
            ultimaLatin1 = numero;
        }
        p += n ? n : 1;
    }
    if (c.LinhasUtf8 == 0 && c.LinhasLatin1 == 0) return c;
    c.Tipo = c.LinhasUtf8 == 0 ? TCodificacao::Latin1 : c.LinhasLatin1 == 0 ? TCodificacao::Utf8 : TCodificacao::Mista;
    return c;
}

void ConverteUtf8ParaLatin1(TArquivoEntrada& VfArquivo) {
    TArquivoEntrada& a = VfArquivo;
    const std::size_t n = a.QuantidadeLinhas();
    if (n == 0 || !a.Conteudo) return;
    char* const bytes = a.Conteudo->Dados();
    const std::size_t fimLido = Inicio(a, n), tamanho = a.Conteudo->Tamanho();
    std::size_t escrito = Inicio(a, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // The line with its line break, read before its start is moved.
        const std::size_t de = Inicio(a, i), ate = Inicio(a, i + 1);
        DefineInicio(a, i, escrito);
        for (std::size_t k = de; k < ate;) {
            const auto b = static_cast<unsigned char>(bytes[k]);
            if (b < 0x80) {
                bytes[escrito++] = bytes[k++];
                continue;
            }
            const std::string_view resto(bytes + k, ate - k);
            const std::size_t tam = SequenciaUtf8(resto, 0);
            const char32_t cp = tam ? PontoDeCodigo(resto.substr(0, tam)) : 0x110000;
            if (cp > 0xFF) {
                const std::string caractere = tam ? std::string(resto.substr(0, tam)) : std::string();
                throw EErroLeitura(
                    a.Caminho, static_cast<long>(i + 1),
                    tam ? Formata("o caractere \"%s\" (U+%s) não existe em ISO-8859-1 e não pode ser gravado.",
                                  {caractere, [&] {
                                       char hex[16];
                                       std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cp));
                                       return std::string(hex);
                                   }()})
                        : "o texto não é UTF-8 e não pode ser convertido para ISO-8859-1.");
            }
            bytes[escrito++] = static_cast<char>(cp);
            k += tam;
        }
    }
    DefineInicio(a, n, escrito);
    // What follows the 9999 (a signature) comes after the lines, as it was.
    std::memmove(bytes + escrito, bytes + fimLido, tamanho - fimLido);
    a.Conteudo->SetTamanho(escrito + (tamanho - fimLido));
}

std::vector<std::string> VerificaArquivo(const TArquivoEntrada& VfArquivo, const TArquivoRelatorio& VfRelatorio,
                                         bool VfDaMatriz) {
    const TArquivoEntrada& a = VfArquivo;
    const std::string& nome = a.Caminho;
    std::vector<std::string> avisos;
    const std::size_t n = a.QuantidadeLinhas();
    if (n == 0) return avisos;

    if (!VfDaMatriz && CodigoDaLinha(a.Linha(0)) != "0000")
        avisos.push_back(NomeLinha(nome, 1) +
                         ": o arquivo não começa pelo registro 0000: pode ser só uma parte de um arquivo.");
    const bool tem9999 = CodigoDaLinha(a.Linha(n - 1)) == "9999";
    if (!tem9999) {
        avisos.push_back(nome + ": o arquivo termina sem o registro 9999: pode estar incompleto.");
    } else {
        // Records after the 9999 (a second file, or a second ending) are not read; a signature is no record.
        const std::string_view texto = a.Conteudo->Texto();
        std::size_t p = Inicio(a, n);
        for (long linha = static_cast<long>(n) + 1; p < texto.size(); ++linha) {
            std::size_t q = p;
            while (q < texto.size() && texto[q] != '\n' && texto[q] != '\r') ++q;
            const std::string_view l = texto.substr(p, q - p);
            if (PareceRegistro(l)) {
                avisos.push_back(NomeLinha(nome, linha) + ": registro " + std::string(l.substr(1, 4)) +
                                 " depois do registro 9999 da linha " + std::to_string(n) +
                                 "; o que segue o primeiro 9999 não é lido.");
                break;
            }
            if (q + 1 < texto.size() && texto[q] == '\r' && texto[q + 1] == '\n') ++q;
            p = q + 1;
        }
    }

    if (const auto diferencas = DiferencasDeContagem(a, VfRelatorio); !diferencas.empty())
        avisos.push_back(nome + ": as contagens do arquivo não conferem com as suas linhas (" +
                         Plural(static_cast<long>(diferencas.size()), "diferença", "diferenças") +
                         "): " + Lista(diferencas) + "; o arquivo pode ter sido alterado depois de gerado.");

    std::vector<std::string> desconhecidas;
    std::uint32_t ultimoConhecido = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t c = a.Codigos[i];
        const std::string_view l = a.Linha(i);
        // A record's line starts with its bar: what stands before it means the line was damaged.
        const bool barraInicial = !l.empty() && l.front() == '|';
        if (barraInicial && c != 0 && c == ultimoConhecido) continue;
        if (barraInicial && c != 0 && CodigoDoLeiaute(CodigoDaLinha(l))) {
            ultimoConhecido = c;
            continue;
        }
        desconhecidas.push_back("linha " + std::to_string(i + 1) + ", " + Citacao(l));
    }
    if (!desconhecidas.empty())
        avisos.push_back(nome + ": " +
                         Plural(static_cast<long>(desconhecidas.size()),
                                "linha que não é um registro do leiaute e não vai para o arquivo gerado",
                                "linhas que não são registros do leiaute e não vão para o arquivo gerado") +
                         ": " + Lista(desconhecidas) + ".");

    const TCodificacaoArquivo& cod = VfRelatorio.Codificacao;
    if (cod.Tipo == TCodificacao::Utf8 && !cod.Convertido)
        avisos.push_back(nome + ": o texto está em UTF-8, não em ISO-8859-1 (" +
                         Plural(cod.LinhasUtf8, "linha", "linhas") + " com caracteres UTF-8, a primeira a linha " +
                         std::to_string(cod.PrimeiraLinhaUtf8) +
                         "): o validador da Receita mostrará esses caracteres trocados, a menos que sejam convertidos "
                         "para ISO-8859-1.");
    else if (cod.Tipo == TCodificacao::Mista)
        avisos.push_back(nome + ": o texto mistura UTF-8 (" + Plural(cod.LinhasUtf8, "linha", "linhas") +
                         ", a primeira a linha " + std::to_string(cod.PrimeiraLinhaUtf8) + ") e ISO-8859-1 (" +
                         Plural(cod.LinhasLatin1, "linha", "linhas") + ", a primeira a linha " +
                         std::to_string(cod.PrimeiraLinhaLatin1) + ").");
    return avisos;
}

std::optional<std::string> VerificaCodificacoes(const std::vector<TArquivoRelatorio>& VfArquivos) {
    std::vector<std::string> utf8, latin1;
    for (const auto& a : VfArquivos) {
        const TCodificacao t = a.Codificacao.Tipo;
        if (t == TCodificacao::Ascii) continue;
        // A converted file is ISO-8859-1 from now on.
        const bool emUtf8 = (t == TCodificacao::Utf8 || t == TCodificacao::Mista) && !a.Codificacao.Convertido;
        (emUtf8 ? utf8 : latin1).push_back("\"" + a.Caminho + "\"");
    }
    if (utf8.empty() || latin1.empty()) return std::nullopt;
    auto junta = [](const std::vector<std::string>& v) {
        std::string r;
        for (std::size_t k = 0; k < v.size(); ++k) r += (k == 0 ? "" : k + 1 == v.size() ? " e " : ", ") + v[k];
        return r;
    };
    return "Arquivos de codificações diferentes na mesma unificação: em UTF-8 " + junta(utf8) + "; em ISO-8859-1 " +
           junta(latin1) + ". O arquivo gerado misturaria as duas.";
}
