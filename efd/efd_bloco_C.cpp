/*
 * Builds block C's descriptors and implements the goods invoice C100, its item C170 and the
 * consolidated C175. C100::LeCampos reads COD_SIT early, keeps whether the document is
 * complementary, and reads the amounts of situations 2 to 5 without values. C170 reads through the
 * base and records in MComoNaLinha under which parent situation its quantity and rates may be
 * copied from the line. At write time it either copies the line or rebuilds it through EscreveQtd
 * and EscreveAliquota. EscritaSemRegistro applies the same rules straight to the items, and
 * ComplementarSob ties each item to its parent's situation.
 */
#include "efd/efd_bloco_C.h"

#include <algorithm>
#include <cctype>
#include <typeinfo>

#include "efd/efd_leitura_itens.h"
#include "util/uFuncoes.h"

namespace {
const TTEfd_RegistrosArray FilhosC001 = {rgEFDC010, rgEFDC100, rgEFDC300, rgEFDC350, rgEFDC400, rgEFDC495,
                                         rgEFDC500, rgEFDC600, rgEFDC700, rgEFDC800, rgEFDC860};
const TDescritorRegistro DescritorC001{rgEFDC001, TEFD_Registro_C001::Campos, &FilhosC001};

const TTEfd_RegistrosArray FilhosC010 = {rgEFDC100, rgEFDC380, rgEFDC400, rgEFDC490, rgEFDC860};
const TDescritorRegistro DescritorC010{rgEFDC010, TEFD_Registro_C010::Campos, &FilhosC010};

const TTEfd_RegistrosArray FilhosC100 = {rgEFDC101, rgEFDC105, rgEFDC110, rgEFDC111PisCofins, rgEFDC120,
                                         rgEFDC130, rgEFDC140, rgEFDC160, rgEFDC165, rgEFDC170,
                                         rgEFDC175, rgEFDC185, rgEFDC186Fiscal, rgEFDC190, rgEFDC195};
const TDescritorRegistro DescritorC100{rgEFDC100, TEFD_Registro_C100::Campos, &FilhosC100};

const TTEfd_RegistrosArray FilhosC110 = {rgEFDC111, rgEFDC112, rgEFDC113, rgEFDC114, rgEFDC115, rgEFDC116};
const TDescritorRegistro DescritorC110{rgEFDC110, TEFD_Registro_C110::Campos, &FilhosC110};

const TDescritorRegistro DescritorC111{rgEFDC111PisCofins, TEFD_Registro_C111PisCofins::Campos, &NenhumTipoRegistro};

const TDescritorRegistro DescritorC120{rgEFDC120, TEFD_Registro_C120::Campos, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosC170 = {rgEFDC171, rgEFDC172, rgEFDC173, rgEFDC174, rgEFDC175, rgEFDC176,
                                         rgEFDC177, rgEFDC178, rgEFDC179, rgEFDC180, rgEFDC181Fiscal};
const TDescritorRegistro DescritorC170 =
    DescritorLido<TEFD_Registro_C170::Campos>(rgEFDC170, &FilhosC170);
// COD_CTA's field number, counting from 2 in list order as GeraCampos' ranges show. Both
// copy-the-line paths stop here, so VL_ABAT_NT is never written.
constexpr int UltimoCampoEscritoC170 = 37;

const TDescritorRegistro DescritorC175{rgEFDC175, TEFD_Registro_C175::Campos, &NenhumTipoRegistro};

const TDescritorRegistro DescritorC175PisCofins{rgEFDC175, TEFD_Registro_C175PisCofins::Campos, &NenhumTipoRegistro};

// Integers are widened to double, and text counts only when TentaTextoParaDecimal converts it. Any
// other held type never matches. For example, an int64 6 and a double 6.0 both match 6.
bool VarianteIgual(const TVariante& v, double numero) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i) == numero;
    if (const auto* d = std::get_if<double>(&v)) return *d == numero;
    if (const auto* s = std::get_if<std::string>(&v)) {
        double lido;
        return TentaTextoParaDecimal(*s, lido) && lido == numero;
    }
    return false;
}
}  // namespace

