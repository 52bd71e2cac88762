/*
 * Declares the records of block 0 that open a file: the root 0000, the 0001 opening, the 0100,
 * 0110 and 0140 identification records and the 0990 closing count. The root also holds its file
 * kind, the input file names and the input bytes it keeps alive. Each record describes its fields
 * in a constexpr Campos table whose entries are numbered from 2 in the order listed, and the
 * hand-written accessors below use those numbers. The registry records of the block come from the
 * header included at the end.
 */
#pragma once
// Block 0: the opening record 0000 (root of the tree), the identification records and the registries.
#include <memory>
#include <string>
#include <vector>

#include "efd/efd_encerramento.h"

// Root of the record tree. Besides its fields, it owns the bytes of every input file kept through
// GuardaDadosEntrada, so those bytes are released only when this record is destroyed.
class TEFD_Registro_0000 : public TEFD_RegistroBase {
public:
    // The values of every file kind, numbered as the names list (the Fiscal layout's); each field is read
    // from its item of the PisCofins layout and carries that layout's writing.
    static constexpr TDefCampo Campos[] = {
        CampoInteiro("COD_VER", TEscrita::InteiroFixo, 3).DoItem(2),
        CampoInteiro("COD_FIN", TEscrita::Inteiro, 1, OpcaoCampo::NaoLido),
        CampoData("DT_INI").DoItem(6),
        CampoData("DT_FIN").DoItem(7),
        CampoString("NOME", 100).DoItem(8),
        CampoStringFixo("CNPJ", 14).DoItem(9),
        CampoStringFixo("CPF", 11, OpcaoCampo::NaoLido),
        CampoStringFixo("UF", 2).DoItem(10),
        CampoString("IE", 14, OpcaoCampo::NaoLido),
        CampoInteiro("COD_MUN", TEscrita::InteiroFixo, 7).DoItem(11),
        CampoString("IM", 255, OpcaoCampo::NaoLido),
        CampoStringFixo("SUFRAMA", 9).DoItem(12),
        CampoString("IND_PERFIL", 1, OpcaoCampo::NaoLido),
        CampoInteiro("IND_ATIV", TEscrita::InteiroFixo, 1).DoItem(14),
        CampoInteiro("Tipo_Escrit", TEscrita::Inteiro, 1).DoItem(3),
        CampoInteiro("Ind_Sit_Esp", TEscrita::Inteiro, 1, OpcaoCampo::VazioSemValor).DoItem(4),
        CampoString("Num_Rec_Anterior", 41).DoItem(5),
        CampoInteiro("Ind_Nat_Pj", TEscrita::InteiroFixo, 2, OpcaoCampo::VazioSemValor).DoItem(13),
    };

    // The file kind given here is kept for the life of the record, since the class offers no
    // setter for it.
    explicit TEFD_Registro_0000(TTipoArquivo TipoArquivo);

    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }

    EFD_INTEIRO(CodVer, "COD_VER")
    EFD_INTEIRO(CodFin, "COD_FIN")
    EFD_DATA(DtIni, "DT_INI")
    EFD_DATA(DtFin, "DT_FIN")
    EFD_TEXTO(Nome, "NOME")
    EFD_TEXTO(Cnpj, "CNPJ")
    EFD_TEXTO(Cpf, "CPF")
    EFD_TEXTO(Uf, "UF")
    EFD_TEXTO(Ie, "IE")
    EFD_INTEIRO(CodMun, "COD_MUN")
    EFD_TEXTO(Im, "IM")
    EFD_TEXTO(Suframa, "SUFRAMA")
    EFD_TEXTO(IndPerfil, "IND_PERFIL")
    EFD_INTEIRO(IndAtiv, "IND_ATIV")
    EFD_INTEIRO(Tipo_Escrit, "Tipo_Escrit")
    EFD_TEXTO(Num_Rec_Anterior, "Num_Rec_Anterior")
    // -1 (written empty) when the input left it empty.
    std::int64_t Ind_Sit_Esp() const { return TemValor(17) ? Inteiro(17) : -1; }
    // Any value of -1 or below clears the field, so it is written empty; after SetInd_Sit_Esp(-5)
    // the getter reads back -1, not -5. Field 17 is Ind_Sit_Esp, the sixteenth entry of Campos.
    void SetInd_Sit_Esp(std::int64_t v) { v <= -1 ? SetSemValor(17) : SetInteiro(17, v); }
    EFD_INTEIRO(Ind_Nat_Pj, "Ind_Nat_Pj")

    // Names of the input files the tree was read from (file number 1 first), for error locations.
    const std::vector<std::string>& Arquivos() const { return MArquivos; }
    // Takes the list by value and moves it in, replacing any earlier list. Its order must follow
    // file numbers, with file 1 at index 0.
    void SetArquivos(std::vector<std::string> v) { MArquivos = std::move(v); }
    // Keeps the bytes of an input file whose lines the records of the tree refer to.
    void GuardaDadosEntrada(std::unique_ptr<TBlocoBytes> dados) { MDadosEntrada.push_back(std::move(dados)); }
    // Destroying the root frees every kept input block, so records that refer to those lines must
    // not be used after it.
    ~TEFD_Registro_0000() override;

private:
    TTipoArquivo MTipoArquivo;
    std::vector<std::string> MArquivos;
    // Owned input blocks, in the order they were kept; the shown code only ever appends to this
    // list.
    std::vector<std::unique_ptr<TBlocoBytes>> MDadosEntrada;
};

