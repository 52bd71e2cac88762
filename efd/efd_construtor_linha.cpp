/*
 * Builds one bar-delimited line field by field. The line starts as a lone bar, and each field
 * appends its text plus a closing bar while MQuantidade counts the fields. The Add methods drop a
 * field entirely when CampoNaoGerado holds, and write it empty when CampoIgnorado holds. Texts are
 * trimmed and checked for width and for refused characters. Numbers, dates and times are formatted
 * here and checked only for width. Reinicia restores the starting state for the next line.
 */
#include "efd/efd_construtor_linha.h"

#include "util/erros.h"
#include "util/palavras.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

// The explicit length 33 is needed because the data begins with a NUL, and a view built from the
// bare literal would stop there.
const std::string_view CaracteresInvalidos(
    "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f|",
    33);

namespace {
// Drops trailing bytes up to 0x20, which covers spaces and control characters. Bytes are compared
// as unsigned, so bytes from 0x80 up are kept.
std::string_view TiraFinal(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
    return s;
}
std::string_view Apara(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
    return TiraFinal(s);
}
std::int64_t I(long v) { return static_cast<std::int64_t>(v); }
}  // namespace

TEFD_LineBuilder::TEFD_LineBuilder() {
    MLinha.reserve(128);
    MLinha += '|';
}

void TEFD_LineBuilder::Reinicia() {
    MLinha.assign(1, '|');
    MQuantidade = 0;
    // The ignored list, its mask and MNaoGerarApos are cleared too, so settings from one line do
    // not carry over to the next.
    MIgnorados.clear();
    MMascaraIgnorados = 0;
    MNaoGerarApos = 0;
}

void TEFD_LineBuilder::SetIgnorados(std::vector<std::int32_t> v) {
    MIgnorados = std::move(v);
    // A new list zeroes the mask, so from then on fields are ignored only by the numbers in the
    // list.
    MMascaraIgnorados = 0;
}

bool TEFD_LineBuilder::CampoIgnorado() const {
    // n is the number the next field will get: with 3 fields already added, n is 4.
    const int n = MQuantidade + 1;
    // Numbers below 64 are tried first against bit n of the mask; any number not found there is
    // searched for in the list.
    if (n < 64 && (MMascaraIgnorados >> n) & 1u) return true;
    return std::find(MIgnorados.begin(), MIgnorados.end(), n) != MIgnorados.end();
}

void TEFD_LineBuilder::Acrescenta(std::string_view texto) {
    MLinha += texto;
    MLinha += '|';
    ++MQuantidade;
}

// Returns the offset of the first byte CaracterInvalido refuses, or npos. Text is screened eight
// bytes at a time; the first marked word and any tail are then scanned byte by byte. For example,
// a clean 20-byte text is screened as two words and its last 4 bytes are checked one by one.
std::size_t PrimeiroInvalido(std::string_view texto) {
    const char* p = texto.data();
    const std::size_t n = texto.size();
    std::size_t i = 0;
    // The word with the first control character or bar is looked at byte by byte, so that no borrow
    // between bytes can mislead.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (palavras::MarcasDeControle(w) | palavras::MarcasDeBarras(w)) break;
    }
    for (; i < n; ++i)
        if (CaracterInvalido(p[i])) return i;
    return std::string_view::npos;
}

void TEFD_LineBuilder::ValidaCampo(std::string_view texto, int VFTamanho) {
    // A width of zero or below skips the length check. The position in the message is 1-based.
    if (VFTamanho > 0 && static_cast<int>(texto.size()) > VFTamanho)
        throw EVaranex(Formata("O string \"%s\" ultrapassou o limite de %d caracteres.",
                               {TextoParaExibicao(texto), I(VFTamanho)}));
    const std::size_t i = PrimeiroInvalido(texto);
    if (i != std::string_view::npos)
        throw EVaranex(Formata("O string \"%s\" possui um caracter inválido na posição %d.",
                               {TextoParaExibicao(texto), I(static_cast<long>(i + 1))}));
}

void TEFD_LineBuilder::AddCampo(std::string_view texto, int VFTamanho) {
    if (CampoNaoGerado()) return;
    // Nothing to look at in an empty field, ignored or not.
    if (texto.empty()) {
        Acrescenta({});
        return;
    }
    if (CampoIgnorado()) {
        Acrescenta({});
        return;
    }
    // A bar inside a field would split the line, so it becomes a space in a copy, and that copy is
    // what gets checked and written.
    if (texto.find('|') != std::string_view::npos) {
        std::string t(texto);
        std::replace(t.begin(), t.end(), '|', ' ');
        ValidaCampo(t, VFTamanho);
        Acrescenta(t);
        return;
    }
    ValidaCampo(texto, VFTamanho);
    Acrescenta(texto);
}

