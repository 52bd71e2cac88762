/*
 * Checks each input file against itself and its encoding, and rewrites UTF-8 text as ISO-8859-1 in
 * place. TExameCodificacao sorts each line's bytes above 0x7F into valid UTF-8 sequences or other
 * bytes, and Resultado turns the two line counts into one encoding. TVerificacaoArquivo takes the
 * lines in order, then the bytes after the first 9999 through DepoisDo9999. Avisos then weighs the
 * counts it kept against the report's lines per code. VerificaArquivo drives that order of calls
 * for one file, and VerificaCodificacoes compares the encodings of all the files.
 */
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
#include "util/palavras.h"
#include "util/itens_linha.h"

namespace {
// Differences and unknown lines listed in full in one warning; the rest are counted.
constexpr std::size_t ListadosPorAviso = 5;
// Characters of a line quoted in a warning.
constexpr std::size_t CaracteresCitados = 40;

// Length of the valid UTF-8 multi-byte sequence starting at 'i' (a byte above 0x7F); 0 when there is none.
std::size_t SequenciaUtf8(std::string_view t, std::size_t i) {
    // True when byte i+k exists and lies in [min, max]; the defaults are the continuation-byte
    // range.
    auto cont = [&](std::size_t k, unsigned char min = 0x80, unsigned char max = 0xBF) {
        if (i + k >= t.size()) return false;
        const auto b = static_cast<unsigned char>(t[i + k]);
        return b >= min && b <= max;
    };
    const auto b = static_cast<unsigned char>(t[i]);
    // C0 and C1 are left out, so a two-byte form of an ASCII character counts as no UTF-8. For
    // example, C3 A9 gives 2, while E9 followed by 'x' gives 0.
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        // E0 needs A0 or more so that no overlong form passes, and ED stops at 9F so that the
        // surrogate range is left out.
        const bool segundo = b == 0xE0 ? cont(1, 0xA0) : b == 0xED ? cont(1, 0x80, 0x9F) : cont(1);
        return segundo && cont(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        // F0 needs 90 or more against overlong forms, and F4 stops at 8F so that nothing passes
        // U+10FFFF. F5 and above fall to the final 0.
        const bool segundo = b == 0xF0 ? cont(1, 0x90) : b == 0xF4 ? cont(1, 0x80, 0x8F) : cont(1);
        return segundo && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// The code point of a valid sequence of SequenciaUtf8.
char32_t PontoDeCodigo(std::string_view s) {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[k])); };
    switch (s.size()) {
        // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
        case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        default: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

// Start offsets live in one of two arrays, and the 64-bit one is used whenever it is non-empty.
// Entry i is where line i starts, and entry n (one past the last line) is where the bytes after
// the lines start.
std::size_t Inicio(const TArquivoEntrada& a, std::size_t i) {
    return a.Inicios64.empty() ? a.Inicios32[i] : a.Inicios64[i];
}

// Writes to whichever array Inicio reads. The 32-bit path narrows the position.
void DefineInicio(TArquivoEntrada& a, std::size_t i, std::size_t posicao) {
    if (a.Inicios64.empty()) a.Inicios32[i] = static_cast<std::uint32_t>(posicao);
    else a.Inicios64[i] = posicao;
}

// A line quoted in a warning: its first characters, shown as text.
std::string Citacao(std::string_view linha) {
    const bool cortada = linha.size() > CaracteresCitados;
    // Lines of more than 40 bytes are cut and end in "...".
    return "\"" + TextoParaExibicao(linha.substr(0, CaracteresCitados)) + (cortada ? "...\"" : "\"");
}

std::string NomeLinha(const std::string& caminho, long linha) {
    return Formata("%s, linha %d", {caminho, static_cast<std::int64_t>(linha)});
}

// The code packed by CodigoCompacto, as text.
std::string CodigoDoCompacto(std::uint32_t c) {
    std::string r(4, ' ');
    // Byte k of the packed code is the code's character k, so the lowest byte holds the first
    // character.
    for (std::size_t k = 0; k < 4; ++k) r[k] = static_cast<char>((c >> (8 * k)) & 0xFF);
    return r;
}

std::string Plural(long n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// The count a closer or a 9900 states in item 'n'; empty when the item is not a whole number.
std::optional<long> Contagem(const TItensLinha& itens, int n) {
    // A missing item gives an empty result, just as non-numeric text does.
    if (!itens.Existe(n)) return std::nullopt;
    const std::string_view t = itens[n];
    long v = 0;
    // The whole item must parse, so "12a", "" and " 12" all give an empty result.
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || erro != std::errc() || fim != t.data() + t.size()) return std::nullopt;
    return v;
}

// The value as it reads in a warning: the number, or the item's own text in quotes, or "nada" when
// the item is missing.
std::string Informado(bool existe, const std::optional<long>& v, const std::string& texto) {
    if (v) return std::to_string(*v);
    return existe ? "\"" + TextoParaExibicao(texto) + "\"" : "nada";
}

// Whether the line starts as a record of the layout does: "|", a code of the layout, "|".
bool PareceRegistro(std::string_view linha) {
    // Example: "|C100|..." passes when C100 is a layout code. A line shorter than six bytes never
    // passes.
    return linha.size() >= 6 && linha[0] == '|' && linha[5] == '|' && CodigoDoLeiaute(linha.substr(1, 4));
}

}  // namespace

std::string NomeDaCodificacao(const TCodificacaoArquivo& VfCodificacao) {
    switch (VfCodificacao.Tipo) {
        case TCodificacao::Ascii: return "";
        case TCodificacao::Latin1: return "ISO-8859-1";
        case TCodificacao::Utf8: return VfCodificacao.Convertido ? "UTF-8, gravado em ISO-8859-1" : "UTF-8";
        case TCodificacao::Mista: return "UTF-8 e ISO-8859-1 misturados";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

void TExameCodificacao::Linha(long VfNumero, std::string_view VfLinha) {
    const std::string_view t = VfLinha;
    // Most lines are plain ASCII: told in one pass; the runs of ASCII between the other bytes skipped too.
    std::size_t p = palavras::PrimeiroAlto(t.data(), t.size());
    // No byte above 0x7F: the line adds nothing to either count.
    if (p == t.size()) return;
    bool utf8 = false, latin1 = false;
    // Stops once both kinds have been met, since nothing more could change this line's effect.
    while (p < t.size() && !(utf8 && latin1)) {
        const std::size_t n = SequenciaUtf8(t, p);
        (n ? utf8 : latin1) = true;
        // An invalid byte is passed over alone, so the byte after it is examined on its own.
        p += n ? n : 1;
        p += palavras::PrimeiroAlto(t.data() + p, t.size() - p);
    }
    TCodificacaoArquivo& c = MCodificacao;
    // Each line counts at most once per kind, and the first line number is taken only while the
    // counter was still 0.
    if (utf8 && c.LinhasUtf8++ == 0) c.PrimeiraLinhaUtf8 = VfNumero;
    if (latin1 && c.LinhasLatin1++ == 0) c.PrimeiraLinhaLatin1 = VfNumero;
}

TCodificacaoArquivo TExameCodificacao::Resultado() const {
    TCodificacaoArquivo c = MCodificacao;
    // A file with both kinds is Mista, whatever the proportion. 'Convertido' is copied as it
    // stands.
    if (c.LinhasUtf8 == 0 && c.LinhasLatin1 == 0) c.Tipo = TCodificacao::Ascii;
    else if (c.LinhasUtf8 == 0) c.Tipo = TCodificacao::Latin1;
    else c.Tipo = c.LinhasLatin1 == 0 ? TCodificacao::Utf8 : TCodificacao::Mista;
    return c;
}

TCodificacaoArquivo ExaminaCodificacao(const TArquivoEntrada& VfArquivo) {
    TExameCodificacao exame;
    // Without content no line is examined, and the result is Ascii.
    if (VfArquivo.Conteudo)
        for (std::size_t i = 0; i < VfArquivo.QuantidadeLinhas(); ++i)
            exame.Linha(static_cast<long>(i + 1), VfArquivo.Linha(i));
    return exame.Resultado();
}

std::size_t ConverteLinhaUtf8ParaLatin1(std::string_view VfLinha, char* VfDestino, const std::string& VfCaminho,
                                        long VfNumero) {
    // Each byte is read before it can be written over: what is written never passes what is read.
    const char* const bytes = VfLinha.data();
    std::size_t escrito = 0;
    for (std::size_t k = 0; k < VfLinha.size();) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        if (b < 0x80) {
            VfDestino[escrito++] = bytes[k++];
            continue;
        }
        const std::string_view resto = VfLinha.substr(k);
        const std::size_t tam = SequenciaUtf8(resto, 0);
        // 0x110000 marks an invalid sequence, so the same cp > 0xFF test turns it away too.
        const char32_t cp = tam ? PontoDeCodigo(resto.substr(0, tam)) : 0x110000;
        // Only two-byte sequences with leads C2 or C3 end at or below 0xFF; every three- and
        // four-byte sequence is above it. Each kept character therefore shrinks from 2 bytes to 1.
        if (cp > 0xFF) {
            const std::string caractere = tam ? std::string(resto.substr(0, tam)) : std::string();
            throw EErroLeitura(
                VfCaminho, VfNumero,
                tam ? Formata("o caractere \"%s\" (U+%s) não existe em ISO-8859-1 e não pode ser gravado.",
                              {caractere,
                               [&] {
                                   char hex[16];
                                   // At least four hex digits, for example U+20AC.
                                   std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cp));
                                   return std::string(hex);
                               }()})
                    : "o texto não é UTF-8 e não pode ser convertido para ISO-8859-1.");
        }
        // Example: C3 A9 becomes the single byte E9.
        VfDestino[escrito++] = static_cast<char>(cp);
        k += tam;
    }
    return escrito;
}

