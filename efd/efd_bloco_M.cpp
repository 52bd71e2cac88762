/*
 * Builds block M's opening record, with M100 to M800 as children, and its closer. It also reads
 * and writes the contribution-by-code records, leaving out fields 5 to 7 when the layout version
 * is below 5.
 */
#include "efd/efd_bloco_M.h"

namespace {
const TTEfd_RegistrosArray FilhosM001 = {rgEFDM100, rgEFDM200, rgEFDM400, rgEFDM500, rgEFDM600, rgEFDM800};
const TDescritorRegistro DescritorM001{rgEFDM001, TEFD_Registro_M001::Campos, &FilhosM001};

// The base-adjustment fields of M210 and M610, present from layout version 5.
constexpr int PrimeiroAjusteDaBase = 5;
constexpr int UltimoAjusteDaBase = 7;
// True for fields 5, 6 and 7. The header's TemAjustesDaBase and PosicaoNaLinha use the literals 5
// and 3, which must stay in step with these constants.
bool AjusteDaBase(int n) { return n >= PrimeiroAjusteDaBase && n <= UltimoAjusteDaBase; }
}  // namespace

TEFD_Registro_M001::TEFD_Registro_M001() : TEFD_RegistroAbertura(DescritorM001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorM990, rgEFDM990, TEFD_Registro_M990)

TEFD_Registro_M990::TEFD_Registro_M990() : TEFD_RegistroEncerramento(DescritorM990) {}

// ---------------------------------------------------------------------------------------------------

TEFD_RegistroContribuicaoPorCodigo::TEFD_RegistroContribuicaoPorCodigo(const TDescritorRegistro& VFDescritor,
                                                                       int pVersaoLayout)
    : TEFD_RegistroBase(VFDescritor) {
    // The version must be set before LeCampos or GeraCampos run, since both branch on
    // TemAjustesDaBase.
    SetVersaoLeiaute(pVersaoLayout);
}

void TEFD_RegistroContribuicaoPorCodigo::LeCampos(const TItensLinha& VFItens) {
    if (TemAjustesDaBase()) {
        TEFD_RegistroBase::LeCampos(VFItens);
        return;
    }
    PreparaLeitura(VFItens);
    // Fields 2 to 4 sit at their own positions, so LeCampo reads them as they are; fields 5 to 7
    // are never read.
    for (int n = 2; n < PrimeiroAjusteDaBase; ++n) LeCampo(VFItens, n);
    // Every field after the base adjustments is a decimal read from its earlier position.
    for (int n = UltimoAjusteDaBase + 1; n <= UltimoCampo(); ++n)
        SetDecimal(n, NoCampo(n, [&] { return TextoParaDecimal(VFItens[PosicaoNaLinha(n)]); }));
}

void TEFD_RegistroContribuicaoPorCodigo::GeraCampos(TEFD_LineBuilder& VFBuilder) {
    // Fields are appended in order, so leaving out 5 to 7 puts field 8 where field 5 would be. A
    // version-4 line gets fields 2 to 4, then 8 onward.
    for (int n = 2; n <= UltimoCampo(); ++n)
        if (TemAjustesDaBase() || !AjusteDaBase(n)) EscreveCampo(VFBuilder, n);
}
