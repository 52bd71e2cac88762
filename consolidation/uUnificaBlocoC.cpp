#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_C.h"

// Block C pass: every establishment (C010) of every file is carried over with the records that follow
// it in its file; nothing is merged. A child line must find its parent earlier in its own file.

namespace {
using U = TClassUnificaArquivo;

// ---- Goods documents ------------------------------------------------------------------------------

void LeC010(U& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_C010>();
    r->LeCampos(itens);
    u.MRegC010 = u.Anexa(u.MRegC001, std::move(r));
}

void LeC100(U& u, const TItensLinha& itens) {
    u.MRegC100 = u.LeFilho<TEFD_Registro_C100>(itens, u.MRegC010, "C100", "C010", TTipoArquivo::PisCofins);
}

void LeC110(U& u, const TItensLinha& itens) {
    u.MRegC110 = u.LeFilho<TEFD_Registro_C110>(itens, u.MRegC100, "C110", "C100");
}

void LeC111(U& u, const TItensLinha& itens) {
    u.MRegC111 = u.LeFilho<TEFD_Registro_C111PisCofins>(itens, u.MRegC100, "C111", "C100");
}

void LeC120(U& u, const TItensLinha& itens) {
    u.MRegC120 = u.LeFilho<TEFD_Registro_C120>(itens, u.MRegC100, "C120", "C100");
}

void LeC170(U& u, const TItensLinha& itens) {
    u.MRegC170 = u.LeFilho<TEFD_Registro_C170>(itens, u.MRegC100, "C170", "C100", TTipoArquivo::PisCofins,
                                               u.MVersaoLeiaute);
}

// A one-character first field is the vehicle operation; anything else the consolidation by CFOP.
void LeC175(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC100, "C175", "C100");
    if (itens[2].size() == 1) u.MRegC175 = u.LeFilho<TEFD_Registro_C175>(itens, u.MRegC100, "C175", "C100");
    else u.MRegC175PisCofins = u.LeFilho<TEFD_Registro_C175PisCofins>(itens, u.MRegC100, "C175", "C100");
}

// ---- Retail and cash registers --------------------------------------------------------------------

void LeC380(U& u, const TItensLinha& itens) {
    u.MRegC380 = u.LeFilho<TEFD_Registro_C380>(itens, u.MRegC010, "C380", "C010");
}

void LeC381(U& u, const TItensLinha& itens) {
    u.MRegC381 = u.LeFilho<TEFD_Registro_C381>(itens, u.MRegC380, "C381", "C380");
}

void LeC385(U& u, const TItensLinha& itens) {
    u.MRegC385 = u.LeFilho<TEFD_Registro_C385>(itens, u.MRegC380, "C385", "C380");
}

void LeC400(U& u, const TItensLinha& itens) {
    u.MRegC400 = u.LeFilho<TEFD_Registro_C400>(itens, u.MRegC010, "C400", "C010");
}

void LeC405(U& u, const TItensLinha& itens) {
    u.MRegC405 = u.LeFilho<TEFD_Registro_C405>(itens, u.MRegC400, "C405", "C400");
}

void LeC481(U& u, const TItensLinha& itens) {
    u.MRegC481 = u.LeFilho<TEFD_Registro_C481>(itens, u.MRegC405, "C481", "C405");
}

void LeC485(U& u, const TItensLinha& itens) {
    u.MRegC485 = u.LeFilho<TEFD_Registro_C485>(itens, u.MRegC405, "C485", "C405");
}

void LeC490(U& u, const TItensLinha& itens) {
    u.MRegC490 = u.LeFilho<TEFD_Registro_C490PisCofins>(itens, u.MRegC010, "C490", "C010");
}

void LeC491(U& u, const TItensLinha& itens) {
    u.MRegC491 = u.LeFilho<TEFD_Registro_C491>(itens, u.MRegC490, "C491", "C490");
}

void LeC495(U& u, const TItensLinha& itens) {
    u.MRegC495 = u.LeFilho<TEFD_Registro_C495>(itens, u.MRegC490, "C495", "C490");
}

// ---- Utility bills: directly under C001, after what it holds when the bill is read ----------------

void LeC500(U& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_C500>(TTipoArquivo::PisCofins, u.MVersaoLeiaute);
    r->LeCampos(itens);
    u.ContaValoresOmitidos(*r, itens);
    u.MRegC500 = u.Anexa(u.MRegC001, std::move(r));
}

void LeC501(U& u, const TItensLinha& itens) {
    u.MRegC501 = u.LeFilho<TEFD_Registro_C501>(itens, u.MRegC500, "C501", "C500");
}

void LeC505(U& u, const TItensLinha& itens) {
    u.MRegC505 = u.LeFilho<TEFD_Registro_C505>(itens, u.MRegC500, "C505", "C500");
}

constexpr U::TLeitorCodigo LeitoresC[] = {
    {"C010", LeC010}, {"C100", LeC100}, {"C110", LeC110}, {"C111", LeC111}, {"C120", LeC120},
    {"C170", LeC170}, {"C175", LeC175}, {"C380", LeC380}, {"C381", LeC381}, {"C385", LeC385},
    {"C400", LeC400}, {"C405", LeC405}, {"C481", LeC481}, {"C485", LeC485}, {"C490", LeC490},
    {"C491", LeC491}, {"C495", LeC495}, {"C500", LeC500}, {"C501", LeC501}, {"C505", LeC505},
};
}  // namespace

void TClassUnificaArquivo::UnificaBlocoC() {
    MRegC001 = Anexa(MReg0000, std::make_unique<TEFD_Registro_C001>());
    // Each file's establishments and bills stand alone: the files are read apart.
    PercorreArquivosApartados(&U::MRegC001, LeitoresC, &U::MRegC010, &U::MRegC100, &U::MRegC110, &U::MRegC111,
                              &U::MRegC120, &U::MRegC170, &U::MRegC175, &U::MRegC175PisCofins, &U::MRegC380,
                              &U::MRegC381, &U::MRegC385, &U::MRegC400, &U::MRegC405, &U::MRegC481, &U::MRegC485,
                              &U::MRegC490, &U::MRegC491, &U::MRegC495, &U::MRegC500, &U::MRegC501, &U::MRegC505);
    MRegC001->DefineIndMovPorFilhos();
}

