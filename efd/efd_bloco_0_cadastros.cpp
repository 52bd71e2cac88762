/*
 * Implements the block 0 registry records and the two lists that gather them across files.
 * Participant 0150 and item 0200 decide when a line read from input may be written back unchanged,
 * and otherwise rebuild it field by field. Account 0500 picks its last written field by file kind,
 * and 0900 writes its twelve stored amounts followed by two totals computed from them.
 * TColecaoRegistro0500 keeps an insertion-ordered list with a hash index on account code, change
 * date and referential account, while TColecaoRegistro0900 sums its records into a new one.
 */
#include "efd/efd_bloco_0_cadastros.h"

#include "efd/efd_bloco_0.h"

namespace {
// Trims every byte of value 0x20 or below from both ends, which covers spaces, tabs and line
// breaks; an empty or all-blank view gives an empty view into the same storage.
std::string_view Apara(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
    return s;
}

// 0175 is the only child kind a 0150 may have.
const TTEfd_RegistrosArray Filhos0150 = {rgEFD0175};
const TDescritorRegistro Descritor0150{rgEFD0150, TEFD_Registro_0150::Campos, &Filhos0150, {}, true};

const TDescritorRegistro Descritor0190{rgEFD0190, TEFD_Registro_0190::Campos, &NenhumTipoRegistro, {}, true};

// An item may hold children of kinds 0205, 0206, 0210, 0220 and 0221.
const TTEfd_RegistrosArray Filhos0200 = {rgEFD0205, rgEFD0206, rgEFD0210, rgEFD0220, rgEFD0221};
const TDescritorRegistro Descritor0200{rgEFD0200, TEFD_Registro_0200::Campos, &Filhos0200, {}, true};

const TDescritorRegistro Descritor0400{rgEFD0400, TEFD_Registro_0400::Campos, &NenhumTipoRegistro, {}, true};

const TDescritorRegistro Descritor0450{rgEFD0450, TEFD_Registro_0450::Campos, &NenhumTipoRegistro, {}, true};

// The names list covers the fields of the Fiscal layout only.
constexpr const char* Nomes0500[] = {"DT_ALT", "COD_ NAT_CC", "IND_CTA", "NIVEL", "COD_CTA", "NOME_CTA"};
const TDescritorRegistro Descritor0500{rgEFD0500, TEFD_Registro_0500::Campos, &NenhumTipoRegistro, Nomes0500, true};

const TDescritorRegistro Descritor0900{rgEFD0900, TEFD_Registro_0900::Campos, &NenhumTipoRegistro, {}, true};
}  // namespace

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_0150::TEFD_Registro_0150() : TEFD_RegistroBase(Descritor0150) {}

// An 8-character registration is written after one blank, to fill the field's exact 9 characters. The
// blank goes before the registration itself, so a value already written that way (" 12345678", as
// this system writes it) is read back unchanged instead of growing to 10 characters.
std::string TEFD_Registro_0150::Suframa() const {
    // For example, " 12345678" trims to 8 characters and gives " 12345678" again, and "12345678  "
    // also gives " 12345678". By contrast, "123456789" or an empty field trims to a size other
    // than 8 and comes back as read, blanks included.
    const std::string_view lido = SuframaLido();
    const std::string_view aparado = Apara(lido);
    if (aparado.size() == 8) return " " + std::string(aparado);
    return std::string(lido);
}

void TEFD_Registro_0150::LeCampos(const TItensLinha& VFItens) {
    TEFD_RegistroBase::LeCampos(VFItens);
    // An IE that means "exempt" is written empty: such a line does not go out as it stands.
    if (VFItens.Existe(7) && IeIsenta(VFItens[7])) DesmarcaLinhaPronta();
}

void TEFD_Registro_0150::GeraCampos(TEFD_LineBuilder& b) {
    // A line read as it is written goes out whole (LeCampos told whether its IE allows it): a SUFRAMA
    // standing as written is empty or of its nine characters with none blank at the end, which Suframa()
    // gives back as it is.
    if (EscreveSeLinhaPronta(b, UltimoCampo())) return;
    EscreveCampos(b, 2, 6);
    // An exempt IE goes out as empty 14-wide text, so "Isento" in the input becomes an empty
    // field.
    if (IeIsenta(Ie())) b.AddString("", 14);
    else EscreveCampo(b, 7);
    EscreveCampo(b, 8);
    // SUFRAMA always goes through Suframa(), so an 8-character registration gains its leading
    // blank even when the other fields come from storage.
    b.AddStringFixo(Suframa(), 9);
    EscreveCampos(b, 10, UltimoCampo());
}

