// Generator of large input sets: the content of each establishment's file, block by block. Texts are 8-bit
// (Windows-1252), lines end in CR LF.
#include "bench/gerador.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "bench/gerador_escrita.h"
#include "efd/efd_leiaute.h"

namespace bench {
namespace {
using namespace escrita;

// ---------------------------------------------------------------------------------------------------
// Fixed texts of the company and its registries.

constexpr std::string_view Linha0000 =
    "|0000|006|0|||01112026|30112026|COM\xC9RCIO DE ALIMENTOS S\xC3O JO\xC3O LTDA|12345678000195|SP|3550308||00|1|";
// Written as it stands into every file's block 0, right after the 0035 line; unlike the 0140 line,
// nothing in it varies with the establishment.
constexpr std::string_view Linha0100 =
    "|0100|JOS\xC9 ANT\xD4NIO CONTADOR|12345678909|SP123456O7|11122233000183|01310100|AVENIDA PAULISTA|1000|"
    "SALA 12|BELA VISTA|1133334444||contabil@saojoao.com.br|3550308|";

// One city of the table: its name goes into the 0140 company name, and its state and code go into
// the 0140 and 0150 lines.
struct TCidade {
    const char* Nome;
    const char* Uf;
    const char* Codigo;
};
// Twelve cities; establishment k takes Cidades[k % 12], so the thirteenth file (k = 12) shares the
// head office's city, while each participant picks its city from its own hash.
constexpr TCidade Cidades[] = {
    {"S\xC3O PAULO", "SP", "3550308"},  {"CAMPINAS", "SP", "3509502"},     {"RECIFE", "PE", "2611606"},
    {"BELO HORIZONTE", "MG", "3106200"}, {"CURITIBA", "PR", "4106902"},    {"GOI\xC2NIA", "GO", "5208707"},
    {"SALVADOR", "BA", "2927408"},      {"PORTO ALEGRE", "RS", "4314902"}, {"FORTALEZA", "CE", "2304400"},
    {"BRAS\xCDLIA", "DF", "5300108"},   {"MANAUS", "AM", "1302603"},       {"BEL\xC9M", "PA", "1501402"},
};

// One product of the catalogue; item j is always Produtos[j % 20], so an item code means the same
// product in every file.
struct TProduto {
    const char* Nome;
    const char* Unidade;
    const char* Ncm;
    // Decides the PIS/COFINS treatment wherever the item is sold: CST 06 with zero base, rate and
    // tax instead of CST 01 or 04.
    bool AliquotaZero;  // basic food basket: PIS/COFINS at rate zero
};
// Twenty products; with item j mapped to product j % 20, items 0, 20, 40, ... all share the first
// product's name, unit and NCM.
constexpr TProduto Produtos[] = {
    {"ARROZ TIPO 1", "KG", "10063021", true},          {"FEIJ\xC3O CARIOCA", "KG", "07133399", true},
    {"A\xC7\xDA" "CAR CRISTAL", "KG", "17019900", true}, {"CAF\xC9 TORRADO E MO\xCD" "DO", "UN", "09012100", true},
    {"\xD3LEO DE SOJA", "UN", "15079011", true},        {"MACARR\xC3O ESPAGUETE", "PCT", "19021900", true},
    {"LEITE UHT INTEGRAL", "L", "04012010", true},       {"BISCOITO RECHEADO", "PCT", "19053100", false},
    {"REFRIGERANTE COLA", "UN", "22021000", false},      {"DETERGENTE L\xCDQUIDO", "UN", "34022000", false},
    {"SAB\xC3O EM P\xD3", "CX", "34022000", false},      {"PAPEL HIGI\xCA" "NICO", "PCT", "48181000", false},
    {"CHOCOLATE AO LEITE", "UN", "18063210", false},     {"MOLHO DE TOMATE", "UN", "21032010", false},
    {"FARINHA DE TRIGO", "KG", "11010010", true},        {"SUCO DE LARANJA", "L", "20091200", false},
    {"CERVEJA LATA", "UN", "22030000", false},           {"\xC1GUA MINERAL", "UN", "22011000", false},
    {"QUEIJO MU\xC7" "ARELA", "KG", "04061010", true},   {"PRESUNTO COZIDO", "KG", "16024900", false},
};
// Item j's brand is Marcas[(j / 20) % 10]: items 0..19 take the first brand and 20..39 the second,
// so the product and brand pair repeats every 200 items.
constexpr const char* Marcas[] = {"BOA SAFRA",
                                  "S\xC3O JO\xC3O",
                                  "PRIMAVERA",
                                  "DA RO\xC7"
                                  "A",
                                  "SERRA AZUL",
                                  "VALE VERDE",
                                  "ESTRELA",
                                  "BRASILIANA",
                                  "TRIUNFO",
                                  "CAMPESINA"};
// The package size of an item comes from the item's own hash, not from r.
constexpr const char* Embalagens[] = {"500 G", "1 KG",   "2 KG",  "5 KG",  "1 L",
                                      "2 L",   "350 ML", "12 UN", "200 G", "900 ML"};

// Participant names join one entry of this table with one surname and the participant's number,
// picked by different bits of its hash.
constexpr const char* NomesParticipantes[] = {"DISTRIBUIDORA", "ATACADO",    "IND\xDASTRIA",  "SUPERMERCADO",
                                              "COM\xC9RCIO",    "TRANSPORTES", "LATIC\xCDNIOS", "FRIGOR\xCD" "FICO",
                                              "MERCEARIA",      "CEREALISTA"};
constexpr const char* SobrenomesParticipantes[] = {"CERRADO",
                                                   "BOA ESPERAN\xC7"
                                                   "A",
                                                   "PARAN\xC1",
                                                   "DO VALE",
                                                   "S\xC3O BENTO",
                                                   "NORDESTE",
                                                   "DOS PAMPAS",
                                                   "ITAPU\xC3",
                                                   "SANTA CLARA",
                                                   "CENTRAL"};
// Street of a participant's address, picked by bits 40 and up of its hash.
constexpr const char* Ruas[] = {"RUA DAS A\xC7UCENAS", "AVENIDA BRASIL", "RODOVIA BR-116", "RUA XV DE NOVEMBRO",
                                "AVENIDA GET\xDALIO VARGAS", "RUA DO COM\xC9RCIO"};

// Code and description of one 0400 line.
struct TNatureza {
    const char* Codigo;
    const char* Descricao;
};
// Each entry becomes exactly one 0400 line in block 0, in this order.
constexpr TNatureza Naturezas[] = {
    {"5102", "VENDA DE MERCADORIA ADQUIRIDA"},
    {"5405", "VENDA DE MERCADORIA COM ST"},
    {"6102", "VENDA DE MERCADORIA A OUTRO ESTADO"},
    {"1102", "COMPRA PARA COMERCIALIZA\xC7\xC3O"},
    {"2102", "COMPRA PARA COMERCIALIZA\xC7\xC3O DE OUTRO ESTADO"},
    {"3102", "COMPRA DO EXTERIOR PARA COMERCIALIZA\xC7\xC3O"},
    {"1403", "COMPRA COM ST PARA COMERCIALIZA\xC7\xC3O"},
    {"5949", "OUTRA SA\xCD" "DA N\xC3O ESPECIFICADA"},
    {"1949", "OUTRA ENTRADA N\xC3O ESPECIFICADA"},
    {"5929", "VENDA REGISTRADA EM ECF"},
};

// Accounts of the chart of accounts: the same in every file (a few are the establishment's own).
constexpr int ContasComuns = 360;
std::string CodigoConta(int n) {
    static constexpr const char* Grupos[] = {"3.01.01", "1.01.05", "4.01.02", "3.01.02", "1.01.03", "2.01.04"};
    char t[32];
    // Seven characters of group, a dot and at least three digits, well inside the 32-byte buffer
    // for any n under ContasComuns.
    std::snprintf(t, sizeof t, "%s.%03d", Grupos[n % 6], n / 6 + 1);
    return t;
}
// Equal to CodigoConta(0), and the other three constants to CodigoConta(3), (1) and (2), so every
// document line cites an account declared among the 0500 lines of its own file.
constexpr const char* ContaVendas = "3.01.01.001";
constexpr const char* ContaServicos = "3.01.02.001";
constexpr const char* ContaCreditoPis = "1.01.05.001";
constexpr const char* ContaCompras = "4.01.02.001";

// ---------------------------------------------------------------------------------------------------
// One establishment's file.

class TGeradorArquivo {
public:
    // r is seeded by mixing the set's seed with ordem + 1, so each establishment draws its own
    // stream, and the set's weight stream (mixed with 0) never coincides with an establishment's.
    TGeradorArquivo(TEscritor& e, std::uint64_t semente, int ordem, std::uint64_t bytesAlvo)
        : w(e), r(Mistura(semente, static_cast<std::uint64_t>(ordem) + 1)), MOrdem(ordem), MAlvo(bytesAlvo),
          MCnpj(CnpjDoEstabelecimento(ordem + 1)), MCidade(Cidades[ordem % std::size(Cidades)]) {
        // About one participant per 5000 target bytes, kept between 30 and 200000: a 10 MB target
        // gives 2000 participants, a 100 KB target gives the floor of 30.
        MParticipantes = static_cast<int>(std::clamp<std::uint64_t>(bytesAlvo / 5000, 30, 200000));
        // About one item per 3500 target bytes, between 30 and 300000: 10 MB gives 2857 items. The
        // ceiling keeps CodigoItem at six digits.
        MItens = static_cast<int>(std::clamp<std::uint64_t>(bytesAlvo / 3500, 30, 300000));
        // Kept apart from r so participant and item lines hash from the seed alone and do not
        // shift when the documents draw more or fewer numbers.
        MSemente = semente;
    }