void TEFD_LineBuilder::AddString(std::string_view S, int VFTamanho) {
    // Trailing blanks go before the width check, and the width passes through LimiteString.
    AddCampo(TiraFinal(S), LimiteString(VFTamanho));
}

void TEFD_LineBuilder::AddStringFixo(std::string_view S, int VFTamanho) {
    std::string_view t = TiraFinal(S);
    // Only a non-empty text that will really be written must match the width; empty, dropped and
    // ignored fields pass. For example, width 2 with "1 " trims to "1" and throws.
    if (!t.empty() && static_cast<int>(t.size()) != VFTamanho && !CampoNaoGerado() && !CampoIgnorado())
        throw EVaranex(Formata("O string \"%s\" é inválido. Seu tamanho precisa ser de exatamente %d caracteres.",
                               {TextoParaExibicao(t), I(VFTamanho)}));
    AddCampo(t, VFTamanho);
}

void TEFD_LineBuilder::AddInteiro(std::int64_t N, int VFTamanho) {
    char buf[24];
    // 24 bytes hold any int64, which needs at most 20 characters with its sign, so to_chars has
    // room and ec is not read.
    auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, N);
    (void)ec;
    AddCampoGerado(std::string_view(buf, static_cast<std::size_t>(fim - buf)), VFTamanho);
}

void TEFD_LineBuilder::AddInteiroFixo(std::int64_t N, int VFTamanho) {
    char buf[64];
    // Digits go into the middle of the buffer so that zeros can be prepended to the left: N = 7
    // with width 3 gives "007". At most 32 zeros fit.
    auto [fim, ec] = std::to_chars(buf + 32, buf + sizeof buf, N);
    (void)ec;
    char* inicio = buf + 32;
    while (fim - inicio < VFTamanho && inicio > buf) *--inicio = '0';
    AddCampoGerado(std::string_view(inicio, static_cast<std::size_t>(fim - inicio)), VFTamanho);
}

void TEFD_LineBuilder::AddCampoGerado(std::string_view texto, int VFTamanho) {
    // Digits, signs and separators made here: only the width can fail.
    if (CampoNaoGerado()) return;
    if (CampoIgnorado()) {
        Acrescenta({});
        return;
    }
    // Only a text longer than a positive width reaches ValidaCampo, whose length check then
    // throws; generated text needs no character test.
    if (VFTamanho > 0 && static_cast<int>(texto.size()) > VFTamanho) ValidaCampo(texto, VFTamanho);
    Acrescenta(texto);
}

void TEFD_LineBuilder::AddFloat(double N, int VFTamanho, int VFDecimais) {
    if (CampoNaoGerado()) return;
    if (CampoIgnorado()) {
        Acrescenta({});
        return;
    }
    // An amount past the largest a double holds would otherwise go out as a made-up "0,00".
    if (!std::isfinite(N)) throw EVaranex("O valor não é um número finito.");
    // MTemporario is reused for every amount. AcrescentaDecimal appends the number with VFDecimais
    // places.
    std::string& t = MTemporario;
    t.clear();
    AcrescentaDecimal(t, N, VFDecimais);
    AddCampoGerado(t, VFTamanho);
}

void TEFD_LineBuilder::AddDate(TData VFData) {
    // An empty date writes an empty field, still subject to the drop and ignore rules.
    if (VFData.Vazia()) {
        AddCampoGerado({}, 8);
        return;
    }
    int ano, mes, dia;
    DecodificaData(VFData, ano, mes, dia);
    // Digits are laid out as day, month, then a four-digit year.
    char buf[8] = {static_cast<char>('0' + dia / 10), static_cast<char>('0' + dia % 10),
                   static_cast<char>('0' + mes / 10), static_cast<char>('0' + mes % 10),
                   static_cast<char>('0' + ano / 1000 % 10), static_cast<char>('0' + ano / 100 % 10),
                   static_cast<char>('0' + ano / 10 % 10), static_cast<char>('0' + ano % 10)};
    // A year outside 1 to 9999 does not fit four digits, so the field is written empty instead.
    AddCampoGerado(std::string_view(buf, ano >= 1 && ano <= 9999 ? 8 : 0), 8);
}

void TEFD_LineBuilder::AddMesAno(int VFMesAno) { AddMesAno(std::to_string(VFMesAno)); }

