// Block 0 registry records (0150, 0190, 0200, 0400, 0450, 0500, 0900): reading, rendering, their
// names, and the two lists that merge accounts and revenue compositions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "efd/efd_bloco_0.h"
#include "util/configuracao_regional.h"

namespace {

// A record of the line's code, as the consolidation builds it (PisCofins, layout 006).
std::unique_ptr<TEFD_RegistroBase> NovoRegistro(std::string_view codigo) {
    // Only the codes used in this file are known. 0200 is built for PisCofins layout 006. 0500 is
    // switched to PisCofins because by default it writes the Fiscal layout, which leaves out its
    // last two fields.
    if (codigo == "0150") return std::make_unique<TEFD_Registro_0150>();
    if (codigo == "0190") return std::make_unique<TEFD_Registro_0190>();
    if (codigo == "0200") return std::make_unique<TEFD_Registro_0200>(TTipoArquivo::PisCofins, 6);
    if (codigo == "0400") return std::make_unique<TEFD_Registro_0400>();
    if (codigo == "0450") return std::make_unique<TEFD_Registro_0450>();
    if (codigo == "0500") {
        auto r = std::make_unique<TEFD_Registro_0500>();
        r->SetTipoArquivo(TTipoArquivo::PisCofins);
        return r;
    }
    if (codigo == "0900") return std::make_unique<TEFD_Registro_0900>();
    // An unknown code marks the test failed and gives null.
    ADD_FAILURE() << "no record for " << codigo;
    return nullptr;
}

// TItensLinha splits the line at its bars, and the code it reports chooses the record, which then
// reads its fields from the same items. Reading errors are thrown here, before any rendering.
std::unique_ptr<TEFD_RegistroBase> Le(const std::string& linha) {
    TItensLinha itens(linha);
    auto r = NovoRegistro(itens.Codigo());
    r->LeCampos(itens);
    return r;
}

// The error of reading the line, then of rendering it; "(no error)" when both work.
std::string ErroDe(const std::string& linha) {
    // TextoLinha runs only when reading worked, so the message returned comes from whichever of
    // the two steps failed first.
    try {
        Le(linha)->TextoLinha();
    } catch (const EVaranex& e) {
        return e.what();
    }
    return "(no error)";
}

// Longer than 255, to show which texts have no cap of that size.
const std::string Longo300(300, 'x');

struct CasoLinha {
    const char* caso;
    std::string entrada;
    std::string saida;
};

TEST(Bloco0Cadastros, LinesReadAndWrittenBack) {
    // An IE reading isento or isenta, in any case and with blanks around it, is written empty,
    // while ISENTOS stays. An 8-digit SUFRAMA, trimmed of trailing blanks, gets a leading blank to
    // reach 9.
    const std::vector<CasoLinha> casos = {
        {"0150 complete", "|0150|F001|FORNECEDOR UM|1058|11222333000262||123456789|3550308||RUA A|10|SALA 2|CENTRO|",
         "|0150|F001|FORNECEDOR UM|1058|11222333000262||123456789|3550308||RUA A|10|SALA 2|CENTRO|"},
        {"0150 person", "|0150|C9|JOSE|1058||12345678901||3550308||||||",
         "|0150|C9|JOSE|1058||12345678901||3550308||||||"},
        {"0150 IE isento with blanks", "|0150|F1|A|1058|||  isento |3550308||||||", "|0150|F1|A|1058||||3550308||||||"},
        {"0150 IE Isenta", "|0150|F1|A|1058|||Isenta|3550308||||||", "|0150|F1|A|1058||||3550308||||||"},
        {"0150 IE ISENTO", "|0150|F1|A|1058|||ISENTO|3550308||||||", "|0150|F1|A|1058||||3550308||||||"},
        {"0150 IE ISENTOS kept", "|0150|F1|A|1058|||ISENTOS|3550308||||||", "|0150|F1|A|1058|||ISENTOS|3550308||||||"},
        {"0150 SUFRAMA of 8 gains a blank", "|0150|F1|A|1058||||3550308|12345678|||||",
         "|0150|F1|A|1058||||3550308| 12345678|||||"},
        {"0150 SUFRAMA of 9 as it stands", "|0150|F1|A|1058||||3550308|123456789|||||",
         "|0150|F1|A|1058||||3550308|123456789|||||"},
        {"0150 SUFRAMA of 8 with a trailing blank", "|0150|F1|A|1058||||3550308|12345678 |||||",
         "|0150|F1|A|1058||||3550308| 12345678|||||"},
        {"0150 SUFRAMA already written with its blank", "|0150|F1|A|1058||||3550308| 12345678|||||",
         "|0150|F1|A|1058||||3550308| 12345678|||||"},
        {"0150 foreign participant without COD_MUN", "|0150|E1|ACME INC|249||||||MAIN ST|1||X|",
         "|0150|E1|ACME INC|249||||||MAIN ST|1||X|"},
        {"0150 NUM without the 255 cap", "|0150|F1|A|1058||||3550308|||" + Longo300 + "|||",
         "|0150|F1|A|1058||||3550308|||" + Longo300 + "|||"},
        {"0190", "|0190|UN|UNIDADE|", "|0190|UN|UNIDADE|"},
        {"0190 DESCR without the 255 cap", "|0190|UN|" + Longo300 + "|", "|0190|UN|" + Longo300 + "|"},
        {"0200 complete", "|0200|P1|PRODUTO 1|7890000000001|P0|UN|00|22030000|01|22||18,00|",
         "|0200|P1|PRODUTO 1|7890000000001|P0|UN|00|22030000|01|22||18,00|"},
        {"0200 COD_GEN empty written empty, ALIQ_ICMS empty written 0,00", "|0200|P2|INSUMO|||KG|01|22071000|||||",
         "|0200|P2|INSUMO|||KG|01|22071000||||0,00|"},
        {"0200 COD_LST as read", "|0200|S1|SERVICO|||UN|09||||1401|5|", "|0200|S1|SERVICO|||UN|09||||1401|5,00|"},
        {"0200 COD_LST wider than the layout as read", "|0200|S1|SERVICO|||UN|09||||14.01|5|",
         "|0200|S1|SERVICO|||UN|09||||14.01|5,00|"},
        {"0200 CEST never written", "|0200|P1|A|||UN|00|22030000|||||0300100|", "|0200|P1|A|||UN|00|22030000||||0,00|"},
        {"0200 free texts without the 255 cap", "|0200|P1|" + Longo300 + "|" + Longo300 + "||UN|00||||||",
         "|0200|P1|" + Longo300 + "|" + Longo300 + "||UN|00|||||0,00|"},
        {"0400", "|0400|5102|VENDA DE MERCADORIA|", "|0400|5102|VENDA DE MERCADORIA|"},
        {"0400 DESCR_NAT without the 255 cap", "|0400|5102|" + Longo300 + "|", "|0400|5102|" + Longo300 + "|"},
        {"0450", "|0450|I1|TEXTO LIVRE|", "|0450|I1|TEXTO LIVRE|"},
        {"0450 TXT without the 255 cap", "|0450|I1|" + Longo300 + "|", "|0450|I1|" + Longo300 + "|"},
        {"0500 complete", "|0500|01012020|01|A|5|1.1.01|CAIXA|1.01.01.01.00|11222333000181|",
         "|0500|01012020|01|A|5|1.1.01|CAIXA|1.01.01.01.00|11222333000181|"},
        {"0500 COD_CTA of 255", "|0500|01012020|01|A|5|" + std::string(255, '9') + "|CAIXA|||",
         "|0500|01012020|01|A|5|" + std::string(255, '9') + "|CAIXA|||"},
        {"0900 period totals recomputed",
         "|0900|100,00|1,00|200,00|2,00|300,00|3,00|400,00|4,00|500,00|5,00|600,00|6,00|1,00|2,00|",
         "|0900|100,00|1,00|200,00|2,00|300,00|3,00|400,00|4,00|500,00|5,00|600,00|6,00|2100,00|21,00|"},
        {"0900 without its period totals", "|0900|1,5|||||||||||2|",
         "|0900|1,50|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|2,00|1,50|2,00|"},
        {"0900 amounts without width", "|0900|100000000000000000,00||||||||||||||",
         "|0900|100000000000000000,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|100000000000000000,00|0,00|"},
    };
    // 0900 writes its last two fields from the amounts and ignores what was read: 100 + 200 + ...
    // + 600 gives 2100,00 and 1 + 2 + ... + 6 gives 21,00. Empty amounts are written 0,00, and a
    // line without the two totals still reads.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Lines that need no change come back as they were. 0200 writes ALIQ_ICMS with two
        // decimals, so 5 becomes 5,00, and for PisCofins 006 it drops CEST.
        EXPECT_EQ(Le(c.entrada)->TextoLinha(), c.saida);
    }
}

