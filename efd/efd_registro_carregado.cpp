/*
 * Keeps a record read from a file without interpreting its fields, and writes it back either as
 * read or with its amount fields summed. Every kind shares one descriptor, built on first use,
 * with no fields and no children. LeCampos only prepares the read line. GeraCampos copies the
 * fields after the code, unless SomaValores has run; after that, amounts come from MSomas and the
 * other items are copied. The first call of SomaValores seeds the sums from the record's own line
 * before adding the line it is given.
 */
#include "efd/efd_registro_carregado.h"

#include <array>

#include "efd/efd_leiaute.h"

namespace {
// One description per kind: no fields of its own to read, and the children the layout places under it.
const std::array<TDescritorRegistro, QuantidadeTiposRegistro>& Descritores() {
    static const auto descritores = [] {
        std::array<TDescritorRegistro, QuantidadeTiposRegistro> d{};
        for (int t = 0; t < QuantidadeTiposRegistro; ++t)
            d[static_cast<std::size_t>(t)] = {static_cast<TEFD_TipoRegistro>(t), {}, &NenhumTipoRegistro};
        return d;
    }();
    return descritores;
}

// The layout's fields of a code (field n is [n - 2]); empty for a code the layout does not have.
std::span<const TCampoLeiaute> CamposDoCodigo(std::string_view codigo) {
    const TRegistroLeiaute* r = RegistroDoLeiaute(codigo);
    return r ? CamposDoRegistro(*r) : std::span<const TCampoLeiaute>{};
}
}  // namespace

TEFD_RegistroCarregado::TEFD_RegistroCarregado(TEFD_TipoRegistro VfTipo)
    : TEFD_RegistroBase(Descritores()[VfTipo]) {}

void TEFD_RegistroCarregado::LeCampos(const TItensLinha& VfItens) { PreparaLeitura(VfItens); }

std::string_view TEFD_RegistroCarregado::CamposLidos() const {
    const std::string_view linha = LinhaLida();
    // Skips the opening bar and the code; a line lacking either bar yields no fields.
    const std::size_t inicio = linha.find('|');
    if (inicio == std::string_view::npos) return {};
    const std::size_t fimCodigo = linha.find('|', inicio + 1);
    if (fimCodigo == std::string_view::npos) return {};
    return linha.substr(fimCodigo + 1);
}

void TEFD_RegistroCarregado::GeraCampos(TEFD_LineBuilder& VfBuilder) {
    if (!MSomas) {
        const std::string_view campos = CamposLidos();
        int quantidade = 0;
        // Each field ends with a bar, so counting bars counts fields; a last field without its bar
        // gets one appended, so "A|B" gives two fields.
        for (char c : campos) quantidade += c == '|';
        VfBuilder.AddProntos(campos, quantidade);
        if (!campos.empty() && campos.back() != '|') VfBuilder.AddProntos("|", 1);
        return;
    }
    const TItensLinha itens(LinhaLida());
    const std::span<const TCampoLeiaute> leiaute = CamposDoCodigo(Codigo());
    for (int n = 2; n < itens.Count(); ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 2);
        // Amounts are rewritten from the sums with the layout's decimals and width 0; other items,
        // and items beyond the layout, go out as read.
        if (i < leiaute.size() && CampoDeValor(leiaute[i])) VfBuilder.AddFloat(Valor(n), 0, leiaute[i].Decimais);
        else VfBuilder.AddPronto(itens[n]);
    }
}

double TEFD_RegistroCarregado::Valor(int n) const {
    // Falls back to the read line when there are no sums or n lies outside them; a missing item
    // reads as 0.
    if (MSomas && n >= 0 && n < MQuantidadeSomas) return MSomas[static_cast<std::size_t>(n)];
    const TItensLinha itens(LinhaLida());
    return itens.Existe(n) ? TextoParaDecimal(itens[n]) : 0;
}

void TEFD_RegistroCarregado::SomaValores(const TItensLinha& VfItens) {
    const std::span<const TCampoLeiaute> leiaute = CamposDoCodigo(Codigo());
    if (!MSomas) {
        // Sized so that field n is MSomas[n], with slots 0 and 1 unused; make_unique zero-fills
        // it, so amounts missing from the own line start at 0.
        MQuantidadeSomas = static_cast<int>(leiaute.size()) + 2;
        MSomas = std::make_unique<double[]>(static_cast<std::size_t>(MQuantidadeSomas));
        const TItensLinha proprios(LinhaLida());
        for (int n = 2; n < MQuantidadeSomas; ++n)
            if (CampoDeValor(leiaute[static_cast<std::size_t>(n - 2)]) && proprios.Existe(n))
                MSomas[static_cast<std::size_t>(n)] = TextoParaDecimal(proprios[n]);
    }
    for (int n = 2; n < MQuantidadeSomas; ++n)
        if (CampoDeValor(leiaute[static_cast<std::size_t>(n - 2)]) && VfItens.Existe(n))
            MSomas[static_cast<std::size_t>(n)] += TextoParaDecimal(VfItens[n]);
}
