#pragma once
// Block 0 registries: participants, units, items, operation natures and complementary texts of each
// establishment (under its 0140), the accounts of the chart of accounts and the revenue composition,
// with the two lists that merge those company-wide records across files.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "efd/efd_base.h"

// Participant.
class TEFD_Registro_0150 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("COD_PART", 60),
        CampoString("NOME", 100),
        CampoString("COD_PAIS", 5),  // a code of five digits: its leading zeros are part of it
        CampoStringFixo("CNPJ", 14),
        CampoStringFixo("CPF", 11),
        CampoString("IE", 14),
        CampoInteiro("COD_MUN", TEscrita::InteiroFixo, 7, OpcaoCampo::VazioSemValor),  // optional: foreign participants
        CampoStringFixo("SUFRAMA", 9),
        CampoString("END", 60),
        CampoString("NUM", SemLimite),
        CampoString("COMPL", 60),
        CampoString("BAIRRO", 60),
    };

    TEFD_Registro_0150();
    void LeCampos(const TItensLinha& VFItens) override;
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    EFD_TEXTO(CodPart, "COD_PART")
    EFD_TEXTO(Nome, "NOME")
    EFD_TEXTO(CodPais, "COD_PAIS")
    EFD_TEXTO(Cnpj, "CNPJ")
    EFD_TEXTO(Cpf, "CPF")
    EFD_TEXTO(Ie, "IE")
    EFD_INTEIRO(CodMun, "COD_MUN")
    // SUFRAMA as written: an 8-character registration (blanks around it aside) after one blank; the
    // text itself is kept as read.
    std::string Suframa() const;
    void SetSuframa(std::string_view v) { SetTexto(9, v); }
    std::string_view SuframaLido() const { return Texto(9); }
    EFD_TEXTO(Endereco, "END")
    EFD_TEXTO(Num, "NUM")
    EFD_TEXTO(Compl, "COMPL")
    EFD_TEXTO(Bairro, "BAIRRO")
};

// Unit of measure.
class TEFD_Registro_0190 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("UNID", 6),
        CampoString("DESCR", SemLimite),
    };

    TEFD_Registro_0190();
    EFD_TEXTO(Unid, "UNID")
    EFD_TEXTO(Descr, "DESCR")
};

// Item (product or service).
class TEFD_Registro_0200 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("COD_ITEM", 60),
        CampoString("DESCR_ITEM", SemLimite),
        CampoString("COD_BARRA", SemLimite),
        CampoString("COD_ANT_ITEM", 60),
        CampoString("UNID_INV", 6),
        CampoInteiro("TIPO_ITEM", TEscrita::InteiroFixo, 2),
        CampoString("COD_NCM", 8),
        CampoString("EX_IPI", 3),
        CampoInteiro("COD_GEN", TEscrita::InteiroFixo, 2, OpcaoCampo::VazioSemValor),  // optional: no genre is no genre
        CampoString("COD_LST", SemLimite),  // as the input has it, whatever its width
        CampoDecimal("ALIQ_ICMS", 6, 2),
        CampoString("CEST", 7, OpcaoCampo::NaoLido),
    };

    TEFD_Registro_0200(TTipoArquivo TipoArquivo, int VfVersaoLeiaute);
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }
    void SetTipoArquivo(TTipoArquivo v) { MTipoArquivo = v; }

    EFD_TEXTO(CodItem, "COD_ITEM")
    EFD_TEXTO(DescrItem, "DESCR_ITEM")
    EFD_TEXTO(CodBarra, "COD_BARRA")
    EFD_TEXTO(CodAntItem, "COD_ANT_ITEM")
    EFD_TEXTO(UnidInv, "UNID_INV")
    EFD_INTEIRO(TipoItem, "TIPO_ITEM")
    EFD_TEXTO(CodNcm, "COD_NCM")
    EFD_TEXTO(ExIpi, "EX_IPI")
    EFD_INTEIRO(CodGen, "COD_GEN")
    EFD_TEXTO(CodLst, "COD_LST")
    EFD_DECIMAL(AliqIcms, "ALIQ_ICMS")
    EFD_TEXTO(CEST, "CEST")

private:
    TTipoArquivo MTipoArquivo;
};

// Nature of operation.
class TEFD_Registro_0400 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("COD_NAT", 10),
        CampoString("DESCR_NAT", SemLimite),
    };

    TEFD_Registro_0400();
    EFD_TEXTO(CodNat, "COD_NAT")
    EFD_TEXTO(DescrNat, "DESCR_NAT")
};

// Complementary information text.
class TEFD_Registro_0450 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoString("COD_INF", 6),
        CampoString("TXT", SemLimite),
    };

    TEFD_Registro_0450();
    EFD_TEXTO(CodInf, "COD_INF")
    EFD_TEXTO(Txt, "TXT")
};

