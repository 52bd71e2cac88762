// Record base, record kinds and child lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <atomic>
#include <string>
#include <vector>
#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<linux/membarrier.h>)
#include <linux/membarrier.h>
#endif
#endif

#include "apoio/registros.h"
#include "efd/efd_bloco_0.h"
#include "efd/efd_bloco_9.h"
#include "efd/efd_bloco_C.h"
#include "efd/efd_bloco_M.h"
#include "util/configuracao_regional.h"
#include "util/memoria.h"

namespace {

// A small record of the tests' own with one field of each kind.
constexpr TDefCampo CamposTeste[] = {
    CampoString("COD_PART", 60),
    CampoString("NOME", 5),
    CampoInteiro("QTD", TEscrita::InteiroFixo, 3),
    CampoDecimal("VL", 0, 2),
    CampoData("DT", OpcaoCampo::VazioZero),
};
const TTEfd_RegistrosArray FilhosTeste = {rgEFD0150, rgEFD0140};
const TDescritorRegistro DescritorTeste{rgEFD0140, CamposTeste, &FilhosTeste};
const TDescritorRegistro DescritorFolha{rgEFD0150, CamposTeste, &NenhumTipoRegistro};

class TRegistroTeste : public TEFD_RegistroBase {
public:
    explicit TRegistroTeste(const TDescritorRegistro& d = DescritorTeste) : TEFD_RegistroBase(d) {}
    static std::atomic<int> Destruidos;  // some tests release these records on several threads
    ~TRegistroTeste() override { ++Destruidos; }
};
std::atomic<int> TRegistroTeste::Destruidos{0};

std::unique_ptr<TRegistroTeste> Le(const std::string& linha, const TDescritorRegistro& d = DescritorTeste) {
    auto r = std::make_unique<TRegistroTeste>(d);
    r->LeCampos(TItensLinha(linha));
    return r;
}

using apoio::Erro;

TEST(RegistroBase, KindsAndCodes) {
    EXPECT_EQ(static_cast<int>(rgEFD0000), 0);
    EXPECT_EQ(static_cast<int>(rgEFDC111PisCofins), 48);
    EXPECT_EQ(static_cast<int>(rgEFD9999), 309);
    EXPECT_GT(static_cast<int>(rgEFDI001), 309);
    EXPECT_EQ(TodosTiposRegistro.size(), static_cast<std::size_t>(QuantidadeTiposRegistro));
    EXPECT_TRUE(NenhumTipoRegistro.empty());
    for (int i = 0; i < QuantidadeTiposRegistro; ++i) {
        EXPECT_EQ(std::string_view(CodigosRegistro[i]).size(), 4u) << i;
        EXPECT_EQ(TodosTiposRegistro[static_cast<std::size_t>(i)], i);
    }
    // The seven pairs of kinds that share a code.
    const std::pair<TEFD_TipoRegistro, TEFD_TipoRegistro> pares[] = {
        {rgEFDC111, rgEFDC111PisCofins}, {rgEFDC181, rgEFDC181Fiscal}, {rgEFDC191, rgEFDC191FCP},
        {rgEFDC380, rgEFDC380Fiscal},   {rgEFDC601, rgEFDC601Piscofins}, {rgEFDD101, rgEFDD101FISCAL},
        {rgEFD1010, rgEFD1010PisCofins}};
    for (auto [a, b] : pares) EXPECT_EQ(CodigoRegistro(a), CodigoRegistro(b));
    EXPECT_EQ(CodigoRegistro(rgEFD1020PisCofins), "1020");
}

TEST(RegistroBase, ReadsAndRendersFromItsTable) {
    auto r = Le("|0140|P1|ANA|7|1.234,5|05032024|");
    EXPECT_EQ(r->Texto(2), "P1");
    EXPECT_EQ(r->Inteiro(4), 7);
    EXPECT_DOUBLE_EQ(r->Decimal(5), 1234.5);
    EXPECT_EQ(r->TextoLinha(), "|0140|P1|ANA|007|1234,50|05032024|");
    auto vazio = Le("|0140|||0||||");
    EXPECT_EQ(vazio->TextoLinha(), "|0140|||000|0,00||");
}

TEST(RegistroBase, ReadingErrors) {
    EXPECT_EQ(Erro([] { Le("|0140|P1|ANA|x|1|05032024|"); }),
              "Registro 0140, campo 4 (QTD): 'x' is not a valid integer value");
    EXPECT_EQ(Erro([] { Le("|0140|P1|ANA||1|05032024|"); }),
              "Registro 0140, campo 4 (QTD): '' is not a valid integer value");
    EXPECT_EQ(Erro([] { Le("|0140|P1|ANA|1|1,2,3|05032024|"); }),
              "Registro 0140, campo 5 (VL): '1,2,3' is not a valid floating point value");
    EXPECT_EQ(Erro([] { Le("|0140|P1|ANA|1|1|31022024|"); }),
              "Registro 0140, campo 6 (DT): '31/02/2024' is not a valid date");
    EXPECT_EQ(Erro([] { Le("|0140|P1|ANA|1|"); }), "Registro 0140, campo 5 (VL): List index out of bounds (5)");
}

TEST(RegistroBase, TextoLinhaNamesRecordFieldAndName) {
    auto r = Le("|0140|P1|NOME LONGO|7|1|05032024|");
    EXPECT_EQ(Erro([&] { r->TextoLinha(); }),
              "Registro 0140, campo 3 (NOME): O string \"NOME LONGO\" ultrapassou o limite de 5 caracteres.");
    TEFD_Registro_0001 r0001;
    r0001.SetIndMov(10);
    EXPECT_EQ(Erro([&] { r0001.TextoLinha(); }),
              "Registro 0001, campo 2 (IND_MOV): O string \"10\" ultrapassou o limite de 1 caracteres.");
}

TEST(RegistroBase, IgnoredFieldsAndLimit) {
    auto r = Le("|0140|P1|NOME LONGO DEMAIS|7|1|05032024|");
    r->CamposIgnorados({3});
    EXPECT_EQ(r->TextoLinha(), "|0140|P1||007|1,00|05032024|");
    r->IgnoraCampo("vl");
    r->IgnoraCampo("X");  // unknown: matches no field
    EXPECT_EQ(r->TextoLinha(), "|0140|P1||007||05032024|");
    r->NaoGerarCamposApos(3);
    EXPECT_EQ(r->TextoLinha(), "|0140|P1||");
}

TEST(RegistroBase, NamesAndSpecialFields) {
    auto r = Le("|0140|P1|ANA|7|1|05032024|");
    EXPECT_EQ(r->NumeroCampo("cod_part"), 2);
    EXPECT_EQ(r->NumeroCampo("X"), -1);
    EXPECT_EQ(r->NomeCampo(1), "REG");
    EXPECT_EQ(r->NomeCampo(3), "NOME");
    EXPECT_EQ(r->NomeCampo(99), "");
    EXPECT_EQ(std::get<std::string>(r->CampoEspecial("nome")), "ANA");
    EXPECT_EQ(std::get<std::int64_t>(r->CampoEspecial("QTD")), 7);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r->CampoEspecial("NADA")));
}