TVariante TEFD_Registro_0150::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    if (VFNomeCampo == "SUFRAMA") return Suframa();
    return TEFD_RegistroBase::ReadCampoEspecial(VFNomeCampo);
}

TEFD_Registro_0190::TEFD_Registro_0190() : TEFD_RegistroBase(Descritor0190) {}

TEFD_Registro_0200::TEFD_Registro_0200(TTipoArquivo TipoArquivo, int VfVersaoLeiaute)
    : TEFD_RegistroBase(Descritor0200), MTipoArquivo(TipoArquivo) {
    SetVersaoLeiaute(VfVersaoLeiaute);
}

void TEFD_Registro_0200::GeraCampos(TEFD_LineBuilder& b) {
    constexpr int AliqIcms = NumeroDoCampo(Campos, "ALIQ_ICMS");
    // CEST is written only for Fiscal files of layout version above 10; with version 10, or in a
    // PisCofins file, the line ends at ALIQ_ICMS.
    const bool comCest = MTipoArquivo == TTipoArquivo::Fiscal && VersaoLeiaute() > 10;
    // A line of the fields up to ALIQ_ICMS (no CEST), read as written, goes out whole when no CEST is written.
    if (!comCest && EscreveSeLinhaPronta(b, AliqIcms)) return;
    EscreveCampos(b, 2, AliqIcms);
    if (comCest) b.AddString(CEST(), 7);
}

TVariante TEFD_Registro_0200::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    // Asking for CEST by name yields an empty value, whatever was stored.
    if (VFNomeCampo == "CEST") return {};
    return TEFD_RegistroBase::ReadCampoEspecial(VFNomeCampo);
}

TEFD_Registro_0400::TEFD_Registro_0400() : TEFD_RegistroBase(Descritor0400) {}

TEFD_Registro_0450::TEFD_Registro_0450() : TEFD_RegistroBase(Descritor0450) {}

TEFD_Registro_0500::TEFD_Registro_0500() : TEFD_RegistroBase(Descritor0500) {}

void TEFD_Registro_0500::GeraCampos(TEFD_LineBuilder& b) {
    // Fiscal lines end at field 7 (NOME_CTA), while PisCofins lines also carry COD_CTA_REF and
    // CNPJ_EST up to field 9.
    int ultimo = 1;
    if (MTipoArquivo == TTipoArquivo::Fiscal) ultimo = 7;
    else if (MTipoArquivo == TTipoArquivo::PisCofins) ultimo = 9;
    EscreveCampos(b, 2, ultimo);
}

TVariante TEFD_Registro_0500::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    // These two are answered from storage by field number even for a Fiscal record, whose line
    // does not carry them.
    if (VFNomeCampo == "COD_CTA_REF") return Valor(8);
    if (VFNomeCampo == "CNPJ_EST") return Valor(9);
    return TEFD_RegistroBase::ReadCampoEspecial(VFNomeCampo);
}

TEFD_Registro_0900::TEFD_Registro_0900() : TEFD_RegistroBase(Descritor0900) {
    // Every stored amount starts at 0, so a record that is never read still sums and writes as
    // zeros, and retornaUnico starts its totals from this state.
    for (int n = PrimeiroValor; n <= UltimoValor; ++n) SetDecimal(n, 0);
}

double TEFD_Registro_0900::Rec_Total_Periodo() const {
    // For example, REC_TOTAL_BLOCO_A 100.00 and REC_TOTAL_BLOCO_C 50.25, with every other block 0,
    // give 150.25.
    return Rec_Total_Bloco_A() + Rec_Total_Bloco_C() + Rec_Total_Bloco_D() + Rec_Total_Bloco_F() +
           Rec_Total_Bloco_I() + Rec_Total_Bloco_1();
}

