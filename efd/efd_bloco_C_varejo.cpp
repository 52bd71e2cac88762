/*
 * Describes the retail records C380 to C495 and merges PIS and COFINS summary lines. A C405 or
 * C490 parent handed a candidate child in SomaRegistroExistente uses PrimeiroFilhoIgual to find
 * the first child of the same kind with the same key. On a match it adds the candidate's amounts
 * into that child and returns true; otherwise it returns false and changes nothing. SomaQuantidade
 * adds the optional quantity base so that a missing value stays missing.
 */
#include "efd/efd_bloco_C.h"

#include "efd/efd_leitura_itens.h"

namespace {
const TTEfd_RegistrosArray FilhosC380 = {rgEFDC381, rgEFDC385};
const TDescritorRegistro DescritorC380{rgEFDC380, TEFD_Registro_C380::Campos, &FilhosC380};

const TDescritorRegistro DescritorC381 =
    DescritorLido<TEFD_Registro_C381::Campos>(rgEFDC381, &NenhumTipoRegistro);

const TDescritorRegistro DescritorC385 =
    DescritorLido<TEFD_Registro_C385::Campos>(rgEFDC385, &NenhumTipoRegistro);

const TTEfd_RegistrosArray FilhosC400 = {rgEFDC405, rgEFDC490};
const TDescritorRegistro DescritorC400{rgEFDC400, TEFD_Registro_C400::Campos, &FilhosC400};

// A C490 may sit under a C405 as well as under a C400, as FilhosC400 also lists it.
const TTEfd_RegistrosArray FilhosC405 = {rgEFDC410, rgEFDC420, rgEFDC460, rgEFDC481, rgEFDC485, rgEFDC490};
const TDescritorRegistro DescritorC405{rgEFDC405, TEFD_Registro_C405::Campos, &FilhosC405};

const TDescritorRegistro DescritorC481 =
    DescritorLido<TEFD_Registro_C481::Campos>(rgEFDC481, &NenhumTipoRegistro);

const TDescritorRegistro DescritorC485 =
    DescritorLido<TEFD_Registro_C485::Campos>(rgEFDC485, &NenhumTipoRegistro);

const TTEfd_RegistrosArray FilhosC490 = {rgEFDC491, rgEFDC495};
// C490 is laid out by the PisCofins class, whose fields are only the two dates and the model.
const TDescritorRegistro DescritorC490{rgEFDC490, TEFD_Registro_C490PisCofins::Campos, &FilhosC490};

const TDescritorRegistro DescritorC491 =
    DescritorLido<TEFD_Registro_C491::Campos>(rgEFDC491, &NenhumTipoRegistro);

const TDescritorRegistro DescritorC495 =
    DescritorLido<TEFD_Registro_C495::Campos>(rgEFDC495, &NenhumTipoRegistro);

// The first child of kind T for which 'igual' holds, or null.
template <class T, class F>
T* PrimeiroFilhoIgual(const TEFD_RegistroBase& pai, TEFD_TipoRegistro tipo, F&& igual) {
    // Without a child collection there is no match. Otherwise children are scanned in order, so
    // among duplicates the earliest one wins.
    if (const TEFD_ColecaoRegistros* itens = pai.ItensSeExistem())
        for (auto* r : *itens)
            if (r->Reg() == tipo && igual(*static_cast<T*>(r))) return static_cast<T*>(r);
    return nullptr;
}

// The key holds the item and its rate per unit, so the quantities of a merge are of one unit: summed
// when a line informs one, and left without value when no line does.
void SomaQuantidade(TEFD_RegistroBase& existente, const TEFD_RegistroBase& novo, int campo) {
    // An existing 2.5 plus a line without a quantity stays 2.5, and empty plus empty stays empty.
    if (!novo.TemValor(campo)) return;
    // An existing empty counts as 0, so empty plus 1.5 gives 1.5.
    existente.SetDecimal(campo, (existente.TemValor(campo) ? existente.Decimal(campo) : 0) + novo.Decimal(campo));
}
}  // namespace

TEFD_Registro_C380::TEFD_Registro_C380() : TEFD_RegistroBase(DescritorC380) {}
TEFD_Registro_C381::TEFD_Registro_C381() : TEFD_RegistroBase(DescritorC381) {}
TEFD_Registro_C385::TEFD_Registro_C385() : TEFD_RegistroBase(DescritorC385) {}
TEFD_Registro_C400::TEFD_Registro_C400() : TEFD_RegistroBase(DescritorC400) {}
TEFD_Registro_C405::TEFD_Registro_C405() : TEFD_RegistroBase(DescritorC405) {}
TEFD_Registro_C481::TEFD_Registro_C481() : TEFD_RegistroBase(DescritorC481) {}
TEFD_Registro_C485::TEFD_Registro_C485() : TEFD_RegistroBase(DescritorC485) {}
TEFD_Registro_C490PisCofins::TEFD_Registro_C490PisCofins() : TEFD_RegistroBase(DescritorC490) {}
TEFD_Registro_C491::TEFD_Registro_C491() : TEFD_RegistroBase(DescritorC491) {}
TEFD_Registro_C495::TEFD_Registro_C495() : TEFD_RegistroBase(DescritorC495) {}

