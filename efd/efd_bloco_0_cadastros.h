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
    TEFD_Registro_0150();
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    EFD_TEXTO(CodPart, 2)
    EFD_TEXTO(Nome, 3)
    EFD_TEXTO(CodPais, 4)
    EFD_TEXTO(Cnpj, 5)
    EFD_TEXTO(Cpf, 6)
    EFD_TEXTO(Ie, 7)
    EFD_INTEIRO(CodMun, 8)
    // SUFRAMA as written: an 8-character registration (blanks around it aside) after one blank; the
    // text itself is kept as read.
    std::string Suframa() const;
    void SetSuframa(std::string_view v) { SetTexto(9, v); }
    std::string_view SuframaLido() const { return Texto(9); }
    EFD_TEXTO(Endereco, 10)
    EFD_TEXTO(Num, 11)
    EFD_TEXTO(Compl, 12)
    EFD_TEXTO(Bairro, 13)
};

// Unit of measure.
class TEFD_Registro_0190 : public TEFD_RegistroBase {
public:
    TEFD_Registro_0190();
    EFD_TEXTO(Unid, 2)
    EFD_TEXTO(Descr, 3)
};

// Item (product or service).
class TEFD_Registro_0200 : public TEFD_RegistroBase {
public:
    TEFD_Registro_0200(TTipoArquivo TipoArquivo, int VfVersaoLeiaute);
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }
    void SetTipoArquivo(TTipoArquivo v) { MTipoArquivo = v; }

    EFD_TEXTO(CodItem, 2)
    EFD_TEXTO(DescrItem, 3)
    EFD_TEXTO(CodBarra, 4)
    EFD_TEXTO(CodAntItem, 5)
    EFD_TEXTO(UnidInv, 6)
    EFD_INTEIRO(TipoItem, 7)
    EFD_TEXTO(CodNcm, 8)
    EFD_TEXTO(ExIpi, 9)
    EFD_INTEIRO(CodGen, 10)
    EFD_TEXTO(CodLst, 11)
    EFD_DECIMAL(AliqIcms, 12)
    EFD_TEXTO(CEST, 13)

private:
    TTipoArquivo MTipoArquivo;
};

// Nature of operation.
class TEFD_Registro_0400 : public TEFD_RegistroBase {
public:
    TEFD_Registro_0400();
    EFD_TEXTO(CodNat, 2)
    EFD_TEXTO(DescrNat, 3)
};

// Complementary information text.
class TEFD_Registro_0450 : public TEFD_RegistroBase {
public:
    TEFD_Registro_0450();
    EFD_TEXTO(CodInf, 2)
    EFD_TEXTO(Txt, 3)
};

// Account of the chart of accounts. Fiscal until the reader makes it PisCofins, which adds the
// referential account and the establishment's CNPJ to the line.
class TEFD_Registro_0500 : public TEFD_RegistroBase {
public:
    TEFD_Registro_0500();
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }
    void SetTipoArquivo(TTipoArquivo v) { MTipoArquivo = v; }

    EFD_DATA(DtAlt, 2)
    EFD_TEXTO(CodNatCc, 3)
    EFD_TEXTO(IndCta, 4)
    EFD_INTEIRO(Nivel, 5)
    EFD_TEXTO(CodCta, 6)
    EFD_TEXTO(NomeCta, 7)
    EFD_TEXTO(CodCtaRef, 8)
    EFD_TEXTO(CnpjEst, 9)

private:
    TTipoArquivo MTipoArquivo = TTipoArquivo::Fiscal;
};

// Composition of revenues: twelve amounts per block, and the period totals computed from them.
class TEFD_Registro_0900 : public TEFD_RegistroBase {
public:
    TEFD_Registro_0900();
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    EFD_DECIMAL(Rec_Total_Bloco_A, 2)
    EFD_DECIMAL(Rec_NRB_Bloco_A, 3)
    EFD_DECIMAL(Rec_Total_Bloco_C, 4)
    EFD_DECIMAL(Rec_NRB_Bloco_C, 5)
    EFD_DECIMAL(Rec_Total_Bloco_D, 6)
    EFD_DECIMAL(Rec_NRB_Bloco_D, 7)
    EFD_DECIMAL(Rec_Total_Bloco_F, 8)
    EFD_DECIMAL(Rec_NRB_Bloco_F, 9)
    EFD_DECIMAL(Rec_Total_Bloco_I, 10)
    EFD_DECIMAL(Rec_NRB_Bloco_I, 11)
    EFD_DECIMAL(Rec_Total_Bloco_1, 12)
    EFD_DECIMAL(Rec_NRB_Bloco_1, 13)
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
