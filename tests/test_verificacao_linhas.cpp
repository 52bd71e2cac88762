// The checks of a file fed line by line, as a reader that never holds the whole file gives them: what follows
// the 9999 cut into pieces of every size, a file of many unknown lines kept in little memory, the encoding
// and its conversion one line at a time, and the report's figures gathered as the bytes go by.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "apoio/apoio_testes.h"
#include "consolidation/entrada.h"
#include "consolidation/uRelatorio.h"
#include "consolidation/verificacoes.h"
#include "util/erros.h"

namespace {

using apoio::TPastaTemporaria;

// A whole branch file that raises no warning of its own.
std::vector<std::string> LinhasDaFilial() {
    const TArquivoEntrada a = CarregaArquivo(apoio::DirTestes() + "/dados/danificados/filial.txt");
    std::vector<std::string> linhas;
    for (const auto l : a.Linhas()) linhas.emplace_back(l);
    return linhas;
}

// The report's figures of a file's lines, as the engine counts them.
TArquivoRelatorio& Conta(TRelatorioUnificacao& relatorio, const std::string& caminho,
                         const std::vector<std::string>& linhas) {
    TArquivoRelatorio& r = relatorio.NovoArquivo(caminho);
    TExameCodificacao exame;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        relatorio.ContaLinha(r, linhas[i]);
        exame.Linha(static_cast<long>(i + 1), linhas[i]);
    }
    r.Codificacao = exame.Resultado();
    return r;
}

struct TCasoFinal {
    const char* Nome;
    const char* Quebra;    // of the lines up to the 9999
    std::string Depois;    // what follows the 9999's line break
    const char* Registro;  // the record found there (nullptr: none)
    long Linha;            // its line, counted from the 9999's
};

TEST(VerificacaoPorLinhas, WhatFollowsThe9999GivesOneWarningHoweverItIsCut) {
    const std::vector<std::string> linhas = LinhasDaFilial();
    const long n = static_cast<long>(linhas.size());
    ASSERT_EQ(linhas.back().substr(0, 6), "|9999|");
    const TCasoFinal casos[] = {
        {"a signature and bare line breaks", "\r\n", "MIIB\x01\xff|9999\r\n\r\n|999|1|\n", nullptr, 0},
        {"a second ending after a signature", "\r\n", "MIIB\x01\xff\r\n|9999|27|\r\n", "9999", 2},
        {"a second file after CR, CR LF and LF", "\n", "\r\r\n\n|0000|006|0|||01012024|", "0000", 4},
        {"lines that only start like a record, then one unended", "\r\n", "|A|B|\r\nXX|C100|\r\n|C10\r\n|XXXX|\r|C100|",
         "C100", 5},
    };
    TPastaTemporaria p;
    for (const auto& c : casos) {
        std::string bytes;
        for (const auto& l : linhas) bytes += l + c.Quebra;
        bytes += c.Depois;
        const std::string caminho = p.GravaBytes("filial.txt", bytes);
        std::vector<std::string> esperados;
        if (c.Registro)
            esperados.push_back(caminho + ", linha " + std::to_string(n + c.Linha) + ": registro " + c.Registro +
                                " depois do registro 9999 da linha " + std::to_string(n) +
                                "; o que segue o primeiro 9999 não é lido.");
        TRelatorioUnificacao relatorio;
        const TArquivoRelatorio& r = Conta(relatorio, caminho, linhas);
        // The whole file loaded gives them...
        EXPECT_EQ(VerificaArquivo(CarregaArquivo(caminho), r, false), esperados) << c.Nome;
        // ...and so do its lines fed one by one, with what follows the 9999 in pieces of any size: cut inside
        // lines and, with the small ones, between a CR and its LF.
        for (const std::size_t pedaco : {1, 2, 3, 5, 4096}) {
            TVerificacaoArquivo v(caminho, false);
            for (long i = 0; i < n; ++i) v.Linha(i + 1, linhas[static_cast<std::size_t>(i)]);
            const std::string_view depois = c.Depois;
            for (std::size_t k = 0; k < depois.size(); k += pedaco) v.DepoisDo9999(depois.substr(k, pedaco));
            EXPECT_EQ(v.Avisos(r), esperados) << c.Nome << ", pieces of " << pedaco;
        }
    }
}

