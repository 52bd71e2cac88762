/*
 * Block 0 records: each descriptor ties a record kind to its field table and to the kinds its
 * child list takes, and each constructor binds its record to one of them. The overrides change
 * reading and writing where a line differs from the plain table. 0000 writes a different set and
 * order of fields for each file kind, 0110 reads an optional trailing indicator and writes it only
 * for newer layouts, and 0140 blanks an exempt state registration.
 */
#include "efd/efd_bloco_0.h"

#include <cctype>

namespace {
// The kinds a 0000 record's child list takes: the opening and closing record of each block.
const TTEfd_RegistrosArray Filhos0000 = {
    rgEFD0001, rgEFD0990, rgEFDA001, rgEFDA990, rgEFDC001, rgEFDC990, rgEFDF001, rgEFDD001, rgEFDD990,
    rgEFDE001, rgEFDE990, rgEFDG001, rgEFDG990, rgEFDH001, rgEFDH990, rgEFD1001, rgEFD1990, rgEFD9001,
    rgEFD9990, rgEFDM001, rgEFDM990, rgEFDK001, rgEFDK990, rgEFDB001, rgEFDB990,
    // blocks I and P of the EFD-Contribuições layout
    rgEFDI001, rgEFDI990, rgEFDP001, rgEFDP990};

const TDescritorRegistro Descritor0000{rgEFD0000, TEFD_Registro_0000::Campos, &Filhos0000};

const TTEfd_RegistrosArray Filhos0001 = {rgEFD0002, rgEFD0005, rgEFD0015, rgEFD0100, rgEFD0110, rgEFD0140,
                                         rgEFD0150, rgEFD0190, rgEFD0200, rgEFD0300, rgEFD0400, rgEFD0450,
                                         rgEFD0460, rgEFD0500, rgEFD0600, rgEFD0900};
const TDescritorRegistro Descritor0001{rgEFD0001, TEFD_Registro_0001::Campos, &Filhos0001, {}, true};

const TDescritorRegistro Descritor0100{rgEFD0100, TEFD_Registro_0100::Campos, &NenhumTipoRegistro, {}, true};

const TDescritorRegistro Descritor0110{rgEFD0110, TEFD_Registro_0110::Campos, &NenhumTipoRegistro, {}, true};

// The kinds a 0140 record's child list takes, all of them also taken by 0001.
const TTEfd_RegistrosArray Filhos0140 = {rgEFD0150, rgEFD0190, rgEFD0200, rgEFD0400, rgEFD0450};
const TDescritorRegistro Descritor0140{rgEFD0140, TEFD_Registro_0140::Campos, &Filhos0140, {}, true};

// Empty field written with the width of a one-character text.
void CampoIndicadorOuVazio(TEFD_LineBuilder& b, std::int64_t valor) {
    // Only a positive value is written, as one digit; 0 or a negative value gives the empty field
    // instead, e.g. 2 gives "2" and 0 gives "".
    if (valor > 0) b.AddInteiroFixo(valor, 1);
    else b.AddString("", 1);
}
}  // namespace

EFD_DESCRITOR_ENCERRAMENTO(Descritor0990, rgEFD0990, TEFD_Registro_0990)

bool IeIsenta(std::string_view ie) {
    while (!ie.empty() && static_cast<unsigned char>(ie.front()) <= 0x20) ie.remove_prefix(1);
    while (!ie.empty() && static_cast<unsigned char>(ie.back()) <= 0x20) ie.remove_suffix(1);
    // After bytes up to 0x20 are trimmed from both ends, only six-character texts can match. For
    // example, " isento " becomes "ISENTO" and is true, while "ISENTOS" is false.
    if (ie.size() != 6) return false;
    char s[6];
    for (std::size_t i = 0; i < 6; ++i) s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(ie[i])));
    const std::string_view t(s, 6);
    return t == "ISENTO" || t == "ISENTA";
}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_0000::TEFD_Registro_0000(TTipoArquivo TipoArquivo)
    : TEFD_RegistroBase(Descritor0000), MTipoArquivo(TipoArquivo) {}

