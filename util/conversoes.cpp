/*
 * Reads integers, decimals and dates from field texts and writes decimals and dates back, taking
 * separators and date order from the calling thread's regional settings at each call. Dates travel
 * as TData day counts: DiasDeCivil and DecodificaData convert between civil dates and days from
 * 01/01/1970, and the SPED offset moves that origin. Decimal reading tries an exact short form
 * first, then from_chars. Decimal writing takes an integer fast path near whole numbers, otherwise
 * rounding on 18 significant digits.
 */
#include "util/conversoes.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "util/configuracao_regional.h"
#include "util/erros.h"

namespace {
// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DiasDeCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March so the leap day ends the year; 1970-01-01 gives y 1969, era 4,
    // yoe 369, doy 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
// CodificaData subtracts it and DecodificaData adds it back, so 01/01/1970 is TData day 25569.
constexpr std::int64_t DiasEpocaSped = -25569;
// Each entry is an exact double, so LeDecimalCurto's single division and AcrescentaDecimal's
// scaling add no error of their own; the 22-place and 8-decimal caps keep indices in range.
constexpr double Potencias10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};  // 30/12/1899 counted from 01/01/1970

[[noreturn]] void FalhaInteiro(std::string_view t) {
    throw EVaranex(Formata("'%s' is not a valid integer value", {TextoParaExibicao(t)}));
}

// Only leading blanks are skipped, so a trailing blank fails like any non-digit. The magnitude is
// gathered unsigned so that a negative one past maximo can still be read.
std::int64_t LeInteiro(std::string_view t, std::int64_t minimo, std::int64_t maximo) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negativo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativo = t[i++] == '-';
    if (i == t.size()) FalhaInteiro(t);
    unsigned long long v = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c < '0' || c > '9') FalhaInteiro(t);
        if (v > (std::numeric_limits<unsigned long long>::max() - 9) / 10) FalhaInteiro(t);
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (!negativo && v > static_cast<unsigned long long>(maximo)) FalhaInteiro(t);
    // With the 32-bit range "-2147483648" passes here while "2147483648" fails at the check above.
    if (negativo && v > static_cast<unsigned long long>(maximo) + 1) FalhaInteiro(t);
    std::int64_t r = negativo ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    if (r < minimo) FalhaInteiro(t);
    return r;
}

// Up to 15 significant digits and no exponent: mantissa and power of ten are exact doubles, so one
// division gives the correctly rounded value. False when the digits are not of that short form.
bool LeDecimalCurto(std::string_view digitos, char sepDecimal, bool negativo, double& valor) {
    unsigned long long m = 0;
    int quantos = 0, significativos = 0, casas = 0;
    bool ponto = false;
    for (const char c : digitos) {
        if (c >= '0' && c <= '9') {
            ++quantos;
            if (m != 0 || c != '0') ++significativos;
            m = m * 10 + static_cast<unsigned>(c - '0');
            if (ponto) ++casas;
            // Past 15 significant digits the mantissa may no longer be an exact double; past 22
            // places the power leaves the table.
            if (significativos > 15 || casas > 22) return false;
        } else if (c == sepDecimal && !ponto) {
            ponto = true;
        } else {
            return false;
        }
    }
    if (quantos == 0) return false;
    double v = static_cast<double>(m);
    // E.g. "1,5": m 15, casas 1, and 15 / 10 gives 1.5.
    if (casas > 0) v /= Potencias10[casas];
    valor = negativo ? -v : v;
    return true;
}

// Any length and an exponent: the digits rewritten for from_chars, which rounds correctly.
bool LeDecimalLongo(std::string_view digitos, char sepDecimal, bool negativo, double& valor) {
    // from_chars reads only '.' as the decimal point, so the text is copied with the separator
    // replaced and a '+' sign dropped.
    char buf[128];
    std::size_t n = 0;
    if (negativo) buf[n++] = '-';
    int quantos = 0;
    bool ponto = false;
    std::size_t i = 0;
    const std::size_t fim = digitos.size();
    for (; i < fim; ++i) {
        char c = digitos[i];
        if (c >= '0' && c <= '9') {
            if (n >= sizeof(buf) - 8) return false;
            buf[n++] = c;
            ++quantos;
        } else if (c == sepDecimal && !ponto) {
            ponto = true;
            buf[n++] = '.';
        } else {
            break;
        }
    }
    if (quantos == 0) return false;
    if (i < fim && (digitos[i] == 'e' || digitos[i] == 'E')) {
        buf[n++] = 'e';
        ++i;
        if (i < fim && (digitos[i] == '+' || digitos[i] == '-')) {
            if (digitos[i] == '-') buf[n++] = '-';
            ++i;
        }
        int expoente = 0;
        for (; i < fim && digitos[i] >= '0' && digitos[i] <= '9'; ++i) {
            if (n >= sizeof(buf) - 1) return false;
            buf[n++] = digitos[i];
            ++expoente;
        }
        if (expoente == 0) return false;
    }
    if (i != fim) return false;
    auto [p, ec] = std::from_chars(buf, buf + n, valor);
    return ec == std::errc() && p == buf + n && std::isfinite(valor);
}