    // Blocks go out in the layout's order. Bloco0 must come first because it sets MDocumentos,
    // which every Reserva scales; the six shares add up to 1.0 of the documents' bytes.
    void Gera() {
        Bloco0();
        Reserva(0.035);
        // Loops on Cabe, so it stops at the first document that starts at or past the limit just
        // reserved.
        BlocoA();
        Reserva(0.78);
        // Opens block C with C001 and C010; the retail and energy parts continue the same block,
        // which is why it is closed only after BlocoCEnergia.
        BlocoCMercadorias();
        Reserva(0.075);
        // Splits its own reserve into thirds among model 02 summaries, fiscal printers and
        // consumer invoices.
        BlocoCVarejo();
        Reserva(0.025);
        BlocoCEnergia();
        w.Encerra('C');
        Reserva(0.045);
        BlocoD();
        Reserva(0.04);
        BlocoF();
        w.R("I001").S("0").Fim();
        DoLeiaute("I010", true);
        w.Encerra('I');
        BlocoM();
        w.R("P001").S("0").Fim();
        DoLeiaute("P010", true);
        DoLeiaute("P200", true);
        w.Encerra('P');
        // Block 9 follows every other closed block, as the last one of the file.
        Bloco1();
        w.Bloco9();
    }

private:
    // The byte count at which the next section stops: a share of what remains after the registries.
    void Reserva(double parte) {
        // Each share is measured from where the writer stands now, so one section running past its
        // limit does not shrink the next. Example: MDocumentos 10000000 and parte 0.78 put the
        // limit 7800000 bytes ahead.
        MLimite = w.Bytes() + static_cast<std::uint64_t>(parte * static_cast<double>(MDocumentos));
    }
    // Loops test this before each document, so a section ends up to one document (plus what
    // follows the loop) past its limit; with MDocumentos zero no Cabe loop writes anything.
    bool Cabe() const { return w.Bytes() < MLimite; }

    // Index j is zero-based: j = 0 gives "P000001", the same code Bloco0 writes in the first 0150
    // line.
    std::string CodigoParticipante(std::uint64_t j) const {
        char t[32];
        std::snprintf(t, sizeof t, "P%06llu", static_cast<unsigned long long>(j + 1));
        return t;
    }
    // Index j = 0 gives "100001"; with MItens at most 300000, the last code is "400000", always
    // six digits.
    std::string CodigoItem(std::uint64_t j) const {
        char t[32];
        std::snprintf(t, sizeof t, "%06llu", static_cast<unsigned long long>(j + 100001));
        return t;
    }
    const TProduto& Produto(std::uint64_t j) const { return Produtos[j % std::size(Produtos)]; }
    // Draws an index from r bounded by MParticipantes and formats it as the 0150 codes are
    // formatted.
    std::string Participante() { return CodigoParticipante(r.Ate(static_cast<std::uint64_t>(MParticipantes))); }
    // A day from 1 to 30, so the period has 30 days and the callers cap their second dates at 30
    // as well.
    int DiaDoPeriodo() { return static_cast<int>(r.Entre(1, 30)); }

    // --- Records no class reads, carried as they stand --------------------------------------------------
    // One line of a code with the layout's fields: texts "1", dates in the period, rates 1,6500 and amounts
    // drawn; with its children, one line of each code the layout places under it, and so on down.
    void DoLeiaute(std::string_view codigo, bool comFilhos = false) {
        // The result is used without a check, so every caller passes a code the layout knows.
        const TRegistroLeiaute* reg = RegistroDoLeiaute(codigo);
        w.R(reg->Codigo.data());
        // A date field gets a day of the period before the rate and amount tests are tried; any
        // other field gets the text "1".
        for (const TCampoLeiaute& campo : CamposDoRegistro(*reg)) {
            if (campo.Tipo == TTipoCampoLeiaute::Data) w.Dia(DiaDoPeriodo());
            else if (CampoDeAliquota(campo)) w.S("1,6500");
            else if (CampoDeValor(campo)) w.D(r.Entre(100, 900000));
            else w.S("1");
        }
        w.Fim();
        // Children are found by scanning the whole layout for codes whose parent is this one, each
        // written with its own children, so the entire subtree goes out, one line per code, in
        // layout order.
        if (comFilhos)
            for (const TRegistroLeiaute& filho : RegistrosDoLeiaute())
                if (CodigoPaiNoLeiaute(filho.Codigo) == codigo) DoLeiaute(filho.Codigo, true);
    }