TEST(ColecaoRegistros, KindCheckAndParents) {
    TEFD_Registro_0100 r0100;  // accepts no children
    auto r0150 = std::make_unique<TRegistroTeste>(DescritorFolha);
    EXPECT_EQ(Erro([&] { r0100.Itens().Add(r0150.get()); }), "Esta coleção não suporta registros do tipo 0150");
    EXPECT_EQ(r0100.QuantidadeFilhos(), 0);
    EXPECT_EQ(r0100.Itens().Add(nullptr), -1);

    TRegistroTeste pai;
    EXPECT_EQ(pai.Itens().Add(r0150.get()), 0);
    EXPECT_EQ(r0150->RegistroPai(), &pai);
    // A flattened list refers to records without becoming their parent.
    auto todos = pai.TodosRegistrosFilhos();
    EXPECT_EQ(todos->Count(), 1);
    EXPECT_EQ(r0150->RegistroPai(), &pai);
    TEFD_ColecaoRegistros livre;
    livre.Add(r0150.get());
    EXPECT_EQ(r0150->RegistroPai(), &pai);
    EXPECT_EQ(Erro([&] { livre.ReadItens(5); }), "List index out of bounds (5)");
    EXPECT_EQ(Erro([&] { livre.Delete(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(Erro([&] { livre.Insert(3, r0150.get()); }), "List index out of bounds (3)");
    pai.Itens().Clear();
}

TEST(ColecaoRegistros, InsertDeleteSortAndFlatten) {
    TEFD_Registro_M001 m001;
    TEFD_ColecaoRegistros lista;
    TEFD_Registro_9900 a, b, c;
    lista.Add(&a);
    lista.Add(&c);
    lista.Insert(1, &b);
    EXPECT_EQ(lista[0], &a);
    EXPECT_EQ(lista[1], &b);
    EXPECT_EQ(lista[2], &c);
    EXPECT_EQ(b.RegistroPai(), nullptr);  // Insert leaves the parent alone
    lista.Delete(0);
    EXPECT_EQ(lista.Count(), 2);
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);

    // Sort by kind, keeping the order of creation within a kind.
    TEFD_Registro_9990 r9990;
    TEFD_Registro_9001 r9001;
    lista.Add(&r9990);
    lista.Add(&a);
    lista.Add(&r9001);
    lista.Add(&b);
    lista.Sort();
    std::vector<TEFD_RegistroBase*> esperado{&r9001, &a, &b, &r9990};
    EXPECT_EQ(std::vector<TEFD_RegistroBase*>(lista.begin(), lista.end()), esperado);

    // Depth first, parents before children: A(A1, A2), B gives A, A1, A2, B.
    TRegistroTeste raiz;
    TRegistroTeste A, B;
    TRegistroTeste A1(DescritorFolha), A2(DescritorFolha);
    TEFD_ColecaoRegistros filhosRaiz;
    filhosRaiz.Add(&A);
    filhosRaiz.Add(&B);
    A.Itens().Add(&A1);
    A.Itens().Add(&A2);
    TEFD_ColecaoRegistros plano;
    filhosRaiz.CopyFlatten(plano);
    std::vector<TEFD_RegistroBase*> ordem{&A, &A1, &A2, &B};
    EXPECT_EQ(std::vector<TEFD_RegistroBase*>(plano.begin(), plano.end()), ordem);
    std::vector<TEFD_RegistroBase*> visitados;
    filhosRaiz.VarreArvore(
        [](void* d, TEFD_RegistroBase* r) { static_cast<std::vector<TEFD_RegistroBase*>*>(d)->push_back(r); },
        &visitados);
    EXPECT_EQ(visitados, ordem);
    TEFD_ColecaoRegistros copia;
    filhosRaiz.CopyTo(copia);
    EXPECT_EQ(copia.Count(), 2);
    A.Itens().Clear();
}

TEST(RegistroBase, DestroyingARecordLeavesItsChildrenAndTheTreeIsReleasedOnce) {
    TRegistroTeste::Destruidos = 0;
    auto* filho = new TRegistroTeste(DescritorFolha);
    {
        TRegistroTeste pai;
        pai.Itens().Add(filho);
    }
    EXPECT_EQ(TRegistroTeste::Destruidos, 1);  // the parent only
    delete filho;

    TRegistroTeste::Destruidos = 0;
    {
        TArvore<TRegistroTeste> raiz(new TRegistroTeste());
        auto* a = new TRegistroTeste(DescritorFolha);
        raiz->Itens().Add(a);
        raiz->Itens().Add(a);  // listed twice, released once
        auto* b = new TRegistroTeste();
        raiz->Itens().Add(b);
        b->Itens().Add(new TRegistroTeste(DescritorFolha));
        auto lista = raiz->TodosRegistrosFilhos();  // refers only
        EXPECT_EQ(lista->Count(), 4);
    }
    EXPECT_EQ(TRegistroTeste::Destruidos, 4);
}

TEST(RegistroBase, TextsChangedAfterReading) {
    auto r = Le("|0140|P1|ANA|7|1|05032024|");
    r->SetTexto(3, "MARIA");   // longer: moves
    r->SetTexto(2, "X");       // shorter: in place
    r->SetTexto(2, r->Texto(3));  // from the record's own text
    EXPECT_EQ(r->TextoLinha(), "|0140|MARIA|MARIA|007|1,00|05032024|");
}


// Fields read from a line and rendered must give what the same values give when set by hand, whatever the
// item looks like: the items copied as they stand and the ones converted both ways.
constexpr TDefCampo CamposDeUmValor[] = {
    CampoDecimal("V2", 0, 2),
    CampoDecimal("V2W", 8, 2),
    CampoDecimal("V0", 0, 0),
    CampoDecimal("V4", 0, 4),
    CampoDecimal("V6", 0, 6),
    CampoDecimal("VZ", 0, 2, OpcaoCampo::DecimalOuZero),
    CampoDecimal("VS", 0, 2, OpcaoCampo::VazioSemValor),
    CampoInteiro("I", TEscrita::Inteiro, 0),
    CampoInteiro("IW", TEscrita::Inteiro, 3),
    CampoInteiro("IF", TEscrita::InteiroFixo, 3),
    CampoInteiro("IS", TEscrita::Inteiro, 0, OpcaoCampo::VazioSemValor),
    CampoInteiro64("L", TEscrita::Inteiro, 0),
    CampoInteiro64("LF", TEscrita::InteiroFixo, 14),
    CampoData("D"),
    CampoData("DZ", OpcaoCampo::VazioZero),
};

// The value the field's reading gives, through the plain conversions; throws as they do.
TVariante ValorDeReferencia(const TDefCampo& d, std::string_view t) {
    const bool vazio = t.empty();
    switch (d.Tipo) {
        case TTipoValor::Decimal:
            if (d.Opcoes & OpcaoCampo::DecimalOuZero) return TextoParaDecimalOuZero(t);
            if (vazio && (d.Opcoes & OpcaoCampo::VazioSemValor)) return {};
            return TextoParaDecimal(t);
        case TTipoValor::Inteiro:
        case TTipoValor::Inteiro64:
            if (vazio && (d.Opcoes & OpcaoCampo::VazioSemValor)) return {};
            if (vazio && (d.Opcoes & OpcaoCampo::VazioZero)) return std::int64_t{0};
            return d.Tipo == TTipoValor::Inteiro ? TextoParaInteiro(t) : TextoParaInteiro64(t);
        case TTipoValor::Data:
            if (vazio && (d.Opcoes & OpcaoCampo::VazioZero)) return TData{};
            return TextoParaData(t);
        default: return std::string(t);
    }
}

std::vector<std::string> ItensVariados() {
    std::vector<std::string> itens = {
        "", "0", "-0", "+0", "00", "-0,00", "0,00", "00,00", "0,05", "-0,05", "1,5", ",50", "1,", "-", ",",
        "1.234,56", "1.234", "999999999999999", "99999999999999,99", "9999999999999,99", "123456789012,345",
        "0,000000000000001", "1e5", " 12", "12 ", "1 2", "123", "0123", "-123", "1234", "2147483647",
        "2147483648", "-2147483648", "-2147483649", "999999999", "9223372036854775807", "99999999999999",
        "00000000000001", "31022024", "29022024", "29022023", "00000000", "01010000", "01010001", "31122024",
        "3112202", "311220245", "32012024", "01132024", "1a", "x"};
    std::mt19937 gerador(20261213);
    auto sorteia = [&](int n) { return static_cast<int>(gerador() % static_cast<unsigned>(n)); };
    const char sinais[][2] = {"", "", "", "-", "+"};
    for (int k = 0; k < 6000; ++k) {
        std::string t = sinais[sorteia(5)];
        const int inteiros = sorteia(19);
        for (int i = 0; i < inteiros; ++i)
            t += static_cast<char>('0' + (i == 0 && sorteia(4) ? 1 + sorteia(9) : sorteia(10)));
        if (sorteia(5)) {
            t += sorteia(20) ? ',' : '.';
            const int casas = sorteia(8);
            for (int i = 0; i < casas; ++i) t += static_cast<char>('0' + sorteia(10));
        }
        // Now and then a byte that is no digit, some of them next to the digits' own: "/", ":", "?", 0xB5.
        const char* const intrusos[] = {".", " ", "/", ":", "?", "\xB5"};
        if (sorteia(20) == 0)
            t.insert(static_cast<std::size_t>(sorteia(static_cast<int>(t.size()) + 1)), intrusos[sorteia(6)]);
        itens.push_back(t);
        // Dates: eight digits with a plausible or impossible day and month.
        char data[9];
        std::snprintf(data, sizeof data, "%02d%02d%04d", sorteia(33), sorteia(14),
                      sorteia(3) ? 1990 + sorteia(50) : sorteia(10000));
        itens.push_back(data);
    }
    return itens;
}

TEST(RegistroBase, ItemsReadAndWrittenAsTheirValuesSetByHand) {
    const auto itens = ItensVariados();
    int copiados = 0;
    for (const TDefCampo& def : CamposDeUmValor) {
        const TDescritorRegistro descritor{rgEFD0140, std::span<const TDefCampo>(&def, 1), &NenhumTipoRegistro};
        for (const std::string& item : itens) {
            SCOPED_TRACE(std::string(def.Nome) + " <" + item + ">");
            const std::string linha = "|0140|" + item + "|";
            TVariante esperado;
            const std::string erroEsperado = Erro([&] { esperado = ValorDeReferencia(def, item); });
            TRegistroTeste lido(descritor);
            const std::string erroLido = Erro([&] { lido.LeCampos(TItensLinha(linha)); });
            // A reading error names the record and the field before the conversion's own message.
            ASSERT_EQ(erroLido, erroEsperado == "(no error)"
                                    ? erroEsperado
                                    : "Registro 0140, campo 2 (" + std::string(def.Nome) + "): " + erroEsperado);
            if (erroLido != "(no error)") continue;
            ASSERT_EQ(lido.Valor(2), esperado);
            TRegistroTeste aMao(descritor);
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::monostate>) aMao.SetSemValor(2);
                    else if constexpr (std::is_same_v<T, std::int64_t>) aMao.SetInteiro(2, v);
                    else if constexpr (std::is_same_v<T, double>) aMao.SetDecimal(2, v);
                    else if constexpr (std::is_same_v<T, TData>) aMao.SetData(2, v);
                    else aMao.SetTexto(2, v);
                },
                esperado);
            std::string textoLido, textoAMao;
            const std::string erroTextoLido = Erro([&] { textoLido = lido.TextoLinha(); });
            ASSERT_EQ(erroTextoLido, Erro([&] { textoAMao = aMao.TextoLinha(); }));
            ASSERT_EQ(textoLido, textoAMao);
            if (textoLido == linha) ++copiados;
        }
    }
    EXPECT_GT(copiados, 1000);  // the items that stand as written were met
    // Under other settings the separators of the settings are used, not the item's.
    TConfiguracaoRegional outra;
    outra.SeparadorDecimal = '.';
    outra.SeparadorMilhar = ',';
    const TDescritorRegistro decimal{rgEFD0140, std::span<const TDefCampo>(&CamposDeUmValor[0], 1),
                                     &NenhumTipoRegistro};
    TRegistroTeste lido(decimal);
    lido.LeCampos(TItensLinha("|0140|1234,50|"));
    TConfiguracaoRegionalTemporaria temporaria(outra);
    EXPECT_EQ(lido.TextoLinha(), "|0140|1234.50|");
}