TEFD_Registro_C001::TEFD_Registro_C001() : TEFD_RegistroAbertura(DescritorC001) {}

EFD_DESCRITOR_ENCERRAMENTO(DescritorC990, rgEFDC990, TEFD_Registro_C990)

TEFD_Registro_C990::TEFD_Registro_C990() : TEFD_RegistroEncerramento(DescritorC990) {}

TEFD_Registro_C010::TEFD_Registro_C010() : TEFD_RegistroBase(DescritorC010) {}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_C100::TEFD_Registro_C100(TTipoArquivo TipoArquivo)
    : TEFD_RegistroBase(DescritorC100), MTipoArquivo(TipoArquivo) {}

void TEFD_Registro_C100::LeCampos(const TItensLinha& VFItens) {
    PreparaLeitura(VFItens);
    LeCamposDe(VFItens, 2, 3);
    LeCamposDe(VFItens, 5, 9);
    // The item just read, without cutting its line again.
    const std::int64_t codSit = NoCampo(6, [&] { return TextoParaInteiro(VFItens[6]); });
    // While DaLinha(6) holds, Complementar() returns this flag instead of going through CodSit().
    // Situations 6 and 7 set it, and any other clears it.
    MComplementarLido = codSit == 6 || codSit == 7;
    // Situations 2 to 5 read COD_PART and fields 10 onward through LeCamposSemValores and return
    // before MarcaLinhaPronta, which only lines of other situations reach.
    if (SituacaoSemValores(codSit)) {
        // Cancelled, denied or unused: such a line may end after CHV_NFE.
        LeCamposSemValores(VFItens, 4, 4);
        LeCamposSemValores(VFItens, 10, UltimoCampo());
        return;
    }
    LeCampo(VFItens, 4);
    LeCamposDe(VFItens, 10, 29);
    MarcaLinhaPronta(VFItens);
}

void TEFD_Registro_C100::GeraCampos(TEFD_LineBuilder& b) {
    // The goods amount is rounded to its two decimals: an item that has them is written as it stands.
    if (EscreveSeLinhaPronta(b, UltimoCampo())) return;
    EscreveCampos(b, 2, 15);
    b.AddFloat(TFuncoes::FRoundCientifico(2, VlMerc()), 0, 2);
    EscreveCampos(b, 17, UltimoCampo());
}

TEFD_Registro_C110::TEFD_Registro_C110() : TEFD_RegistroBase(DescritorC110) {}

TEFD_Registro_C111PisCofins::TEFD_Registro_C111PisCofins() : TEFD_RegistroBase(DescritorC111) {}

TEFD_Registro_C120::TEFD_Registro_C120() : TEFD_RegistroBase(DescritorC120) {}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_C170::TEFD_Registro_C170(TTipoArquivo TipoArquivo, int pVersaoLayout)
    : TEFD_RegistroBase(DescritorC170), MTipoArquivo(TipoArquivo) {
    SetVersaoLeiaute(pVersaoLayout);
}

bool TEFD_Registro_C170::ComplementarSob(const TEFD_RegistroBase* pai) {
    // Complementary documents are those of situations 6 and 7.
    if (!pai) return false;
    // An exact C100 answers from Complementar(), which uses the flag read from its line. Any other
    // parent is asked for COD_SIT by name, and that includes a class derived from C100, because
    // typeid must match exactly.
    if (typeid(*pai) == typeid(TEFD_Registro_C100)) return static_cast<const TEFD_Registro_C100*>(pai)->Complementar();
    const TVariante codSit = pai->ReadCampoEspecial("COD_SIT");
    return VarianteIgual(codSit, 6) || VarianteIgual(codSit, 7);
}