    // --- Block 0 -------------------------------------------------------------------------------------
    void Bloco0() {
        // The 0000 line comes first and is the same in every file of the set.
        w.Linha(Linha0000);
        w.R("0001").S("0").Fim();
        DoLeiaute("0035");
        w.Linha(Linha0100);
        w.R("0110").S("1").S("1").S("1").V().Fim();
        DoLeiaute("0111");
        DoLeiaute("0120");
        // The company name carries MATRIZ only for ordem 0 and the city of the establishment, and
        // the CNPJ comes from ordem + 1, so each file identifies its own establishment.
        w.R("0140").V()
            .S(std::string("COM\xC9RCIO DE ALIMENTOS S\xC3O JO\xC3O LTDA - ") + (MOrdem == 0 ? "MATRIZ " : "FILIAL ") +
                         MCidade.Nome)
            .S(MCnpj).S(MCidade.Uf).V().S(MCidade.Codigo).V().V().Fim();
        DoLeiaute("0145");
        // Each participant's fields come from a hash of the seed and its index only, not from r or
        // ordem, so participant j reads the same in every file of a seed; files differ only in how
        // many they list.
        for (int j = 0; j < MParticipantes; ++j) {
            // The offset 1000000 keeps participant hashes (1000000..1199999 with at most 200000 of
            // them) apart from item hashes, which start at 5000000.
            const std::uint64_t h = Mistura(MSemente, 1000000 + static_cast<std::uint64_t>(j));
            const TCidade& c = Cidades[h % std::size(Cidades)];
            std::string nome = std::string(NomesParticipantes[(h >> 8) % std::size(NomesParticipantes)]) + " " +
                               SobrenomesParticipantes[(h >> 16) % std::size(SobrenomesParticipantes)] + " " +
                               std::to_string(j + 1) + " LTDA";
            // One participant in five, by bits 24 and up, gets "ISENTO"; the others get 1000000000
            // + (h >> 32) % 899999999, a ten-digit number from 1000000000 to 1899999998.
            w.R("0150").S(CodigoParticipante(j)).S(nome).S("01058").S(CnpjDoParticipante(static_cast<std::uint64_t>(j)))
                .V().S((h >> 24) % 5 == 0 ? "ISENTO" : std::to_string(1000000000 + (h >> 32) % 899999999))
                .S(c.Codigo).V().S(Ruas[(h >> 40) % std::size(Ruas)]).N(static_cast<std::int64_t>((h >> 44) % 3000 + 1))
                .S((h >> 56) % 4 == 0 ? "GALP\xC3O 3" : "").S("CENTRO").Fim();
            // About one participant in 97, by bits 50 and up, also gets a 0175 line.
            if ((h >> 50) % 97 == 0)  // a change of the participant's registry: not a code of this layout
                w.R("0175").Dia(5).S("03").S("RUA ANTIGA").Fim();
        }
        // Parallel with NomesUnidades: both have eight entries, written together as eight 0190
        // lines.
        static constexpr const char* Unidades[] = {"UN", "KG", "CX", "PCT", "L", "M", "DZ", "FD"};
        static constexpr const char* NomesUnidades[] = {"UNIDADE", "QUILOGRAMA", "CAIXA", "PACOTE",
                                                        "LITRO",   "METRO",      "D\xDAZIA", "FARDO"};
        for (std::size_t u = 0; u < std::size(Unidades); ++u) w.R("0190").S(Unidades[u]).S(NomesUnidades[u]).Fim();
        // Every item gets one 0200 line; only the first also carries 0206 and 0208.
        for (int j = 0; j < MItens; ++j) {
            const TProduto& p = Produto(static_cast<std::uint64_t>(j));
            // Same scheme as participants: hashed from the seed and 5000000 + j, so item j's
            // barcode and package match across files.
            const std::uint64_t h = Mistura(MSemente, 5000000 + static_cast<std::uint64_t>(j));
            std::string descricao = std::string(p.Nome) + " " + Marcas[(j / std::size(Produtos)) % std::size(Marcas)] +
                                    " " + Embalagens[h % std::size(Embalagens)];
            // The 13-digit field is 7890000000000 plus less than 9999999999, at most
            // 7899999999998, so it never exceeds 13 digits; the later field takes the first two
            // characters of the NCM.
            w.R("0200").S(CodigoItem(static_cast<std::uint64_t>(j))).S(descricao)
                .Z(7890000000000ull + h % 9999999999ull, 13).V().S(p.Unidade).S("00").S(p.Ncm).V()
                .S(std::string_view(p.Ncm, 2)).V().S("0,00").Fim();
            // About one item in 211 by its hash also gets a 0205 line.
            if (h % 211 == 0)  // change of an item's description
                w.R("0205").S("DESCRI\xC7\xC3O ANTERIOR").Dia(1).Dia(15).V().Fim();
            if (j == 0) {
                DoLeiaute("0206");
                DoLeiaute("0208");
            }
        }
        for (const TNatureza& n : Naturezas) w.R("0400").S(n.Codigo).S(n.Descricao).Fim();
        // Six 0450 lines numbered 1 to 6, the text ending with the establishment's city.
        for (int i = 1; i <= 6; ++i)
            w.R("0450").N(i)
                .S(std::string("Opera\xE7\xE3o sujeita a regime n\xE3o cumulativo - obs. ") + std::to_string(i) +
                               " - " + MCidade.Nome).Fim();
        // Indexed by n % 6 like the groups in CodigoConta, so each account's name and nature match
        // its group.
        static constexpr const char* NomesContas[] = {
            "RECEITA DE VENDAS DE MERCADORIAS",          "PIS A RECUPERAR",        "CUSTO DAS MERCADORIAS VENDIDAS",
            "RECEITA DE PRESTA\xC7\xC3O DE SERVI\xC7OS", "ESTOQUE DE MERCADORIAS", "COFINS A RECOLHER"};
        static constexpr const char* Naturezas0500[] = {"04", "01", "04", "04", "01", "02"};
        // 360 common accounts, 60 per group numbered .001 to .060, identical in every file.
        for (int n = 0; n < ContasComuns; ++n)
            w.R("0500").S("01012020").S(Naturezas0500[n % 6]).S("A").S("5").S(CodigoConta(n))
                .S(std::string(NomesContas[n % 6]) + " " + std::to_string(n / 6 + 1)).S("3.01.01.01.01").V().Fim();
        for (int n = 0; n < 12; ++n)  // the establishment's own accounts
            w.R("0500").S("01012020").S("04").S("A").S("5")
                .S("9." + std::to_string(MOrdem + 10) + ".01." + std::to_string(n + 100))
                .S(std::string("CONTA LOCAL ") + MCidade.Nome).S("3.01.01.01.01").S(MCnpj).Fim();
        DoLeiaute("0600");
        // The last 0900 amount is the sum of the three drawn ones, and nrb, at most c / 10, is
        // repeated as the final field.
        const std::int64_t a = r.Entre(100000, 9000000), c = r.Entre(10000000, 900000000), f = r.Entre(100000, 900000);
        const std::int64_t nrb = r.Entre(0, c / 10);
        w.R("0900").D(a).D(0).D(c).D(nrb).D(0).D(0).D(f).D(0).D(0).D(0).D(0).D(0).D(a + c + f).D(nrb).Fim();
        w.Encerra('0');
        // 40000 bytes are held back for the blocks after the documents; a target of 5000000 with
        // block 0 ending at 600000 leaves 4360000, and a block 0 already within 40000 of the
        // target leaves 0.
        MDocumentos = MAlvo > w.Bytes() + 40000 ? MAlvo - w.Bytes() - 40000 : 0;
    }

    // --- Block A -------------------------------------------------------------------------------------
    void BlocoA() {
        w.R("A001").S("0").Fim();
        w.R("A010").S(MCnpj).Fim();
        // Numbering starts 100000 apart per establishment and is incremented before each A100, so
        // the first document is 1001 + ordem * 100000.
        std::uint64_t numero = 1000 + static_cast<std::uint64_t>(MOrdem) * 100000;
        while (Cabe()) {
            const bool venda = r.Chance(75);
            const int itens = static_cast<int>(r.Entre(1, 3));
            // valores keeps each service value so the A170 lines repeat exactly the amounts that
            // sum to the A100 total.
            std::int64_t valores[3], total = 0;
            for (int i = 0; i < itens; ++i) total += valores[i] = r.Entre(5000, 2000000);
            const int dia = DiaDoPeriodo();
            // The integer rates go with the texts written beside them: 165 with "1,6500", 760 with
            // "7,6000".
            const std::int64_t pis = Percentual(total, 165), cofins = Percentual(total, 760);
            w.R("A100").S(venda ? "1" : "0").S(venda ? "0" : "1").S(Participante()).S("00").S("1").V()
                .N(static_cast<std::int64_t>(++numero))
                .V().Dia(dia).Dia(dia).D(total).S("1").D(0).D(total).D(pis).D(total).D(cofins).D(0).D(0)
                .D(Percentual(total, 500)).Fim();
            if (r.Chance(4)) w.R("A110").S("1").S("Servi\xE7o prestado conforme contrato").Fim();
            // True only for the first document of the file, so A111 and A120 appear once per file.
            if (numero == 1001 + static_cast<std::uint64_t>(MOrdem) * 100000) {
                DoLeiaute("A111");
                DoLeiaute("A120");
            }
            // A sale uses CST 01 and the services account; a purchase uses CST 50, two extra
            // indicator fields and the purchases account.
            for (int i = 0; i < itens; ++i)
                w.R("A170").N(i + 1).S("SRV01").S("ARMAZENAGEM E LOG\xCDSTICA").D(valores[i]).D(0).S(venda ? "" : "03")
                    .S(venda ? "" : "0").S(venda ? "01" : "50").D(valores[i]).S("1,6500").D(Percentual(valores[i], 165))
                    .S(venda ? "01" : "50").D(valores[i]).S("7,6000").D(Percentual(valores[i], 760))
                    .S(venda ? ContaServicos : ContaCompras).V().Fim();
        }
        w.Encerra('A');
    }