void TEFD_LineBuilder::AddMesAno(std::string_view VFMesAno) {
    std::string_view a = Apara(VFMesAno);
    // An empty value, or "0", writes an empty field.
    if (a.empty() || a == "0") {
        AddCampo({}, 6);
        return;
    }
    std::string t(VFMesAno);
    // Without a slash, one is inserted after the first two characters; prefixed with "01/", the
    // text is then read as the first day of that month.
    if (t.find('/') == std::string::npos && t.size() >= 2) t.insert(2, "/");
    TData d;
    if (!TentaLerData("01/" + t, d))
        throw EVaranex(Formata("\"%s\" não é um valor mês/ano válido.", {TextoParaExibicao(VFMesAno)}));
    int ano, mes, dia;
    DecodificaData(d, ano, mes, dia);
    char buf[32];
    // Written back as a two-digit month followed by a four-digit year, whatever form was read.
    std::snprintf(buf, sizeof buf, "%02d%04d", mes, ano);
    AddCampo(buf, 6);
}

void TEFD_LineBuilder::AddAno(int VFAno) {
    if (VFAno <= 0) {
        AddCampo({}, 4);
        return;
    }
    char buf[32];
    // Years up to 100 are formatted with two digits, and the four digits written come from the
    // date TentaLerData produced.
    std::snprintf(buf, sizeof buf, VFAno <= 100 ? "01/01/%02d" : "01/01/%04d", VFAno);
    TData d;
    if (!TentaLerData(buf, d)) throw EVaranex(Formata("%d não é um ano válido.", {I(VFAno)}));
    int ano, mes, dia;
    DecodificaData(d, ano, mes, dia);
    std::snprintf(buf, sizeof buf, "%04d", ano);
    AddCampo(buf, 4);
}

void TEFD_LineBuilder::AddHora(std::string_view VFHora) {
    if (Apara(VFHora).empty()) {
        AddCampo({}, 6);
        return;
    }
    std::string t;
    // Colons are removed, the rest is trimmed and padded on the right to six characters, and
    // colons go back at 2 and 4. For example, "9:5" becomes "95", then "950000", then "95:00:00",
    // which is refused because hour 95 is past 23.
    for (char c : VFHora)
        if (c != ':') t += c;
    t = std::string(Apara(t));
    while (t.size() < 6) t += '0';
    if (t.size() >= 4) t.insert(4, ":");
    if (t.size() >= 2) t.insert(2, ":");
    bool ok = t.size() == 8 && t[2] == ':' && t[5] == ':';
    int partes[3] = {0, 0, 0};
    for (int p = 0; ok && p < 3; ++p) {
        for (int k = 0; k < 2; ++k) {
            char c = t[static_cast<std::size_t>(p * 3 + k)];
            if (c < '0' || c > '9') ok = false;
            else partes[p] = partes[p] * 10 + (c - '0');
        }
    }
    ok = ok && partes[0] < 24 && partes[1] < 60 && partes[2] < 60;
    if (!ok) throw EVaranex(Formata("\"%s\" não é um horário válido.", {TextoParaExibicao(t)}));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", partes[0], partes[1], partes[2]);
    AddCampo(buf, 6);
}

void TEFD_LineBuilder::AddTipo(TEFD_TipoRegistro VFTipo) {
    // A code of the layout's table: four letters and digits, nothing to look at.
    const std::string_view codigo = CodigoRegistro(VFTipo);
    // When SemRestricoes holds, the four-character code and its bar go in with one append.
    // Otherwise the code takes the same drop and ignore checks as any field.
    if (SemRestricoes() && codigo.size() == 4) {  // the usual line: the code and its bar in one go
        char campo[5];
        std::memcpy(campo, codigo.data(), 4);
        campo[4] = '|';
        MLinha.append(campo, 5);
        ++MQuantidade;
        return;
    }
    if (CampoNaoGerado()) return;
    Acrescenta(CampoIgnorado() ? std::string_view{} : codigo);
}

void TEFD_LineBuilder::AddVazio() { AddCampo({}, 0); }

std::string TEFD_LineBuilder::MascaraDecimais(int decimais) {
    // Two decimals give "#0.00"; zero or negative gives "#0".
    std::string m = "#0";
    if (decimais > 0) m += "." + std::string(static_cast<std::size_t>(decimais), '0');
    return m;
}

std::vector<std::string> TEFD_LineBuilder::Campos() const {
    std::vector<std::string> r;
    // Splits the line back into fields past the leading bar. This relies on every field ending in
    // a bar and on AddCampo having replaced any bar inside a field.
    std::size_t inicio = 1;
    for (int i = 0; i < MQuantidade; ++i) {
        std::size_t p = MLinha.find('|', inicio);
        r.emplace_back(MLinha.substr(inicio, p - inicio));
        inicio = p + 1;
    }
    return r;
}
