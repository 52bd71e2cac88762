#pragma once
// Field tables that a PIS record and its COFINS twin share word for word (same names, same writing).
#include "efd/efd_base.h"

namespace efd_bloco_M {
// M200, M600: contribution totals of the period.
inline constexpr TDefCampo CamposTotaisM[] = {
    CampoDecimal("VL_TOT_CONT_NC_PER", 0, 2),
    CampoDecimal("VL_TOT_CRED_DESC", 0, 2),
    CampoDecimal("VL_TOT_CRED_DESC_ANT", 0, 2),
    CampoDecimal("VL_TOT_CONT_NC_DEV", 0, 2),
    CampoDecimal("VL_RET_NC", 0, 2),
    CampoDecimal("VL_OUT_DED_NC", 0, 2),
    CampoDecimal("VL_CONT_NC_REC", 0, 2),
    CampoDecimal("VL_TOT_CONT_CUM_PER", 0, 2),
    CampoDecimal("VL_RET_CUM", 0, 2),
    CampoDecimal("VL_OUT_DED_CUM", 0, 2),
    CampoDecimal("VL_CONT_CUM_REC", 0, 2),
    CampoDecimal("VL_TOT_CONT_REC", 0, 2),
};

// M205, M605: debit by DCTF revenue code.
inline constexpr TDefCampo CamposDebitoM[] = {
    CampoStringFixo("NUM_CAMPO", 2),
    CampoStringFixo("COD_REC", 6),
    CampoDecimal("VL_DEBITO", 0, 2),
};

// M215, M615: base adjustment. NUM_DOC, DESCR_AJ_BC and INFO_COMPL carry no length limit; an empty
// DT_REF is no date (written empty).
inline constexpr TDefCampo CamposAjusteBaseM[] = {
    CampoStringFixo("IND_AJ_BC", 1),
    CampoDecimal("VL_AJ_BC", 0, 2),
    CampoStringFixo("COD_AJ_BC", 2),
    CampoString("NUM_DOC", SemLimite),
    CampoString("DESCR_AJ_BC", SemLimite),
    CampoData("DT_REF", OpcaoCampo::VazioSemValor),
    CampoString("COD_CTA", 255),
    CampoString("CNPJ", 14),
    CampoString("INFO_COMPL", SemLimite),
};

// M220, M620: contribution adjustment. NUM_DOC and DESCR_AJ carry no length limit; an empty DT_REF is no date.
inline constexpr TDefCampo CamposAjusteM[] = {
    CampoStringFixo("IND_AJ", 1),
    CampoDecimal("VL_AJ", 0, 2),
    CampoStringFixo("COD_AJ", 2),
    CampoString("NUM_DOC", SemLimite),
    CampoString("DESCR_AJ", SemLimite),
    CampoData("DT_REF", OpcaoCampo::VazioSemValor),
};

// M410, M810: untaxed revenue detail. DESC_COMPL carries no length limit.
inline constexpr TDefCampo CamposDetalheNaoTributadaM[] = {
    CampoStringFixo("NAT_REC", 3),
    CampoDecimal("VL_REC", 0, 2),
    CampoString("COD_CTA", 255),
    CampoString("DESC_COMPL", SemLimite),
};

}  // namespace efd_bloco_M