void TEFD_Registro_0000::GeraCampos(TEFD_LineBuilder& b) {
    switch (MTipoArquivo) {
        case TTipoArquivo::PisCofins:
            // Fields by number in this order, not table order; a field not listed, such as 3, is
            // not written.
            for (int n : {2, 16, 17, 18, 4, 5, 6, 7, 9, 11, 13, 19, 15}) EscreveCampo(b, n);
            break;
        case TTipoArquivo::Fiscal:
            // Written through the named accessors with their own widths, not through EscreveCampo.
            b.AddInteiroFixo(CodVer(), 3);
            b.AddInteiro(CodFin(), 1);
            b.AddDate(DtIni());
            b.AddDate(DtFin());
            b.AddString(Nome(), 100);
            b.AddStringFixo(Cnpj(), 14);
            b.AddStringFixo(Cpf(), 11);
            b.AddStringFixo(Uf(), 2);
            b.AddString(Ie(), 14);
            b.AddInteiroFixo(CodMun(), 7);
            b.AddString(Im(), 255);
            b.AddStringFixo(Suframa(), 9);
            b.AddString(IndPerfil(), 1);
            b.AddInteiro(IndAtiv(), 1);
            break;
        case TTipoArquivo::Contabil:
            // No field is written for this kind.
            break;
    }
}

TEFD_Registro_0000::~TEFD_Registro_0000() {
    // A 0000 holding input data drops the kept cut, so no later write takes items from lines being
    // released.
    if (!MDadosEntrada.empty()) InvalidaCorteDeLinhas();
}

TVariante TEFD_Registro_0000::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    std::string nome(VFNomeCampo);
    // Uppercased first, so "cod_part" matches too; any other name goes to the base already
    // uppercased.
    for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (nome == "COD_PART") return std::string();
    if (nome == "IND_SIT_ESP") return Ind_Sit_Esp();
    return TEFD_RegistroBase::ReadCampoEspecial(nome);
}

TEFD_Registro_0001::TEFD_Registro_0001() : TEFD_RegistroBase(Descritor0001) {}

TEFD_Registro_0100::TEFD_Registro_0100() : TEFD_RegistroBase(Descritor0100) {}

TEFD_Registro_0110::TEFD_Registro_0110(int VfVersaoLeiaute)
    : TEFD_RegistroBase(Descritor0110), MVersaoLeiaute0110(VfVersaoLeiaute) {}

void TEFD_Registro_0110::LeCampos(const TItensLinha& VFItens) {
    // The base reads every field first; item 5 then overrides only when present and not blank,
    // otherwise the field stays as the base left it.
    TEFD_RegistroBase::LeCampos(VFItens);
    // IND_REG_CUM: item 5 when it is there and not blank; files of older layouts end before it.
    if (VFItens.Existe(5)) {
        std::string_view t = VFItens[5];
        bool branco = true;
        for (char c : t)
            if (static_cast<unsigned char>(c) > 0x20) branco = false;
        // A conversion error is raised again naming the record and field 5.
        if (!branco) SetInd_Reg_Cum(NoCampo(5, [&] { return TextoParaInteiro(t); }));
    }
}

void TEFD_Registro_0110::GeraCampos(TEFD_LineBuilder& b) {
    EscreveCampo(b, 2);
    CampoIndicadorOuVazio(b, Ind_Apro_Cred());
    EscreveCampo(b, 4);
    // From layout version 3 on only; older lines end after field 4.
    if (MVersaoLeiaute0110 >= 3) CampoIndicadorOuVazio(b, Ind_Reg_Cum());
}

TEFD_Registro_0140::TEFD_Registro_0140() : TEFD_RegistroBase(Descritor0140) {}

void TEFD_Registro_0140::GeraCampos(TEFD_LineBuilder& b) {
    EscreveCampos(b, 2, 5);
    // An exempt registration goes out as an empty field of width 14; any other value goes out as
    // field 6 normally writes it.
    if (IeIsenta(Ie())) b.AddString("", 14);
    else EscreveCampo(b, 6);
    EscreveCampos(b, 7, UltimoCampo());
}

TEFD_Registro_0990::TEFD_Registro_0990() : TEFD_RegistroEncerramento(Descritor0990) {}