// A participant read as written goes out as its line stands, but for an IE that means "exempt": the rule
// follows the IE as it is when written, changed since the reading or not.
TEST(Bloco0Cadastros, ParticipantExemptionFollowsTheIeAsWritten) {
    // The three lines differ only in the IE, so each check isolates the exemption rule.
    const std::string comIe = "|0150|F1|A|1058|||123456789|3550308||RUA A|10||CENTRO|";
    const std::string isento = "|0150|F1|A|1058|||ISENTO|3550308||RUA A|10||CENTRO|";
    const std::string semIe = "|0150|F1|A|1058||||3550308||RUA A|10||CENTRO|";
    EXPECT_EQ(Le(comIe)->TextoLinha(), comIe);
    EXPECT_EQ(Le(isento)->TextoLinha(), semIe);
    auto tornado = Le(comIe);
    // An IE made exempt after reading is cleared on writing as well.
    static_cast<TEFD_Registro_0150&>(*tornado).SetIe("isenta");
    EXPECT_EQ(tornado->TextoLinha(), semIe);
    auto mudado = Le(isento);
    // Replacing an exempt IE after reading writes the new number, not the empty field the read
    // line would give.
    static_cast<TEFD_Registro_0150&>(*mudado).SetIe("123456789");
    EXPECT_EQ(mudado->TextoLinha(), comIe);
}