namespace {
constexpr std::uint8_t QtdSeComplementar = 1, QtdSeNaoComplementar = 2, AliquotasComoNaLinha = 4;

// "0,0000" and "" give false; "0,5" gives true.
bool TemDigitoNaoZero(std::string_view t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return c >= '1' && c <= '9'; });
}
// A quantity standing as written (not empty) is above zero when it has no sign and a digit other than 0.
bool QtdNaLinhaAcimaDeZero(std::string_view qtd) { return qtd[0] != '-' && TemDigitoNaoZero(qtd); }
// A rate is written when it is not zero or the situation is "05" (taxed at rate zero); otherwise the field
// goes out empty.
bool AliquotaEscrita(bool naoZero, std::string_view cst) { return naoZero || cst == "05"; }
// These numbers are resolved at compile time from Campos names, but GeraCampos still writes fixed
// ranges around them (2-4, 6-26, 28-32, 34-37). Moving QTD or a rate therefore needs those ranges
// changed too.
constexpr int CampoQtd = NumeroDoCampo(TEFD_Registro_C170::Campos, "QTD");
constexpr int CampoAliqPis = NumeroDoCampo(TEFD_Registro_C170::Campos, "ALIQ_PIS");
constexpr int CampoCstPis = NumeroDoCampo(TEFD_Registro_C170::Campos, "CST_PIS");
constexpr int CampoAliqCofins = NumeroDoCampo(TEFD_Registro_C170::Campos, "ALIQ_COFINS");
constexpr int CampoCstCofins = NumeroDoCampo(TEFD_Registro_C170::Campos, "CST_COFINS");
}  // namespace

void TEFD_Registro_C170::EscreveQtd(TEFD_LineBuilder& b) const {
    // Complementary documents carry the quantity as it is, zero included.
    const std::string_view item = ItemComoNaLinha(CampoQtd);
    // With a non-complementary parent, an item "-2" or "0" goes out empty and "3" is copied. With
    // no item as written, a Qtd() of 0 goes out empty and a positive value goes through AddFloat.
    if (!Complementar() && !(!item.empty() ? QtdNaLinhaAcimaDeZero(item) : Qtd() > 0))
        b.AddString("", 5);
    else if (!item.empty()) b.AddPronto(item);
    else b.AddFloat(Qtd(), 0, 5);
}

void TEFD_Registro_C170::EscreveAliquota(TEFD_LineBuilder& b, int VfAliquota, int VfCst) const {
    const std::string_view item = ItemComoNaLinha(VfAliquota);
    // An ALIQ_PIS item "0" with CST "01" goes out empty, while the same item with CST "05" is
    // copied. Without an item as written, the stored Decimal decides in the same way.
    if (!AliquotaEscrita(!item.empty() ? TemDigitoNaoZero(item) : Decimal(VfAliquota) != 0, Texto(VfCst)))
        b.AddString("", 4);
    else if (!item.empty()) b.AddPronto(item);
    else b.AddFloat(Decimal(VfAliquota), 0, 4);
}

void TEFD_Registro_C170::LeCampos(const TItensLinha& VFItens) {
    TEFD_RegistroBase::LeCampos(VFItens);
    // With the whole line standing as written (quantity and rates among them, so none is empty), what
    // the rules of the quantity and rates would write is known from the items: the line can go out as it
    // is when they write it unchanged.
    MComoNaLinha = 0;
    if (!LinhaPronta(UltimoCampoEscritoC170)) return;
    // QtdSeComplementar is always set, because a complementary parent copies the quantity as it
    // stands. QtdSeNaoComplementar is set only for a quantity above zero. For example, QTD "0"
    // gives 1 and QTD "5" gives 3, plus 4 when both rates pass AliquotaEscrita.
    MComoNaLinha = QtdNaLinhaAcimaDeZero(VFItens[CampoQtd]) ? QtdSeComplementar | QtdSeNaoComplementar
                                                             : QtdSeComplementar;
    if (AliquotaEscrita(TemDigitoNaoZero(VFItens[CampoAliqPis]), VFItens[CampoCstPis]) &&
        AliquotaEscrita(TemDigitoNaoZero(VFItens[CampoAliqCofins]), VFItens[CampoCstCofins]))
        MComoNaLinha |= AliquotasComoNaLinha;
}