// An amount right after a short code (tests and tools may read such lines) is read within its line: the line
// alone in a buffer of its own size, nothing before it may be looked at (AddressSanitizer builds tell).
TEST(RegistroBase, AnAmountRightAfterAShortCodeIsReadWithinItsLine) {
    const std::pair<std::string, double> casos[] = {
        {"|X|1,50|", 1.5}, {"||1,50|", 1.5}, {"|Y|-1,50|", -1.5}, {"|X|1234,50|", 1234.5}, {"|0140|1234,50|", 1234.5}};
    for (const auto& [texto, valor] : casos) {
        SCOPED_TRACE(texto);
        const TDescritorRegistro decimal{rgEFD0140, std::span<const TDefCampo>(&CamposDeUmValor[0], 1),
                                         &NenhumTipoRegistro};
        auto bytes = std::make_unique<char[]>(texto.size());
        std::memcpy(bytes.get(), texto.data(), texto.size());
        TRegistroTeste r(decimal);
        r.LeCampos(TItensLinha(std::string_view(bytes.get(), texto.size())));
        const std::string item = texto.substr(texto.find('|', texto.find('|') + 1) + 1);
        EXPECT_EQ(r.Valor(2), TVariante(valor));
        EXPECT_EQ(r.TextoLinha(), "|0140|" + item);
    }
}