TEST(Bloco0Cadastros, ErrorsOfReadingAndWriting) {
    // Field numbers count the record code as field 1. A line cut short fails with the index of the
    // first missing field, as (5) for a 0150 that stops after COD_PAIS. An empty DT_ALT shows as
    // '//' because the date is checked with slashes put between day, month and year.
    const std::vector<CasoLinha> casos = {
        {"0150 COD_MUN not a number", "|0150|F1|A|1058||||35A||||||",
         "Registro 0150, campo 8 (COD_MUN): '35A' is not a valid integer value"},
        {"0150 line cut short", "|0150|F1|A|1058|", "Registro 0150, campo 5 (CNPJ): List index out of bounds (5)"},
        {"0200 TIPO_ITEM empty", "|0200|P1|A|||UN||||||0|",
         "Registro 0200, campo 7 (TIPO_ITEM): '' is not a valid integer value"},
        {"0200 COD_GEN not a number", "|0200|P1|A|||UN|00|||X||0|",
         "Registro 0200, campo 10 (COD_GEN): 'X' is not a valid integer value"},
        {"0200 ALIQ_ICMS not a number", "|0200|P1|A|||UN|00|||||18%|",
         "Registro 0200, campo 12 (ALIQ_ICMS): '18%' is not a valid floating point value"},
        {"0500 NIVEL empty", "|0500|01012020|01|A||1.1|CAIXA|||",
         "Registro 0500, campo 5 (NIVEL): '' is not a valid integer value"},
        {"0500 DT_ALT empty", "|0500||01|A|5|1.1|CAIXA|||",
         "Registro 0500, campo 2 (DT_ALT): '//' is not a valid date"},
        {"0500 DT_ALT not a date", "|0500|31022020|01|A|5|1.1|CAIXA|||",
         "Registro 0500, campo 2 (DT_ALT): '31/02/2020' is not a valid date"},
        {"0500 without CNPJ_EST", "|0500|01012020|01|A|5|1.1|CAIXA||",
         "Registro 0500, campo 9 (CNPJ_EST): List index out of bounds (9)"},
        {"0150 SUFRAMA of 7", "|0150|F1|A|1058||||3550308|1234567|||||",
         "Registro 0150, campo 9 (SUFRAMA): O string \"1234567\" é inválido. Seu tamanho precisa ser de exatamente 9 caracteres."},
        {"0150 CNPJ of 13", "|0150|F1|A|1058|1122233300018|||3550308||||||",
         "Registro 0150, campo 5 (CNPJ): O string \"1122233300018\" é inválido. Seu tamanho precisa ser de exatamente 14 caracteres."},
        {"0150 IE of 15", "|0150|F1|A|1058|||123456789012345|3550308||||||",
         "Registro 0150, campo 7 (IE): O string \"123456789012345\" ultrapassou o limite de 14 caracteres."},
        {"0500 COD_CTA of 256", "|0500|01012020|01|A|5|" + std::string(256, '9') + "|CAIXA|||",
         "Registro 0500, campo 6 (COD_CTA): O string \"" + std::string(256, '9') +
             "\" ultrapassou o limite de 255 caracteres."},
        {"0500 COD_ NAT_CC of 1", "|0500|01012020|1|A|5|1.1|CAIXA|||",
         "Registro 0500, campo 3 (COD_ NAT_CC): O string \"1\" é inválido. Seu tamanho precisa ser de exatamente 2 caracteres."},
        {"0190 control character", "|0190|UN|A\tB|",
         "Registro 0190, campo 3 (DESCR): O string \"A\tB\" possui um caracter inválido na posição 2."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ErroDe(c.entrada), c.saida);
    }
}