    // --- Block C: goods documents --------------------------------------------------------------------
    struct TItemNota {
        // Each item's amounts are computed before anything is written, so the C100 header can
        // carry their sums ahead of the C170 lines.
        std::uint64_t Item;
        std::int64_t Quantidade, Valor, Icms, Pis, Cofins, BasePis;
        const char* Cst;
    };

    void BlocoCMercadorias() {
        w.R("C001").S("0").Fim();
        w.R("C010").S(MCnpj).S("2").Fim();
        // Numbers start 10000000 apart per establishment modulo 90, so ordem 90 restarts at ordem
        // 0's range.
        std::uint64_t numero = 5000 + static_cast<std::uint64_t>(MOrdem % 90) * 10000000;
        std::vector<TItemNota> itens;
        // 44 key characters plus the terminator set once here; ChaveNfe refills the characters for
        // each invoice.
        char chave[45];
        chave[44] = 0;
        // Counts every invoice, cancelled and consumer ones included, to size the summaries after
        // the loop.
        std::uint64_t notas = 0;
        while (Cabe()) {
            ++notas;
            // Below 3 a cancelled invoice, below 9 a consumer invoice, below 70 a sale, otherwise
            // a purchase.
            const std::uint64_t sorteio = r.Ate(100);
            const int dia = DiaDoPeriodo();
            ++numero;
            if (sorteio < 3) {  // cancelled invoice: key fields only
                ChaveNfe(chave, "35", MCnpj, "55", numero, r.Proximo());
                // A cancelled invoice keeps only participant, model, number and key; Vazios(20)
                // leaves the remaining fields empty.
                w.R("C100").S("1").S("0").S(Participante()).S("55").S("02").S("1").N(static_cast<std::int64_t>(numero))
                    .S(chave)
                    .Vazios(20).Fim();
                continue;
            }
            if (sorteio < 9) {  // consumer invoice (NFC-e) summarised by CFOP in C175
                ChaveNfe(chave, "35", MCnpj, "65", numero, r.Proximo());
                // Only v1 is taxed; v2, when drawn, goes into a second C175 with CFOP 5405, CST 04
                // and zero base, rate and tax.
                const std::int64_t v1 = r.Entre(1000, 80000), v2 = r.Chance(50) ? r.Entre(1000, 30000) : 0;
                const std::int64_t total = v1 + v2;
                const std::int64_t pis = Percentual(v1, 165), cofins = Percentual(v1, 760);
                w.R("C100").S("1").S("0").V().S("65").S("00").S("1").N(static_cast<std::int64_t>(numero)).S(chave)
                    .Dia(dia)
                    .Dia(dia).D(total).S("0").D(0).D(0).D(total).S("9").D(0).D(0).D(0).D(0).D(0).D(0).D(0).D(0).D(pis)
                    .D(cofins).D(0).D(0).Fim();
                w.R("C175").S("5102").D(v1).D(0).S("01").D(v1).S("1,6500").V().V().D(pis).S("01").D(v1).S("7,6000").V()
                    .V()
                    .D(cofins).S(ContaVendas).V().Fim();
                if (v2)
                    w.R("C175").S("5405").D(v2).D(0).S("04").D(0).S("0,0000").V().V().D(0).S("04").D(0).S("0,0000").V()
                        .V()
                        .D(0).S(ContaVendas).S("Produtos monof\xE1sicos").Fim();
                continue;
            }
            const bool venda = sorteio < 70;
            const bool importacao = !venda && r.Chance(3);
            const char* cfop =
                venda ? (r.Chance(85) ? "5102" : "6102") : (importacao ? "3102" : (r.Chance(80) ? "1102" : "2102"));
            // Item count: mostly a handful, now and then a long invoice.
            int quantos = static_cast<int>(r.Entre(1, 6));
            // Sometimes adds 3 to 20 more items, giving the occasional long invoice.
            if (r.Chance(15)) quantos += static_cast<int>(r.Entre(3, 20));
            itens.clear();
            std::int64_t total = 0, bcIcms = 0, icms = 0, pis = 0, cofins = 0;
            for (int i = 0; i < quantos; ++i) {
                TItemNota it{};
                it.Item = r.Ate(static_cast<std::uint64_t>(MItens));
                it.Quantidade = r.Entre(1, 400);
                it.Valor = it.Quantidade * r.Entre(150, 9000);
                it.Icms = Percentual(it.Valor, 1800);
                if (venda) {
                    // Sales: a zero-rate product always gets "06", the rest "04" by a small chance
                    // or else "01". Purchases: "50" mostly, otherwise "70".
                    it.Cst = Produto(it.Item).AliquotaZero ? "06" : (r.Chance(8) ? "04" : "01");
                } else {
                    it.Cst = r.Chance(90) ? "50" : "70";
                }
                // Only CSTs starting with '5' or exactly "01" carry base and tax, so "04", "06"
                // and "70" lines have zero PIS and COFINS while still adding to the ICMS totals.
                const bool tributa = it.Cst[0] == '5' || (it.Cst[0] == '0' && it.Cst[1] == '1');
                it.BasePis = tributa ? it.Valor : 0;
                it.Pis = tributa ? Percentual(it.Valor, 165) : 0;
                it.Cofins = tributa ? Percentual(it.Valor, 760) : 0;
                total += it.Valor;
                bcIcms += it.Valor;
                icms += it.Icms;
                pis += it.Pis;
                cofins += it.Cofins;
                itens.push_back(it);
            }
            // A sale's key uses state "35" and the establishment's CNPJ; a purchase's uses "52"
            // and a fixed supplier CNPJ.
            ChaveNfe(chave, venda ? "35" : "52", venda ? std::string_view(MCnpj) : std::string_view("98765432000198"),
                     "55", numero, r.Proximo());
            // The header totals are the sums gathered from the items above: value, ICMS base and
            // tax, PIS and COFINS.
            w.R("C100").S(venda ? "1" : "0").S(venda ? "0" : "1").S(Participante()).S("55").S("00").S("1")
                .N(static_cast<std::int64_t>(numero)).S(chave).Dia(dia).Dia(std::min(dia + 1, 30)).D(total)
                .S(r.Chance(70) ? "0" : "1")
                .D(0).D(0).D(total).S(venda ? "0" : "1").D(0).D(0).D(0).D(bcIcms).D(icms).D(0).D(0).D(0).D(pis)
                .D(cofins).D(0)
                .D(0).Fim();
            if (r.Chance(5)) w.R("C110").N(static_cast<std::int64_t>(r.Entre(1, 6)))
                .S("Mercadoria entregue no dep\xF3sito central").Fim();
            if (r.Chance(2)) w.R("C111").S("00123452020").S("1").Fim();
            // Only imports (CFOP 3102) get a C120 line, carrying the invoice's PIS and COFINS
            // totals.
            if (importacao)
                w.R("C120").S("0").S(std::to_string(2600000000 + numero % 100000000)).D(pis).D(cofins).V().Fim();
            for (int i = 0; i < quantos; ++i) {
                const TItemNota& it = itens[static_cast<std::size_t>(i)];
                const TProduto& p = Produto(it.Item);
                const bool credito = it.Cst[0] == '5';
                // Sales go to the sales account; purchases with a credit CST (5x) to the PIS
                // credit account; CST 70 to purchases.
                const char* conta = venda ? ContaVendas : (credito ? ContaCreditoPis : ContaCompras);
                // The quantity is scaled by 100000 to five decimal places, and the rate texts are
                // "0,0000" whenever the base is zero.
                w.R("C170").N(i + 1).S(CodigoItem(it.Item)).S(p.Nome).Fixo(it.Quantidade * 100000, 5).S(p.Unidade)
                    .D(it.Valor)
                    .D(0).S("0").S("000").S(cfop).S(cfop).D(it.Valor).S("18,00").D(it.Icms).D(0).D(0).D(0).S("0").V()
                    .V().D(0).D(0)
                    .D(0).S(it.Cst).D(it.BasePis).S(it.BasePis ? "1,6500" : "0,0000").V().V().D(it.Pis).S(it.Cst)
                    .D(it.BasePis)
                    .S(it.BasePis ? "7,6000" : "0,0000").V().V().D(it.Cofins).S(conta).Fim();
            }
        }
        // Consolidated sales and purchases by item.
        const std::uint64_t resumos = std::max<std::uint64_t>(2, notas / 400);
        // At least 2 summaries, otherwise one per 400 invoices: 10000 invoices give 25. Even
        // indexes write the outgoing C180 group, odd ones the incoming C190 group.
        for (std::uint64_t i = 0; i < resumos; ++i) {
            const std::uint64_t item = r.Ate(static_cast<std::uint64_t>(MItens));
            const std::int64_t v = r.Entre(10000, 9000000);
            const bool saida = i % 2 == 0;
            w.R(saida ? "C180" : "C190").S("55").Dia(1).Dia(30).S(CodigoItem(item)).S(Produto(item).Ncm).V().D(v).Fim();
            w.R(saida ? "C181" : "C191").S(saida ? "01" : "98765432000198").S(saida ? "5102" : "50").D(v).Fim();
            w.R(saida ? "C185" : "C195").S(saida ? "01" : "98765432000198").S(saida ? "5102" : "50").D(v).Fim();
            // The first C180 carries C188, the first C190 carries C198 and C199, each once per
            // file.
            if (i < 2) DoLeiaute(saida ? "C188" : "C198");
            if (i == 1) DoLeiaute("C199");
        }
    }