// A line that stands as the record writes it goes out whole; anything that makes it differ is written
// field by field.
TEST(RegistroBase, LinesThatStandAsWrittenAndTheOnesThatDoNot) {
    struct TCaso {
        const char* Linha;
        std::function<void(TRegistroTeste&)> Muda;
        const char* Esperado;
    };
    const TCaso casos[] = {
        {"|0140|P1|ANA|007|1234,50|05032024|", nullptr, "|0140|P1|ANA|007|1234,50|05032024|"},
        {"x|0140|P1|ANA|007|1234,50|05032024|", nullptr, "|0140|P1|ANA|007|1234,50|05032024|"},
        {"|0140|P1|ANA|007|1234,50|05032024", nullptr, "|0140|P1|ANA|007|1234,50|05032024|"},
        {"|0140|P1|ANA|007|1234,50|05032024||", nullptr, "|0140|P1|ANA|007|1234,50|05032024|"},
        {"|0140|P1|ANA |7|1234,5|05032024|", nullptr, "|0140|P1|ANA|007|1234,50|05032024|"},
        // Fields standing as written on both sides of one that does not, the line's last bar there or not.
        {"|0140|P1|ANA|7|1234,50|05032024|", nullptr, "|0140|P1|ANA|007|1234,50|05032024|"},
        {"|0140|P1|ANA|7|1234,50|05032024", nullptr, "|0140|P1|ANA|007|1234,50|05032024|"},
        {"|0140|P1|ANA|007|1234,50|05032024|", [](TRegistroTeste& r) { r.SetDecimal(5, 2); },
         "|0140|P1|ANA|007|2,00|05032024|"},
        {"|0140|P1|ANA|007|1234,50|05032024|", [](TRegistroTeste& r) { r.SetTexto(2, "P2"); },
         "|0140|P2|ANA|007|1234,50|05032024|"},
        {"|0140|P1|ANA|007|1234,50|05032024|", [](TRegistroTeste& r) { r.CamposIgnorados({4}); },
         "|0140|P1|ANA||1234,50|05032024|"},
        {"|0140|P1|ANA|007|1234,50|05032024|", [](TRegistroTeste& r) { r.NaoGerarCamposApos(3); }, "|0140|P1|ANA|"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Linha);
        auto r = Le(caso.Linha);
        if (caso.Muda) caso.Muda(*r);
        EXPECT_EQ(r->TextoLinha(), caso.Esperado);
    }
    // Under other settings the separators of the settings are used, not the item's.
    auto r = Le("|0140|P1|ANA|007|1234,50|05032024|");
    TConfiguracaoRegional outra;
    outra.SeparadorDecimal = '.';
    outra.SeparadorMilhar = ',';
    TConfiguracaoRegionalTemporaria temporaria(outra);
    EXPECT_EQ(r->TextoLinha(), "|0140|P1|ANA|007|1234.50|05032024|");
}


