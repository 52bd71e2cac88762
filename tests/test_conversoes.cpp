// Cutting lines into items and converting items, under the Brazilian settings and under others.
#include <gtest/gtest.h>

#include "apoio/registros.h"
#include "consolidation/FuncoesVaranex.h"
#include "efd/efd_bloco_M_pis.h"
#include "util/configuracao_regional.h"
#include "util/erros.h"
#include "util/palavras.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Reads every item in index order up to Count, which cuts the whole line.
std::vector<std::string> Itens(const std::string& linha) {
    TItensLinha it(linha);
    std::vector<std::string> r;
    for (int i = 0; i < it.Count(); ++i) r.emplace_back(it[i]);
    return r;
}

using apoio::Erro;

TEST(CorteDeLinha, ItemsAsTheLineGivesThem) {
    using V = std::vector<std::string>;
    // A leading bar gives an empty first item, and a single trailing bar adds no item.
    EXPECT_EQ(Itens("|C100|0|1||55|"), (V{"", "C100", "0", "1", "", "55"}));
    EXPECT_EQ(Itens("|C100|0||"), (V{"", "C100", "0", ""}));  // an empty last field is an item
    EXPECT_EQ(Itens("|C100|0"), (V{"", "C100", "0"}));        // no bar at the end
    EXPECT_EQ(Itens("X|0000|"), (V{"X", "0000"}));
    // An empty line, and a lone bar, still give one empty item.
    EXPECT_EQ(Itens(""), (V{""}));
    EXPECT_EQ(Itens("sem barra"), (V{"sem barra"}));
    EXPECT_EQ(Itens("|"), (V{""}));
    // An index at or past Count throws, and the message names the index asked for.
    EXPECT_EQ(Erro([] { TItensLinha("|C100|")[2]; }), "List index out of bounds (2)");
    // Gives item 1, or an empty text when the line has no bar.
    EXPECT_EQ(CodigoDaLinha("|C100|0|"), "C100");
    EXPECT_EQ(CodigoDaLinha("|9999"), "9999");
    EXPECT_EQ(CodigoDaLinha("nada"), "");
}

// Lines cut a block of 64 bytes at a time (the last bytes a block filled up), a bar at every place, among
// bytes that differ from a bar only in their top bit or in one low bit: the items a byte-by-byte cut gives.
TEST(CorteDeLinha, LongLinesCutAsByteByByte) {
    // Reference cut: split at each bar. The text after the last bar is an item only when it is
    // non-empty, or when no item was found at all. This is how "|" yields one empty item, not two.
    auto porByte = [](const std::string& linha) {
        std::vector<std::string> r;
        std::size_t inicio = 0;
        for (std::size_t p = 0; p < linha.size(); ++p)
            if (linha[p] == '|') {
                r.push_back(linha.substr(inicio, p - inicio));
                inicio = p + 1;
            }
        if (inicio < linha.size() || r.empty()) r.push_back(linha.substr(inicio));
        return r;
    };
    const char bytes[] = {'|', 'a', '\xFC', '\x7D', '\x7E', '\x3C', '\0', '\xFF', '1', ','};
    // A fixed seed and a linear congruential step make every failing case reproducible by its
    // number.
    std::uint32_t semente = 12345;
    for (int caso = 0; caso < 3000; ++caso) {
        std::string linha;
        // Short lines, and lines of some blocks of 64 bytes with what is left after them.
        const std::size_t tamanho = static_cast<std::size_t>(caso % 3 == 2 ? caso % 211 : caso % 41);
        for (std::size_t i = 0; i < tamanho; ++i) {
            semente = semente * 1664525u + 1013904223u;
            // The top 8 bits of the state pick the byte. When caso % 3 == 0, only the first two
            // table entries (a bar and a letter) are used.
            linha += bytes[(semente >> 24) % (caso % 3 == 0 ? 2 : sizeof bytes)];
        }
        const std::vector<std::string> esperados = porByte(linha);
        EXPECT_EQ(Itens(linha), esperados) << caso;
        // Cut one item at a time, the cut stopping and going on inside a word; a control character in an
        // item cut is always told.
        TItensLinha passo(linha);
        bool controle = false;
        for (std::size_t k = 0; k < esperados.size(); ++k) {
            ASSERT_EQ(passo[static_cast<int>(k)], esperados[k]) << caso << " item " << k;
            ASSERT_EQ(passo.QuantidadeCortada(), static_cast<int>(k) + 1) << caso << " item " << k;
            // Once an item holding a NUL has been cut, CortadosSemControle must report false from
            // then on.
            controle = controle || esperados[k].find('\0') != std::string::npos;
            if (controle) {
                ASSERT_FALSE(passo.CortadosSemControle()) << caso << " item " << k;
            }
        }
        // After the last item, the flag is true exactly when the line has no NUL.
        EXPECT_EQ(passo.CortadosSemControle(), linha.find('\0') == std::string::npos) << caso;
        EXPECT_EQ(passo.Count(), static_cast<int>(esperados.size())) << caso;
    }
}