void ConverteUtf8ParaLatin1(TArquivoEntrada& VfArquivo) {
    TArquivoEntrada& a = VfArquivo;
    const std::size_t n = a.QuantidadeLinhas();
    // An empty or unloaded file is left untouched.
    if (n == 0 || !a.Conteudo) return;
    char* const bytes = a.Conteudo->Dados();
    // The end of the lines and the total size are both read before anything moves, because entry n
    // is rewritten after the loop.
    const std::size_t fimLido = Inicio(a, n), tamanho = a.Conteudo->Tamanho();
    // Lines are packed toward the start. Because escrito never passes the read position, each line
    // is copied before it could be overwritten.
    std::size_t escrito = Inicio(a, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // The line and its line break, taken before its start is moved.
        const std::string_view linha = a.Linha(i);
        // Where the line's text ends. The bytes from here to the next line's start are its line
        // break.
        const std::size_t fimLinha = static_cast<std::size_t>(linha.data() - bytes) + linha.size();
        const std::size_t ate = Inicio(a, i + 1);
        DefineInicio(a, i, escrito);
        escrito += ConverteLinhaUtf8ParaLatin1(linha, bytes + escrito, a.Caminho, static_cast<long>(i + 1));
        // The line break (LF, CR LF or other) is copied unchanged right after the converted text.
        for (std::size_t k = fimLinha; k < ate; ++k) bytes[escrito++] = bytes[k];
    }
    DefineInicio(a, n, escrito);
    // What follows the 9999 (a signature) comes after the lines, as it was.
    std::memmove(bytes + escrito, bytes + fimLido, tamanho - fimLido);
    // The buffer shrinks by the bytes saved, for example by one for each "é" converted.
    a.Conteudo->SetTamanho(escrito + (tamanho - fimLido));
}

