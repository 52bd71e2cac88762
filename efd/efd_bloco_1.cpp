/*
 * Implements the block 1 records. The descriptors bind each kind to its Campos and allowed
 * children, with 1001 opening the block and listing every child kind, and 1990 closing it. Only
 * the 1900 consolidation reads and writes by hand: it turns integer items that do not parse into 0
 * and writes a zero CFOP as an empty item.
 */
#include "efd/efd_bloco_1.h"

using namespace OpcaoCampo;

namespace {
const TTEfd_RegistrosArray Filhos1001 = {rgEFD1100, rgEFD1010, rgEFD1010PisCofins, rgEFD1011PisCofins, rgEFD1020PisCofins, rgEFD1050, rgEFD1200, rgEFD1250, rgEFD1300, rgEFD1350, rgEFD1400, rgEFD1500, rgEFD1600, rgEFD1601, rgEFD1700, rgEFD1800, rgEFD1900, rgEFD1960, rgEFD1970, rgEFD1980};
const TDescritorRegistro Descritor1001{rgEFD1001, TEFD_Registro_1001::Campos, &Filhos1001};

const TDescritorRegistro Descritor1050{rgEFD1050, TEFD_Registro_1050::Campos, &NenhumTipoRegistro};

const TDescritorRegistro Descritor1100{rgEFD1100, TEFD_Registro_1100PisCofins::Campos, &NenhumTipoRegistro};

const TTEfd_RegistrosArray Filhos1500 = {rgEFD1510};
const TDescritorRegistro Descritor1500{rgEFD1500, TEFD_Registro_1500PisCofins::Campos, &Filhos1500};

const TDescritorRegistro Descritor1900{rgEFD1900, TEFD_Registro_1900PisCofins::Campos, &NenhumTipoRegistro};
// Cfop is the tenth entry of Campos, which makes it field 11.
constexpr int CampoCfop1900 = 11;

const TDescritorRegistro Descritor1010{rgEFD1010, TEFD_Registro_1010_PisCofins::Campos, &NenhumTipoRegistro};

const TDescritorRegistro Descritor1020{rgEFD1020PisCofins, TEFD_Registro_1020_PisCofins::Campos, &NenhumTipoRegistro};

// The item as a decimal integer; 0 when it is not one.
std::int64_t InteiroOuZero(std::string_view t) {
    // Any EVaranex from the conversion is absorbed, so an item that is not an integer reads as 0;
    // other exceptions still pass through.
    try {
        return TextoParaInteiro(t);
    } catch (const EVaranex&) {
        return 0;
    }
}
}  // namespace

TEFD_Registro_1001::TEFD_Registro_1001() : TEFD_RegistroAbertura(Descritor1001) {}

TEFD_Registro_1050::TEFD_Registro_1050() : TEFD_RegistroBase(Descritor1050) {}

TEFD_Registro_1100PisCofins::TEFD_Registro_1100PisCofins() : TEFD_RegistroBase(Descritor1100) {}

TEFD_Registro_1500PisCofins::TEFD_Registro_1500PisCofins() : TEFD_RegistroBase(Descritor1500) {}

TEFD_Registro_1900PisCofins::TEFD_Registro_1900PisCofins() : TEFD_RegistroBase(Descritor1900) {}

void TEFD_Registro_1900PisCofins::LeCampos(const TItensLinha& VFItens) {
    PreparaLeitura(VFItens);
    for (int n = 2; n <= UltimoCampo(); ++n) {
        const TDefCampo& d = DefCampo(n);
        if (d.Tipo != TTipoValor::Inteiro) LeCampo(VFItens, n);
        else
            NoCampo(n, [&] {
                // An empty item becomes no value only for fields with VazioSemValor (Cod_Sit,
                // Cst_Pis, Cst_Cofins); for Quant_Doc and Cfop it falls to InteiroOuZero and reads
                // as 0.
                if (VFItens[n].empty() && (d.Opcoes & VazioSemValor)) SetSemValor(n);
                else SetInteiro(n, InteiroOuZero(VFItens[n]));
            });
    }
}

void TEFD_Registro_1900PisCofins::GeraCampos(TEFD_LineBuilder& VFBuilder) {
    for (int n = 2; n <= UltimoCampo(); ++n) {
        // A CFOP of 0, whether from an empty or a non-numeric item, goes out as an empty item
        // rather than "0".
        if (n == CampoCfop1900 && Cfop() == 0) VFBuilder.AddVazio();
        else EscreveCampo(VFBuilder, n);
    }
}

TEFD_Registro_1010_PisCofins::TEFD_Registro_1010_PisCofins() : TEFD_RegistroBase(Descritor1010) {}

TEFD_Registro_1020_PisCofins::TEFD_Registro_1020_PisCofins() : TEFD_RegistroBase(Descritor1020) {}

EFD_DESCRITOR_ENCERRAMENTO(Descritor1990, rgEFD1990, TEFD_Registro_1990)

TEFD_Registro_1990::TEFD_Registro_1990() : TEFD_RegistroEncerramento(Descritor1990) {}
