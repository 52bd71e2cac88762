// The line builder: what each Add operation writes, its width checks and its messages.
#include <gtest/gtest.h>

#include <cmath>

#include "efd/efd_base.h"
#include "util/configuracao_regional.h"

namespace {

// Runs the given steps on a fresh builder and returns its text. An exception from the steps is not
// caught here, so it fails the test. With no steps the text is a lone bar (see the first case
// below), and each Add then appends its field and one closing bar.
std::string Linha(const std::function<void(TEFD_LineBuilder&)>& f) {
    TEFD_LineBuilder b;
    f(b);
    return b.GetText();
}

// Returns the message of an EVaranex thrown by the steps, or the marker "(no error)" when none is
// thrown, so a test that expects a message fails with a readable value. Any other exception type
// passes through uncaught.
std::string Erro(const std::function<void(TEFD_LineBuilder&)>& f) {
    TEFD_LineBuilder b;
    try {
        f(b);
    } catch (const EVaranex& e) {
        return e.what();
    }
    return "(no error)";
}

// Three fields give four bars: the opening bar, then one after each field. AddVazio writes nothing
// between two bars.
TEST(ConstrutorLinha, EmptyBuilderAndJoin) {
    EXPECT_EQ(Linha([](auto&) {}), "|");
    EXPECT_EQ(Linha([](auto& b) {
                  b.AddTipo(rgEFDC100);
                  b.AddString("0", 1);
                  b.AddVazio();
              }),
              "|C100|0||");
}

// The steps run on one builder, paired with the whole line they must produce.
struct CasoTexto {
    std::function<void(TEFD_LineBuilder&)> acao;
    std::string esperado;
};

// AddString drops trailing blanks and a trailing tab, and writes a bar inside a text as a space.
// AddFloat rounds halves away from zero, so 1234.5 with 0 decimals gives 1235 and -1234.5 gives
// -1235. 1.005 gives 1,00 because the stored double is just below 1.005. -0.001 rounds to zero and
// carries no sign. An empty TData, AddMesAno("0") and AddAno(0) each write an empty field.
TEST(ConstrutorLinha, TextsWrittenByEachOperation) {
    const std::vector<CasoTexto> casos = {
        {[](auto& b) { b.AddString("ABC  ", 0); }, "|ABC|"},
        {[](auto& b) { b.AddString("A|B", 10); }, "|A B|"},
        {[](auto& b) { b.AddString("AB\t", 10); }, "|AB|"},
        {[](auto& b) { b.AddString("\xC7\xC3O", 3); }, "|\xC7\xC3O|"},
        {[](auto& b) { b.AddString(std::string(300, 'x'), SemLimite); }, "|" + std::string(300, 'x') + "|"},
        {[](auto& b) { b.AddStringFixo("", 14); }, "||"},
        {[](auto& b) { b.AddStringFixo("12345678000199  ", 14); }, "|12345678000199|"},
        {[](auto& b) { b.AddInteiro(-42, 0); }, "|-42|"},
        {[](auto& b) { b.AddInteiroFixo(7, 3); }, "|007|"},
        {[](auto& b) { b.AddFloat(1234.5, 0, 2); }, "|1234,50|"},
        {[](auto& b) { b.AddFloat(0, 0, 2); }, "|0,00|"},
        {[](auto& b) { b.AddFloat(1234.5, 0, 0); }, "|1235|"},
        {[](auto& b) { b.AddFloat(-1234.5, 0, 0); }, "|-1235|"},
        {[](auto& b) { b.AddFloat(1.005, 0, 2); }, "|1,00|"},
        {[](auto& b) { b.AddFloat(0.125, 0, 2); }, "|0,13|"},
        {[](auto& b) { b.AddFloat(-0.001, 0, 2); }, "|0,00|"},
        {[](auto& b) { b.AddFloat(999.995, 0, 2); }, "|1000,00|"},
        {[](auto& b) { b.AddFloat(12345678901.23, 0, 2); }, "|12345678901,23|"},
        {[](auto& b) { b.AddFloat(0.65, 0, 4); }, "|0,6500|"},
        {[](auto& b) { b.AddDate(TData{}); }, "||"},
        {[](auto& b) { b.AddDate(CodificaData(2024, 3, 5)); }, "|05032024|"},
        {[](auto& b) { b.AddTipo(rgEFDC111PisCofins); }, "|C111|"},
        {[](auto& b) { b.AddMesAno("032024"); }, "|032024|"},
        {[](auto& b) { b.AddMesAno("0"); }, "||"},
        {[](auto& b) { b.AddAno(2024); }, "|2024|"},
        {[](auto& b) { b.AddAno(0); }, "||"},
        {[](auto& b) { b.AddHora("08:30"); }, "|083000|"},
        {[](auto& b) { b.AddHora("12:05:09"); }, "|120509|"},
    };
    // The case index in the failure message points at the entry that differs.
    for (std::size_t i = 0; i < casos.size(); ++i) EXPECT_EQ(Linha(casos[i].acao), casos[i].esperado) << "case " << i;
}

// The first character refused in a field, found eight bytes at a time, is the one a byte-by-byte look finds:
// every byte value, alone and among others, at every place in texts longer than one word.
TEST(ConstrutorLinha, FirstInvalidCharacterAsByteByByte) {
    // Reference: the index of the first byte CaracterInvalido refuses, or npos when there is none.
    auto umPorUm = [](std::string_view t) {
        for (std::size_t i = 0; i < t.size(); ++i)
            if (CaracterInvalido(t[i])) return i;
        return std::string_view::npos;
    };

    // The lengths sit below, on and just past the 8-byte word size and span several words, so a
    // refused byte is tried in every lane of a partial and of a full word.
    for (int c = 0; c < 256; ++c)
        for (std::size_t tamanho : {1u, 7u, 8u, 9u, 17u, 24u})
            for (std::size_t onde = 0; onde < tamanho; ++onde) {
                std::string t(tamanho, 'A');
                t[onde] = static_cast<char>(c);
                ASSERT_EQ(PrimeiroInvalido(t), umPorUm(t)) << "byte " << c << " at " << onde << " of " << tamanho;
                // If c itself is accepted, this 0x1F byte becomes the first refused one, so the
                // expected index moves to onde + 1.
                if (onde + 1 < tamanho) t[onde + 1] = '\x1F';  // two in one word: the first is told
                ASSERT_EQ(PrimeiroInvalido(t), umPorUm(t)) << "byte " << c << " at " << onde << " of " << tamanho;
            }
    EXPECT_EQ(PrimeiroInvalido(""), std::string_view::npos);
    // DEL and bytes above 127 are accepted, so only the low control range is refused.
    EXPECT_EQ(PrimeiroInvalido("CERVEJA LATA \x7F\xC7\xE3\xFF 350 ML"), std::string_view::npos);
}

TEST(ConstrutorLinha, MessagesOfEachFailure) {
    // Leading blanks are not trimmed, so "  ABC" is 5 characters against a limit of 3.
    EXPECT_EQ(Erro([](auto& b) { b.AddString("  ABC", 3); }),
              "O string \"  ABC\" ultrapassou o limite de 3 caracteres.");
    // The position is counted from 1: the tab at index 1 is reported as position 2.
    EXPECT_EQ(Erro([](auto& b) { b.AddString("A\tB", 10); }),
              "O string \"A\tB\" possui um caracter inválido na posição 2.");
    // A limit of 0 still caps the text, at 255 characters.
    EXPECT_EQ(Erro([](auto& b) { b.AddString(std::string(256, 'x'), 0); }),
              "O string \"" + std::string(256, 'x') + "\" ultrapassou o limite de 255 caracteres.");
    EXPECT_EQ(Erro([](auto& b) { b.AddStringFixo("123", 14); }),
              "O string \"123\" é inválido. Seu tamanho precisa ser de exatamente 14 caracteres.");
    // The width check applies to the digits written, so 1234 needs 4 places and 3 is too few.
    EXPECT_EQ(Erro([](auto& b) { b.AddInteiroFixo(1234, 3); }), "O string \"1234\" ultrapassou o limite de 3 caracteres.");
    // The width counts the sign and the separator: "-12,50" is 6 characters against a limit of 4.
    EXPECT_EQ(Erro([](auto& b) { b.AddFloat(-12.5, 4, 2); }), "O string \"-12,50\" ultrapassou o limite de 4 caracteres.");
    // Never "0,00" for an amount that is no number.
    EXPECT_EQ(Erro([](auto& b) { b.AddFloat(1e308 * 10, 0, 2); }), "O valor não é um número finito.");
    EXPECT_EQ(Erro([](auto& b) { b.AddFloat(-1e308 * 10, 0, 2); }), "O valor não é um número finito.");
    EXPECT_EQ(Erro([](auto& b) { b.AddFloat(std::nan(""), 0, 2); }), "O valor não é um número finito.");
    EXPECT_EQ(Erro([](auto& b) { b.AddAno(-0 + 99999); }), "99999 não é um ano válido.");
    // A missing seconds part is written as ":00" before the check, which is why the message quotes
    // "25:00:00".
    EXPECT_EQ(Erro([](auto& b) { b.AddHora("25:00"); }), "\"25:00:00\" não é um horário válido.");
    // The colons go: "8:30" reads as 83:00:00.
    EXPECT_EQ(Erro([](auto& b) { b.AddHora("8:30"); }), "\"83:00:00\" não é um horário válido.");
    // Month 13 is refused.
    EXPECT_EQ(Erro([](auto& b) { b.AddMesAno("132024"); }), "\"132024\" não é um valor mês/ano válido.");
    // Data texts of 8-bit files are shown in the message as UTF-8.
    EXPECT_EQ(Erro([](auto& b) { b.AddString("A\x01\xC7", 10); }),
              "O string \"A\x01\xC3\x87\" possui um caracter inválido na posição 2.");
}

// Field numbers count the record type as field 1, so field 3 is the second AddString. It is
// written empty, and its control byte and over-long text go unchecked.
TEST(ConstrutorLinha, IgnoredFieldsAndLimit) {
    TEFD_LineBuilder b;
    b.SetIgnorados({3});
    b.AddTipo(rgEFD0150);
    b.AddString("A", 1);
    b.AddString("\x01 never checked", 1);
    b.AddStringFixo("12345678000199", 14);
    EXPECT_EQ(b.GetText(), "|0150|A||12345678000199|");
}

// The type plus the integers 0 to 3 make the 5 fields kept. Later Adds write nothing and are not
// counted.
TEST(ConstrutorLinha, NaoGerarAposStopsAfterTheLimit) {
    TEFD_LineBuilder b;
    b.SetNaoGerarApos(5);
    b.AddTipo(rgEFD0150);
    for (int i = 0; i < 9; ++i) b.AddInteiro(i, 0);
    EXPECT_EQ(b.GetText(), "|0150|0|1|2|3|");
    EXPECT_EQ(b.QuantidadeCampos(), 5);
}

// The temporary settings hold for this scope. AddFloat writes their decimal separator and no
// thousands separator.
TEST(ConstrutorLinha, DecimalSeparatorComesFromTheSettings) {
    TConfiguracaoRegional c;
    c.SeparadorDecimal = '.';
    c.SeparadorMilhar = ',';
    TConfiguracaoRegionalTemporaria t(c);
    EXPECT_EQ(Linha([](auto& b) { b.AddFloat(1234.5, 0, 2); }), "|1234.50|");
}

TEST(ConstrutorLinha, DecimalMaskHasTheDecimalsAsZeros) {
    // The mask is "#0", followed by a point and one zero per decimal when there are any.
    EXPECT_EQ(TEFD_LineBuilder::MascaraDecimais(0), "#0");
    EXPECT_EQ(TEFD_LineBuilder::MascaraDecimais(2), "#0.00");
}

}  // namespace