// True while fewer than five items have come, so the fifth item is the last one listed.
bool TVerificacaoArquivo::TListaCurta::Listaria() const { return static_cast<std::size_t>(Total) < ListadosPorAviso; }

void TVerificacaoArquivo::TListaCurta::Acrescenta(std::string VfItem) {
    // Past the first five, only the count grows.
    if (Listaria()) Itens.push_back(std::move(VfItem));
    ++Total;
}

namespace {
// Items listed in one warning: the first few, then how many more.
template <class TLista>
std::string Lista(const TLista& lista) {
    std::string r;
    for (std::size_t k = 0; k < lista.Itens.size(); ++k) r += (k ? "; " : "") + lista.Itens[k];
    // Example: Total 8 lists five items, then "; e mais 3".
    if (static_cast<std::size_t>(lista.Total) > ListadosPorAviso)
        r += Formata("; e mais %d",
                     {static_cast<std::int64_t>(static_cast<std::size_t>(lista.Total) - ListadosPorAviso)});
    return r;
}

// The code with its lowest byte (the block letter) shifted away. "C990" >> 8 equals "A990" >> 8,
// so comparing c >> 8 with it matches any x990 closer.
const std::uint32_t Fim990 = CodigoCompacto("A990") >> 8;
const std::uint32_t C9900 = CodigoCompacto("9900"), C9999 = CodigoCompacto("9999");
}  // namespace