TEST(VerificacaoPorLinhas, ManyUnknownLinesKeepOnlyTheFewTheWarningQuotes) {
    std::vector<std::string> linhas = LinhasDaFilial();
    const std::vector<std::string> fim(linhas.end() - 1, linhas.end());
    linhas.pop_back();
    constexpr long Soltas = 20000;
    // Lines the engine reads (each has a code after a bar) whose code is no record.
    for (long k = 0; k < Soltas; ++k) linhas.push_back("solto|z-" + std::to_string(k) + "|");
    linhas.insert(linhas.end(), fim.begin(), fim.end());
    const long primeira = static_cast<long>(linhas.size()) - Soltas;  // the first loose line's number

    TRelatorioUnificacao relatorio;
    const TArquivoRelatorio& r = Conta(relatorio, "f.txt", linhas);
    TVerificacaoArquivo v("f.txt", false);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        v.Linha(static_cast<long>(i + 1), linhas[i]);
        ASSERT_LE(v.CitacoesGuardadas(), 5u) << "line " << i + 1;
    }
    std::string citadas;
    for (long k = 0; k < 5; ++k)
        citadas +=
            (k ? "; linha " : "linha ") + std::to_string(primeira + k) + ", \"solto|z-" + std::to_string(k) + "|\"";
    const std::string desconhecidas =
        "f.txt: 20000 linhas que não são registros do leiaute e não vão para o arquivo "
        "gerado: " +
        citadas + "; e mais 19995.";
    const auto avisos = v.Avisos(r);
    ASSERT_EQ(avisos.size(), 2u);
    // The 9999 counts the lines it had before; the loose lines are counted in the file.
    EXPECT_EQ(avisos[0].find("f.txt: as contagens do arquivo não conferem com as suas linhas (1 diferença): linha " +
                             std::to_string(linhas.size()) + ": 9999 informa "),
              0u)
        << avisos[0];
    EXPECT_EQ(avisos[1], desconhecidas);
}

struct TCasoCodificacao {
    const char* Nome;
    std::vector<std::string> Linhas;
    TCodificacao Tipo;
    long LinhasUtf8, PrimeiraUtf8, LinhasLatin1, PrimeiraLatin1;
};

TEST(VerificacaoPorLinhas, EncodingCountsEachLineOnceForEachKind) {
    const std::string utf8 = "|0150|F1|GR\xC3\x83OS \xC3\x83|", latin1 = "|0150|F1|GR\xC3OS|";
    // A sequence cut by the line's end is no UTF-8; one of eight bytes' reach is found past the ASCII words.
    const std::string cortada = "|0150|F1|\xC3", longa = "|0150|F1|ABCDEFGHIJKLMNOP\xE2\x82\xAC|";
    const TCasoCodificacao casos[] = {
        {"ASCII", {"|0000|", "|0001|0|"}, TCodificacao::Ascii, 0, 0, 0, 0},
        {"ISO-8859-1", {"|0000|", latin1, cortada}, TCodificacao::Latin1, 0, 0, 2, 2},
        {"UTF-8", {"|0000|", "|0001|0|", utf8, longa}, TCodificacao::Utf8, 2, 3, 0, 0},
        {"both, one line holding both", {utf8, "|0001|", latin1 + utf8}, TCodificacao::Mista, 2, 1, 1, 3},
    };
    for (const auto& c : casos) {
        TExameCodificacao exame;
        for (std::size_t i = 0; i < c.Linhas.size(); ++i) exame.Linha(static_cast<long>(i + 1), c.Linhas[i]);
        const TCodificacaoArquivo r = exame.Resultado();
        EXPECT_EQ(r.Tipo, c.Tipo) << c.Nome;
        EXPECT_EQ(r.LinhasUtf8, c.LinhasUtf8) << c.Nome;
        EXPECT_EQ(r.PrimeiraLinhaUtf8, c.PrimeiraUtf8) << c.Nome;
        EXPECT_EQ(r.LinhasLatin1, c.LinhasLatin1) << c.Nome;
        EXPECT_EQ(r.PrimeiraLinhaLatin1, c.PrimeiraLatin1) << c.Nome;
        EXPECT_FALSE(r.Convertido) << c.Nome;
    }
}