// Reads [blanks][sign]digits[sep digits][e[sign]digits][blanks] with the given decimal separator: the
// short form exactly on its own, anything else through from_chars.
bool LeDecimal(std::string_view t, char sepDecimal, double& valor) {
    // Blanks are trimmed at both ends but not between sign and digits, so "- 5" fails.
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    std::size_t fim = t.size();
    while (fim > i && t[fim - 1] == ' ') --fim;
    bool negativo = false;
    if (i < fim && (t[i] == '+' || t[i] == '-')) negativo = t[i++] == '-';
    const std::string_view digitos = t.substr(i, fim - i);
    // The short form needs no copy; exponents and longer mantissas fall through to from_chars.
    return LeDecimalCurto(digitos, sepDecimal, negativo, valor) || LeDecimalLongo(digitos, sepDecimal, negativo, valor);
}

int AnoAtual() {
    using namespace std::chrono;
    // system_clock counts from the UTC epoch, so this is the UTC calendar year.
    return static_cast<int>(year_month_day{floor<days>(system_clock::now())}.year());
}
}  // namespace

TData CodificaData(int ano, int mes, int dia) {
    // No validation: an impossible month or day still yields a count, so TentaLerData checks
    // DataValida first.
    return TData{static_cast<std::int32_t>(DiasDeCivil(ano, static_cast<unsigned>(mes), static_cast<unsigned>(dia)) -
                                           DiasEpocaSped)};
}

void DecodificaData(TData d, int& ano, int& mes, int& dia) {
    // Inverse of DiasDeCivil; e.g. Dias 25569 gives z 719468, which decodes to 1970-01-01.
    std::int64_t z = d.Dias + DiasEpocaSped + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    dia = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    ano = static_cast<int>(y + (mes <= 2));
}

bool DataValida(int ano, int mes, int dia) {
    // Years run 1..9999; 29 February passes only in leap years, so 2000 accepts it and 1900 does
    // not.
    if (ano < 1 || ano > 9999 || mes < 1 || mes > 12 || dia < 1) return false;
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    int maximo = dias[mes - 1] + (mes == 2 && bissexto ? 1 : 0);
    return dia <= maximo;
}