TVerificacaoArquivo::TVerificacaoArquivo(std::string VfCaminho, bool VfDaMatriz)
    : MCaminho(std::move(VfCaminho)), MDaMatriz(VfDaMatriz) {}

// Called for each line in order. MLinhas ends as the number of the last line, and MTermina9999
// reflects that last line only.
void TVerificacaoArquivo::Linha(long VfNumero, std::string_view VfLinha) {
    const std::string_view l = VfLinha;
    const std::string_view codigo = CodigoDaLinha(l);
    const std::uint32_t c = CodigoCompacto(codigo);
    // Taken only on the first call, while no line has been counted.
    if (MLinhas == 0) MComeca0000 = codigo == "0000";
    MLinhas = VfNumero;
    MTermina9999 = c == C9999;

    // The lines that state counts: their items, to weigh against the lines once all are counted.
    if (c != 0 && ((c >> 8) == Fim990 || c == C9900 || c == C9999)) {
        const TItensLinha itens(l);
        TContagemInformada& k = MContagens.emplace_back();
        k.Linha = VfNumero;
        k.Codigo = c;
        // Closers and the 9999 carry the count in item 2. A 9900 carries REG_BLC in item 2 and the
        // count in item 3.
        int item = 2;
        if (c == C9900) {
            if (itens.Existe(2)) k.Registro = std::string(itens[2]);
            item = 3;
        }
        k.Existe = itens.Existe(item);
        k.Valor = Contagem(itens, item);
        // The raw text is kept only when the item exists but is no whole number, so that the
        // warning can quote it.
        if (k.Existe && !k.Valor) k.Texto = std::string(itens[item]);
    }

    // A record's line starts with its bar: what stands before it means the line was damaged.
    const bool barraInicial = !l.empty() && l.front() == '|';
    // Codes already confirmed return here without a new layout lookup.
    if (barraInicial && c != 0 && MConhecidos.Procura(c)) return;
    // A line whose code is in the layout but has something before the bar falls through and is
    // reported as unknown.
    if (barraInicial && c != 0 && CodigoDoLeiaute(codigo)) {
        MConhecidos.Guarda(c, 1);
        return;
    }
    // Beyond the first five, the quotation is never built and only the count grows.
    if (MDesconhecidas.Listaria()) MDesconhecidas.Acrescenta("linha " + std::to_string(VfNumero) + ", " + Citacao(l));
    else ++MDesconhecidas.Total;
}

void TVerificacaoArquivo::DepoisDo9999(std::string_view VfTrecho) {
    // Records after the 9999 (a second file, or a second ending) are not read; a signature is no record.
    // Whether a line starts as a record tells in its first six bytes.
    if (!MTermina9999 || !MRegistroDepois.empty()) return;
    // State carries from piece to piece, so a line break or a line start split across two pieces
    // is still handled once.
    for (const char b : VfTrecho) {
        if (MCrDepois) {
            MCrDepois = false;
            if (b == '\n') continue;  // the CR LF of one line break
        }
        // CR LF counts as one break, while a lone CR or a lone LF each counts as one.
        if (b == '\n' || b == '\r') {
            ++MQuebrasDepois;
            MInicioDepois.clear();
            MCrDepois = b == '\r';
            continue;
        }
        // Only the first six bytes of a line matter. Longer lines are skipped to their break.
        if (MInicioDepois.size() >= 6) continue;
        MInicioDepois += b;
        if (MInicioDepois.size() == 6 && PareceRegistro(MInicioDepois)) {
            MLinhaRegistroDepois = MLinhas + 1 + MQuebrasDepois;
            MRegistroDepois = MInicioDepois.substr(1, 4);
            return;
        }
    }
}