    // --- Block C: retail -----------------------------------------------------------------------------
    // The PIS and COFINS lines of one item sold at retail, in the field order of each pair of records:
    // C381/C385 (CST, item, value...), C481/C485 (CST, value..., item), C491/C495 (item, CST, CFOP, value...).
    enum class TFormaVarejo { ItemAposCst, ItemAposValores, ItemPrimeiro };
    // Writes a PIS line then a COFINS line for one drawn item, both with the same value v and item
    // code; only the item code's position changes with forma.
    void LinhasPisCofinsVarejo(const char* pis, const char* cofins, TFormaVarejo forma) {
        const std::uint64_t item = r.Ate(static_cast<std::uint64_t>(MItens));
        const std::string codigo = CodigoItem(item);
        const std::int64_t v = r.Entre(500, 500000);
        // A zero-rate product gets CST 06, zero base, rate "0,0000" and zero tax on both lines.
        const bool zero = Produto(item).AliquotaZero;
        for (int k = 0; k < 2; ++k) {
            const bool ehPis = k == 0;
            w.R(ehPis ? pis : cofins);
            if (forma == TFormaVarejo::ItemPrimeiro) w.S(codigo);
            w.S(zero ? "06" : "01");
            if (forma == TFormaVarejo::ItemPrimeiro) w.S("5102");
            if (forma == TFormaVarejo::ItemAposCst) w.S(codigo);
            w.D(v).D(zero ? 0 : v).S(zero ? "0,0000" : (ehPis ? "1,6500" : "7,6000")).V().V();
            w.D(zero ? 0 : Percentual(v, ehPis ? 165 : 760));
            if (forma == TFormaVarejo::ItemAposValores) w.S(codigo);
            w.S(ContaVendas).Fim();
        }
    }

    // Three phases share the reserve: C380 up to a third, C400 up to two thirds, C490 until
    // MLimite through Cabe.
    void BlocoCVarejo() {
        // parte is 0 when the writer is already at or past the limit; then the first two loops
        // write nothing.
        const std::uint64_t inicio = w.Bytes(), parte = MLimite > inicio ? (MLimite - inicio) / 3 : 0;
        // Sales on model 02 invoices, one summary a day.
        std::int64_t doc = 1;
        // Days cycle 1 to 30 and back to 1 (30 % 30 + 1), one C380 summary per step until the
        // first third is used.
        for (int dia = 1; w.Bytes() < inicio + parte; dia = dia % 30 + 1) {
            const std::int64_t n = r.Entre(20, 300);
            // Document ranges restart at 1 before they would pass six digits.
            if (doc + n > 999999) doc = 1;
            w.R("C380").S("02").Dia(dia).Dia(dia).N(doc).N(doc + n - 1).D(r.Entre(100000, 5000000)).D(0).Fim();
            doc += n;
            const int itens = static_cast<int>(r.Entre(2, 8));
            for (int i = 0; i < itens; ++i) LinhasPisCofinsVarejo("C381", "C385", TFormaVarejo::ItemAposCst);
        }
        // Fiscal printers: one reduction Z a day with its totals.
        for (int caixa = 1; w.Bytes() < inicio + 2 * parte; ++caixa) {
            // The printer serial grows with ordem * 1000 + caixa, so printers differ across
            // establishments unless caixa reaches 1000.
            w.R("C400").S("2D").S("ECF-IF ST200").S("BE0" + std::to_string(100000000 + MOrdem * 1000 + caixa))
                .N(caixa % 999 + 1).Fim();
            // The inner loop also checks the budget, so the last printer may stop before day 30.
            for (int dia = 1; dia <= 30 && w.Bytes() < inicio + 2 * parte; ++dia) {
                const std::int64_t bruto = r.Entre(100000, 9000000);
                w.R("C405").Dia(dia).N(1).N((caixa * 31 + dia) % 999999).N((dia * 350 + caixa) % 999999).D(bruto * dia)
                    .D(bruto).Fim();
                w.R("C410").D(Percentual(bruto, 165)).D(Percentual(bruto, 760)).Fim();  // not codes of this layout
                w.R("C420").S("T18,00").D(bruto).S("01").V().Fim();
                const int itens = static_cast<int>(r.Entre(3, 12));
                for (int i = 0; i < itens; ++i) LinhasPisCofinsVarejo("C481", "C485", TFormaVarejo::ItemAposValores);
            }
            // C489 goes out once, after the first printer's days.
            if (caixa == 1) DoLeiaute("C489");
        }
        // Consumer invoices (NFC-e) summarised a month per item.
        bool c499 = false;
        while (Cabe()) {
            w.R("C490").Dia(1).Dia(30).S("65").Fim();
            const int itens = static_cast<int>(r.Entre(5, 25));
            for (int i = 0; i < itens; ++i) LinhasPisCofinsVarejo("C491", "C495", TFormaVarejo::ItemPrimeiro);
            // C499 goes out once, after the first C490 and its items.
            if (!c499) DoLeiaute("C499");
            c499 = true;
        }
    }

    // --- Block C: electricity, water, gas ------------------------------------------------------------
    void BlocoCEnergia() {
        // Bill numbers start at 12346 in every file.
        std::uint64_t numero = 12345;
        while (Cabe()) {
            const std::int64_t v = r.Entre(10000, 5000000);
            const std::int64_t pis = Percentual(v, 165), cofins = Percentual(v, 760);
            const int dia = DiaDoPeriodo();
            w.R("C500").S(Participante()).S(r.Chance(70) ? "06" : "28").S("00").V().V()
                .N(static_cast<std::int64_t>(++numero))
                .Dia(dia).Dia(std::min(dia + 3, 30)).D(v).D(0).V().D(pis).D(cofins).V().Fim();
            w.R("C501").S("50").D(v).S("04").D(v).S("1,6500").D(pis).S(ContaCreditoPis).Fim();
            w.R("C505").S("50").D(v).S("04").D(v).S("7,6000").D(cofins).S(ContaCreditoPis).Fim();
            if (r.Chance(10)) w.R("C509").S("00123452020").S("1").Fim();
        }
        // Retail summaries, bills of other utilities and fiscal coupons, with their details.
        for (const char* codigo : {"C395", "C600", "C800", "C860"}) DoLeiaute(codigo, true);
    }