TEST(Bloco0Cadastros, RevenueAmountsReadLenientlyAsZero) {
    struct Caso {
        std::string item;
        double valor;
    };
    // Unlike ALIQ_ICMS, these amounts do not fail: each text here that is not a plain number with
    // a decimal comma, group separators included, reads as 0.
    const std::vector<Caso> casos = {
        {"100,00", 100.0}, {"50,50", 50.5}, {"7", 7.0}, {"-3,25", -3.25},
        {"", 0.0},         {"abc", 0.0},    {"1.234,56", 0.0},  // no group separators
        {"12,5x", 0.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        // The same text goes to the first amount, Rec_Total_Bloco_A, and to the twelfth,
        // Rec_NRB_Bloco_1, since ten empty fields lie between them.
        auto r = Le("|0900|" + c.item + "|||||||||||" + c.item + "|||");
        auto* r0900 = static_cast<TEFD_Registro_0900*>(r.get());
        EXPECT_DOUBLE_EQ(r0900->Rec_Total_Bloco_A(), c.valor);
        EXPECT_DOUBLE_EQ(r0900->Rec_NRB_Bloco_1(), c.valor);
    }
    // Under settings with "." as decimal separator the comma form no longer converts.
    TConfiguracaoRegional americana;
    americana.SeparadorDecimal = '.';
    americana.SeparadorMilhar = ',';
    TConfiguracaoRegionalTemporaria temporaria(americana);
    // '100.5' fills the first amount and '100,5' the second. Under these settings only the first
    // converts, and the second gives 0 rather than an error.
    auto r = Le("|0900|100.5|100,5|||||||||||||");
    EXPECT_DOUBLE_EQ(static_cast<TEFD_Registro_0900*>(r.get())->Rec_Total_Bloco_A(), 100.5);
    EXPECT_DOUBLE_EQ(static_cast<TEFD_Registro_0900*>(r.get())->Rec_NRB_Bloco_A(), 0.0);
}

TEST(Bloco0Cadastros, FieldsAnsweredByName) {
    // A SUFRAMA read as 12345678 is answered in its written form with the leading blank, while
    // SuframaLido keeps the text as read.
    auto r0150 = Le("|0150|F1|A|1058|||||12345678|||||");
    EXPECT_EQ(r0150->CampoEspecial("COD_PART"), TVariante(std::string("F1")));
    EXPECT_EQ(r0150->CampoEspecial("COD_PAIS"), TVariante(std::string("1058")));
    EXPECT_EQ(r0150->CampoEspecial("SUFRAMA"), TVariante(std::string(" 12345678")));
    EXPECT_EQ(static_cast<TEFD_Registro_0150*>(r0150.get())->SuframaLido(), "12345678");
    EXPECT_EQ(r0150->CampoEspecial("COD_MUN"), TVariante());  // empty on input: no value
    EXPECT_EQ(r0150->CampoEspecial("cod_part"), TVariante());  // names compared exactly
    EXPECT_EQ(r0150->CampoEspecial("OUTRO"), TVariante());

    auto r0200 = Le("|0200|P1|A|||UN|00|||||0|");
    EXPECT_EQ(r0200->CampoEspecial("COD_GEN"), TVariante());  // empty on input: no value
    // ALIQ_ICMS read as 0 answers the value 0.0, unlike the empty COD_GEN.
    EXPECT_EQ(r0200->CampoEspecial("ALIQ_ICMS"), TVariante(0.0));
    // The line has no CEST field, so no value is answered.
    EXPECT_EQ(r0200->CampoEspecial("CEST"), TVariante());

    auto r0500 = Le("|0500|01012020|01|A|5|1.1.01|CAIXA|1.01|11222333000181|");
    // The name has a blank inside and must be asked for with it.
    EXPECT_EQ(r0500->CampoEspecial("COD_ NAT_CC"), TVariante(std::string("01")));
    EXPECT_EQ(r0500->CampoEspecial("COD_NAT_CC"), TVariante());
    // A date is answered as the encoded date, not as the text of the line.
    EXPECT_EQ(r0500->CampoEspecial("DT_ALT"), TVariante(CodificaData(2020, 1, 1)));
    EXPECT_EQ(r0500->CampoEspecial("COD_CTA_REF"), TVariante(std::string("1.01")));
    EXPECT_EQ(r0500->CampoEspecial("CNPJ_EST"), TVariante(std::string("11222333000181")));

    auto r0900 = Le("|0900|1|2|3|4|5|6|7|8|9|10|11|12|999|999|");
    // The period totals are answered recomputed, not as the 999 read: 1 + 3 + ... + 11 = 36 and 2
    // + 4 + ... + 12 = 42. The tenth amount is REC_NRB_BLOCO_I.
    EXPECT_EQ(r0900->CampoEspecial("REC_TOTAL_PERIODO"), TVariante(36.0));
    EXPECT_EQ(r0900->CampoEspecial("REC_TOTAL_NRB_PERIODO"), TVariante(42.0));
    EXPECT_EQ(r0900->CampoEspecial("REC_NRB_BLOCO_I"), TVariante(10.0));
}

TEST(Bloco0Cadastros, ItemWritesCestOnlyForFiscalFilesOfLaterLayouts) {
    struct Caso {
        TTipoArquivo tipo;
        int versao;
        std::string saida;
    };
    // Among these cases CEST appears only for Fiscal at layout 11. Fiscal 10 and PisCofins, even
    // at 12, leave it out.
    const std::vector<Caso> casos = {
        {TTipoArquivo::PisCofins, 6, "|0200|P1|A|||UN|00|||||0,00|"},
        {TTipoArquivo::PisCofins, 12, "|0200|P1|A|||UN|00|||||0,00|"},
        {TTipoArquivo::Fiscal, 10, "|0200|P1|A|||UN|00|||||0,00|"},
        {TTipoArquivo::Fiscal, 11, "|0200|P1|A|||UN|00|||||0,00|0300100|"},
    };
    // A line rewritten (its rate) and one that stands as written alike.
    for (const std::string linha : {"|0200|P1|A|||UN|00|||||0|", "|0200|P1|A|||UN|00|||||0,00|"})
        for (const auto& c : casos) {
            SCOPED_TRACE(linha + " " + std::to_string(c.versao));
            TEFD_Registro_0200 r(c.tipo, c.versao);
            TItensLinha itens(linha);
            r.LeCampos(itens);
            // CEST is set after reading, so whether it is written depends on file kind and layout,
            // not on what the line held.
            r.SetCEST("0300100");
            EXPECT_EQ(r.TextoLinha(), c.saida);
        }
}

TEST(Bloco0Cadastros, AccountLayoutFollowsFileKind) {
    TEFD_Registro_0500 r;
    EXPECT_EQ(r.TipoArquivo(), TTipoArquivo::Fiscal);
    const std::string linha = "|0500|01012020|01|A|5|1.1.01|CAIXA|1.01|11222333000181|";
    TItensLinha itens(linha);
    r.LeCampos(itens);
    // Fiscal stops at NOME_CTA and leaves out COD_CTA_REF and CNPJ_EST, although both were read.
    EXPECT_EQ(r.TextoLinha(), "|0500|01012020|01|A|5|1.1.01|CAIXA|");
    r.SetTipoArquivo(TTipoArquivo::PisCofins);
    EXPECT_EQ(r.TextoLinha(), linha);
    r.SetTipoArquivo(TTipoArquivo::Contabil);
    // Contabil writes no field beyond the code.
    EXPECT_EQ(r.TextoLinha(), "|0500|");
}

// ---------------------------------------------------------------------------------------------------

std::unique_ptr<TEFD_Registro_0500> Conta(const std::string& codCta, const std::string& dtAlt, const std::string& ref,
                                          const std::string& nome = "CAIXA", const std::string& nivel = "5") {
    // Builds a PisCofins 0500 with COD_NAT_CC 01, IND_CTA A and an empty CNPJ_EST. Only the three
    // fields the list compares and the name and level it ignores vary.
    auto r = std::make_unique<TEFD_Registro_0500>();
    r->SetTipoArquivo(TTipoArquivo::PisCofins);
    const std::string linha = "|0500|" + dtAlt + "|01|A|" + nivel + "|" + codCta + "|" + nome + "|" + ref + "||";
    TItensLinha itens(linha);
    r->LeCampos(itens);
    return r;
}

TEST(Bloco0Cadastros, AccountsKeptOncePerAccountDateAndReferentialAccount) {
    struct Caso {
        const char* caso;
        std::string codCta, dtAlt, ref;
        bool repete;
    };
    // The key is COD_CTA, DT_ALT and the referential account, compared exactly. In the last case,
    // CX.0 with 11.01 and CX.01 with 1.01 read alike when run together, yet are kept apart.
    const std::vector<Caso> casos = {
        {"same key", "CX.01", "01012020", "1.01", true},
        {"other COD_CTA", "CX.02", "01012020", "1.01", false},
        {"COD_CTA in another case", "cx.01", "01012020", "1.01", false},
        {"COD_CTA with a trailing blank", "CX.01 ", "01012020", "1.01", false},
        {"other DT_ALT", "CX.01", "02012020", "1.01", false},
        {"other referential account", "CX.01", "01012020", "1.02", false},
        {"no referential account", "CX.01", "01012020", "", false},
        {"texts split elsewhere", "CX.0", "01012020", "11.01", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh list for each case, so only the pair under test is compared.
        TColecaoRegistro0500 lista;
        auto primeira = Conta("CX.01", "01012020", "1.01");
        ASSERT_TRUE(lista.Adicionar(primeira.get()));
        auto segunda = Conta(c.codCta, c.dtAlt, c.ref, "OUTRO NOME", "3");
        // Adicionar returns true for a repeat as well; the repeat is simply not listed a second
        // time.
        EXPECT_TRUE(lista.Adicionar(segunda.get()));
        ASSERT_EQ(lista.Count(), c.repete ? 1 : 2);
        EXPECT_EQ(lista.get(0), primeira.get());
        // Localiza answers the listed record with the same key, which for a repeat is the first
        // one.
        EXPECT_EQ(lista.Localiza(*segunda), c.repete ? primeira.get() : segunda.get());
    }
}

TEST(Bloco0Cadastros, AccountRepeatKeepsTheFirstOnesValues) {
    TColecaoRegistro0500 lista;
    auto primeira = Conta("1.1.01", "01012020", "1.01", "CAIXA MATRIZ", "5");
    auto repetida = Conta("1.1.01", "01012020", "1.01", "CAIXA FILIAL", "4");
    auto outra = Conta("1.1.02", "01012020", "1.01", "BANCOS", "5");
    EXPECT_TRUE(lista.Adicionar(primeira.get()));
    EXPECT_TRUE(lista.Adicionar(repetida.get()));
    EXPECT_TRUE(lista.Adicionar(outra.get()));
    // Null is the one input refused here, and it adds nothing.
    EXPECT_FALSE(lista.Adicionar(nullptr));
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.get(0)->NomeCta(), "CAIXA MATRIZ");
    EXPECT_EQ(lista.get(0)->Nivel(), 5);
    EXPECT_EQ(lista.get(1), outra.get());
    try {
        // A position past the end throws EVaranex rather than giving null.
        lista.get(2);
        ADD_FAILURE() << "no error";
    } catch (const EVaranex& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
}

TEST(Bloco0Cadastros, ManyAccountsWithRepeatsKeepFirstOfEachKeyInOrder) {
    TColecaoRegistro0500 lista;
    std::vector<std::unique_ptr<TEFD_Registro_0500>> contas;
    for (int volta = 0; volta < 3; ++volta)
        for (int i = 0; i < 2000; ++i) {
            // Rounds 0 and 1 give the same 2000 keys. In round 2 odd i gain referential account R,
            // making 1000 new keys, so 2000 + 1000 = 3000.
            contas.push_back(Conta("C" + std::to_string(i), "01012020", volta == 2 && i % 2 ? "R" : ""));
            lista.Adicionar(contas.back().get());
        }
    ASSERT_EQ(lista.Count(), 3000);
    // The first of each key stays in its place: round 0's records fill the first 2000 positions,
    // and round 2's new ones follow in order.
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(lista.get(i), contas[static_cast<std::size_t>(i)].get());
    for (int i = 2000; i < 3000; ++i) EXPECT_EQ(lista.get(i)->CodCtaRef(), "R");
}

TEST(Bloco0Cadastros, RevenueCompositionsFoldedIntoOne) {
    TColecaoRegistro0900 lista;
    // An empty list still yields a record, with all fourteen amounts zero.
    auto vazio = lista.retornaUnico();
    EXPECT_EQ(vazio->TextoLinha(), "|0900|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");

    std::vector<std::unique_ptr<TEFD_RegistroBase>> lidas;
    for (const std::string& l : {std::string("|0900|100,00|1|10|||||||||2|500|500|"),
                                 std::string("|0900|50,50|0,1|5|||||||||3|1|1|"),
                                 std::string("|0900||||||||||||0,25|7|7|")}) {
        lidas.push_back(Le(l));
        EXPECT_TRUE(lista.Adicionar(static_cast<TEFD_Registro_0900*>(lidas.back().get())));
    }
    EXPECT_FALSE(lista.Adicionar(nullptr));
    ASSERT_EQ(lista.Count(), 3);
    auto unico = lista.retornaUnico();
    // Each amount is summed over the records: 100 + 50,5 + empty gives 150,50, and 2 + 3 + 0,25
    // gives 5,25.
    EXPECT_DOUBLE_EQ(unico->Rec_Total_Bloco_A(), 150.5);
    EXPECT_DOUBLE_EQ(unico->Rec_NRB_Bloco_A(), 1.1);
    EXPECT_DOUBLE_EQ(unico->Rec_Total_Bloco_C(), 15.0);
    EXPECT_DOUBLE_EQ(unico->Rec_NRB_Bloco_1(), 5.25);
    // The period totals are recomputed from the sums, 150,50 + 15,00 = 165,50 and 1,10 + 5,25 =
    // 6,35, not added from the 500, 1 and 7 read.
    EXPECT_EQ(unico->TextoLinha(),
              "|0900|150,50|1,10|15,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|5,25|165,50|6,35|");
    // The listed records keep their own amounts.
    EXPECT_EQ(lista.get(0)->TextoLinha(),
              "|0900|100,00|1,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|2,00|110,00|3,00|");
    // retornaUnico builds a new record instead of handing back one of the listed ones.
    EXPECT_NE(unico.get(), lista.get(0));
}

}  // namespace
