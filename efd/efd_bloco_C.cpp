#include "efd/efd_bloco_C.h"

#include <cctype>
#include <typeinfo>

#include "util/uFuncoes.h"

using namespace OpcaoCampo;

namespace {
const TTEfd_RegistrosArray FilhosC001 = {rgEFDC010, rgEFDC100, rgEFDC300, rgEFDC350, rgEFDC400, rgEFDC495,
                                         rgEFDC500, rgEFDC600, rgEFDC700, rgEFDC800, rgEFDC860};
constexpr TDefCampo CamposC001[] = {CampoString("IND_MOV", 1).Com(NaoLido)};
const TDescritorRegistro DescritorC001{rgEFDC001, CamposC001, &FilhosC001};

const TTEfd_RegistrosArray FilhosC010 = {rgEFDC100, rgEFDC380, rgEFDC400, rgEFDC490, rgEFDC860};
constexpr TDefCampo CamposC010[] = {
    CampoString("Cnpj", 14),
    CampoString("Ind_Escri", 1),
};
const TDescritorRegistro DescritorC010{rgEFDC010, CamposC010, &FilhosC010};

const TTEfd_RegistrosArray FilhosC100 = {rgEFDC101, rgEFDC105, rgEFDC110, rgEFDC111PisCofins, rgEFDC120,
                                         rgEFDC130, rgEFDC140, rgEFDC160, rgEFDC165, rgEFDC170,
                                         rgEFDC175, rgEFDC185, rgEFDC186Fiscal, rgEFDC190, rgEFDC195};
constexpr TDefCampo CamposC100[] = {
    CampoStringFixo("IND_OPER", 1),
    CampoStringFixo("IND_EMIT", 1),
    CampoString("COD_PART", 60),
    CampoStringFixo("COD_MOD", 2),
    CampoInteiro("COD_SIT", TEscrita::InteiroFixo, 2),
    CampoString("SER", 3),
    CampoInteiro64("NUM_DOC", TEscrita::Inteiro, 9),
    CampoStringFixo("CHV_NFE", 44),
    CampoData("DT_DOC", VazioZero),
    CampoData("DT_E_S", VazioZero),
    CampoDecimal("VL_DOC", 0, 2),
    CampoStringFixo("IND_PGTO", 1),
    CampoDecimal("VL_DESC", 0, 2),
    CampoDecimal("VL_ABAT_NT", 0, 2),
    CampoDecimal("VL_MERC", 0, 2),
    CampoStringFixo("IND_FRT", 1),
    CampoDecimal("VL_FRT", 0, 2),
    CampoDecimal("VL_SEG", 0, 2),
    CampoDecimal("VL_OUT_DA", 0, 2),
    CampoDecimal("VL_BC_ICMS", 0, 2),
    CampoDecimal("VL_ICMS", 0, 2),
    CampoDecimal("VL_BC_ICMS_ST", 0, 2),
    CampoDecimal("VL_ICMS_ST", 0, 2),
    CampoDecimal("VL_IPI", 0, 2),
    CampoDecimal("VL_PIS", 0, 2),
    CampoDecimal("VL_COFINS", 0, 2),
    CampoDecimal("VL_PIS_ST", 0, 2),
    CampoDecimal("VL_COFINS_ST", 0, 2),
};
const TDescritorRegistro DescritorC100{rgEFDC100, CamposC100, &FilhosC100};

const TTEfd_RegistrosArray FilhosC110 = {rgEFDC111, rgEFDC112, rgEFDC113, rgEFDC114, rgEFDC115, rgEFDC116};
constexpr TDefCampo CamposC110[] = {
    CampoString("COD_INF", 6),
    CampoString("TXT_COMPL", SemLimite),
};
const TDescritorRegistro DescritorC110{rgEFDC110, CamposC110, &FilhosC110};

constexpr TDefCampo CamposC111[] = {
    CampoString("NUM_PROC", 20),
    CampoStringFixo("IND_PROC", 1),
};
const TDescritorRegistro DescritorC111{rgEFDC111PisCofins, CamposC111, &NenhumTipoRegistro};

constexpr TDefCampo CamposC120[] = {
    CampoStringFixo("COD_DOC_IMP", 1),
    CampoString("NUM_DOC__IMP", 15),
    CampoDecimal("PIS_IMP", 0, 2),
    CampoDecimal("COFINS_IMP", 0, 2),
    CampoString("NUM_ACDRAW", 20),
};
const TDescritorRegistro DescritorC120{rgEFDC120, CamposC120, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosC170 = {rgEFDC171, rgEFDC172, rgEFDC173, rgEFDC174, rgEFDC175, rgEFDC176,
                                         rgEFDC177, rgEFDC178, rgEFDC179, rgEFDC180, rgEFDC181Fiscal};
constexpr TDefCampo CamposC170[] = {
    CampoInteiro("NUM_ITEM", TEscrita::Inteiro, 3),
    CampoString("COD_ITEM", 60),
    CampoString("DESCR_COMPL", SemLimite),
    CampoDecimal("QTD", 0, 5),
    CampoString("UNID", 6),
    CampoDecimal("VL_ITEM", 0, 2),
    CampoDecimal("VL_DESC", 0, 2),
    CampoStringFixo("IND_MOV", 1),
    CampoStringFixo("CST_ICMS", 3),
    CampoStringFixo("CFOP", 4),
    CampoString("COD_NAT", 10),
    CampoDecimal("VL_BC_ICMS", 0, 2),
    CampoDecimal("ALIQ_ICMS", 6, 2),
    CampoDecimal("VL_ICMS", 0, 2),
    CampoDecimal("VL_BC_ICMS_ST", 0, 2),
    CampoDecimal("ALIQ_ST", 0, 2),
    CampoDecimal("VL_ICMS_ST", 0, 2),
    CampoStringFixo("IND_APUR", 1),
    CampoStringFixo("CST_IPI", 2),
    CampoStringFixo("COD_ENQ", 3),
    CampoDecimal("VL_BC_IPI", 0, 2),
    CampoDecimal("ALIQ_IPI", 6, 2),
    CampoDecimal("VL_IPI", 0, 2),
    CampoStringFixo("CST_PIS", 2),
    CampoDecimal("VL_BC_PIS", 0, 2),
    CampoDecimal("ALIQ_PIS", 0, 4),
    CampoDecimal("QUANT_BC_PIS", 0, 3, VazioSemValor),
    CampoDecimal("ALIQ_PIS_VL", 0, 4, VazioSemValor),
    CampoDecimal("VL_PIS", 0, 2),
    CampoString("CST_COFINS", 2),
    CampoDecimal("VL_BC_COFINS", 0, 2),
    CampoDecimal("ALIQ_COFINS", 0, 4),
    CampoDecimal("QUANT_BC_COFINS", 0, 3, VazioSemValor),
    CampoDecimal("ALIQ_COFINS_VL", 0, 4, VazioSemValor),
    CampoDecimal("VL_COFINS", 0, 2),
    CampoString("COD_CTA", 255),
    // Last name of the list; this layout has no such field.
    CampoDecimalVazio("VL_ABAT_NT", NaoLido),
};
const TDescritorRegistro DescritorC170{rgEFDC170, CamposC170, &FilhosC170};
constexpr int UltimoCampoEscritoC170 = 37;

constexpr TDefCampo CamposC175[] = {
    CampoStringFixo("IND_VEIC_OPER", 1),
    CampoStringFixo("CNPJ", 14),
    CampoStringFixo("UF", 2),
    CampoString("CHASSI_VEIC", 17),
};
const TDescritorRegistro DescritorC175{rgEFDC175, CamposC175, &NenhumTipoRegistro};

constexpr TDefCampo CamposC175PisCofins[] = {
    CampoStringFixo("CFOP", 4),
    CampoDecimal("VL_OPR", 0, 2, DecimalOuZero),
    CampoDecimal("VL_DESC", 0, 2, DecimalOuZero),
    CampoStringFixo("CST_PIS", 2),
    CampoDecimal("VL_BC_PIS", 0, 2, DecimalOuZero),
    CampoDecimal("ALIQ_PIS", 8, 4, DecimalOuZero),
    CampoDecimal("QUANT_BC_PIS", 0, 3, VazioSemValor),
    CampoDecimal("ALIQ_PIS_QUANT", 0, 4, VazioSemValor),
    CampoDecimal("VL_PIS", 0, 2, DecimalOuZero),
    CampoStringFixo("CST_COFINS", 2),
    CampoDecimal("VL_BC_COFINS", 0, 2, DecimalOuZero),
    CampoDecimal("ALIQ_COFINS", 8, 4, DecimalOuZero),
    CampoDecimal("QUANT_BC_COFINS", 0, 3, VazioSemValor),
    CampoDecimal("ALIQ_COFINS_QUANT", 0, 4, VazioSemValor),
    CampoDecimal("VL_COFINS", 0, 2, DecimalOuZero),
    CampoString("COD_CTA", 255),
    CampoString("INFO_COMPL", SemLimite),
};
const TDescritorRegistro DescritorC175PisCofins{rgEFDC175, CamposC175PisCofins, &NenhumTipoRegistro};

// A rate of 0 is written only for the situation "05" (taxed at rate zero); for others the field is empty.
void EscreveAliquota(TEFD_LineBuilder& b, double aliquota, std::string_view cst) {
    if (aliquota != 0 || cst == "05") b.AddFloat(aliquota, 0, 4);
    else b.AddString("", 4);
}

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

EFD_DESCRITOR_ENCERRAMENTO(DescritorC990, rgEFDC990, "QTD_LIN_C")

TEFD_Registro_C990::TEFD_Registro_C990() : TEFD_RegistroEncerramento(DescritorC990) {}

TEFD_Registro_C010::TEFD_Registro_C010() : TEFD_RegistroBase(DescritorC010) {}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_C100::TEFD_Registro_C100(TTipoArquivo TipoArquivo)
    : TEFD_RegistroBase(DescritorC100), MTipoArquivo(TipoArquivo) {}

void TEFD_Registro_C100::LeCampos(const TItensLinha& VFItens) {
    PreparaLeitura(VFItens);
    for (int n : {2, 3, 5, 6, 7, 8, 9}) LeCampo(VFItens, n);
    const std::int64_t codSit = TextoParaInteiro(VFItens[6]);  // the item just read, without cutting its line again
    MComplementarLido = codSit == 6 || codSit == 7;
    if (SituacaoSemValores(codSit)) {
        // Cancelled, denied or unused: such a line may end after CHV_NFE.
        LeCamposSemValores(VFItens, 4, 4);
        LeCamposSemValores(VFItens, 10, UltimoCampo());
        return;
    }
    LeCampo(VFItens, 4);
    for (int n = 10; n <= 29; ++n) LeCampo(VFItens, n);
    MarcaLinhaPronta(VFItens);
}

void TEFD_Registro_C100::GeraCampos(TEFD_LineBuilder& b) {
    // The goods amount is rounded to its two decimals: an item that has them is written as it stands.
    if (LinhaProntaAte(b, UltimoCampo())) {
        EscreveLinhaPronta(b, UltimoCampo());
        return;
    }
    for (int n = 2; n <= UltimoCampo(); ++n) {
        if (n == 16) b.AddFloat(TFuncoes::FRoundCientifico(2, VlMerc()), 0, 2);
        else EscreveCampo(b, n);
    }
}

TEFD_Registro_C110::TEFD_Registro_C110() : TEFD_RegistroBase(DescritorC110) {}

TEFD_Registro_C111PisCofins::TEFD_Registro_C111PisCofins() : TEFD_RegistroBase(DescritorC111) {}

TEFD_Registro_C120::TEFD_Registro_C120() : TEFD_RegistroBase(DescritorC120) {}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_C170::TEFD_Registro_C170(TTipoArquivo TipoArquivo, int pVersaoLayout)
    : TEFD_RegistroBase(DescritorC170), MTipoArquivo(TipoArquivo) {
    SetVersaoLeiaute(pVersaoLayout);
}

bool TEFD_Registro_C170::Complementar() const {
    // Complementary documents are those of situations 6 and 7.
    const TEFD_RegistroBase* pai = RegistroPai();
    if (!pai) return false;
    if (typeid(*pai) == typeid(TEFD_Registro_C100)) return static_cast<const TEFD_Registro_C100*>(pai)->Complementar();
    const TVariante codSit = pai->ReadCampoEspecial("COD_SIT");
    return VarianteIgual(codSit, 6) || VarianteIgual(codSit, 7);
}

void TEFD_Registro_C170::EscreveQtd(TEFD_LineBuilder& b) const {
    // Complementary documents carry the quantity as it is, zero included.
    if (Complementar() || Qtd() > 0) b.AddFloat(Qtd(), 0, 5);
    else b.AddString("", 5);
}

namespace {
constexpr std::uint8_t QtdSeComplementar = 1, QtdSeNaoComplementar = 2, AliquotasComoNaLinha = 4;

bool TemDigitoNaoZero(std::string_view t) { return t.find_first_of("123456789") != std::string_view::npos; }

// A rate is written when it is not zero or the situation is "05" (otherwise it goes out empty).
bool AliquotaComoNaLinha(std::string_view aliquota, std::string_view cst) {
    return TemDigitoNaoZero(aliquota) || cst == "05";
}
}  // namespace

void TEFD_Registro_C170::LeCampos(const TItensLinha& VFItens) {
    TEFD_RegistroBase::LeCampos(VFItens);
    // With the whole line standing as written (quantity and rates among them, so none is empty), what
    // the rules of the quantity and rates would write is known from the items: the line can go out as it
    // is when they write it unchanged.
    MComoNaLinha = 0;
    if (!LinhaPronta(UltimoCampoEscritoC170)) return;
    const std::string_view qtd = VFItens[5];
    MComoNaLinha = qtd[0] != '-' && TemDigitoNaoZero(qtd) ? QtdSeComplementar | QtdSeNaoComplementar : QtdSeComplementar;
    if (AliquotaComoNaLinha(VFItens[27], VFItens[25]) && AliquotaComoNaLinha(VFItens[33], VFItens[31]))
        MComoNaLinha |= AliquotasComoNaLinha;
}

void TEFD_Registro_C170::GeraCampos(TEFD_LineBuilder& b) {
    if ((MComoNaLinha & AliquotasComoNaLinha) && LinhaProntaAte(b, UltimoCampoEscritoC170) &&
        (MComoNaLinha & (Complementar() ? QtdSeComplementar : QtdSeNaoComplementar))) {
        EscreveLinhaPronta(b, UltimoCampoEscritoC170);
        return;
    }
    for (int n = 2; n <= UltimoCampoEscritoC170; ++n) {
        switch (n) {
            case 5: EscreveQtd(b); break;
            case 27: EscreveAliquota(b, AliqPis(), CstPis()); break;
            case 33: EscreveAliquota(b, AliqCofins(), CstCofins()); break;
            default: EscreveCampo(b, n); break;
        }
    }
}

TVariante TEFD_Registro_C170::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    std::string nome(VFNomeCampo);
    for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (nome == "FAT_CONV") return FatConv();
    return TEFD_RegistroBase::ReadCampoEspecial(nome);
}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_C175::TEFD_Registro_C175() : TEFD_RegistroBase(DescritorC175) {}

TEFD_Registro_C175PisCofins::TEFD_Registro_C175PisCofins() : TEFD_RegistroBase(DescritorC175PisCofins) {}

void TEFD_Registro_C175PisCofins::GeraCampos(TEFD_LineBuilder& b) {
    for (int n = 2; n <= UltimoCampo(); ++n) {
        if (n == 3) b.AddFloat(TFuncoes::FRoundCientifico(2, VlOpr()), 0, 2);
        else EscreveCampo(b, n);
    }
}