// Account of the chart of accounts. Fiscal until the reader makes it PisCofins, which adds the
// referential account and the establishment's CNPJ to the line.
class TEFD_Registro_0500 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {
        CampoData("DT_ALT"),
        CampoStringFixo("COD_ NAT_CC", 2),
        CampoStringFixo("IND_CTA", 1),
        CampoInteiro("NIVEL", TEscrita::Inteiro, 5),
        CampoString("COD_CTA", 255),
        CampoString("NOME_CTA", 60),
        CampoString("COD_CTA_REF", 60),
        CampoString("CNPJ_EST", 14),
    };

    TEFD_Registro_0500();
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }
    void SetTipoArquivo(TTipoArquivo v) { MTipoArquivo = v; }

    EFD_DATA(DtAlt, "DT_ALT")
    EFD_TEXTO(CodNatCc, "COD_ NAT_CC")
    EFD_TEXTO(IndCta, "IND_CTA")
    EFD_INTEIRO(Nivel, "NIVEL")
    EFD_TEXTO(CodCta, "COD_CTA")
    EFD_TEXTO(NomeCta, "NOME_CTA")
    EFD_TEXTO(CodCtaRef, "COD_CTA_REF")
    EFD_TEXTO(CnpjEst, "CNPJ_EST")

private:
    TTipoArquivo MTipoArquivo = TTipoArquivo::Fiscal;
};

// Composition of revenues: twelve amounts per block, and the period totals computed from them.
class TEFD_Registro_0900 : public TEFD_RegistroBase {
public:
    // Amounts are read leniently (what does not convert is 0) and written without a width limit.
    static constexpr TDefCampo Campos[] = {
        CampoDecimal("REC_TOTAL_BLOCO_A", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_NRB_BLOCO_A", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_TOTAL_BLOCO_C", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_NRB_BLOCO_C", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_TOTAL_BLOCO_D", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_NRB_BLOCO_D", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_TOTAL_BLOCO_F", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_NRB_BLOCO_F", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_TOTAL_BLOCO_I", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_NRB_BLOCO_I", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_TOTAL_BLOCO_1", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_NRB_BLOCO_1", 0, 2, OpcaoCampo::DecimalOuZero),
        CampoDecimal("REC_TOTAL_PERIODO", 0, 2, OpcaoCampo::NaoLido),      // computed
        CampoDecimal("REC_TOTAL_NRB_PERIODO", 0, 2, OpcaoCampo::NaoLido),  // computed
    };

    TEFD_Registro_0900();
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    EFD_DECIMAL(Rec_Total_Bloco_A, "REC_TOTAL_BLOCO_A")
    EFD_DECIMAL(Rec_NRB_Bloco_A, "REC_NRB_BLOCO_A")
    EFD_DECIMAL(Rec_Total_Bloco_C, "REC_TOTAL_BLOCO_C")
    EFD_DECIMAL(Rec_NRB_Bloco_C, "REC_NRB_BLOCO_C")
    EFD_DECIMAL(Rec_Total_Bloco_D, "REC_TOTAL_BLOCO_D")
    EFD_DECIMAL(Rec_NRB_Bloco_D, "REC_NRB_BLOCO_D")
    EFD_DECIMAL(Rec_Total_Bloco_F, "REC_TOTAL_BLOCO_F")
    EFD_DECIMAL(Rec_NRB_Bloco_F, "REC_NRB_BLOCO_F")
    EFD_DECIMAL(Rec_Total_Bloco_I, "REC_TOTAL_BLOCO_I")
    EFD_DECIMAL(Rec_NRB_Bloco_I, "REC_NRB_BLOCO_I")
    EFD_DECIMAL(Rec_Total_Bloco_1, "REC_TOTAL_BLOCO_1")
    EFD_DECIMAL(Rec_NRB_Bloco_1, "REC_NRB_BLOCO_1")
    double Rec_Total_Periodo() const;
    double Rec_Total_NRB_Periodo() const;

    // Field numbers of the twelve stored amounts.
    static constexpr int PrimeiroValor = 2;
    static constexpr int UltimoValor = 13;
};

// The accounts of all files without repeats: one per COD_CTA + DT_ALT + referential account, the first
// one listed winning. Refers to the records; does not own them.
class TColecaoRegistro0500 {
public:
    // False when there is no record. A repeat of a listed key is turned away; any other record is
    // appended. True in both cases.
    bool Adicionar(TEFD_Registro_0500* pItem);
    // The listed record with the same key as pItem, or null.
    TEFD_Registro_0500* Localiza(const TEFD_Registro_0500& pItem) const;
    TEFD_Registro_0500* get(int pIndice) const;
    int Count() const { return static_cast<int>(MLista.size()); }

private:
    struct TChave {
        std::string CodCta;
        std::int32_t DtAlt;
        std::string CodCtaRef;
        bool operator==(const TChave&) const = default;
    };
    struct THashChave {
        std::size_t operator()(const TChave& c) const;
    };
    static TChave ChaveDe(const TEFD_Registro_0500& r);

    std::vector<TEFD_Registro_0500*> MLista;
    std::unordered_map<TChave, TEFD_Registro_0500*, THashChave> MChaves;  // key -> listed record
};

// The revenue compositions of all files, folded into one by retornaUnico. Refers to the records.
class TColecaoRegistro0900 {
public:
    bool Adicionar(TEFD_Registro_0900* pItem);
    TEFD_Registro_0900* get(int pIndice) const;
    int Count() const { return static_cast<int>(MLista.size()); }
    // A new 0900 holding, amount by amount, the sum of the listed records in list order.
    std::unique_ptr<TEFD_Registro_0900> retornaUnico() const;

private:
    std::vector<TEFD_Registro_0900*> MLista;
};