// A block of 64 bytes tested at once, on this machine's instructions and word by word: every byte value at
// every place, alone among letters and among bars, tells its bar and whether a control character is there.
TEST(CorteDeLinha, BlockOf64BytesAsByteByByte) {
    // A run over each of three backgrounds: letters, bars, and a byte above 127 that must not
    // count as a control character.
    for (const char fundo : {'a', '|', '\x80'})
        for (int valor = 0; valor < 256; ++valor)
            for (int lugar = 0; lugar < 64; ++lugar) {
                char bloco[64];
                std::fill(std::begin(bloco), std::end(bloco), fundo);
                bloco[lugar] = static_cast<char>(valor);
                std::uint64_t barras = 0;
                bool controle = false;
                for (int i = 0; i < 64; ++i) {
                    // Bit i stands for byte i of the block, so the mask follows memory order.
                    barras |= std::uint64_t{bloco[i] == '|'} << i;
                    // Control here means any unsigned byte below 0x20.
                    controle = controle || static_cast<unsigned char>(bloco[i]) < 0x20;
                }
                const palavras::TBloco64 simd = palavras::Bloco64(bloco);
                ASSERT_EQ(simd.Barras, barras) << valor << " at " << lugar;
                ASSERT_EQ(simd.Controle, controle) << valor << " at " << lugar;
                // The word-by-word form is checked only where words load least-significant byte
                // first, since only there does its bit order match memory order.
                if constexpr (std::endian::native == std::endian::little) {
                    const palavras::TBloco64 palavras = palavras::Bloco64PorPalavras(bloco);
                    ASSERT_EQ(palavras.Barras, barras) << valor << " at " << lugar;
                    ASSERT_EQ(palavras.Controle, controle) << valor << " at " << lugar;
                }
            }
}

// The line break and a byte above 127 searched sixteen bytes at a time: for every length and every place of
// the byte (or none), what a byte-by-byte search finds; bytes next to them in value are no match.
TEST(CorteDeLinha, LineBreakAndHighByteFoundAsByteByByte) {
    for (const char alvo : {'\n', '\r', '\x80', '\xFF'})
        for (std::size_t tamanho = 0; tamanho <= 70; ++tamanho)
            for (std::size_t lugar = 0; lugar <= tamanho; ++lugar) {
                // When lugar equals tamanho no target is placed, so the searches must report the
                // length.
                std::string bytes(tamanho, '\x7F');
                for (std::size_t i = 0; i < tamanho; i += 3) bytes[i] = i % 2 ? '\x0B' : '\x0E';
                if (lugar < tamanho) bytes[lugar] = alvo;
                const std::size_t quebra = bytes.find_first_of("\r\n");
                // PrimeiraQuebra stops at either CR or LF and returns the length when there is
                // neither.
                ASSERT_EQ(palavras::PrimeiraQuebra(bytes.data(), tamanho), quebra == std::string::npos ? tamanho : quebra)
                    << int(alvo) << " " << tamanho << " " << lugar;
                const auto primeiroAlto = std::find_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
                // With no byte above 127, find_if yields end, so the expected value is tamanho.
                ASSERT_EQ(palavras::PrimeiroAlto(bytes.data(), tamanho), static_cast<std::size_t>(primeiroAlto - bytes.begin()))
                    << int(alvo) << " " << tamanho << " " << lugar;
            }
}

