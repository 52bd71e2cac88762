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
    u.ExigePai(u.MRegC010, "C100", "C010");
    auto r = u.Novo<TEFD_Registro_C100>(TTipoArquivo::PisCofins);
    r->LeCampos(itens);
    u.MRegC100 = u.Anexa(u.MRegC010, std::move(r));
}

void LeC110(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC100, "C110", "C100");
    auto r = u.Novo<TEFD_Registro_C110>();
    r->LeCampos(itens);
    u.MRegC110 = u.Anexa(u.MRegC100, std::move(r));
}

void LeC111(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC100, "C111", "C100");
    auto r = u.Novo<TEFD_Registro_C111PisCofins>();
    r->LeCampos(itens);
    u.MRegC111 = u.Anexa(u.MRegC100, std::move(r));
}

void LeC120(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC100, "C120", "C100");
    auto r = u.Novo<TEFD_Registro_C120>();
    r->LeCampos(itens);
    u.MRegC120 = u.Anexa(u.MRegC100, std::move(r));
}

void LeC170(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC100, "C170", "C100");
    auto r = u.Novo<TEFD_Registro_C170>(TTipoArquivo::PisCofins, u.MVersaoLeiaute);
    r->LeCampos(itens);
    u.ContaValoresOmitidos(*r, itens);
    u.MRegC170 = u.Anexa(u.MRegC100, std::move(r));
}

// A one-character first field is the vehicle operation; anything else the consolidation by CFOP.
void LeC175(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC100, "C175", "C100");
    if (itens[2].size() == 1) {
        auto r = u.Novo<TEFD_Registro_C175>();
        r->LeCampos(itens);
        u.ContaValoresOmitidos(*r, itens);
        u.MRegC175 = u.Anexa(u.MRegC100, std::move(r));
    } else {
        auto r = u.Novo<TEFD_Registro_C175PisCofins>();
        r->LeCampos(itens);
        u.ContaValoresOmitidos(*r, itens);
        u.MRegC175PisCofins = u.Anexa(u.MRegC100, std::move(r));
    }
}

// ---- Retail and cash registers --------------------------------------------------------------------

void LeC380(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC010, "C380", "C010");
    auto r = u.Novo<TEFD_Registro_C380>();
    r->LeCampos(itens);
    u.MRegC380 = u.Anexa(u.MRegC010, std::move(r));
}

void LeC381(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC380, "C381", "C380");
    auto r = u.Novo<TEFD_Registro_C381>();
    r->LeCampos(itens);
    u.ContaValoresOmitidos(*r, itens);
    u.MRegC381 = u.Anexa(u.MRegC380, std::move(r));
}

void LeC385(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC380, "C385", "C380");
    auto r = u.Novo<TEFD_Registro_C385>();
    r->LeCampos(itens);
    u.ContaValoresOmitidos(*r, itens);
    u.MRegC385 = u.Anexa(u.MRegC380, std::move(r));
}

void LeC400(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC010, "C400", "C010");
    auto r = u.Novo<TEFD_Registro_C400>();
    r->LeCampos(itens);
    u.MRegC400 = u.Anexa(u.MRegC010, std::move(r));
}

void LeC405(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC400, "C405", "C400");
    auto r = u.Novo<TEFD_Registro_C405>();
    r->LeCampos(itens);
    u.MRegC405 = u.Anexa(u.MRegC400, std::move(r));
}

void LeC481(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC405, "C481", "C405");
    auto r = u.Novo<TEFD_Registro_C481>();
    r->LeCampos(itens);
    u.ContaValoresOmitidos(*r, itens);
    u.MRegC481 = u.Anexa(u.MRegC405, std::move(r));
}

void LeC485(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC405, "C485", "C405");
    auto r = u.Novo<TEFD_Registro_C485>();
    r->LeCampos(itens);
    u.ContaValoresOmitidos(*r, itens);
    u.MRegC485 = u.Anexa(u.MRegC405, std::move(r));
}

void LeC490(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC010, "C490", "C010");
    auto r = u.Novo<TEFD_Registro_C490PisCofins>();
    r->LeCampos(itens);
    u.MRegC490 = u.Anexa(u.MRegC010, std::move(r));
}

void LeC491(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC490, "C491", "C490");
    auto r = u.Novo<TEFD_Registro_C491>();
    r->LeCampos(itens);
    u.ContaValoresOmitidos(*r, itens);
    u.MRegC491 = u.Anexa(u.MRegC490, std::move(r));
}

void LeC495(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC490, "C495", "C490");
    auto r = u.Novo<TEFD_Registro_C495>();
    r->LeCampos(itens);
    u.ContaValoresOmitidos(*r, itens);
    u.MRegC495 = u.Anexa(u.MRegC490, std::move(r));
}

// ---- Utility bills: directly under C001, after what it holds when the bill is read ----------------

void LeC500(U& u, const TItensLinha& itens) {
    auto r = u.Novo<TEFD_Registro_C500>(TTipoArquivo::PisCofins, u.MVersaoLeiaute);
    r->LeCampos(itens);
    u.ContaValoresOmitidos(*r, itens);
    u.MRegC500 = u.Anexa(u.MRegC001, std::move(r));
}

void LeC501(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC500, "C501", "C500");
    auto r = u.Novo<TEFD_Registro_C501>();
    r->LeCampos(itens);
    u.MRegC501 = u.Anexa(u.MRegC500, std::move(r));
}

void LeC505(U& u, const TItensLinha& itens) {
    u.ExigePai(u.MRegC500, "C505", "C500");
    auto r = u.Novo<TEFD_Registro_C505>();
    r->LeCampos(itens);
    u.MRegC505 = u.Anexa(u.MRegC500, std::move(r));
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
    PercorreArquivos(LeitoresC);
    MRegC001->DefineIndMovPorFilhos();
}
