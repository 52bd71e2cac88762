// Assembly of a tree into the lines of a file: closers, block 9 and rendering failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "apoio/registros.h"
#include "efd/efd_arquivo.h"
#include "efd/efd_bloco_0.h"
#include "efd/efd_bloco_1.h"
#include "efd/efd_bloco_A.h"
#include "efd/efd_bloco_C.h"
#include "efd/efd_bloco_D.h"
#include "efd/efd_bloco_F.h"
#include "efd/efd_bloco_I.h"
#include "efd/efd_bloco_M.h"
#include "efd/efd_bloco_P.h"

namespace {

// Records of any kind with one text field, accepting every kind as child.
class TRegistroSimples : public TEFD_RegistroBase {
public:
    // Field 1 is taken by the record's code, so text field 2 is the one field CAMPO, given a value
    // that fits its width of 3.
    explicit TRegistroSimples(TEFD_TipoRegistro t) : TEFD_RegistroBase(Descritor(t)) { SetTexto(2, "x"); }

private:
    // Finds or makes the descriptor of kind t. The reference it returns must stay valid across
    // later calls with new kinds, which a deque keeps on push_back and a vector would not.
    static const TDescritorRegistro& Descritor(TEFD_TipoRegistro t) {
        static constexpr TDefCampo campos[] = {CampoString("CAMPO", 3)};
        static std::deque<TDescritorRegistro> descritores;
        for (const auto& d : descritores)
            if (d.Tipo == t) return d;
        // First request for this kind: one descriptor is kept per kind, and all of them share the
        // same field table.
        descritores.push_back({t, campos, &TodosTiposRegistro});
        return descritores.back();
    }
};

// Builds the trees of the tests; everything is released with the root.
struct TMontagem {
    TArvore<TEFD_Registro_0000> raiz{new TEFD_Registro_0000(TTipoArquivo::PisCofins)};
    template <class T>
    T* Add(TEFD_RegistroBase* pai, T* r) {
        pai->Itens().Add(r);
        return r;
    }
    TRegistroSimples* Add(TEFD_RegistroBase* pai, TEFD_TipoRegistro t) { return Add(pai, new TRegistroSimples(t)); }
};

using apoio::Codigos;

// Block 0 gets 0990|8 from 0000, 0001, 0100, 0110, 0140, the two 0150 and 0990 itself. Block 9
// writes one 9900 per distinct code, which with 9900, 9990 and 9999 makes 26. In all, 24 + 26 + 2
// gives 52 lines.
TEST(MontaArquivo, ExampleTreeGivesTheFiftyTwoLines) {
    TMontagem m;
    auto* r0001 = m.Add(m.raiz.get(), new TEFD_Registro_0001());
    m.Add(r0001, rgEFD0100);
    m.Add(r0001, rgEFD0110);
    auto* r0140 = m.Add(r0001, rgEFD0140);
    m.Add(r0140, rgEFD0150);
    m.Add(r0140, rgEFD0150);
    m.Add(m.raiz.get(), rgEFDA001);
    auto* c001 = m.Add(m.raiz.get(), rgEFDC001);
    auto* c010 = m.Add(c001, rgEFDC010);
    auto* c100 = m.Add(c010, rgEFDC100);
    m.Add(c100, rgEFDC170);
    // Blocks given only their opener still get a closer, as D990, F990, M990 and 1990 with count 2
    // show below.
    for (auto t : {rgEFDD001, rgEFDF001, rgEFDM001, rgEFD1001}) m.Add(m.raiz.get(), t);

    TEFD_Arquivo arquivo;
    auto linhas = arquivo.MontaArquivo(m.raiz.get());
    ASSERT_EQ(linhas.size(), 52u);
    const std::vector<std::string> inicio = {
        "0000", "0001", "0100", "0110", "0140", "0150", "0150", "0990", "A001", "A990", "C001", "C010", "C100",
        "C170", "C990", "D001", "D990", "F001", "F990", "M001", "M990", "1001", "1990", "9001"};
    auto codigos = Codigos(linhas);
    EXPECT_EQ(std::vector<std::string>(codigos.begin(), codigos.begin() + 24), inicio);
    EXPECT_EQ(linhas[7], "|0990|8|");
    EXPECT_EQ(linhas[9], "|A990|2|");
    EXPECT_EQ(linhas[14], "|C990|5|");
    EXPECT_EQ(linhas[22], "|1990|2|");
    // 9001 carries 0 because its block holds the 9900 lines that follow.
    EXPECT_EQ(linhas[23], "|9001|0|");
    // One 9900 per code in order of first appearance: 23 codes, then 9900, 9990 and 9999.
    std::vector<std::string> distintos;
    for (const auto& c : inicio)
        if (std::find(distintos.begin(), distintos.end(), c) == distintos.end()) distintos.push_back(c);
    ASSERT_EQ(distintos.size(), 23u);
    for (std::size_t i = 0; i < distintos.size(); ++i)
        EXPECT_EQ(linhas[24 + i], "|9900|" + distintos[i] + "|" + (distintos[i] == "0150" ? "2" : "1") + "|");
    EXPECT_EQ(linhas[47], "|9900|9900|26|");
    EXPECT_EQ(linhas[48], "|9900|9990|1|");
    EXPECT_EQ(linhas[49], "|9900|9999|1|");
    // 9990 counts 9001, the 26 lines of 9900, 9990 and 9999 itself: 1 + 26 + 2 = 29.
    EXPECT_EQ(linhas[50], "|9990|29|");
    // 9999 counts every line of the file, itself included.
    EXPECT_EQ(linhas[51], "|9999|52|");
    // The tree is not changed by the assembly.
    EXPECT_EQ(m.raiz->QuantidadeFilhos(), 7);
}

TEST(MontaArquivo, RootWithoutChildren) {
    TMontagem m;
    TEFD_Arquivo arquivo;
    auto linhas = arquivo.MontaArquivo(m.raiz.get());
    // With no child no 0001 is written, and 0990 counts only 0000 and itself. Block 9 gets six
    // 9900 lines, so 9990 is 1 + 6 + 2 = 9.
    const std::vector<std::string> esperado = {
        "|0000|000|0|0|||||||0000000||00|0|",
        "|0990|2|",
        "|9001|0|",
        "|9900|0000|1|",
        "|9900|0990|1|",
        "|9900|9001|1|",
        "|9900|9900|6|",
        "|9900|9990|1|",
        "|9900|9999|1|",
        "|9990|9|",
        "|9999|11|",
    };
    EXPECT_EQ(linhas, esperado);
}

TEST(MontaArquivo, KindsSharingACodeShareOne9900AndInputClosersAreDropped) {
    TMontagem m;
    m.Add(m.raiz.get(), new TEFD_Registro_0001());
    auto* c001 = m.Add(m.raiz.get(), rgEFDC001);
    auto* c100 = m.Add(c001, rgEFDC100);
    // C111 and C111PisCofins are two kinds with one code, so they are counted together as C111|2.
    m.Add(c100, rgEFDC111);
    m.Add(c100, rgEFDC111PisCofins);
    m.Add(c001, rgEFDC990);  // a closer in the tree is removed and made again
    TEFD_Arquivo arquivo;
    auto linhas = arquivo.MontaArquivo(m.raiz.get());
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "|9900|C111|2|"), 1);
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "|9900|C990|1|"), 1);
    // C990 counts C001, C100, both C111 and itself, so the closer placed in the tree adds neither
    // a line nor a count.
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "|C990|5|"), 1);
}