// Single-field record whose movement indicator is written without zero padding.
class TEFD_Registro_0001 : public TEFD_RegistroBase {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("IND_MOV", TEscrita::Inteiro, 1)};
    TEFD_Registro_0001();
    EFD_INTEIRO(IndMov, "IND_MOV")
};

class TEFD_Registro_0100 : public TEFD_RegistroBase {
public:
    // CEP and COD_MUN are the only fields here with VazioSemValor, so an empty item leaves them
    // without a value instead of reading as a number; NUM and EMAIL take text of any length.
    static constexpr TDefCampo Campos[] = {
        CampoString("NOME", 100),
        CampoStringFixo("CPF", 11),
        CampoString("CRC", 15),
        CampoStringFixo("CNPJ", 14),
        CampoInteiro("CEP", TEscrita::InteiroFixo, 8, OpcaoCampo::VazioSemValor),
        CampoString("END", 60),
        CampoString("NUM", SemLimite),
        CampoString("COMPL", 60),
        CampoString("BAIRRO", 60),
        CampoString("FONE", 11),
        CampoString("FAX", 11),
        CampoString("EMAIL", SemLimite),
        CampoInteiro("COD_MUN", TEscrita::InteiroFixo, 7, OpcaoCampo::VazioSemValor),
    };

    TEFD_Registro_0100();
    EFD_TEXTO(Nome, "NOME")
    EFD_TEXTO(Cpf, "CPF")
    EFD_TEXTO(Crc, "CRC")
    EFD_TEXTO(Cnpj, "CNPJ")
    EFD_INTEIRO(Cep, "CEP")
    EFD_TEXTO(Endereco, "END")
    EFD_TEXTO(Num, "NUM")
    EFD_TEXTO(Compl, "COMPL")
    EFD_TEXTO(Bairro, "BAIRRO")
    EFD_TEXTO(Fone, "FONE")
    EFD_TEXTO(Fax, "FAX")
    EFD_TEXTO(Email, "EMAIL")
    EFD_INTEIRO(CodMun, "COD_MUN")
};

class TEFD_Registro_0110 : public TEFD_RegistroBase {
public:
    // Ind_Apro_Cred reads an empty item as zero and Cod_Tipo_Cont as no value, while Ind_Reg_Cum
    // is not taken from the input at all; all four are written zero-padded to one digit.
    static constexpr TDefCampo Campos[] = {
        CampoInteiro("Cod_Inc_Trib", TEscrita::InteiroFixo, 1),
        CampoInteiro("Ind_Apro_Cred", TEscrita::InteiroFixo, 1, OpcaoCampo::VazioZero),
        CampoInteiro("Cod_Tipo_Cont", TEscrita::InteiroFixo, 1, OpcaoCampo::VazioSemValor),
        CampoInteiro("Ind_Reg_Cum", TEscrita::InteiroFixo, 1, OpcaoCampo::NaoLido),
    };

    // Stores the layout version in MVersaoLeiaute0110, which VersaoLeiaute0110 returns; reading
    // and writing are both overridden for this record.
    explicit TEFD_Registro_0110(int VfVersaoLeiaute);
    void LeCampos(const TItensLinha& VFItens) override;
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    int VersaoLeiaute0110() const { return MVersaoLeiaute0110; }

    EFD_INTEIRO(Cod_Inc_Trib, "Cod_Inc_Trib")
    EFD_INTEIRO(Ind_Apro_Cred, "Ind_Apro_Cred")
    EFD_INTEIRO(Cod_Tipo_Cont, "Cod_Tipo_Cont")
    EFD_INTEIRO(Ind_Reg_Cum, "Ind_Reg_Cum")

private:
    int MVersaoLeiaute0110;
};

class TEFD_Registro_0140 : public TEFD_RegistroBase {
public:
    // Unlike 0000, the UF and IE of an establishment are plain limited text, and only Cnpj has a
    // fixed width.
    static constexpr TDefCampo Campos[] = {
        CampoString("Cod_Est", 60),
        CampoString("Nome", 100),
        CampoStringFixo("Cnpj", 14),
        CampoString("Uf", 2),
        CampoString("Ie", 14),
        CampoInteiro("Cod_Mun", TEscrita::InteiroFixo, 7),
        CampoString("Im", SemLimite),
        CampoString("Suframa", 9),
    };

    TEFD_Registro_0140();
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    EFD_TEXTO(Cod_Est, "Cod_Est")
    EFD_TEXTO(Nome, "Nome")
    EFD_TEXTO(Cnpj, "Cnpj")
    EFD_TEXTO(Uf, "Uf")
    EFD_TEXTO(Ie, "Ie")
    EFD_INTEIRO(Cod_Mun, "Cod_Mun")
    EFD_TEXTO(Im, "Im")
    EFD_TEXTO(Suframa, "Suframa")
};

// Closing record of block 0, built on TEFD_RegistroEncerramento like the 1990 of block 1.
class TEFD_Registro_0990 : public TEFD_RegistroEncerramento {
public:
    // The count is written as an unpadded integer.
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_0", TEscrita::Inteiro, 0)};
    TEFD_Registro_0990();
    EFD_INTEIRO(QtdLin0, "QTD_LIN_0")
};

// Whether an IE means "exempt": "ISENTO" or "ISENTA" in any case, blanks around ignored.
bool IeIsenta(std::string_view ie);
#include "efd/efd_bloco_0_cadastros.h"