TEST(VerificacaoPorLinhas, ALineConvertedInPlaceOrStoppedNamingFileAndLine) {
    std::string linha = "|0150|F1|GR\xC3\x83OS \xC2\xBA \xC3\xBF|";
    linha.resize(ConverteLinhaUtf8ParaLatin1(linha, linha.data(), "f.txt", 4));
    EXPECT_EQ(linha, "|0150|F1|GR\xC3OS \xBA \xFF|");
    const struct {
        std::string Linha;
        std::string Erro;
    } erros[] = {
        {"|0150|F1|1 \xE2\x82\xAC|",
         "o caractere \"\xE2\x82\xAC\" (U+20AC) não existe em ISO-8859-1 e não pode ser gravado."},
        {"|0150|F1|\xC3|", "o texto não é UTF-8 e não pode ser convertido para ISO-8859-1."},
    };
    for (const auto& e : erros) {
        std::string destino(e.Linha.size(), ' ');
        try {
            ConverteLinhaUtf8ParaLatin1(e.Linha, destino.data(), "f.txt", 7);
            ADD_FAILURE() << e.Erro << ": no error";
        } catch (const EErroLeitura& erro) {
            EXPECT_EQ(erro.Arquivo(), "f.txt");
            EXPECT_EQ(erro.Linha(), 7);
            EXPECT_EQ(erro.MensagemOriginal(), e.Erro);
        }
    }
}

TEST(VerificacaoPorLinhas, TheReportsFiguresGrowAsTheFileGoesBy) {
    // The digest of the same bytes cut in any pieces is one; a byte changed changes it.
    const std::string bytes = "|0000|006|0|||01012024|31012024|FILIAL|11222333000262|\r\n|0001|0|\r\n"
                              "|0140||EMPRESA|11222333000262|SP||3550308|||\r\n|0150|P1|CLIENTE|1058||||||\r\n"
                              "|9999|4|\r\nassinatura";
    TResumoBytes inteiro;
    inteiro.Acrescenta(bytes);
    for (const std::size_t pedaco : {1, 3, 7, 8, 9, 31, 32, 33, 64, 100}) {
        TResumoBytes r;
        for (std::size_t k = 0; k < bytes.size(); k += pedaco) r.Acrescenta(std::string_view(bytes).substr(k, pedaco));
        EXPECT_EQ(r.Valor(), inteiro.Valor()) << "pieces of " << pedaco;
    }
    for (std::size_t k : {std::size_t{0}, std::size_t{8}, std::size_t{31}, bytes.size() / 2, bytes.size() - 1}) {
        std::string outro = bytes;
        ++outro[k];
        TResumoBytes r;
        r.Acrescenta(outro);
        EXPECT_NE(r.Valor(), inteiro.Valor()) << "byte " << k;
    }

    // Lines are marked as the passes read them, the file's length unknown beforehand.
    TRelatorioUnificacao relatorio;
    relatorio.NovoArquivo("m.txt");
    relatorio.MarcaLevada(0, 9, "C100");
    relatorio.MarcaLevada(0, 9, "C100");
    relatorio.MarcaLevada(0, 2, "0150");
    const TArquivoRelatorio& a = relatorio.Arquivos()[0];
    EXPECT_EQ(a.Levada.size(), 10u);
    EXPECT_EQ(a.LevadasPorBloco(), (std::vector<std::pair<char, long>>{{'0', 1}, {'C', 1}}));

    // Two files of one size and digest are the same content.
    for (const char* nome : {"a.txt", "b.txt", "c.txt"}) {
        TArquivoRelatorio& f = relatorio.NovoArquivo(nome);
        f.Tamanho = bytes.size();
        f.Resumo.Acrescenta(std::string(nome) == "c.txt" ? std::string(bytes.size(), 'x') : bytes);
    }
    relatorio.VerificaEntradas();
    EXPECT_EQ(relatorio.Avisos(),
              (std::vector<std::string>{"Os arquivos \"a.txt\" e \"b.txt\" têm o mesmo conteúdo."}));

    // Files read with no digest (no other input had their size) whose sizes end alike: the digest is made
    // from the files then; one that cannot be read any more, or is no longer a regular file (a pipe, which
    // would wait for a writer), is like no other.
    TPastaTemporaria p;
    const std::vector<std::string> linhas = {"|0000|006|", "|9999|2|"};
    const std::string x = p.Grava("x.txt", linhas), y = p.Grava("y.txt", linhas);
    const std::string z = p.Grava("z.txt", {"|0000|007|", "|9999|2|"});
    ASSERT_EQ(::mkfifo((p / "cano.txt").c_str(), 0600), 0);
    TRelatorioUnificacao semResumo;
    for (const std::string& nome : {x, y, z, p / "sumiu.txt", p / "cano.txt"}) {
        TArquivoRelatorio& f = semResumo.NovoArquivo(nome);
        f.Tamanho = 22;
        f.ResumoLido = false;
    }
    semResumo.VerificaEntradas();
    EXPECT_EQ(semResumo.Avisos(), (std::vector<std::string>{"Os arquivos \"" + x + "\" e \"" + y + "\" têm o mesmo conteúdo."}));
}

}  // namespace