// A block of bytes that grows keeps what it holds, through sizes below and above a large page, and what is
// written after each growth stays through the next.
TEST(BlocoBytes, GrowingKeepsEveryByte) {
    auto byte = [](std::size_t k) { return static_cast<char>((k * 7919) >> 3); };
    TBlocoBytes b(100);
    std::size_t cheio = 0;
    for (std::size_t capacidade : {std::size_t{5000}, std::size_t{1} << 20, std::size_t{3} << 20,
                                   std::size_t{9} << 20, std::size_t{21} << 20}) {
        const std::size_t antes = cheio;
        b.Reserva(capacidade);
        ASSERT_GE(b.Capacidade(), capacidade);
        for (std::size_t k = 0; k < antes; ++k)
            ASSERT_EQ(b.Dados()[k], byte(k)) << "byte " << k << " after growing to " << capacidade;
        for (std::size_t k = antes; k < b.Capacidade(); ++k) b.Dados()[k] = byte(k);
        cheio = b.Capacidade();
        b.SetTamanho(cheio);
    }
    EXPECT_EQ(b.Texto().size(), cheio);
    EXPECT_EQ(b.Texto()[cheio - 1], byte(cheio - 1));
}

// A block made as large as it could come to be gives back the room past what it holds (whole pages), keeps
// every byte, and can grow again.
TEST(BlocoBytes, TheRoomPastWhatItHoldsGoesBack) {
    for (const std::size_t tamanho : {std::size_t{0}, std::size_t{10}, std::size_t{4096}, std::size_t{4097},
                                      (std::size_t{5} << 20) + 3}) {
        TBlocoBytes b(std::size_t{64} << 20);
        for (std::size_t k = 0; k < tamanho; ++k) b.Dados()[k] = static_cast<char>('a' + k % 26);
        b.SetTamanho(tamanho);
        b.Recolhe();
        EXPECT_EQ(b.Capacidade(), std::max<std::size_t>(4096, (tamanho + 4095) / 4096 * 4096)) << tamanho;
        for (std::size_t k = 0; k < tamanho; ++k) ASSERT_EQ(b.Dados()[k], static_cast<char>('a' + k % 26)) << k;
        b.Reserva(b.Capacidade() + 1);
        b.Dados()[b.Capacidade() - 1] = 'z';
        for (std::size_t k = 0; k < tamanho; ++k) ASSERT_EQ(b.Dados()[k], static_cast<char>('a' + k % 26)) << k;
    }
}