std::int64_t TextoParaInteiro(std::string_view texto) {
    return LeInteiro(texto, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

std::int64_t TextoParaInteiro64(std::string_view texto) {
    return LeInteiro(texto, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

double TextoParaDecimal(std::string_view texto) {
    // Empty reads as 0 here, whereas a text of blanks throws and TentaTextoParaDecimal fails on
    // empty.
    if (texto.empty()) return 0;
    const auto& cfg = ConfiguracaoRegional();
    std::string semMilhar;
    std::string_view t = texto;
    // Every thousands separator is dropped wherever it stands: "1.2.34,5" reads as 1234.5, and an
    // error message shows the stripped text.
    if (texto.find(cfg.SeparadorMilhar) != std::string_view::npos) {
        semMilhar.reserve(texto.size());
        for (char c : texto)
            if (c != cfg.SeparadorMilhar) semMilhar += c;
        t = semMilhar;
    }
    double v;
    if (!LeDecimal(t, cfg.SeparadorDecimal, v))
        throw EVaranex(Formata("'%s' is not a valid floating point value", {TextoParaExibicao(t)}));
    return v;
}

bool TentaTextoParaDecimal(std::string_view texto, double& valor) {
    return LeDecimal(texto, ConfiguracaoRegional().SeparadorDecimal, valor);
}

double TextoParaDecimalOuZero(std::string_view texto) {
    double v;
    return TentaTextoParaDecimal(texto, v) ? v : 0.0;
}

bool TentaLerData(std::string_view texto, TData& data) {
    const auto& cfg = ConfiguracaoRegional();
    int partes[3];
    int digitos[3];
    std::size_t i = 0;
    while (i < texto.size() && texto[i] == ' ') ++i;
    // Each part takes one to four digits; reading stops at a fifth so an overlong part is rejected
    // before v can overflow.
    for (int p = 0; p < 3; ++p) {
        if (p > 0) {
            if (i >= texto.size() || texto[i] != cfg.SeparadorData) return false;
            ++i;
        }
        int v = 0, n = 0;
        while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9' && n < 5) {
            v = v * 10 + (texto[i] - '0');
            ++i;
            ++n;
        }
        if (n == 0 || n > 4) return false;
        partes[p] = v;
        digitos[p] = n;
    }
    while (i < texto.size() && texto[i] == ' ') ++i;
    if (i != texto.size()) return false;
    int ano, mes, dia, digitosAno;
    switch (cfg.OrdemData) {
        case TOrdemData::DiaMesAno: dia = partes[0]; mes = partes[1]; ano = partes[2]; digitosAno = digitos[2]; break;
        case TOrdemData::MesDiaAno: mes = partes[0]; dia = partes[1]; ano = partes[2]; digitosAno = digitos[2]; break;
        default: ano = partes[0]; mes = partes[1]; dia = partes[2]; digitosAno = digitos[0]; break;
    }
    // Only one- or two-digit years are widened, so "099" stays year 99. With limite 1975, 75 gives
    // 1975 and 74 gives 2074.
    if (digitosAno <= 2) {
        // Two-digit years fall in the hundred years that end 50 years after the current one.
        int atual = AnoAtual();
        int limite = atual - 50;
        ano += (limite / 100) * 100;
        if (ano < limite) ano += 100;
    }
    if (!DataValida(ano, mes, dia)) return false;
    data = CodificaData(ano, mes, dia);
    return true;
}

TData TextoParaData(std::string_view item) {
    // A part starting past the end comes out empty and substr shortens one running past it, so a
    // short item fails in TentaLerData instead of throwing out_of_range.
    auto pedaco = [&](std::size_t inicio, std::size_t n) {
        return inicio < item.size() ? item.substr(inicio, n) : std::string_view{};
    };
    std::string t;
    t.reserve(10);
    // E.g. "01011970" becomes "01/01/1970"; characters past the eighth are ignored, and under
    // MesDiaAno the first pair is read as the month.
    t += pedaco(0, 2);
    t += '/';
    t += pedaco(2, 2);
    t += '/';
    t += pedaco(4, 4);
    TData d;
    if (!TentaLerData(t, d)) throw EVaranex(Formata("'%s' is not a valid date", {TextoParaExibicao(t)}));
    return d;
}

namespace {
// Writes n (non-negative) with exactly 'decimais' digits after the separator.
void AcrescentaInteiroComDecimais(std::string& destino, unsigned long long n, int decimais, char sep) {
    char buf[48];
    int p = static_cast<int>(sizeof buf);
    int escritos = 0;
    do {
        // The separator goes in after 'decimais' digits and the loop runs until one digit precedes
        // it: n 5 with 2 decimals writes '5', '0', ',', '0', giving "0,05".
        if (escritos == decimais && decimais > 0) buf[--p] = sep;
        buf[--p] = static_cast<char>('0' + n % 10);
        n /= 10;
        ++escritos;
    } while (n > 0 || escritos <= decimais);
    destino.append(buf + p, sizeof buf - static_cast<std::size_t>(p));
}

// Exact path: the value's first 18 significant digits, then a half rounding away from zero.
void AcrescentaDecimalExato(std::string& destino, double valor, int decimais, char sep) {
    char buf[64];
    // Precision 17 in scientific form gives 18 significant digits with one before the point, so
    // the exponent is that of the first digit.
    auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 17);
    (void)ec;
    char digitos[20];
    int nd = 0;
    const char* k = buf;
    for (; k < fim && *k != 'e'; ++k)
        if (*k >= '0' && *k <= '9') digitos[nd++] = *k;
    // The exponent ends where to_chars stopped: the buffer has no terminating NUL to read up to.
    int expoente = 0;
    if (k < fim) {
        const char* e = k + 1;
        if (e < fim && *e == '+') ++e;
        std::from_chars(e, fim, expoente);
    }
    // Zero becomes the single digit 0; since -0.0 == 0 and the sign below needs valor < 0,
    // negative zero prints without '-'.
    if (valor == 0) expoente = 0, nd = 1, digitos[0] = '0';
    // Digit i has weight 10^(expoente - i); keep those whose weight is at least 10^-decimais.
    const int manter = expoente + 1 + decimais;
    std::string inteiro;
    // E.g. 0.125 with 2 decimals: expoente -1, manter 2, inteiro "12", next digit '5' makes "13",
    // written "0,13".
    if (manter > 0) {
        for (int i = 0; i < manter; ++i) inteiro += i < nd ? digitos[i] : '0';
        // Only the first dropped digit decides, so a 5 rounds the magnitude up; a carry through
        // all nines adds a digit, "99" becoming "100".
        if (manter < nd && digitos[manter] >= '5') {
            int i = static_cast<int>(inteiro.size()) - 1;
            while (i >= 0 && inteiro[static_cast<std::size_t>(i)] == '9') inteiro[static_cast<std::size_t>(i--)] = '0';
            if (i < 0) inteiro.insert(inteiro.begin(), '1');
            else ++inteiro[static_cast<std::size_t>(i)];
        }
    } else if (manter == 0 && digitos[0] >= '5') {
        inteiro = "1";
    }
    std::size_t p = inteiro.find_first_not_of('0');
    inteiro = p == std::string::npos ? std::string("0") : inteiro.substr(p);
    if (static_cast<int>(inteiro.size()) <= decimais) inteiro.insert(0, static_cast<std::size_t>(decimais) + 1 - inteiro.size(), '0');
    // A value rounded to zero gets no sign: -0.001 with 2 decimals gives "0,00".
    if (valor < 0 && inteiro.find_first_not_of('0') != std::string::npos) destino += '-';
    const std::size_t nInt = inteiro.size() - static_cast<std::size_t>(decimais);
    destino.append(inteiro, 0, nInt);
    if (decimais > 0) {
        destino += sep;
        destino.append(inteiro, nInt, std::string::npos);
    }
}
}  // namespace

void AcrescentaDecimal(std::string& destino, double valor, int decimais) {
    // Negative decimals mean none; NaN and infinity are written as 0.
    if (decimais < 0) decimais = 0;
    const char sep = ConfiguracaoRegional().SeparadorDecimal;
    if (!std::isfinite(valor)) valor = 0;
    // Fast path: when valor * 10^decimais lies within 1e-4 of a whole number n, its first 18 significant
    // digits round to n at that place whatever they are, so n is the exact answer.
    if (decimais <= 8) {
        // The caps keep the table index in range and n exact within unsigned long long. E.g. 1.5
        // with 2 decimals scales to 150, within the margin, written "1,50"; 0.125 scales to 12.5,
        // half a unit off, and takes the exact path.
        const double escalado = std::fabs(valor) * Potencias10[decimais];
        if (escalado < 1e15) {
            const double n = std::nearbyint(escalado);
            if (std::fabs(escalado - n) < 1e-4) {
                const auto inteiro = static_cast<unsigned long long>(n);
                if (valor < 0 && inteiro != 0) destino += '-';
                AcrescentaInteiroComDecimais(destino, inteiro, decimais, sep);
                return;
            }
        }
    }
    AcrescentaDecimalExato(destino, valor, decimais, sep);
}

std::string FormataDecimal(double valor, int decimais) {
    std::string r;
    AcrescentaDecimal(r, valor, decimais);
    return r;
}

std::string FormataDataDDMMAAAA(TData d) {
    if (d.Vazia()) return {};
    int a, m, dd;
    DecodificaData(d, a, m, dd);
    char buf[16];
    // Digits only, day first: the ddmmyyyy layout TextoParaData reads back.
    std::snprintf(buf, sizeof buf, "%02d%02d%04d", dd, m, a);
    return buf;
}

std::string FormataDecimalComMilhar(double valor, int decimais) {
    const auto& cfg = ConfiguracaoRegional();
    std::string s = FormataDecimal(valor, decimais);
    bool negativo = !s.empty() && s[0] == '-';
    std::size_t inicio = negativo ? 1 : 0;
    std::size_t fimInt = s.find(cfg.SeparadorDecimal, inicio);
    if (fimInt == std::string::npos || decimais <= 0) fimInt = s.size();
    std::string r = negativo ? "-" : "";
    std::size_t nInt = fimInt - inicio;
    for (std::size_t i = 0; i < nInt; ++i) {
        r += s[inicio + i];
        std::size_t resta = nInt - i - 1;
        // A separator follows each digit with a multiple of three digits after it: "1500,00" gives
        // "1.500,00" and "-1234567" gives "-1.234.567".
        if (resta > 0 && resta % 3 == 0) r += cfg.SeparadorMilhar;
    }
    r.append(s, fimInt, std::string::npos);
    return r;
}