double TEFD_Registro_0900::Rec_Total_NRB_Periodo() const {
    return Rec_NRB_Bloco_A() + Rec_NRB_Bloco_C() + Rec_NRB_Bloco_D() + Rec_NRB_Bloco_F() + Rec_NRB_Bloco_I() +
           Rec_NRB_Bloco_1();
}

void TEFD_Registro_0900::GeraCampos(TEFD_LineBuilder& b) {
    EscreveCampos(b, PrimeiroValor, UltimoValor);
    // The totals are computed while writing and never stored, so they always match the twelve
    // amounts written just before them.
    b.AddFloat(Rec_Total_Periodo(), 0, 2);
    b.AddFloat(Rec_Total_NRB_Periodo(), 0, 2);
}

TVariante TEFD_Registro_0900::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    if (VFNomeCampo == "REC_TOTAL_PERIODO") return Rec_Total_Periodo();
    if (VFNomeCampo == "REC_TOTAL_NRB_PERIODO") return Rec_Total_NRB_Periodo();
    return TEFD_RegistroBase::ReadCampoEspecial(VFNomeCampo);
}

// ---------------------------------------------------------------------------------------------------

std::size_t TColecaoRegistro0500::THashChave::operator()(const TChave& c) const {
    // Starts from the hash of COD_CTA, then mixes in the date in days and then the referential
    // account, each step shifting the running value, so the result depends on the order of the
    // parts.
    std::size_t h = std::hash<std::string>{}(c.CodCta);
    h ^= std::hash<std::int32_t>{}(c.DtAlt) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<std::string>{}(c.CodCtaRef) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

TColecaoRegistro0500::TChave TColecaoRegistro0500::ChaveDe(const TEFD_Registro_0500& r) {
    // DT_ALT enters the key as its day count, so two accounts differ by date only when their day
    // counts differ.
    return {std::string(r.CodCta()), r.DtAlt().Dias, std::string(r.CodCtaRef())};
}

bool TColecaoRegistro0500::Adicionar(TEFD_Registro_0500* pItem) {
    if (!pItem) return false;
    // try_emplace inserts only when the key is new, and only then is the record appended, so the
    // list and the index hold the same records; a repeat leaves the first record in place.
    if (MChaves.try_emplace(ChaveDe(*pItem), pItem).second) MLista.push_back(pItem);
    return true;
}

TEFD_Registro_0500* TColecaoRegistro0500::Localiza(const TEFD_Registro_0500& pItem) const {
    // The key is built from pItem's own fields, so pItem need not be listed itself, and the match
    // may be a different record with the same key.
    const auto p = MChaves.find(ChaveDe(pItem));
    return p == MChaves.end() ? nullptr : p->second;
}

TEFD_Registro_0500* TColecaoRegistro0500::get(int pIndice) const {
    // Valid indices run from 0 to Count()-1; any index outside that range is handed to
    // FalhaIndiceLista.
    if (pIndice < 0 || pIndice >= Count()) FalhaIndiceLista(pIndice);
    return MLista[static_cast<std::size_t>(pIndice)];
}

bool TColecaoRegistro0900::Adicionar(TEFD_Registro_0900* pItem) {
    if (!pItem) return false;
    // There is no repeat check, so a record added twice is summed twice by retornaUnico.
    MLista.push_back(pItem);
    return true;
}

TEFD_Registro_0900* TColecaoRegistro0900::get(int pIndice) const {
    if (pIndice < 0 || pIndice >= Count()) FalhaIndiceLista(pIndice);
    return MLista[static_cast<std::size_t>(pIndice)];
}

std::unique_ptr<TEFD_Registro_0900> TColecaoRegistro0900::retornaUnico() const {
    auto unico = std::make_unique<TEFD_Registro_0900>();
    // For example, two listed records with REC_TOTAL_BLOCO_A 10.00 and 5.50 give 15.50 in the new
    // record, and an empty list gives all zeros from the constructor. The period totals then
    // follow from these sums.
    for (const auto* r : MLista)
        for (int n = TEFD_Registro_0900::PrimeiroValor; n <= TEFD_Registro_0900::UltimoValor; ++n)
            unico->SetDecimal(n, unico->Decimal(n) + r->Decimal(n));
    return unico;
}
