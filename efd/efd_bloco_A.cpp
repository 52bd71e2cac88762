/*
 * Defines block A's descriptors and the two records with behaviour of their own. A100 reads its
 * leading fields and then, when COD_SIT is 2, reads the amounts through LeCamposSemValores. A170
 * answers a CFOP query from a value held outside its fields. A001 and A990 take the opening and
 * closing base classes.
 */
#include "efd/efd_bloco_A.h"

#include <cctype>

namespace {
const TTEfd_RegistrosArray FilhosA001 = {rgEFDA100, rgEFDA010, rgEFDA100, rgEFDA111, rgEFDA120, rgEFDA170};
const TDescritorRegistro DescritorA001{rgEFDA001, TEFD_Registro_A001::Campos, &FilhosA001};

const TDescritorRegistro DescritorA010{rgEFDA010, TEFD_Registro_A010::Campos, &NenhumTipoRegistro};

const TTEfd_RegistrosArray FilhosA100 = {rgEFDA170};
const TDescritorRegistro DescritorA100{rgEFDA100, TEFD_Registro_A100::Campos, &FilhosA100};

const TDescritorRegistro DescritorA170{rgEFDA170, TEFD_Registro_A170::Campos, &NenhumTipoRegistro};

// The single COD_SIT value that A100::LeCampos treats as cancelled; any other situation reads its
// amounts normally.
constexpr std::int64_t CodSitCancelado = 2;
}  // namespace

TEFD_Registro_A001::TEFD_Registro_A001() : TEFD_RegistroAbertura(DescritorA001) {}

TEFD_Registro_A010::TEFD_Registro_A010() : TEFD_RegistroBase(DescritorA010) {}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_A100::TEFD_Registro_A100() : TEFD_RegistroBase(DescritorA100) {}

void TEFD_Registro_A100::LeCampos(const TItensLinha& VFItens) {
    // PreparaLeitura runs before any field is read. Fields 2 to 11 (IND_OPER to DT_EXE_SERV)
    // include COD_SIT at field 5, so Cod_Sit() already holds the read value when the branch tests
    // it.
    PreparaLeitura(VFItens);
    LeCamposDe(VFItens, 2, 11);
    if (Cod_Sit() == CodSitCancelado) {
        LeCamposSemValores(VFItens, 12, UltimoCampo());
        return;
    }
    LeCamposDe(VFItens, 12, UltimoCampo());
}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_A170::TEFD_Registro_A170() : TEFD_RegistroBase(DescritorA170) {}

TVariante TEFD_Registro_A170::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    std::string nome(VFNomeCampo);
    // Uppercasing lets "cfop" or "Cfop" match, and the base receives the uppercased name as well.
    for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (nome == "CFOP") return MCfop;
    return TEFD_RegistroBase::ReadCampoEspecial(nome);
}

EFD_DESCRITOR_ENCERRAMENTO(DescritorA990, rgEFDA990, TEFD_Registro_A990)

TEFD_Registro_A990::TEFD_Registro_A990() : TEFD_RegistroEncerramento(DescritorA990) {}