TEST(RegistroBase, RecordsComeFromThePoolAndItsBlocksGoBack) {
    std::vector<std::unique_ptr<TRegistroTeste>> registros;
    std::set<const void*> enderecos;
    for (int i = 0; i < 50000; ++i) {
        registros.push_back(std::make_unique<TRegistroTeste>());
        registros.back()->Itens();  // a child list too
        enderecos.insert(registros.back().get());
    }
    if (BlocosDoPool() == 0) GTEST_SKIP() << "objects come from the usual heap in sanitizer builds";
    EXPECT_EQ(enderecos.size(), registros.size());
    EXPECT_GT(BlocosDoPool(), 1u);
    registros.resize(10);
    DevolveBlocosOciosos();  // records still live: nothing goes back
    EXPECT_GT(BlocosDoPool(), 1u);
    for (auto& r : registros) r->Itens().Add(nullptr);  // still usable
    registros.clear();
    DevolveBlocosOciosos();
    EXPECT_LE(BlocosDoPool(), 1u);
    // Two threads making records at once, each releasing some of the other's.
    std::vector<std::unique_ptr<TEFD_Registro_0001>> deUm, deOutro;
    std::thread outro([&] {
        for (int i = 0; i < 40000; ++i) deOutro.push_back(std::make_unique<TEFD_Registro_0001>());
    });
    for (int i = 0; i < 40000; ++i) deUm.push_back(std::make_unique<TEFD_Registro_0001>());
    outro.join();
    std::set<const void*> todos;
    for (auto& r : deUm) todos.insert(r.get());
    for (auto& r : deOutro) todos.insert(r.get());
    EXPECT_EQ(todos.size(), 80000u);
    std::thread libera([&] { deUm.clear(); });
    deOutro.clear();
    libera.join();
    DevolveBlocosOciosos();
    EXPECT_LE(BlocosDoPool(), 1u);
    auto depois = std::make_unique<TRegistroTeste>();  // the pool works on after giving its blocks back
    depois->SetTexto(2, "P1");
    EXPECT_EQ(depois->Texto(2), "P1");
}