// Key: situation, rates, account and item (texts compared exactly, rates as held).
bool TEFD_Registro_C405::SomaRegistroExistente(TEFD_RegistroBase* VFRegistro) {
    // A null candidate is reported as not merged.
    if (!VFRegistro) return false;
    if (VFRegistro->Reg() == rgEFDC481) {
        const auto& n = *static_cast<const TEFD_Registro_C481*>(VFRegistro);
        auto* e = PrimeiroFilhoIgual<TEFD_Registro_C481>(*this, rgEFDC481, [&](const TEFD_Registro_C481& f) {
            return f.CstPis() == n.CstPis() && f.AliqPis() == n.AliqPis() && f.AliqPisQuant() == n.AliqPisQuant() &&
                   f.CodCta() == n.CodCta() && f.CodItem() == n.CodItem();
        });
        if (!e) return false;
        // Two lines with the same key, VL_BC_PIS 100.00 and 50.00 and VL_PIS 1.65 and 0.83, leave
        // one child with 150.00 and 2.48.
        e->SetVlBcPis(e->VlBcPis() + n.VlBcPis());
        // The quantity field is found by its name in C481's table, so reordering Campos does not
        // break this step.
        SomaQuantidade(*e, n, NumeroDoCampo(TEFD_Registro_C481::Campos, "QUANT_BC_PIS"));
        e->SetVlPis(e->VlPis() + n.VlPis());
        // VL_ITEM is summed here too, so the merged child's item value covers both lines.
        e->SetVlItem(e->VlItem() + n.VlItem());
        return true;
    }
    if (VFRegistro->Reg() == rgEFDC485) {
        const auto& n = *static_cast<const TEFD_Registro_C485*>(VFRegistro);
        auto* e = PrimeiroFilhoIgual<TEFD_Registro_C485>(*this, rgEFDC485, [&](const TEFD_Registro_C485& f) {
            return f.CstCofins() == n.CstCofins() && f.AliqCofins() == n.AliqCofins() &&
                   f.AliqCofinsQuant() == n.AliqCofinsQuant() && f.CodCta() == n.CodCta() && f.CodItem() == n.CodItem();
        });
        if (!e) return false;
        e->SetVlBcCofins(e->VlBcCofins() + n.VlBcCofins());
        SomaQuantidade(*e, n, NumeroDoCampo(TEFD_Registro_C485::Campos, "QUANT_BC_COFINS"));
        e->SetVlCofins(e->VlCofins() + n.VlCofins());
        e->SetVlItem(e->VlItem() + n.VlItem());
        return true;
    }
    // Any other kind, such as a C490 under a C405, is reported as not merged.
    return false;
}

// Key as C405's plus the CFOP; the item value is not summed here.
bool TEFD_Registro_C490PisCofins::SomaRegistroExistente(TEFD_RegistroBase* VFRegistro) {
    if (!VFRegistro) return false;
    if (VFRegistro->Reg() == rgEFDC491) {
        const auto& n = *static_cast<const TEFD_Registro_C491*>(VFRegistro);
        // CFOP is part of this key, so the same item under two CFOPs stays as two C491 lines.
        auto* e = PrimeiroFilhoIgual<TEFD_Registro_C491>(*this, rgEFDC491, [&](const TEFD_Registro_C491& f) {
            return f.CstPis() == n.CstPis() && f.AliqPis() == n.AliqPis() && f.AliqPisQuant() == n.AliqPisQuant() &&
                   f.CodCta() == n.CodCta() && f.Cfop() == n.Cfop() && f.CodItem() == n.CodItem();
        });
        if (!e) return false;
        e->SetVlBcPis(e->VlBcPis() + n.VlBcPis());
        SomaQuantidade(*e, n, NumeroDoCampo(TEFD_Registro_C491::Campos, "QUANT_BC_PIS"));
        // An existing C491 with VL_ITEM 100.00 keeps 100.00 after a line with 40.00 is folded into
        // it.
        e->SetVlPis(e->VlPis() + n.VlPis());
        return true;
    }
    if (VFRegistro->Reg() == rgEFDC495) {
        const auto& n = *static_cast<const TEFD_Registro_C495*>(VFRegistro);
        auto* e = PrimeiroFilhoIgual<TEFD_Registro_C495>(*this, rgEFDC495, [&](const TEFD_Registro_C495& f) {
            return f.CstCofins() == n.CstCofins() && f.AliqCofins() == n.AliqCofins() &&
                   f.AliqCofinsQuant() == n.AliqCofinsQuant() && f.CodCta() == n.CodCta() && f.Cfop() == n.Cfop() &&
                   f.CodItem() == n.CodItem();
        });
        if (!e) return false;
        e->SetVlBcCofins(e->VlBcCofins() + n.VlBcCofins());
        // The quantity follows the same rule as in the C405 merge.
        SomaQuantidade(*e, n, NumeroDoCampo(TEFD_Registro_C495::Campos, "QUANT_BC_COFINS"));
        e->SetVlCofins(e->VlCofins() + n.VlCofins());
        return true;
    }
    return false;
}