// Items are cut as they are asked for: in any order they are those of the whole line, and the line holds
// only those asked (and one more, to know whether there are more).
TEST(CorteDeLinha, ItemsAskedInAnyOrderAndNoMoreCut) {
    const std::string linhas[] = {"|C100|0|1||55|", "|C100|0||", "|C100|0", "X|0000|", "", "sem barra", "|", "||||||"};
    for (const std::string& linha : linhas) {
        const std::vector<std::string> todos = Itens(linha);
        // primeiro runs one past the last item, so Existe is also checked where it must be false.
        for (int primeiro = 0; primeiro <= static_cast<int>(todos.size()); ++primeiro) {
            TItensLinha it(linha);
            EXPECT_EQ(it.Existe(primeiro), primeiro < static_cast<int>(todos.size())) << linha << " " << primeiro;
            // Existe(n) may cut item n and at most one more, never the rest of the line.
            EXPECT_LE(it.QuantidadeCortada(), primeiro + 1) << linha;
            // Reading from the last index down means the first request cuts everything. Every
            // earlier item must still read the same afterwards.
            for (int n = static_cast<int>(todos.size()) - 1; n >= 0; --n) EXPECT_EQ(it[n], todos[static_cast<std::size_t>(n)]) << linha;
            EXPECT_EQ(it.Count(), static_cast<int>(todos.size())) << linha;
        }
    }
    // A leading bar and a million more give 1,000,001 items: an empty one, "M200", then 999,999
    // empty items between bars. The trailing bar adds none.
    const std::string barras = "|M200" + std::string(1'000'000, '|');
    TItensLinha it(barras);
    EXPECT_EQ(it.Codigo(), "M200");
    // Asking for item 13 cuts items 0 to 13, which is 14.
    EXPECT_EQ(it[13], "");
    EXPECT_EQ(it.QuantidadeCortada(), 14);
    // Cuts through item 20 and returns the number of items then cut, 21.
    EXPECT_EQ(it.QuantidadeAte(20), 21);
    EXPECT_EQ(it.QuantidadeCortada(), 21);
    // Count cuts to the end of the line.
    EXPECT_EQ(it.Count(), 1'000'001);
}

// A record read from a line of a million bars cuts no further than its last field and one more.
TEST(CorteDeLinha, RecordReadFromAnEndlessLineCutsOnlyItsFields) {
    const std::string barras = "|M200" + std::string(1'000'000, '|');
    TEFD_Registro_M200 r;
    TItensLinha it(barras);
    // Reading the fields must stop within the record's last field plus one more item, as the check
    // below bounds.
    r.LeCampos(it);
    EXPECT_LE(it.QuantidadeCortada(), r.UltimoCampo() + 2);
    // An empty decimal field reads as 0.
    EXPECT_EQ(r.Decimal(2), 0);
}