    // --- Block D -------------------------------------------------------------------------------------
    void BlocoD() {
        w.R("D001").S("0").Fim();
        w.R("D010").S(MCnpj).Fim();
        // 70% of what remains of the reserve goes to transport documents: inicio 1000000 and
        // MLimite 1400000 give 1280000. The min keeps the difference at zero rather than wrapping
        // when the limit is already passed.
        const std::uint64_t inicio = w.Bytes(), fimTransporte = inicio + (MLimite - std::min(MLimite, inicio)) * 7 / 10;
        std::uint64_t numero = 3000 + static_cast<std::uint64_t>(MOrdem % 900) * 1000000;
        char chave[45];
        chave[44] = 0;
        while (w.Bytes() < fimTransporte) {
            const std::int64_t v = r.Entre(5000, 3000000);
            const std::int64_t pis = Percentual(v, 165), cofins = Percentual(v, 760);
            const int dia = DiaDoPeriodo();
            // Every D100 key uses the same carrier CNPJ, state "41" and model "57".
            ChaveNfe(chave, "41", "32132132000163", "57", ++numero, r.Proximo());
            w.R("D100").S("0").S("1").S(Participante()).S("57").S("00").S("1").V().N(static_cast<std::int64_t>(numero))
                .S(chave).Dia(dia)
                .Dia(std::min(dia + 1, 30)).S("0").V().D(v).D(0).S("1").D(v).D(v).D(Percentual(v, 1200)).D(0).V()
                .S(ContaCreditoPis).Fim();
            w.R("D101").S("0").D(v).S("50").S("03").D(v).S("1,6500").D(pis).S(ContaCreditoPis).Fim();
            w.R("D105").S("0").D(v).S("50").S("03").D(v).S("7,6000").D(cofins).S(ContaCreditoPis).Fim();
            // True only for the first D100, so D111 appears once.
            if (numero == 3001 + static_cast<std::uint64_t>(MOrdem % 900) * 1000000) DoLeiaute("D111");
        }
        // Transport services rendered, summarised a day.
        for (int dia = 1; dia <= 30; dia += 7) {
            const std::int64_t v = r.Entre(100000, 900000);
            w.R("D200").S("57").S("00").S("1").V().N(dia * 1000).N(dia * 1000 + 99).S("5353").Dia(dia).D(v).D(0).Fim();
            w.R("D201").S("01").D(v).D(v).S("1,6500").D(Percentual(v, 165)).S(ContaServicos).Fim();
            w.R("D205").S("01").D(v).D(v).S("7,6000").D(Percentual(v, 760)).S(ContaServicos).Fim();
            if (dia == 1) DoLeiaute("D209");
        }
        // Communication services taken.
        std::uint64_t fatura = 700;
        while (Cabe()) {
            const std::int64_t v = r.Entre(5000, 800000);
            const std::int64_t pis = Percentual(v, 165), cofins = Percentual(v, 760);
            const int dia = DiaDoPeriodo();
            w.R("D500").S("0").S("1").S(Participante()).S("22").S("00").S("1").N(1)
                .N(static_cast<std::int64_t>(++fatura)).Dia(dia)
                .Dia(std::min(dia + 2, 30)).D(v).D(0).D(v).D(0).D(0).D(0).D(v).D(Percentual(v, 2500)).V().D(pis)
                .D(cofins).Fim();
            w.R("D501").S("50").D(v).S("13").D(v).S("1,6500").D(pis).S(ContaCreditoPis).Fim();
            w.R("D505").S("50").D(v).S("13").D(v).S("7,6000").D(cofins).S(ContaCreditoPis).Fim();
            // True only for the first D500, so D509 appears once.
            if (fatura == 701) DoLeiaute("D509");
        }
        for (const char* codigo : {"D300", "D350", "D600"}) DoLeiaute(codigo, true);
        w.Encerra('D');
    }

    // --- Block F -------------------------------------------------------------------------------------
    void BlocoF() {
        w.R("F001").S("0").Fim();
        w.R("F010").S(MCnpj).Fim();
        // 80% of what remains of the reserve goes to F100 lines, with the same guard against a
        // passed limit as block D.
        const std::uint64_t inicio = w.Bytes(), fimF100 = inicio + (MLimite - std::min(MLimite, inicio)) * 8 / 10;
        int nota = 1;
        while (w.Bytes() < fimF100) {
            const std::int64_t v = r.Entre(10000, 2000000);
            const bool receita = r.Chance(60);
            // Revenue lines take CST 01 and the services account; expense lines take CST 50, two
            // extra indicator fields and the PIS credit account.
            w.R("F100")
                .S(receita ? "1" : "0")
                .S(Participante())
                .S("SRV01")
                .Dia(DiaDoPeriodo())
                .D(v)
                .S(receita ? "01" : "50")
                .D(v)
                .S("1,6500")
                .D(Percentual(v, 165))
                .S(receita ? "01" : "50")
                .D(v)
                .S("7,6000")
                .D(Percentual(v, 760))
                .S(receita ? "" : "13")
                .S(receita ? "" : "0")
                .S(receita ? ContaServicos : ContaCreditoPis)
                .V()
                .S(std::string(receita ? "Loca\xE7\xE3o de espa\xE7o para armazenagem - nota de d\xE9"
                                         "bito "
                                       : "Aluguel de galp\xE3o - recibo ") +
                   std::to_string(nota++))
                .Fim();
            // nota becomes 2 right after the first F100, so F111 appears once.
            if (nota == 2) DoLeiaute("F111");
        }
        // Depreciation credits.
        for (int i = 0; i < 4; ++i) {
            const std::int64_t v = r.Entre(100000, 5000000);
            w.R("F120").S("09").S("01").S("03").S("1").D(v * 10).D(0).D(v).D(v).S("1").S("50").D(v).S("1,6500")
                .D(Percentual(v, 165))
                .S("50").D(v).S("7,6000").D(Percentual(v, 760)).S(ContaCreditoPis).V().S("M\xC1QUINAS E EQUIPAMENTOS")
                .Fim();
            if (i == 0) DoLeiaute("F129");
        }
        for (const char* codigo : {"F130", "F150", "F200", "F500", "F510", "F525"}) DoLeiaute(codigo, true);
        // Revenue taxed on cash basis (presumed profit, cumulative regime) by CFOP.
        bool f559 = false;
        // F550 lines fill the rest of the reserve, the first followed by F559.
        while (Cabe()) {
            const std::int64_t v = r.Entre(10000, 900000);
            w.R("F550").D(v).S("01").D(0).D(v).S("0,6500").D(Percentual(v, 65)).S("01").D(0).D(v).S("3,0000")
                .D(Percentual(v, 300))
                .S("55").S("5102").S(ContaVendas).S("Receita pelo regime de caixa").Fim();
            if (!f559) DoLeiaute("F559");
            f559 = true;
        }
        DoLeiaute("F560", true);
        w.R("F600").S("01").Dia(10).D(50000).D(50000).S("5952").S("0").S("98765432000198").D(325).D(1500).S("0").Fim();
        DoLeiaute("F700");
        DoLeiaute("F800");
        w.Encerra('F');
    }

    // --- Block M -------------------------------------------------------------------------------------
    void Credito(bool pis, const char* codCred, const char* indOrig, std::initializer_list<const char*> naturezas) {
        const std::int64_t bc = r.Entre(100000, 90000000);
        const std::int64_t cred = Percentual(bc, pis ? 165 : 760);
        const char* descontaTudo = (MOrdem % 3 == 1) ? "1" : "0";
        w.R(pis ? "M100" : "M500").S(codCred).S(indOrig).D(bc).S(pis ? "1,6500" : "7,6000").V().V().D(cred).D(0).D(0)
            .D(0).D(cred)
            .S(descontaTudo).D(cred).D(0).Fim();
        for (const char* nat : naturezas) {
            // Each detail's base runs from 10000 to bc / 2 + 10001, drawn independently, so the
            // details need not sum to bc.
            const std::int64_t parte = r.Entre(10000, bc / 2 + 10001);
            w.R(pis ? "M105" : "M505").S(nat).S("50").D(parte).V().D(parte).D(parte).V().V().V().Fim();
            // Even-numbered establishments add a CST 53 line at a third of the base for the
            // natures whose second character is '3' ("03" and "13").
            if (MOrdem % 2 == 0 && nat[1] == '3')
                w.R(pis ? "M105" : "M505").S(nat).S("53").D(parte / 3).V().D(parte / 3).D(parte / 3).V().V().V().Fim();
        }
        // Only credit codes with '1' in the first and third places, such as "101", get
        // adjustments: M110 and M115 for PIS, the M510 subtree for COFINS; "106" and "201" get
        // none.
        if (pis && codCred[0] == '1' && codCred[2] == '1') {  // credit adjustment
            w.R("M110").S("1").D(r.Entre(100, 50000)).S("06").S("DOC-" + std::to_string(MOrdem))
                .S("Ajuste de cr\xE9" "dito").Dia(30).Fim();
            DoLeiaute("M115");
        }
        if (!pis && codCred[0] == '1' && codCred[2] == '1') DoLeiaute("M510", true);
    }

