// Invariants of a consolidation, checked on generated input sets of many seeds: nothing carried is lost or
// doubled, merged amounts equal the sums of the inputs, counts agree, and a consolidated file is stable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "apoio/apoio_testes.h"
#include "apoio/registros.h"
#include "bench/gerador.h"
#include "consolidation/entrada.h"
#include "efd/efd_leiaute.h"
#include "util/conversoes.h"
#include "util/itens_linha.h"

namespace {

// Codes merged with others: the head office's opening records, the registries and assessments merged by
// their rules, and the company-level records merged by key. Every other record code of the layout reaches
// the output as it is, one output line per input line (block 9 aside, which is made afresh).
const std::set<std::string> CodigosMesclados = {
    "0100", "0110", "0500", "0900", "M100", "M105", "M200", "M205", "M210", "M400", "M410", "M500", "M505", "M600",
    "M605", "M610", "M800", "M810", "1010", "1020"};
const std::set<std::string> CodigosPorChave = {"0035", "0111", "0120", "0600", "M300", "M350", "M700", "P200",
                                               "1100", "1200", "1300", "1500", "1600", "1700", "1800"};

std::set<std::string> CodigosLevados() {
    std::set<std::string> r;
    for (const TRegistroLeiaute& l : RegistrosDoLeiaute()) {
        const std::string c(l.Codigo);
        if (l.Nivel >= 2 && c[0] != '9' && !CodigosMesclados.count(c) && !CodigosPorChave.count(c)) r.insert(c);
    }
    return r;
}

using apoio::Campos;

// Lines of every input, up to each file's 9999.
std::vector<std::string> LinhasDasEntradas(const std::vector<std::string>& arquivos) {
    std::vector<std::string> r;
    for (const auto& a : arquivos) {
        auto e = CarregaArquivo(a);
        for (auto l : e.Linhas()) r.emplace_back(l);
    }
    return r;
}

// Sums field n of every line of a code.
double Soma(const std::vector<std::string>& linhas, const std::string& codigo, int n) {
    double s = 0;
    for (const auto& l : linhas)
        if (l.compare(1, 4, codigo) == 0) s += TextoParaDecimal(Campos(l).at(static_cast<std::size_t>(n)));
    return s;
}

// The amounts after each "R$" of a description.
std::vector<double> Valores(const std::string& descricao) {
    std::vector<double> r;
    for (std::size_t p = descricao.find("R$"); p != std::string::npos; p = descricao.find("R$", p + 2)) {
        std::size_t i = p + 2;
        while (i < descricao.size() && descricao[i] == ' ') ++i;
        std::size_t f = i;
        while (f < descricao.size() && (std::isdigit(static_cast<unsigned char>(descricao[f])) || descricao[f] == '.' ||
                                        descricao[f] == ','))
            ++f;
        r.push_back(TextoParaDecimal(descricao.substr(i, f - i)));
    }
    return r;
}

class Invariantes : public ::testing::TestWithParam<int> {};

TEST_P(Invariantes, HoldOnAGeneratedSet) {
    const int semente = GetParam();
    apoio::TPastaTemporaria p;
    const int quantidade = 1 + semente % 4;
    const auto arquivos = bench::GeraConjunto(static_cast<std::uint64_t>(semente), quantidade, 150000 + 40000 * semente,
                                              (p.Caminho() / "entrada").string());
    const auto entrada = LinhasDasEntradas(arquivos);
    const auto saida = apoio::Consolida(arquivos[0], std::vector<std::string>(arquivos.begin() + 1, arquivos.end()));

    EXPECT_EQ(apoio::ConfereTotais(saida), "");

    std::map<std::string, long> naEntrada, naSaida;
    for (const auto& l : entrada) ++naEntrada[l.substr(1, 4)];
    for (const auto& l : saida) ++naSaida[l.substr(1, 4)];
    for (const std::string c : {"C170", "C500", "0150", "A170", "D100", "F100", "M210", "1010", "0900"})
        ASSERT_GT(naEntrada[c], 0) << "the generated set has no " << c;
    for (const auto& c : CodigosLevados()) EXPECT_EQ(naSaida[c], naEntrada[c]) << "code " << c;
    // Company-level records merged by key: at most as many as read, and every amount the sum of the inputs'.
    for (const auto& codigo : CodigosPorChave) {
        EXPECT_LE(naSaida[codigo], naEntrada[codigo]) << codigo;
        const auto campos = CamposDoRegistro(*RegistroDoLeiaute(codigo));
        for (std::size_t i = 0; i < campos.size(); ++i) {
            if (!CampoDeValor(campos[i])) continue;
            const int n = static_cast<int>(i) + 2;
            EXPECT_NEAR(Soma(saida, codigo, n), Soma(entrada, codigo, n), 0.005 * static_cast<double>(1 + naEntrada[codigo]))
                << codigo << " field " << n;
        }
    }

    // Totals of the assessment: one M200 and one M600 summing every file's, field by field.
    for (const std::string codigo : {"M200", "M600"}) {
        ASSERT_EQ(naSaida[codigo], 1) << codigo;
        const auto linha = *std::find_if(saida.begin(), saida.end(), [&](auto& l) { return l.compare(1, 4, codigo) == 0; });
        const auto campos = Campos(linha);
        for (int n = 2; n <= 13; ++n)
            EXPECT_EQ(campos[static_cast<std::size_t>(n)], FormataDecimal(Soma(entrada, codigo, n), 2)) << codigo << " field " << n;
    }
    // Contributions by code: their amounts add up to the inputs' whatever the merging.
    for (const std::string codigo : {"M210", "M610"})
        for (int n : {3, 4, 11, 16})
            EXPECT_NEAR(Soma(saida, codigo, n), Soma(entrada, codigo, n), 0.005 * (1 + naEntrada[codigo]))
                << codigo << " field " << n;
    // Revenue composition folded into one.
    if (naEntrada["0900"] > 0) {
        const auto linha = *std::find_if(saida.begin(), saida.end(), [](auto& l) { return l.compare(1, 4, "0900") == 0; });
        const auto campos = Campos(linha);
        for (int n = 2; n <= 13; ++n)
            EXPECT_EQ(campos[static_cast<std::size_t>(n)], FormataDecimal(Soma(entrada, "0900", n), 2)) << "0900 field " << n;
    }
    // Court actions: one per action, its two amounts the sums of every file's.
    std::map<std::string, std::vector<double>> somaAcoes;
    for (const auto& l : entrada)
        if (l.compare(1, 4, "1010") == 0) {
            const auto c = Campos(l);
            auto& s = somaAcoes[c[2] + "|" + c[3] + "|" + c[4]];
            const auto v = Valores(c[6]);
            s.resize(std::max(s.size(), v.size()));
            for (std::size_t i = 0; i < v.size(); ++i) s[i] += v[i];
        }
    EXPECT_EQ(naSaida["1010"], static_cast<long>(somaAcoes.size()));
    for (const auto& l : saida)
        if (l.compare(1, 4, "1010") == 0) {
            const auto c = Campos(l);
            const auto& esperado = somaAcoes[c[2] + "|" + c[3] + "|" + c[4]];
            const auto v = Valores(c[6]);
            ASSERT_EQ(v.size(), esperado.size()) << l;
            for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], esperado[i], 0.005) << l;
        }

    // A head office alone, consolidated twice, gives the same file.
    const auto sozinha = apoio::Consolida(arquivos[0]);
    const std::string primeira = p.Grava("primeira.txt", sozinha);
    EXPECT_EQ(apoio::Consolida(primeira), sozinha);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Invariantes, ::testing::Range(1, 13));

}  // namespace