// The 9999 count, each closer's (x990, 9990) and each 9900's against the lines read.
TVerificacaoArquivo::TListaCurta TVerificacaoArquivo::DiferencasDeContagem(const TArquivoRelatorio& r) const {
    // Lines per block letter. A closer is weighed against its whole block, itself included.
    std::map<char, long> porBloco;
    for (const auto& [chave, n] : r.LinhasPorCodigo) {
        const std::string codigo = CodigoDaChave(chave);
        if (!codigo.empty()) porBloco[codigo.front()] += n;
    }
    auto linhasDoCodigo = [&](std::string_view codigo) -> long {
        // Anything but a four-character code counts as having no lines.
        if (codigo.size() != 4) return 0;
        auto it = r.LinhasPorCodigo.find(ChaveDoCodigo(codigo));
        return it == r.LinhasPorCodigo.end() ? 0 : it->second;
    };
    TListaCurta diferencas;
    // The text is built only when it will be listed.
    auto diferenca = [&](auto&& texto) {
        if (diferencas.Listaria()) diferencas.Acrescenta(texto());
        else ++diferencas.Total;
    };
    std::map<std::string, bool> com9900;
    for (const TContagemInformada& k : MContagens) {
        const std::string onde = "linha " + std::to_string(k.Linha) + ": ";
        const std::optional<long>& v = k.Valor;
        if (k.Codigo == C9900) {
            // Marks each code that a 9900 counts, for the check of codes without one.
            com9900[k.Registro] = true;
            const long linhas = linhasDoCodigo(k.Registro);
            // An empty optional never equals a number, so a missing or non-numeric count is always
            // a difference.
            if (v != linhas)
                diferenca([&] {
                    return onde + "9900 de " + TextoParaExibicao(k.Registro) + " informa " +
                           Informado(k.Existe, v, k.Texto) + ", o arquivo tem " + std::to_string(linhas);
                });
            continue;
        }
        if (k.Codigo == C9999) {
            // Compared with the number of the last line read, which is the count of lines up to
            // and including the 9999.
            if (v != MLinhas)
                diferenca([&] {
                    return onde + "9999 informa " + Informado(k.Existe, v, k.Texto) + " linhas, o arquivo tem " +
                           std::to_string(MLinhas);
                });
            continue;
        }
        const std::string codigo = CodigoDoCompacto(k.Codigo);
        const char bloco = codigo.front();
        const long linhas = porBloco[bloco];
        if (v != linhas)
            diferenca([&] {
                return onde + codigo + " informa " + Informado(k.Existe, v, k.Texto) + ", o bloco " + bloco + " tem " +
                       std::to_string(linhas);
            });
    }
    // Once a file counts its codes in 9900 lines, every code it has needs one.
    if (!com9900.empty()) {
        // Ordered by code, so the listed differences come out alphabetically.
        std::map<std::string, long> porCodigo;
        for (const auto& [chave, n] : r.LinhasPorCodigo) porCodigo[CodigoDaChave(chave)] = n;
        // Only four-character layout codes need a 9900, so keys that give no such code are passed
        // over.
        for (const auto& [codigo, n] : porCodigo)
            if (codigo.size() == 4 && CodigoDoLeiaute(codigo) && !com9900.count(codigo)) {
                // Named again: a lambda may not capture a structured binding in every compiler this builds with.
                const std::string& semContagem = codigo;
                const long linhas = n;
                diferenca([&] { return "sem 9900 de " + semContagem + ", o arquivo tem " + std::to_string(linhas); });
            }
    }
    return diferencas;
}