    // Writes the totals line: v, a third of it deducted, and the rest v - v / 3 repeated; v = 900
    // gives 300 and 600.
    void Totais(const char* codigo) {
        const std::int64_t v = r.Entre(100000, 50000000);
        w.R(codigo).D(v).D(v / 3).D(0).D(v - v / 3).D(0).D(0).D(v - v / 3).D(0).D(0).D(0).D(0).D(v - v / 3).Fim();
    }

    // The contribution is the drawn revenue at the integer rate, which matches the text rate
    // passed beside it (165 with "1,6500").
    void Contribuicao(bool pis, const char* codCont, const char* aliquota, int centesimos) {
        const std::int64_t rec = r.Entre(1000000, 900000000);
        const std::int64_t cont = Percentual(rec, centesimos);
        w.R(pis ? "M210" : "M610").S(codCont).D(rec).D(rec).D(0).D(0).D(rec).S(aliquota).V().V().D(cont).D(0).D(0).D(0)
            .D(0).D(cont).Fim();
    }

    // One line of each adjustment kind per contribution, tagged with the establishment's number,
    // then the layout's M230 or M630.
    void Ajustes(bool pis) {
        w.R(pis ? "M215" : "M615").S("0").D(r.Entre(100, 90000)).S("01").S("NF-" + std::to_string(MOrdem + 1))
            .S("Exclus\xE3o de vendas canceladas").Dia(15).S(ContaVendas).S(MCnpj).S("Ajuste da base").Fim();
        w.R(pis ? "M220" : "M620").S("1").D(r.Entre(100, 90000)).S("02").S("PROC-" + std::to_string(MOrdem + 1))
            .S("Redu\xE7\xE3o por decis\xE3o judicial").Dia(20).Fim();
        w.R(pis ? "M225" : "M625").D(r.Entre(100, 90000)).S("01").D(10000).S(pis ? "1,6500" : "7,6000").Dia(20)
            .S("Detalhe do ajuste").S(ContaVendas).V().Fim();
        DoLeiaute(pis ? "M230" : "M630");
    }

    // Writes 1 + ordem % 3 groups: ordem 0 only CST "06", ordem 1 also "04", ordem 2 all three;
    // each header's total is the sum of the detail amounts written after it.
    void NaoTributadas(bool pis) {
        const char* cabeca = pis ? "M400" : "M800";
        const char* detalhe = pis ? "M410" : "M810";
        struct TGrupo {
            const char* Cst;
            std::initializer_list<const char*> Naturezas;
        };
        const TGrupo grupos[] = {{"06", {"101", "105", "999"}}, {"04", {"201", "202"}}, {"07", {"401"}}};
        const int quantos = 1 + MOrdem % 3;
        for (int g = 0; g < quantos; ++g) {
            std::int64_t total = 0;
            // Kept so the details repeat exactly the amounts summed into the header.
            std::vector<std::int64_t> partes;
            for (std::size_t i = 0; i < grupos[g].Naturezas.size(); ++i)
                total += partes.emplace_back(r.Entre(1000, 9000000));
            w.R(cabeca).S(grupos[g].Cst).D(total).S(ContaVendas).S("Receita de venda de produtos da cesta b\xE1sica")
                .Fim();
            std::size_t i = 0;
            for (const char* nat : grupos[g].Naturezas)
                w.R(detalhe).S(nat).D(partes[i++]).S(ContaVendas).S("Produtos com al\xED" "quota zero").Fim();
        }
    }

    void BlocoM() {
        w.R("M001").S("0").Fim();
        // k = 0 writes PIS, k = 1 COFINS, with the same credit choices, so both halves list the
        // same credit codes.
        for (int k = 0; k < 2; ++k) {
            const bool pis = k == 0;
            Credito(pis, "101", "0", {"01", "02", "03", "04", "13"});
            if (MOrdem % 2 == 0) Credito(pis, "106", "0", {"01", "13"});
            if (MOrdem % 3 == 0) Credito(pis, "201", "0", {"01", "03"});
            // Only ordem 1 gets a second "101" credit with origin "1", which also gets its own
            // adjustment lines.
            if (MOrdem == 1) Credito(pis, "101", "1", {"02"});
            if (pis) {
                Totais("M200");
                w.R("M205").S("12").S("691201").D(r.Entre(1000, 9000000)).Fim();
                if (MOrdem % 2 == 1) w.R("M205").S("08").S("810902").D(r.Entre(1000, 900000)).Fim();
                Contribuicao(true, "01", "1,6500", 165);
                w.R("M211").S("01").D(100000).D(0).D(0).D(0).D(0).Fim();
                if (MOrdem % 3 == 2) Contribuicao(true, "51", "0,6500", 65);
                Ajustes(true);
                DoLeiaute("M300");
                DoLeiaute("M350");
                NaoTributadas(true);
            } else {
                Totais("M600");
                w.R("M605").S("12").S("585601").D(r.Entre(1000, 9000000)).Fim();
                if (MOrdem % 2 == 1) w.R("M605").S("08").S("217201").D(r.Entre(1000, 900000)).Fim();
                Contribuicao(false, "01", "7,6000", 760);
                DoLeiaute("M611");
                if (MOrdem % 3 == 2) Contribuicao(false, "51", "3,0000", 300);
                Ajustes(false);
                DoLeiaute("M700");
                NaoTributadas(false);
            }
        }
        w.Encerra('M');
    }

    // --- Block 1 -------------------------------------------------------------------------------------
    std::string DescricaoAcao(std::int64_t pis, std::int64_t cofins) {
        // Formats cents with thousands dots: 123456789 gives "1234567", dots inserted at 4 then at
        // 1, "1.234.567", followed by ",89".
        auto milhar = [](std::int64_t c) {
            std::string inteiro = std::to_string(c / 100);
            for (int p = static_cast<int>(inteiro.size()) - 3; p > 0; p -= 3)
                inteiro.insert(static_cast<std::size_t>(p), ".");
            char cent[16];
            std::snprintf(cent, sizeof cent, ",%02d", static_cast<int>(c % 100));
            return inteiro + cent;
        };
        return "Exclus\xE3o do ICMS da base de c\xE1lculo > PIS = R$ " + milhar(pis) + " e COFINS = R$ " +
               milhar(cofins);
    }

