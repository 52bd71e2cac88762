// The engine: header pass, opening records, reading errors placed in their file and line.
#include <gtest/gtest.h>

#include "apoio/apoio_testes.h"
#include "apoio/registros.h"
#include "consolidation/entrada.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_0.h"

namespace {

using apoio::TPastaTemporaria;
using V = std::vector<std::string>;

std::vector<std::string> Bloco0(const std::vector<std::string>& linhas) { return apoio::DoBloco(linhas, '0'); }

// Turns an EVaranex from consolidating the head office file and its branches into its message, or
// "(no error)" when consolidation completes, so tests compare plain strings; other exception types
// pass through.
std::string ErroDe(const std::string& matriz, const std::vector<std::string>& filiais = {}) {
    try {
        apoio::Consolida(matriz, filiais);
    } catch (const EVaranex& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Motor, WellFormedHeaderIsRenderedBackUnchanged) {
    TPastaTemporaria p;
    const V entrada = {
        "|0000|006|0|||01012024|31012024|EMPRESA MODELO LTDA|11222333000181|SP|3550308||00|0|",
        "|0001|0|",
        "|0100|JOAO|12345678901|SP1|11222333000181|01310100|AV PAULISTA|1000||BELA VISTA|1133334444||a@b.com|3550308|",
        "|0110|1|1|1|1|",
        "|0140|E1|EMPRESA MODELO LTDA|11222333000181|SP|ISENTO|3550308|||",
        "|9999|6|",
    };
    auto saida = apoio::Consolida(p.Grava("m.txt", entrada));
    // The first four lines (0000, 0001, 0100, 0110) must come back byte for byte.
    EXPECT_EQ(std::vector<std::string>(saida.begin(), saida.begin() + 4), V(entrada.begin(), entrada.begin() + 4));
    // The 0140 differs from its input only in the item after SP: ISENTO is written back empty.
    EXPECT_EQ(saida[4], "|0140|E1|EMPRESA MODELO LTDA|11222333000181|SP||3550308|||");
    // An empty string from apoio::ConfereTotais is what the test takes as no mismatch in the
    // totals.
    EXPECT_EQ(apoio::ConfereTotais(saida), "");
    // Blocks always present, in order, each with its opening record and closer.
    V codigos;
    // substr(1, 4) takes the four-character code between the first two bars.
    for (const auto& l : saida) codigos.push_back(l.substr(1, 4));
    // The input holds no A, C, D, F, M or 1 records, yet each of those blocks appears as its
    // opening record and its 990 closer, and the 19 compared lines end at 9001.
    const V esperado = {"0000", "0001", "0100", "0110", "0140", "0990", "A001", "A990", "C001", "C990", "D001",
                        "D990", "F001", "F990", "M001", "M990", "1001", "1990", "9001"};
    EXPECT_EQ(V(codigos.begin(), codigos.begin() + 19), esperado);
}

TEST(Motor, FieldsOfTheOpeningRecords) {
    struct Caso {
        const char* descricao;
        V entrada;
        V esperado;  // lines of block 0 before 0990
    };
    // Written with COD_VER 6 and IND_NAT_PJ 0, so the rendering shows how single digits are
    // padded.
    const std::string r0000 = "|0000|6|0|1|REC123|01012024|31012024|EMPRESA|11222333000181|SP|3550308||0|0|";
    const std::vector<Caso> casos = {
        {"COD_VER read as 6 is written 006, IND_NAT_PJ 0 as 00, IND_SIT_ESP 1 as 1",
         {r0000, "|0001|0|"},
         {"|0000|006|0|1|REC123|01012024|31012024|EMPRESA|11222333000181|SP|3550308||00|0|", "|0001|0|"}},
        {"optional integers left empty stay empty",
         {"|0000|006|0|||01012024|31012024|EMPRESA|11222333000181|SP|3550308|||0|", "|0001|0|",
          "|0100|JOAO|12345678901|SP1|||AV||||||||", "|0110|1||||"},
         {"|0000|006|0|||01012024|31012024|EMPRESA|11222333000181|SP|3550308|||0|", "|0001|0|",
          "|0100|JOAO|12345678901|SP1|||AV||||||||", "|0110|1||||"}},
        {"a CEP with a leading zero keeps it",
         {r0000, "|0001|0|", "|0100|JOAO||||01310100|AV||||||x@y.z|3550308|"},
         {"", "|0001|0|", "|0100|JOAO||||01310100|AV||||||x@y.z|3550308|"}},
        {"layout 2: 0110 ends after COD_TIPO_CONT, with or without item 5",
         {"|0000|002|0|||01012024|31012024|EMPRESA|11222333000181|SP|3550308||00|0|", "|0001|0|", "|0110|3|2|2|"},
         {"|0000|002|0|||01012024|31012024|EMPRESA|11222333000181|SP|3550308||00|0|", "|0001|0|", "|0110|3|2|2|"}},
        {"layout 3: IND_REG_CUM written when above 0, IND_APRO_CRED empty when 0",
         {"|0000|003|0|||01012024|31012024|EMPRESA|11222333000181|SP|3550308||00|0|", "|0001|0|", "|0110|2||1|1|"},
         {"|0000|003|0|||01012024|31012024|EMPRESA|11222333000181|SP|3550308||00|0|", "|0001|0|", "|0110|2||1|1|"}},
        {"0035 lines between the opening records are carried and do not push the 0110 out",
         {r0000, "|0001|0|", "|0035|SCP1|DESC|", "|0035|SCP2|DESC|", "|0100|JOAO||||01310100|AV|||||||3550308|",
          "|0110|1|1|1|1|"},
         {"", "|0001|0|", "|0035|SCP1|DESC|", "|0035|SCP2|DESC|", "|0100|JOAO||||01310100|AV|||||||3550308|",
          "|0110|1|1|1|1|"}},
        {"only the head office's header: a 0110 after its first 0140 is not taken",
         {r0000, "|0001|0|", "|0140|E1|EMPRESA|11222333000181|SP||3550308|||", "|0110|1|1|1|1|"},
         {"", "|0001|0|", "|0140|E1|EMPRESA|11222333000181|SP||3550308|||"}},
    };
    // Each case runs in a fresh temporary folder so no file from an earlier case can be read.
    for (const auto& c : casos) {
        TPastaTemporaria p;
        auto saida = Bloco0(apoio::Consolida(p.Grava("m.txt", c.entrada)));
        // The last line of block 0 is its 0990 closer; dropping it leaves only the lines the case
        // lists.
        saida.pop_back();  // 0990
        ASSERT_EQ(saida.size(), c.esperado.size()) << c.descricao;
        for (std::size_t i = 0; i < saida.size(); ++i) {
            // An empty expected line is not compared, e.g. the 0000 of later cases built from
            // r0000, whose rendering the first case already checks.
            if (!c.esperado[i].empty()) {
                EXPECT_EQ(saida[i], c.esperado[i]) << c.descricao;
            }
        }
    }
}

TEST(Motor, BranchesNeverContributeHeaderRecords) {
    TPastaTemporaria p;
    auto m = p.Grava("m.txt", apoio::CabecalhoMatriz());
    // The branch brings its own 0000, 0100 and 0110, with another company and state.
    auto f = p.Grava("f.txt", {"|0000|006|0|||01012024|31012024|OUTRA|99888777000166|RJ|3304557||00|0|", "|0001|0|",
                               "|0100|MARIA||||20000000|RUA|||||||3304557|", "|0110|2|2|2|2|"});
    auto saida = Bloco0(apoio::Consolida(m, {f}));
    // None of the branch's header lines is added, so block 0 holds only the head office's five
    // lines.
    EXPECT_EQ(saida.size(), 5u);  // 0000, 0001, 0100, 0110, 0990
    EXPECT_EQ(saida[0], apoio::CabecalhoMatriz()[0]);
}

TEST(Motor, ReadingErrorsNameTheFileAndTheLine) {
    TPastaTemporaria p;
    auto m = p.Grava("matriz.txt", apoio::CabecalhoMatriz());
    // The empty third line fails with the line counted from 1 and the file's path prefixed to the
    // message.
    auto vazia = p.Grava("vazia.txt", {"|0000|006|", "|0001|0|", "", "|9999|3|"});
    EXPECT_EQ(ErroDe(m, {vazia}), vazia + ", linha 3: List index out of bounds (1)");
    auto semBarra = p.Grava("sembarra.txt", {"|0001|0|", "0140 sem barras"});
    EXPECT_EQ(ErroDe(m, {semBarra}), semBarra + ", linha 2: List index out of bounds (1)");
    // A field that does not parse names the record, a field number and name, and the text it read.
    auto m2 = p.Grava("m2.txt", {"|0000|6|0|||01012024|31012024|E|1|SP|x||00|0|"});
    EXPECT_EQ(ErroDe(m2), m2 + ", linha 1: Registro 0000, campo 11 (COD_MUN): 'x' is not a valid integer value");
    auto m3 = p.Grava("m3.txt", {"|0000|006|0|||31022024|31012024|E|1|SP|3550308||00|0|"});
    // The date is shown in the message as day/month/year, though the file holds 31022024.
    EXPECT_EQ(ErroDe(m3), m3 + ", linha 1: Registro 0000, campo 4 (DT_INI): '31/02/2024' is not a valid date");
    // The line stops after the company name, so reading CNPJ fails with an index message instead
    // of a value message.
    auto m4 = p.Grava("m4.txt", {"|0000|006|0|||01012024|31012024|E|"});
    EXPECT_EQ(ErroDe(m4), m4 + ", linha 1: Registro 0000, campo 7 (CNPJ): List index out of bounds (9)");
    // A 0100 with no 0001 before it in the same file is refused at the 0100's line.
    auto m5 = p.Grava("m5.txt", {"|0000|006|0|||01012024|31012024|E|11222333000181|SP|3550308||00|0|", "|0100|JOAO|"});
    EXPECT_EQ(ErroDe(m5), m5 + ", linha 2: Registro 0100 sem um registro 0001 antes dele no mesmo arquivo.");
    // A missing file, a folder and a zero-byte file each get their own message with the path in
    // quotes and no line number.
    EXPECT_EQ(ErroDe(p / "nao-existe.txt"), "Não foi possível ler o arquivo \"" + (p / "nao-existe.txt") +
                                                 "\": arquivo não encontrado.");
    EXPECT_EQ(ErroDe(p.Caminho().string()),
              "Não foi possível ler o arquivo \"" + p.Caminho().string() + "\": o caminho é uma pasta, não um arquivo.");
    auto zero = p.GravaBytes("zero.txt", "");
    EXPECT_EQ(ErroDe(zero), "Não foi possível ler o arquivo \"" + zero + "\": o arquivo está vazio.");
}

// Beyond the first 9999 come an empty line, a line without bars and a 0140; none raises an error
// and the 0140 does not reach block 0, which stays at five lines.
TEST(Motor, WhatFollowsTheFirst9999IsNotRead) {
    TPastaTemporaria p;
    V linhas = apoio::CabecalhoMatriz();
    linhas.push_back("|9999|5|");
    linhas.push_back("");
    linhas.push_back("-----BEGIN PKCS7----- assinatura digital sem barras");
    linhas.push_back("|0140|E1|DEPOIS DO FIM|11222333000181|SP||3550308|||");
    auto saida = apoio::Consolida(p.Grava("m.txt", linhas));
    EXPECT_EQ(Bloco0(saida).size(), 5u);
}

// CRLF, LF, a UTF-8 byte-order mark and a missing final break must all give the same output as the
// CRLF file.
TEST(Motor, LineEndingsAndByteOrderMark) {
    TPastaTemporaria p;
    auto crlf = apoio::Consolida(p.Grava("crlf.txt", apoio::CabecalhoMatriz()));
    auto lf = apoio::Consolida(p.Grava("lf.txt", apoio::CabecalhoMatriz(), "\n"));
    std::string bytes;
    for (const auto& l : apoio::CabecalhoMatriz()) bytes += l + "\r\n";
    auto bom = apoio::Consolida(p.GravaBytes("bom.txt", "\xEF\xBB\xBF" + bytes));
    // Drops the final "\r\n", so the last line ends at the end of the file.
    auto semFim = apoio::Consolida(p.GravaBytes("semfim.txt", bytes.substr(0, bytes.size() - 2)));
    EXPECT_EQ(crlf, lf);
    EXPECT_EQ(crlf, bom);
    EXPECT_EQ(crlf, semFim);
}

// The line index: every kind of line break, empty lines, a last line without a break, the byte-order
// mark, and the lines after the first 9999 left out.
TEST(Motor, LinesOfAFileAsTheIndexGivesThem) {
    struct TCaso {
        std::string Bytes;
        V Linhas;
    };
    // A lone \r, a lone \n and \r\n each end one line, so "\r\r\n\n" gives two empty lines after
    // |a|; a final break starts no further line, yet "\n" alone is one empty line.
    const TCaso casos[] = {
        {"|a|\r\n|b|\r\n", {"|a|", "|b|"}},
        {"|a|\n|b|", {"|a|", "|b|"}},
        {"|a|\r|b|\r", {"|a|", "|b|"}},
        {"|a|\r\r\n\n|b|\n\r", {"|a|", "", "", "|b|", ""}},
        {"\xEF\xBB\xBF|a|\r\n", {"|a|"}},
        {"|a|\r\n|9999|2|\r\nassinatura\r\n|c|\r\n", {"|a|", "|9999|2|"}},
        {"|a|\n|9999|2|", {"|a|", "|9999|2|"}},
        {"x", {"x"}},
        {"\n", {""}},
    };
    TPastaTemporaria p;
    for (const auto& caso : casos) {
        const TArquivoEntrada a = CarregaArquivo(p.GravaBytes("linhas.txt", caso.Bytes));
        std::vector<std::string> linhas;
        for (std::string_view l : a.Linhas()) linhas.emplace_back(l);
        EXPECT_EQ(linhas, caso.Linhas) << testing::PrintToString(caso.Bytes);
        // Codigos holds one entry for each line the index gives.
        EXPECT_EQ(a.Codigos.size(), caso.Linhas.size());
    }
}

// Files are read ahead, yet each file's error comes at its turn: a missing file is reported before a
// bad line of a later file.
TEST(Motor, FilesReadAheadRaiseTheirErrorsInOrder) {
    TPastaTemporaria p;
    const std::string matriz = p.Grava("m.txt", apoio::CabecalhoMatriz());
    const std::string boa = p.Grava("boa.txt", {"|C001|1|"});
    const std::string falta = p / "falta.txt";
    const std::string ruim = p.Grava("ruim.txt", {"|C001|1|", "sem barras"});
    // With boa, falta, ruim the missing file is reported first, although ruim's bad line may
    // already have been read ahead.
    EXPECT_EQ(ErroDe(matriz, {boa, falta, ruim}),
              "Não foi possível ler o arquivo \"" + falta + "\": arquivo não encontrado.");
    // Swapping the last two files makes ruim's line error the one raised.
    EXPECT_EQ(ErroDe(matriz, {boa, ruim, falta}), ruim + ", linha 2: List index out of bounds (1)");
}

TEST(Motor, HeaderWithout0001IsAnError) {
    TClassUnificaArquivo u;
    // A TClassUnificaArquivo that has read nothing has no 0001 to find and throws.
    EXPECT_THROW(u.LocalizaRegistro0001(), EVaranex);
    TPastaTemporaria p;
    // A file holding only its 0000 fails the whole consolidation for the same reason.
    auto m = p.Grava("m.txt", {"|0000|006|0|||01012024|31012024|E|11222333000181|SP|3550308||00|0|"});
    try {
        apoio::Consolida(m);
        // Reached only if no exception is thrown, which the test must not allow.
        FAIL();
    } catch (const EVaranex& e) {
        EXPECT_STREQ(e.what(), "Registro 0001 não encontrado.");
    }
}

}  // namespace
