/*
 * Describes the block D records and writes the transport (D100) and communication (D500) lines,
 * whose length depends on the kind of file. D100 writes fields 2 to 23 and adds the two
 * municipality codes only for a Fiscal file whose period starts on or after 1 January 2018. D500
 * writes through its last field for a Fiscal file and stops at VL_COFINS otherwise. D100 also
 * answers a CFOP lookup from a value kept outside its field table.
 */
#include "efd/efd_bloco_D.h"

#include <cctype>

#include "efd/efd_leitura_itens.h"

namespace {
const TTEfd_RegistrosArray FilhosD001 = {rgEFDD010, rgEFDD100, rgEFDD300, rgEFDD350,
                                         rgEFDD400, rgEFDD500, rgEFDD600, rgEFDD695};
const TDescritorRegistro DescritorD001{rgEFDD001, TEFD_Registro_D001::Campos, &FilhosD001};

const TTEfd_RegistrosArray FilhosD010 = {rgEFDD100};
const TDescritorRegistro DescritorD010{rgEFDD010, TEFD_Registro_D010::Campos, &FilhosD010};

const TTEfd_RegistrosArray FilhosD100 = {rgEFDD101, rgEFDD101FISCAL, rgEFDD105, rgEFDD110, rgEFDD130, rgEFDD140,
                                         rgEFDD150, rgEFDD160, rgEFDD170, rgEFDD180, rgEFDD190, rgEFDD195};
const TDescritorRegistro DescritorD100{rgEFDD100, TEFD_Registro_D100::Campos, &FilhosD100};

const TDescritorRegistro DescritorD101 =
    DescritorLido<TEFD_Registro_D101::Campos>(rgEFDD101, &NenhumTipoRegistro);

const TDescritorRegistro DescritorD105 =
    DescritorLido<TEFD_Registro_D105::Campos>(rgEFDD105, &NenhumTipoRegistro);

const TTEfd_RegistrosArray FilhosD500 = {rgEFDD501, rgEFDD505, rgEFDD510, rgEFDD530, rgEFDD590};
const TDescritorRegistro DescritorD500{rgEFDD500, TEFD_Registro_D500::Campos, &FilhosD500};

constexpr int UltimoCampoD100PisCofins = 23;  // COD_CTA
constexpr int UltimoCampoD500PisCofins = 22;  // VL_COFINS
}  // namespace

TEFD_Registro_D001::TEFD_Registro_D001() : TEFD_RegistroAbertura(DescritorD001) {}

TEFD_Registro_D010::TEFD_Registro_D010() : TEFD_RegistroBase(DescritorD010) {}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_D100::TEFD_Registro_D100(TTipoArquivo TipoArquivo, TData DataIni)
    : TEFD_RegistroBase(DescritorD100), MTipoArquivo(TipoArquivo), MDataIni(DataIni) {}

void TEFD_Registro_D100::GeraCampos(TEFD_LineBuilder& b) {
    EscreveCampos(b, 2, UltimoCampoD100PisCofins);
    // The municipality codes entered the Fiscal layout for periods starting on 1 January 2018.
    if (MTipoArquivo == TTipoArquivo::Fiscal && MDataIni.Dias >= CodificaData(2018, 1, 1).Dias) {
        EscreveCampo(b, 24);
        EscreveCampo(b, 25);
    }
}

TVariante TEFD_Registro_D100::ReadCampoEspecial(std::string_view VFNomeCampo) const {
    std::string nome(VFNomeCampo);
    for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // CFOP matches in any case; other names go to the base lookup already upper-cased.
    if (nome == "CFOP") return MCfop;
    return TEFD_RegistroBase::ReadCampoEspecial(nome);
}

TEFD_Registro_D101::TEFD_Registro_D101() : TEFD_RegistroBase(DescritorD101) {}

TEFD_Registro_D105::TEFD_Registro_D105() : TEFD_RegistroBase(DescritorD105) {}

// ---------------------------------------------------------------------------------------------------

TEFD_Registro_D500::TEFD_Registro_D500(TTipoArquivo TipoArquivo)
    : TEFD_RegistroBase(DescritorD500), MTipoArquivo(TipoArquivo) {}

void TEFD_Registro_D500::GeraCampos(TEFD_LineBuilder& b) {
    // A Fiscal file gets fields 2 to 24, ending with COD_CTA and TP_ASSINANTE; any other kind gets
    // fields 2 to 22.
    const int ultimo = MTipoArquivo == TTipoArquivo::Fiscal ? UltimoCampo() : UltimoCampoD500PisCofins;
    EscreveCampos(b, 2, ultimo);
}

// The descriptor of the D990 line-count record comes from the shared macro.
EFD_DESCRITOR_ENCERRAMENTO(DescritorD990, rgEFDD990, TEFD_Registro_D990)

TEFD_Registro_D990::TEFD_Registro_D990() : TEFD_RegistroEncerramento(DescritorD990) {}