    void Bloco1() {
        w.R("1001").S("0").Fim();
        static constexpr const char* Acoes[] = {"00123452020", "00456782019", "50011223320214036100"};
        static constexpr const char* Secoes[] = {"SE\xC7\xC3O JUDICI\xC1RIA DE S\xC3O PAULO",
                                                 "SE\xC7\xC3O JUDICI\xC1RIA DE PERNAMBUCO",
                                                 "SE\xC7\xC3O JUDICI\xC1RIA DE S\xC3O PAULO"};
        for (int a = 0; a < 3; ++a) {
            // Odd-numbered establishments skip the third lawsuit, so they write two 1010 groups
            // and the others three.
            if (a == 2 && MOrdem % 2 == 1) continue;
            const std::int64_t pis = r.Entre(1000, 900000);
            // COFINS is taken as pis * 46 / 10 throughout, in the description and the 1011 amounts
            // alike.
            w.R("1010").S(Acoes[a]).S(Secoes[a]).S(a == 1 ? "02" : "01").S("01").S(DescricaoAcao(pis, pis * 46 / 10))
                .S("15032021").Fim();
            // Each lawsuit carries one 1011 line for a fixed document key, participant P000001 and
            // item 000101; the base is 60 times the PIS amount.
            w.R("1011").S("C100").S("35261112345678000195550010000050001000050001").S("P000001").S("000101").Dia(10)
                .D(pis * 60)
                .S("01").D(pis * 60).S("1,6500").D(pis).S("01").D(pis * 60).S("7,6000").D(pis * 46 / 10).S("09").D(0)
                .S("0,0000").D(0)
                .S("09").D(0).S("0,0000").D(0).S(ContaVendas).V().S("Opera\xE7\xE3o com exigibilidade suspensa").Fim();
        }
        static constexpr const char* Processos[] = {"10880720001202611", "10880720002202690", "13502000111202311"};
        for (const char* p : Processos) w.R("1020").S(p).S("01").S("20062026").Fim();
        // Three processes shared by all files, plus one numbered from ordem.
        w.R("1020").S("1088072" + std::to_string(1000000000 + MOrdem)).S("01").S("20062026").Fim();
        for (int i = 0; i < 2; ++i) {
            const std::int64_t v = r.Entre(1000, 900000);
            w.R("1050").Dia(15).S("01").S(MCnpj).D(v).D(v).D(0).D(0).D(0).D(0).D(0).D(0).D(0).D(0).D(0).D(0).S("01")
                .S("REC-" + std::to_string(MOrdem * 10 + i)).S("Ajuste de base de c\xE1lculo").Fim();
        }
        // i = 0 and 1 write 1100 lines, i = 2 a 1500 line; each uses a sixth of v and carries v -
        // d as the remainder.
        for (int i = 0; i < 3; ++i) {
            const std::int64_t v = r.Entre(10000, 9000000), d = v / 6;
            const char* pis = i == 2 ? "1500" : "1100";
            w.R(pis).S(i == 0 ? "092026" : "102026").S("01").V().S("101").D(v).D(0).D(v).D(0).D(0).D(0).D(v).D(d).D(0)
                .D(0).D(0).D(0)
                .D(v - d).Fim();
            // Only the first 1100 gets a 1101 detail and the 1102 line.
            if (i == 0)
                w.R("1101").S("P000001").S("000101").S("55").S("1").V().N(5001).Dia(3).V().D(v).S("1102").S("01").S("0")
                    .S("50").D(v)
                    .S("1,6500").D(Percentual(v, 165)).S(ContaCreditoPis).V().V().S("092026").S(MCnpj).Fim();
            if (i == 0) DoLeiaute("1102");
        }
        DoLeiaute("1200", true);
        DoLeiaute("1300");
        // A fixed 1500 line: 690000 less 115000 leaves 575000.
        w.R("1500").S("102026").S("01").V().S("101").D(690000).D(0).D(690000).D(0).D(0).D(0).D(690000).D(115000).D(0)
            .D(0).D(0).D(0)
            .D(575000).Fim();
        DoLeiaute("1501", true);
        for (const char* codigo : {"1600", "1700", "1800"}) DoLeiaute(codigo, true);
        static constexpr const char* Modelos[] = {"65", "55", "02", "2D"};
        // One 1900 line per document model, four in all.
        for (const char* m : Modelos)
            w.R("1900").S(MCnpj).S(m).S("001").V().S("00").D(r.Entre(10000, 90000000)).N(r.Entre(10, 90000)).S("01")
                .S("01").S("5102")
                .S("Vendas ao consumidor final").S(ContaVendas).Fim();
        w.Encerra('1');
    }

    // Held by reference, so the writer has to outlive this generator; every byte count used for
    // budgets comes from it.
    TEscritor& w;
    TAleatorio r;
    int MOrdem;
    std::uint64_t MAlvo;
    std::string MCnpj;
    TCidade MCidade;
    std::uint64_t MSemente = 0;
    int MParticipantes = 0, MItens = 0;
    // Set by Bloco0; every Reserva share is a fraction of it.
    std::uint64_t MDocumentos = 0;  // bytes left for the documents after block 0
    // Byte count where the current section stops; Cabe compares the writer against it.
    std::uint64_t MLimite = 0;
};

}  // namespace

// Splits BytesAlvo among the files by weight, writes each file in turn and sums the writers' byte
// and line counts with the file paths.
TResumoGerado GeraConjuntoResumo(std::uint64_t Semente, int QuantidadeArquivos, std::uint64_t BytesAlvo,
                                 const std::string& Pasta) {
    if (QuantidadeArquivos < 1) throw std::runtime_error("at least one file (the head office) is needed");
    std::filesystem::create_directories(Pasta);
    // Establishments differ in size; the head office is the largest.
    TAleatorio r(Mistura(Semente, 0));
    std::vector<double> pesos;
    double soma = 0;
    for (int k = 0; k < QuantidadeArquivos; ++k)
        soma += pesos.emplace_back((k == 0 ? 1.6 : 0.6) + static_cast<double>(r.Ate(800)) / 1000.0);
    // The same counting vector is handed to each file's writer.
    std::vector<std::uint32_t> contagem(CodigosPossiveis, 0);
    TResumoGerado resumo;
    for (int k = 0; k < QuantidadeArquivos; ++k) {
        const std::string caminho =
            (std::filesystem::path(Pasta) / NomeDoArquivo(k, QuantidadeArquivos)).string();
        TEscritor w(caminho, contagem);
        TGeradorArquivo g(
            w, Semente, k,
            static_cast<std::uint64_t>(static_cast<double>(BytesAlvo) * pesos[static_cast<std::size_t>(k)] / soma));
        g.Gera();
        // Closed before its byte and line totals are added.
        w.Fecha();
        resumo.Bytes += w.Bytes();
        resumo.Linhas += w.Linhas();
        resumo.Arquivos.push_back(caminho);
    }
    return resumo;
}

// Head office is "matriz.txt"; branches use at least two digits, more when the last index needs
// them: 5 files give "filial-01.txt", 150 files give "filial-001.txt" to "filial-149.txt".
std::string NomeDoArquivo(int Ordem, int QuantidadeArquivos) {
    if (Ordem == 0) return "matriz.txt";
    const int digitos = std::max(2, static_cast<int>(std::to_string(QuantidadeArquivos - 1).size()));
    char nome[32];
    std::snprintf(nome, sizeof nome, "filial-%0*d.txt", digitos, Ordem);
    return nome;
}

// Same generation, keeping only the paths.
std::vector<std::string> GeraConjunto(std::uint64_t Semente, int QuantidadeArquivos, std::uint64_t BytesAlvo,
                                      const std::string& Pasta) {
    return GeraConjuntoResumo(Semente, QuantidadeArquivos, BytesAlvo, Pasta).Arquivos;
}

// FNV-1a over the bytes starting from Base, so feeding successive blocks with the previous result
// as Base equals hashing their concatenation.
std::uint64_t Fnv1a64(const void* Dados, std::size_t Tamanho, std::uint64_t Base) {
    const auto* p = static_cast<const unsigned char*>(Dados);
    std::uint64_t h = Base;
    for (std::size_t i = 0; i < Tamanho; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t Fnv1a64Arquivo(const std::string& Caminho) {
    std::FILE* f = std::fopen(Caminho.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot read " + Caminho);
    // Reads 1 MiB at a time; chaining through Base gives the same hash as a single pass over the
    // whole file.
    std::vector<char> bloco(std::size_t{1} << 20);
    // The standard 64-bit FNV offset basis, so the result is the FNV-1a hash of the file's bytes.
    std::uint64_t h = 14695981039346656037ull;
    std::size_t n;
    while ((n = std::fread(bloco.data(), 1, bloco.size(), f)) > 0) h = Fnv1a64(bloco.data(), n, h);
    // fread returning 0 can mean end of file or error; ferror tells them apart, checked before
    // closing and thrown only after the file is closed.
    const bool erro = std::ferror(f) != 0;
    std::fclose(f);
    if (erro) throw std::runtime_error("cannot read " + Caminho);
    return h;
}

}  // namespace bench