TEST(MontaArquivo, BlocksIAndPGetTheirOwnClosers) {
    TMontagem m;
    m.Add(m.raiz.get(), new TEFD_Registro_0001());
    // With no child, DefineIndMovPorFilhos sets the opener's indicator to 1, as F001|1 shows.
    m.Add(m.raiz.get(), new TEFD_Registro_F001())->DefineIndMovPorFilhos();
    m.Add(m.raiz.get(), new TEFD_Registro_I001())->DefineIndMovPorFilhos();
    m.Add(m.raiz.get(), new TEFD_Registro_M001())->DefineIndMovPorFilhos();
    m.Add(m.raiz.get(), new TEFD_Registro_P001())->DefineIndMovPorFilhos();
    m.Add(m.raiz.get(), new TEFD_Registro_1001())->DefineIndMovPorFilhos();
    TEFD_Arquivo arquivo;
    auto linhas = arquivo.MontaArquivo(m.raiz.get());
    const std::vector<std::string> esperado = {"|F001|1|", "|F990|2|", "|I001|1|", "|I990|2|", "|M001|1|",
                                               "|M990|2|", "|P001|1|", "|P990|2|", "|1001|1|", "|1990|2|"};
    // The three lines of block 0 come first, and the blocks follow in the order they were added to
    // the root.
    EXPECT_EQ(std::vector<std::string>(linhas.begin() + 3, linhas.begin() + 13), esperado);
}