TEST(FuncoesVaranex, ReplaceAndContain) {
    // Occurrences are replaced left to right without rescanning the inserted text, so "a" to "aa"
    // on "aaa" ends after three replacements. An empty pattern leaves the text as it is.
    EXPECT_EQ(SubstituiTodos("|a|b|", "|", "\r"), "\ra\rb\r");
    EXPECT_EQ(SubstituiTodos("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(SubstituiTodos("abc", "", "x"), "abc");
    // The search is case-sensitive: "r$" is not found in "R$".
    EXPECT_TRUE(ContemTexto("R$", "Valor R$100,00"));
    EXPECT_FALSE(ContemTexto("r$", "Valor R$100,00"));
}

// Under the default settings a comma is the decimal separator and a point groups thousands.
TEST(Conversoes, BrazilianSettings) {
    EXPECT_EQ(TextoParaInteiro("42"), 42);
    EXPECT_EQ(TextoParaInteiro("-7"), -7);
    EXPECT_EQ(TextoParaInteiro64("123456789012"), 123456789012LL);
    EXPECT_DOUBLE_EQ(TextoParaDecimal("1234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(TextoParaDecimal("1.234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(TextoParaDecimal(""), 0.0);
    EXPECT_DOUBLE_EQ(TextoParaDecimal("-0,5"), -0.5);
    EXPECT_DOUBLE_EQ(TextoParaDecimalOuZero("1.234,56"), 0.0);  // lenient form keeps the thousands separator
    EXPECT_DOUBLE_EQ(TextoParaDecimalOuZero("abc"), 0.0);
    EXPECT_DOUBLE_EQ(TextoParaDecimalOuZero("12,5"), 12.5);
    // Dates are read as day, month, year; 29 February is accepted in a leap year.
    EXPECT_EQ(TextoParaData("05032024"), CodificaData(2024, 3, 5));
    EXPECT_EQ(TextoParaData("29022024"), CodificaData(2024, 2, 29));
    EXPECT_EQ(FormataDataDDMMAAAA(CodificaData(2024, 3, 5)), "05032024");
    // Groups of three are marked from the units leftward. 15 gets no separator, and the sign stays
    // in front.
    EXPECT_EQ(FormataDecimalComMilhar(1500, 2), "1.500,00");
    EXPECT_EQ(FormataDecimalComMilhar(-1234567.891, 2), "-1.234.567,89");
    EXPECT_EQ(FormataDecimalComMilhar(15, 2), "15,00");
}

TEST(Conversoes, FailuresAndTheirMessages) {
    EXPECT_EQ(Erro([] { TextoParaInteiro(""); }), "'' is not a valid integer value");
    EXPECT_EQ(Erro([] { TextoParaInteiro("12a"); }), "'12a' is not a valid integer value");
    // A value past the int range is refused with the same message as a non-digit.
    EXPECT_EQ(Erro([] { TextoParaInteiro("99999999999"); }), "'99999999999' is not a valid integer value");
    EXPECT_EQ(Erro([] { TextoParaDecimal("1,2,3"); }), "'1,2,3' is not a valid floating point value");
    EXPECT_EQ(Erro([] { TextoParaDecimal("abc"); }), "'abc' is not a valid floating point value");
    // The message slices the text as 2+2+4 characters around slashes. "2024-03-05" becomes
    // "20/24/-03-", and an empty text becomes "//".
    EXPECT_EQ(Erro([] { TextoParaData("31022024"); }), "'31/02/2024' is not a valid date");
    EXPECT_EQ(Erro([] { TextoParaData(""); }), "'//' is not a valid date");
    EXPECT_EQ(Erro([] { TextoParaData("2024-03-05"); }), "'20/24/-03-' is not a valid date");
}

TEST(Conversoes, OtherSettingsReadTheSameTextsDifferently) {
    TConfiguracaoRegional americana;
    americana.SeparadorDecimal = '.';
    americana.SeparadorMilhar = ',';
    americana.OrdemData = TOrdemData::MesDiaAno;
    TConfiguracaoRegionalTemporaria t(americana);
    // With a point as decimal separator, the comma is read as a thousands mark and dropped, so
    // "1234,56" reads 123456.
    EXPECT_DOUBLE_EQ(TextoParaDecimal("1234,56"), 123456.0);
    EXPECT_DOUBLE_EQ(TextoParaDecimal("1,234.56"), 1234.56);
    // Month comes first, so "05032024" is May 3.
    EXPECT_EQ(TextoParaData("05032024"), CodificaData(2024, 5, 3));
    // FormataDecimal writes no thousands separator.
    EXPECT_EQ(FormataDecimal(1234.5, 2), "1234.50");
}

TEST(Conversoes, BrazilianByDefaultWhateverTheLocale) {
    // The process locale is set to "C" to show the defaults do not follow it.
    std::setlocale(LC_ALL, "C");
    const auto c = ConfiguracaoRegional();
    EXPECT_EQ(c.SeparadorDecimal, ',');
    EXPECT_EQ(c.SeparadorMilhar, '.');
    EXPECT_EQ(c.OrdemData, TOrdemData::DiaMesAno);
    EXPECT_EQ(c.SeparadorData, '/');
    EXPECT_EQ(FormataDecimal(0.5, 2), "0,50");
}

TEST(Conversoes, DecimalFormattingRoundsHalvesAwayFromZero) {
    struct Caso {
        double valor;
        int decimais;
        const char* texto;
    };
    // Halves round away from zero on the double's exact value. 1.005, 2.675 and 0.045 are stored
    // just below the half and round down. -0.0 prints with no sign.
    const Caso casos[] = {
        {2.5, 0, "3"},          {-2.5, 0, "-3"},        {0.5, 0, "1"},           {1.005, 2, "1,00"},
        {2.675, 2, "2,67"},     {1.0049999999999999, 2, "1,00"},              {0.045, 2, "0,04"},
        {123456789.125, 2, "123456789,13"},              {1e-10, 2, "0,00"},     {99.999, 2, "100,00"},
        {1.65, 4, "1,6500"},    {7.6, 4, "7,6000"},     {0, 0, "0"},             {-0.0, 2, "0,00"},
        {1e20, 2, "100000000000000000000,00"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormataDecimal(c.valor, c.decimais), c.texto) << c.valor;
}

}  // namespace

namespace {

// The rule written the slow way: 18 significant digits by printf, then a half away from zero.
std::string Referencia(double valor, int decimais) {
    char buf[64];
    // "%.17e" gives one digit before the point and 17 after, 18 significant digits. The sign is
    // handled at the end.
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(valor));
    std::string digitos;
    const char* k = buf;
    // Keeps only the digits before the 'e'; the exponent is read after it.
    for (; *k && *k != 'e'; ++k)
        if (*k >= '0' && *k <= '9') digitos += *k;
    int expoente = std::atoi(k + 1);
    // printf writes zero with exponent 0 as well, but forcing it keeps the digit list to a single
    // "0".
    if (valor == 0) expoente = 0, digitos = "0";
    // The number of digits kept through the last decimal. For 1234.5 with 2 decimals, the exponent
    // is 3, so 6 digits are kept: "123450".
    const int manter = expoente + 1 + decimais;
    std::string n;
    if (manter > 0) {
        for (int i = 0; i < manter; ++i)
            n += i < static_cast<int>(digitos.size()) ? digitos[static_cast<std::size_t>(i)] : '0';
        // The next digit decides the round-up, which carries through nines. For 99.999 with 2
        // decimals, "9999" becomes "10000", giving "100,00".
        if (manter < static_cast<int>(digitos.size()) && digitos[static_cast<std::size_t>(manter)] >= '5') {
            int i = static_cast<int>(n.size()) - 1;
            while (i >= 0 && n[static_cast<std::size_t>(i)] == '9') n[static_cast<std::size_t>(i--)] = '0';
            if (i < 0) n.insert(n.begin(), '1');
            else ++n[static_cast<std::size_t>(i)];
        }
    } else if (manter == 0 && digitos[0] >= '5') {
        n = "1";
    }
    n.erase(0, std::min(n.find_first_not_of('0'), n.size()));
    // Pads to decimais + 1 digits so at least one digit stands before the comma: "1" with 2
    // decimals becomes "001".
    if (static_cast<int>(n.size()) <= decimais) n.insert(0, static_cast<std::size_t>(decimais) + 1 - n.size(), '0');
    // A minus is written only if a non-zero digit remains, so -0.001 gives "0,00".
    std::string r = (valor < 0 && n.find_first_not_of('0') != std::string::npos) ? "-" : "";
    r += n.substr(0, n.size() - static_cast<std::size_t>(decimais));
    if (decimais > 0) r += "," + n.substr(n.size() - static_cast<std::size_t>(decimais));
    return r;
}

TEST(Conversoes, FormattingAgreesWithTheRuleOnManyValues) {
    // Fixed seeds make failures repeatable.
    std::mt19937_64 gerador(20261212);
    std::uniform_int_distribution<long long> centavos(-10000000000LL, 10000000000LL);
    std::uniform_real_distribution<double> qualquer(-1e7, 1e7);
    for (int i = 0; i < 200000; ++i) {
        // Decimals 0 to 6 are tried in turn.
        const int decimais = i % 7;
        // Whole cents, arbitrary doubles, thousandths plus half a thousandth, and small fractions.
        // The third kind sits on the halfway point when 3 decimals are asked for.
        double valores[] = {static_cast<double>(centavos(gerador)) / 100.0, qualquer(gerador),
                            static_cast<double>(centavos(gerador)) / 1000.0 + 0.0005,
                            static_cast<double>(centavos(gerador) % 100000) / 10000.0};
        for (double v : valores)
            ASSERT_EQ(FormataDecimal(v, decimais), Referencia(v, decimais)) << v << " " << decimais;
    }
}

TEST(Conversoes, ParsingAgreesWithTheExactConversion) {
    std::mt19937_64 gerador(7);
    for (int i = 0; i < 200000; ++i) {
        // Up to 17 digits, then 0 to 24 places after the comma. Zeros are padded in front so a
        // digit always precedes the comma.
        const long long m = static_cast<long long>(gerador() % 100000000000000000ULL);
        const int casas = static_cast<int>(gerador() % 25);
        std::string t = std::to_string(m);
        if (casas > 0) {
            if (static_cast<int>(t.size()) <= casas) t.insert(0, static_cast<std::size_t>(casas) + 1 - t.size(), '0');
            t.insert(t.size() - static_cast<std::size_t>(casas), ",");
        }
        std::string comPonto = t;
        std::replace(comPonto.begin(), comPonto.end(), ',', '.');
        // Exact equality with strtod on the same digits with a point requires TextoParaDecimal to
        // give the same double, including the last bit.
        ASSERT_EQ(TextoParaDecimal(t), std::strtod(comPonto.c_str(), nullptr)) << t;
    }
}

}  // namespace