TEST(RegistroBase, ThePoolCountsWithPlainStoresWhereTheSystemOrdersEveryThread) {
    const auto um = std::make_unique<TRegistroTeste>();
    if (BlocosDoPool() == 0) GTEST_SKIP() << "objects come from the usual heap in sanitizer builds";
#if defined(__linux__) && defined(SYS_membarrier)
    const long comandos = ::syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    if (comandos < 0 || !(comandos & MEMBARRIER_CMD_PRIVATE_EXPEDITED))
        GTEST_SKIP() << "the system does not offer the barrier (membarrier)";
    EXPECT_TRUE(PoolComBarreiraRemota());
#else
    EXPECT_FALSE(PoolComBarreiraRemota());
#endif
}

// Two threads make and release records in turns, holding none between turns, while this one gives the
// pool's blocks back whenever nothing lives: a record is never carved from a block given back while it lives.
TEST(RegistroBase, ThePoolsBlocksGoBackWhileOtherThreadsMakeAndReleaseRecords) {
    auto grande = std::make_unique<std::vector<std::unique_ptr<TRegistroTeste>>>();
    for (int i = 0; i < 20000; ++i) grande->push_back(std::make_unique<TRegistroTeste>());
    if (BlocosDoPool() == 0) GTEST_SKIP() << "objects come from the usual heap in sanitizer builds";
    grande.reset();  // more than one block made, so that there is something to give back
    std::atomic<bool> para{false};
    std::atomic<long> voltas{0}, erradas{0};
    auto trabalha = [&](int quem) {
        for (long volta = 0; !para.load(); ++volta) {
            std::vector<std::unique_ptr<TRegistroTeste>> vivos;
            for (int i = 0; i < 40; ++i) {
                vivos.push_back(std::make_unique<TRegistroTeste>());
                vivos.back()->SetTexto(2, std::to_string(quem * 1000 + i));
            }
            for (int i = 0; i < 40; ++i)
                if (vivos[static_cast<std::size_t>(i)]->Texto(2) != std::to_string(quem * 1000 + i)) ++erradas;
            vivos.clear();
            ++voltas;
            std::this_thread::yield();
        }
    };
    std::thread um(trabalha, 1), outro(trabalha, 2);
    long devolvidas = 0;
    // Until the blocks went back a number of times with the threads at work (or the threads did so many
    // turns that they never would).
    while ((devolvidas < 20 || voltas.load() < 2000) && voltas.load() < 400000) {
        if (BlocosDoPool() > 1) {
            DevolveBlocosOciosos();
            if (BlocosDoPool() <= 1) ++devolvidas;
        }
        std::this_thread::yield();
    }
    para = true;
    um.join();
    outro.join();
    EXPECT_EQ(erradas.load(), 0);
    EXPECT_GE(devolvidas, 20);
    DevolveBlocosOciosos();
    EXPECT_LE(BlocosDoPool(), 1u);
}

}  // namespace