TEST(MontaArquivo, RenderingFailureStopsOrIsReportedToTheAlert) {
    TMontagem m;
    auto* r0001 = m.Add(m.raiz.get(), new TEFD_Registro_0001());
    auto* r0140 = m.Add(r0001, new TEFD_Registro_0140());
    r0140->SetCnpj("123");  // 13 characters short of a CNPJ
    // The origin's first number picks filial.txt from the list set on the root, and the second is
    // the line cited in the message.
    r0140->SetOrigem(1, 7);
    m.raiz->SetArquivos({"filial.txt"});
    TEFD_Arquivo arquivo;
    try {
        // With no alert handler, a rendering failure is thrown as EVaranex naming file, line,
        // record and field. Field 4 is numbered counting the code as field 1.
        arquivo.MontaArquivo(m.raiz.get());
        FAIL() << "no error";
    } catch (const EVaranex& e) {
        EXPECT_STREQ(e.what(),
                     "filial.txt, linha 7: Registro 0140, campo 4 (Cnpj): O string \"123\" é inválido. Seu tamanho "
                     "precisa ser de exatamente 14 caracteres.");
    }
    std::vector<std::string> alertas;
    // Once a handler is set, the same failure is handed to it and assembly goes on without that
    // line.
    arquivo.SetOnAlerta([&](const std::string& m) { alertas.push_back(m); });
    auto linhas = arquivo.MontaArquivo(m.raiz.get());
    ASSERT_EQ(alertas.size(), 1u);
    // The line is left out, but the counts made before rendering still include it.
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "|9900|0140|1|"), 1);
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), [](auto& l) { return l.rfind("|0140|", 0) == 0; }), 0);
    // 9999 is one more than the lines produced, since its count still holds the 0140 line that was
    // left out.
    EXPECT_EQ(linhas.back(), "|9999|" + std::to_string(linhas.size() + 1) + "|");
}


// Many records, rendered in batches on two threads: lines in order, each failure in its place, whether it
// stops the assembly (the lines before it already handed out) or is reported and left out.
TEST(MontaArquivo, LargeTreesKeepTheirOrderAndFailuresTheirPlace) {
    TMontagem m;
    auto* r0001 = m.Add(m.raiz.get(), new TEFD_Registro_0001());
    auto* r0140 = m.Add(r0001, new TEFD_Registro_0140());
    r0140->SetCnpj("11222333000181");
    const std::vector<int> falhas = {150, 4999, 5000, 9321};
    for (int i = 0; i < 10000; ++i) {
        auto* r = m.Add(r0140, rgEFD0150);
        const bool falha = std::find(falhas.begin(), falhas.end(), i) != falhas.end();
        r->SetTexto(2, falha ? "LONGO" : std::to_string(i % 1000));
        r->SetOrigem(1, i + 10);
    }
    m.raiz->SetArquivos({"filial.txt"});
    TEFD_Arquivo arquivo;
    std::vector<std::string> antes;
    try {
        // The callback gets each line as it is produced, so on the throw it holds only those
        // before the first failure.
        arquivo.MontaArquivo(m.raiz.get(), [&](std::string_view l) { antes.emplace_back(l); });
        FAIL() << "no error";
    } catch (const EVaranex& e) {
        EXPECT_STREQ(e.what(), "filial.txt, linha 160: Registro 0150, campo 2 (CAMPO): O string \"LONGO\" ultrapassou "
                               "o limite de 3 caracteres.");
    }
    ASSERT_EQ(antes.size(), 3u + 150);  // 0000, 0001, 0140 and the records before the failure
    // Record 149 is the last before the failing 150, and i % 1000 gives its text.
    EXPECT_EQ(antes.back(), "|0150|149|");
    std::vector<std::string> alertas;
    // Only the part up to the colon after the line number is kept, so the four alerts are compared
    // by their place and order.
    arquivo.SetOnAlerta([&](const std::string& a) { alertas.push_back(a.substr(0, a.find(':', 12))); });
    const auto linhas = arquivo.MontaArquivo(m.raiz.get());
    EXPECT_EQ(alertas, (std::vector<std::string>{"filial.txt, linha 160", "filial.txt, linha 5009",
                                                 "filial.txt, linha 5010", "filial.txt, linha 9331"}));
    std::vector<std::string> registros;
    for (const auto& l : linhas)
        if (l.rfind("|0150|", 0) == 0) registros.push_back(l);
    // 10000 - 4 = 9996 lines remain, and the loop below checks that they keep the order of the
    // tree.
    ASSERT_EQ(registros.size(), 10000u - falhas.size());
    std::size_t k = 0;
    for (int i = 0; i < 10000; ++i) {
        if (std::find(falhas.begin(), falhas.end(), i) == falhas.end()) {
            ASSERT_EQ(registros[k++], "|0150|" + std::to_string(i % 1000) + "|") << i;
        }
    }
    // Blocks carry the same lines, each with the terminator asked for.
    std::string blocos;
    std::size_t pedacos = 0;
    // The alert handler set above still applies, so the failing records are left out of the blocks
    // just as they were from linhas.
    arquivo.MontaArquivoEmBlocos(m.raiz.get(), "\r\n", [&](std::string_view b) {
        blocos += b;
        ++pedacos;
    });
    std::string esperado;
    for (const auto& l : linhas) esperado += l + "\r\n";
    EXPECT_EQ(blocos, esperado);
    // More than two pieces show that the output was handed out in several blocks, not in one.
    EXPECT_GT(pedacos, 2u);
}

}  // namespace