// Returns an empty view unless every item is as written up to COD_CTA. It returns the whole line
// when nothing needs emptying, and otherwise a view of VfTexto that stays valid only until VfTexto
// changes.
std::string_view TEFD_Registro_C170::EscritaSemRegistro(const TItensLinha& VFItens, const TEFD_RegistroBase* VfPai,
                                                        std::string& VfTexto) const {
    // As LeCampos and GeraCampos write it: with every field standing as written (the quantity and rates
    // among them, so none is empty), the rules of the quantity and rates write each as the line has it or
    // empty.
    if (!ItensComoEscritos(VFItens, UltimoCampoEscritoC170)) return {};
    const bool qtd = ComplementarSob(VfPai) || QtdNaLinhaAcimaDeZero(VFItens[CampoQtd]);
    const bool pis = AliquotaEscrita(TemDigitoNaoZero(VFItens[CampoAliqPis]), VFItens[CampoCstPis]);
    const bool cofins = AliquotaEscrita(TemDigitoNaoZero(VFItens[CampoAliqCofins]), VFItens[CampoCstCofins]);
    const std::string_view linha = VFItens.Linha();
    if (qtd && pis && cofins) return linha;
    // Copies the line forward, dropping only the text of each field to empty, so its delimiters
    // stay: "|0|UN|" becomes "||UN|". The pairs must stay in line order (5, 27, 33), because resto
    // never moves back.
    VfTexto.clear();
    const char* resto = linha.data();
    for (const auto& [escrito, campo] : {std::pair{qtd, CampoQtd}, {pis, CampoAliqPis}, {cofins, CampoAliqCofins}}) {
        if (escrito) continue;
        const std::string_view item = VFItens[campo];
        VfTexto.append(resto, item.data());
        resto = item.data() + item.size();
    }
    VfTexto.append(resto, linha.data() + linha.size());
    return VfTexto;
}

void TEFD_Registro_C170::GeraCampos(TEFD_LineBuilder& b) {
    // The line is copied only when both rates pass, the line is still ready up to COD_CTA, and the
    // quantity bit for the parent's situation at write time is set. That situation is only known
    // now, which is why both bits were kept.
    if ((MComoNaLinha & AliquotasComoNaLinha) && LinhaProntaAte(b, UltimoCampoEscritoC170) &&
        (MComoNaLinha & (Complementar() ? QtdSeComplementar : QtdSeNaoComplementar))) {
        EscreveLinhaPronta(b, UltimoCampoEscritoC170);
        return;
    }
    // The fields are rebuilt in order: the quantity (5), ALIQ_PIS (27) and ALIQ_COFINS (33) follow
    // their rules, and every other field is written as stored.
    EscreveCampos(b, 2, 4);
    EscreveQtd(b);
    EscreveCampos(b, 6, 26);
    EscreveAliquota(b, CampoAliqPis, CampoCstPis);
    EscreveCampos(b, 28, 32);
    EscreveAliquota(b, CampoAliqCofins, CampoCstCofins);
    EscreveCampos(b, 34, UltimoCampoEscritoC170);
}

TVariante TEFD_Registro_C170::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    std::string nome(VFNomeCampo);
    // FAT_CONV is not a Campos entry and comes from the extras, giving 0 when never set. Every
    // other name reaches the base uppercased.
    for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (nome == "FAT_CONV") return FatConv();
    return TEFD_RegistroBase::ReadCampoEspecial(nome);
}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_C175::TEFD_Registro_C175() : TEFD_RegistroBase(DescritorC175) {}

TEFD_Registro_C175PisCofins::TEFD_Registro_C175PisCofins() : TEFD_RegistroBase(DescritorC175PisCofins) {}

// Writes CFOP, then VL_OPR rounded through FRoundCientifico, then fields 4 onward as stored.
// Unlike C100, this record has no ready-line shortcut.
void TEFD_Registro_C175PisCofins::GeraCampos(TEFD_LineBuilder& b) {
    EscreveCampo(b, 2);
    b.AddFloat(TFuncoes::FRoundCientifico(2, VlOpr()), 0, 2);
    EscreveCampos(b, 4, UltimoCampo());
}
