// Nothing the inputs hold is lost and no value is made up: each item is read by the real readers and
// written by the real writers of a whole consolidation, and the written text is compared with the item.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "efd/efd_leiaute.h"
#include "util/conversoes.h"

namespace {

using Linhas = std::vector<std::string>;

// Field n of a line ("|code|f2|f3|...|": the code is field 1); "<none>" when the line is shorter.
std::string Campo(const std::string& linha, int n) {
    std::size_t inicio = 0;
    for (int i = 0; i < n; ++i) {
        inicio = linha.find('|', inicio);
        if (inicio == std::string::npos) return "<none>";
        ++inicio;
    }
    const std::size_t fim = linha.find('|', inicio);
    return fim == std::string::npos ? "<none>" : linha.substr(inicio, fim - inicio);
}

std::string TrocaCampo(const std::string& linha, int n, const std::string& valor) {
    std::size_t inicio = 0;
    for (int i = 0; i < n; ++i) inicio = linha.find('|', inicio) + 1;
    return linha.substr(0, inicio) + valor + linha.substr(linha.find('|', inicio));
}

// A line of the record under test, with the lines before it that give it its parents.
struct TContexto {
    Linhas Antes;
    std::string Linha;
};

const std::string Chave44(44, '3');
const std::string Estab0140 = "|0140||EMPRESA MODELO LTDA|11222333000181|SP||3550308|||";
const std::string A100Regular =
    "|A100|1|0|PART01|00|A|1|123|CHAVE01|05012024|06012024|1000,00|0|10,00|990,00|6,44|990,00|29,70|1,00|2,00|50,00|";
const std::string C100Regular = "|C100|0|1|PART01|55|00|1|123|" + Chave44 +
                                "|05012024|06012024|100,00|0|0,00|0,00|100,00|0|0,00|0,00|0,00|0,00|0,00|0,00|"
                                "0,00|0,00|1,65|7,60|0,00|0,00|";

const std::map<std::string, TContexto>& Contextos() {
    static const std::map<std::string, TContexto> contextos = {
        {"0150", {{"|0001|0|", Estab0140}, "|0150|F001|FORNECEDOR|1058|44555666000177|||3550308||RUA A|10||CENTRO|"}},
        {"0200", {{"|0001|0|", Estab0140}, "|0200|P1|PRODUTO|||UN|00|22030000||||18,00|"}},
        {"A100", {{"|A001|0|", "|A010|11222333000181|"}, A100Regular}},
        {"A100 cancelled",
         {{"|A001|0|", "|A010|11222333000181|"}, "|A100|1|0||02|A|1|124|CHAVE02|05012024|06012024|||||||||||"}},
        {"A170", {{"|A001|0|", "|A010|11222333000181|", A100Regular},
                  "|A170|1|SERV01||100,00|0,00|||01|100,00|1,65|1,65|01|100,00|7,60|7,60|||"}},
        {"C100 cancelled",
         {{"|C001|0|", "|C010|11222333000181|2|"}, "|C100|0|1||55|02|1|123|" + Chave44 + "|" + std::string(20, '|')}},
        {"C170", {{"|C001|0|", "|C010|11222333000181|2|", C100Regular},
                  "|C170|1|ITEM01|DESCRICAO|2,00000|UN|100,00|0,00|0|000|5102||0,00|18,00|0,00|0,00|0,00|0,00|0|||0,00|"
                  "0,00|0,00|01|100,00|1,6500|||1,65|01|100,00|7,6000|||7,60||"}},
        {"C500", {{"|C001|0|", "|C010|11222333000181|2|"},
                  "|C500|PART01|06|00|001||9|05012024|06012024|150,00|27,00||0,98|4,50||"}},
        {"D100", {{"|D001|0|", "|D010|11222333000181|"},
                  "|D100|0|1|PART01|57|00|1||12345||05012024|05012024|0||100,00|0,00|1|100,00|0,00|0,00|0,00|||"}},
        {"D500", {{"|D001|0|", "|D010|11222333000181|"},
                  "|D500|0|1|PART02|22|00|1||777|05012024|06012024|100,00|0|100,00|0|0|0|0|0||0,65|3,00|"}},
        {"1900", {{"|1001|0|"}, "|1900|11222333000181|65|1||00|500,00|10|01|01|5102|||"}},
    };
    return contextos;
}

struct TCaso {
    std::string Contexto;  // key of Contextos(); the record's code is its first four characters
    int Campo;
    std::string Item;
    std::string Escrito;
    const char* Regra;
};

// What each value informed or left empty becomes in the file written.
const TCaso Casos[] = {
    {"0150", 4, "01058", "01058", "a code keeps its leading zeros"},
    {"0200", 10, "", "", "an optional code left empty stays empty"},
    {"0200", 10, "09", "09", "as read"},
    {"0200", 11, "1401", "1401", "as read"},
    {"0200", 11, "14.01", "14.01", "as read, even wider than the layout allows"},
    {"0200", 11, "", "", "left empty stays empty"},
    {"0200", 12, "", "0,00", "an empty amount is written 0,00: both say the same"},
    {"1900", 5, "", "", "an optional code left empty stays empty"},
    {"1900", 5, "001", "001", "a code keeps its leading zeros"},
    {"1900", 6, "", "", "an optional code left empty stays empty"},
    {"1900", 9, "", "", "an optional code left empty stays empty"},
    {"1900", 10, "", "", "an optional code left empty stays empty"},
    {"1900", 10, "50", "50", "as read"},
    {"1900", 8, "", "0", "the quantity of documents stays as it is written"},
    {"D100", 8, "2", "2", "as read"},
    {"D100", 8, "0001", "0001", "as read, even wider than the layout allows"},
    {"D100", 14, Chave44, Chave44, "as read"},
    {"D100", 14, "123", "123", "as read, even of another width than the layout's"},
    {"C500", 6, "2", "2", "as read"},
    {"C500", 6, "", "", "left empty stays empty"},
    {"C500", 12, "INF01", "INF01", "as read"},
    {"C500", 12, "20000", "20000", "as read"},
    {"D500", 8, "001", "001", "a code keeps its leading zeros"},
    {"D500", 8, "", "", "left empty stays empty"},
    {"A100 cancelled", 9, "CHAVE02", "CHAVE02", "a cancelled invoice keeps its key"},
    {"A100 cancelled", 10, "05012024", "05012024", "and its dates"},
    {"A100 cancelled", 11, "06012024", "06012024", "and its dates"},
    {"A100 cancelled", 12, "", "", "its amounts left empty stay empty"},
    {"A100 cancelled", 12, "10", "10,00", "an amount it informs is written"},
    {"A100", 14, "", "0,00", "an empty amount of a regular invoice is written 0,00"},
    {"C100 cancelled", 4, "PART01", "PART01", "a cancelled invoice keeps its participant"},
    {"C100 cancelled", 12, "", "", "its amounts left empty stay empty"},
    {"A170", 9, "03", "03", "situation 03"},
    {"A170", 10, "100", "100,00", "with its base"},
    {"A170", 11, "1,65", "1,65", "its rate"},
    {"A170", 12, "1,65", "1,65", "and its amount"},
    {"C170", 28, "10,000", "10,000", "a quantity base as read"},
    {"C170", 29, "0,1650", "0,1650", "a rate per quantity as read"},
    {"C170", 34, "", "", "left empty stays empty"},
    {"C170", 35, "3,96", "3,9600", "in the layout's decimals"},
};

TEST(Valores, EachItemWrittenAsTheRuleOfItsFieldSays) {
    for (const TCaso& c : Casos) {
        const TContexto& contexto = Contextos().at(c.Contexto);
        const std::string codigo = c.Contexto.substr(0, 4);
        SCOPED_TRACE(c.Contexto + " field " + std::to_string(c.Campo) + " \"" + c.Item + "\": " + c.Regra);
        apoio::TPastaTemporaria pasta;
        Linhas entrada = apoio::CabecalhoMatriz();
        entrada.insert(entrada.end(), contexto.Antes.begin(), contexto.Antes.end());
        entrada.push_back(TrocaCampo(contexto.Linha, c.Campo, c.Item));
        const Linhas saida = apoio::Consolida(pasta.Grava("matriz.txt", entrada));
        std::vector<std::string> doCodigo;
        for (const auto& l : saida)
            if (l.rfind("|" + codigo + "|", 0) == 0) doCodigo.push_back(l);
        ASSERT_EQ(doCodigo.size(), 1u);
        EXPECT_EQ(Campo(doCodigo[0], c.Campo), c.Escrito) << doCodigo[0];
    }
}

// ---------------------------------------------------------------------------------------------------
// The published example files, each consolidated alone by the real command: every record carried one
// for one comes out with the input's values, field by field, except where a rule below says otherwise.

std::vector<std::string> Itens(const std::string& linha) {
    std::vector<std::string> itens;
    std::size_t inicio = 1;
    for (std::size_t fim; (fim = linha.find('|', inicio)) != std::string::npos; inicio = fim + 1)
        itens.push_back(linha.substr(inicio, fim - inicio));
    return itens;  // itens[0] is the code, itens[n - 1] field n
}

// The input's lines up to its 9999, without their line breaks.
Linhas LinhasDaEntrada(const std::string& caminho) {
    const std::string bytes = apoio::LeBytes(caminho);
    Linhas linhas;
    std::size_t inicio = 0;
    while (inicio < bytes.size()) {
        std::size_t fim = bytes.find('\n', inicio);
        if (fim == std::string::npos) fim = bytes.size();
        std::string l = bytes.substr(inicio, fim - inicio);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        inicio = fim + 1;
        if (l.empty()) continue;
        linhas.push_back(l);
        if (l.rfind("|9999|", 0) == 0) break;
    }
    return linhas;
}

double Numero(const std::string& texto) {
    double v = 0;
    if (!texto.empty() && !TentaTextoParaDecimal(texto, v)) return NAN;
    return v;
}

// Fields whose written form differs from the read one by a rule of their own, the value unchanged.
struct TRegraCampo {
    const char* Codigo;
    int Campo;
    bool (*Aceita)(const std::string& lido, const std::string& escrito);
    const char* Regra;
};

bool MesmoInteiro(const std::string& lido, const std::string& escrito) {
    return !lido.empty() && lido.find_first_not_of("0123456789") == std::string::npos &&
           Numero(lido) == Numero(escrito);
}

const TRegraCampo RegrasCampo[] = {
    {"A170", 2, MesmoInteiro, "the item number is written with four digits"},
    {"0150", 7,
     [](const std::string& l, const std::string& e) { return e.empty() && l.find("ISENT") != std::string::npos; },
     "an exempt state registration is written empty"},
    {"0150", 9, [](const std::string& l, const std::string& e) { return l.size() == 8 && e == " " + l; },
     "an eight-character SUFRAMA is written after one blank"},
};

// Whether field n of a record goes out with the value it came in with. An amount (a decimal field of the
// layout) is compared as a number, an empty one as 0; any other field as text.
bool MesmoValor(const std::string& codigo, int n, const std::string& lido, const std::string& escrito) {
    if (lido == escrito) return true;
    for (const auto& r : RegrasCampo)
        if (codigo == r.Codigo && n == r.Campo) return r.Aceita(lido, escrito);
    const TRegistroLeiaute* registro = RegistroDoLeiaute(codigo);
    if (!registro) return false;
    const auto campos = CamposDoRegistro(*registro);
    if (n - 2 >= static_cast<int>(campos.size())) return false;
    if (campos[static_cast<std::size_t>(n - 2)].Tipo != TTipoCampoLeiaute::Decimal) return false;
    return Numero(lido) == Numero(escrito);
}

// Records that merge: what they write is a sum or the first line's, even from one file.
bool Mescla(const std::string& codigo) {
    return codigo[0] == 'M' || codigo == "0500" || codigo == "0900" || codigo == "1010" || codigo == "1020";
}

TEST(Valores, SamplesConsolidatedAloneKeepEveryCarriedValue) {
    const std::string pasta = apoio::DirReferencia() + "/samples";
    if (!std::filesystem::exists(pasta)) GTEST_SKIP() << "reference samples not found at " << pasta;
    int comparados = 0;
    for (const auto& arquivo : std::filesystem::directory_iterator(pasta)) {
        if (arquivo.path().extension() != ".txt") continue;
        SCOPED_TRACE(arquivo.path().filename().string());
        apoio::TPastaTemporaria p;
        const auto r = apoio::ExecutaCli({arquivo.path().string(), "-o", p / "saida.txt"});
        ASSERT_EQ(r.Saida, 0) << r.Stderr;
        // A valid file alone: no value the output leaves out.
        EXPECT_EQ(r.Stdout.find("Valores informados que o arquivo gerado não leva"), std::string::npos) << r.Stdout;

        std::map<std::string, std::vector<std::vector<std::string>>> entrada, saida;
        for (const auto& l : LinhasDaEntrada(arquivo.path().string())) {
            auto itens = Itens(l);
            entrada[itens[0]].push_back(itens);
        }
        for (const auto& l : apoio::LeLinhasCrLf(p / "saida.txt")) {
            auto itens = Itens(l);
            saida[itens[0]].push_back(itens);
        }
        for (const auto& [codigo, lidos] : entrada) {
            if (Mescla(codigo) || codigo[0] == '9' || codigo.ends_with("001") || codigo.ends_with("990")) continue;
            const auto& escritos = saida[codigo];
            // A valid file consolidated alone keeps every record.
            ASSERT_EQ(escritos.size(), lidos.size()) << codigo;
            for (std::size_t i = 0; i < lidos.size(); ++i) {
                const auto& lido = lidos[i];
                const auto& escrito = escritos[i];
                ASSERT_EQ(escrito.size(), lido.size()) << codigo << " line " << i + 1 << " of its code";
                for (std::size_t k = 1; k < lido.size(); ++k) {
                    const int n = static_cast<int>(k) + 1;
                    EXPECT_TRUE(MesmoValor(codigo, n, lido[k], escrito[k]))
                        << codigo << " line " << i + 1 << " of its code, field " << n << ": read \"" << lido[k]
                        << "\", written \"" << escrito[k] << "\"";
                }
                ++comparados;
            }
        }
    }
    EXPECT_GT(comparados, 0);
}

}  // namespace