std::vector<std::string> TVerificacaoArquivo::Avisos(const TArquivoRelatorio& VfRelatorio) const {
    const std::string& nome = MCaminho;
    std::vector<std::string> avisos;
    // Nothing was read, so there is nothing to warn about.
    if (MLinhas == 0) return avisos;

    // Only branch files are warned here.
    if (!MDaMatriz && !MComeca0000)
        avisos.push_back(NomeLinha(nome, 1) +
                         ": o arquivo não começa pelo registro 0000: pode ser só uma parte de um arquivo.");
    // Records after the 9999 are reported only when the file does end on one.
    if (!MTermina9999) avisos.push_back(nome + ": o arquivo termina sem o registro 9999: pode estar incompleto.");
    else if (!MRegistroDepois.empty())
        avisos.push_back(NomeLinha(nome, MLinhaRegistroDepois) + ": registro " + MRegistroDepois +
                         " depois do registro 9999 da linha " + std::to_string(MLinhas) +
                         "; o que segue o primeiro 9999 não é lido.");

    // The differences are computed once. Their Total drives both whether the warning exists and
    // how it is worded.
    if (const TListaCurta diferencas = DiferencasDeContagem(VfRelatorio); diferencas.Total > 0)
        avisos.push_back(nome + ": as contagens do arquivo não conferem com as suas linhas (" +
                         Plural(diferencas.Total, "diferença", "diferenças") + "): " + Lista(diferencas) +
                         "; o arquivo pode ter sido alterado depois de gerado.");

    if (MDesconhecidas.Total > 0)
        avisos.push_back(nome + ": " +
                         Plural(MDesconhecidas.Total,
                                "linha que não é um registro do leiaute e não vai para o arquivo gerado",
                                "linhas que não são registros do leiaute e não vão para o arquivo gerado") +
                         ": " + Lista(MDesconhecidas) + ".");

    const TCodificacaoArquivo& cod = VfRelatorio.Codificacao;
    // UTF-8 that has been converted gets no warning, while mixed text always does.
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

std::vector<std::string> VerificaArquivo(const TArquivoEntrada& VfArquivo, const TArquivoRelatorio& VfRelatorio,
                                         bool VfDaMatriz) {
    const TArquivoEntrada& a = VfArquivo;
    TVerificacaoArquivo verificacao(a.Caminho, VfDaMatriz);
    const std::size_t n = a.QuantidadeLinhas();
    // The lines are fed first. DepoisDo9999 relies on MLinhas and MTermina9999 being final.
    for (std::size_t i = 0; i < n; ++i) verificacao.Linha(static_cast<long>(i + 1), a.Linha(i));
    // The bytes after the lines start at entry n of the start offsets, and they go in as a single
    // piece.
    if (n > 0 && a.Conteudo) verificacao.DepoisDo9999(a.Conteudo->Texto().substr(Inicio(a, n)));
    return verificacao.Avisos(VfRelatorio);
}

std::optional<std::string> VerificaCodificacoes(const std::vector<TArquivoRelatorio>& VfArquivos) {
    std::vector<std::string> utf8, latin1;
    for (const auto& a : VfArquivos) {
        const TCodificacao t = a.Codificacao.Tipo;
        // ASCII files read the same in either encoding, so they belong to neither group.
        if (t == TCodificacao::Ascii) continue;
        // A converted file is ISO-8859-1 from now on.
        const bool emUtf8 = (t == TCodificacao::Utf8 || t == TCodificacao::Mista) && !a.Codificacao.Convertido;
        (emUtf8 ? utf8 : latin1).push_back("\"" + a.Caminho + "\"");
    }
    // A warning appears only when both groups have at least one file.
    if (utf8.empty() || latin1.empty()) return std::nullopt;
    auto junta = [](const std::vector<std::string>& v) {
        std::string r;
        // Example: three names give "a, b e c", two give "a e b", and one gives "a".
        for (std::size_t k = 0; k < v.size(); ++k) r += (k == 0 ? "" : k + 1 == v.size() ? " e " : ", ") + v[k];
        return r;
    };
    return "Arquivos de codificações diferentes na mesma unificação: em UTF-8 " + junta(utf8) + "; em ISO-8859-1 " +
           junta(latin1) + ". O arquivo gerado misturaria as duas.";
}
