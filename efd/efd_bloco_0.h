#pragma once
// Block 0: the opening record 0000 (root of the tree), the identification records and the registries.
#include <memory>
#include <string>
#include <vector>

#include "efd/efd_encerramento.h"

class TEFD_Registro_0000 : public TEFD_RegistroBase {
public:
    explicit TEFD_Registro_0000(TTipoArquivo TipoArquivo);

    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    TVariante ReadCampoEspecial(std::string_view VFNomeCampo) const override;

    TTipoArquivo TipoArquivo() const { return MTipoArquivo; }

    EFD_INTEIRO(CodVer, 2)
    EFD_INTEIRO(CodFin, 3)
    EFD_DATA(DtIni, 4)
    EFD_DATA(DtFin, 5)
    EFD_TEXTO(Nome, 6)
    EFD_TEXTO(Cnpj, 7)
    EFD_TEXTO(Cpf, 8)
    EFD_TEXTO(Uf, 9)
    EFD_TEXTO(Ie, 10)
    EFD_INTEIRO(CodMun, 11)
    EFD_TEXTO(Im, 12)
    EFD_TEXTO(Suframa, 13)
    EFD_TEXTO(IndPerfil, 14)
    EFD_INTEIRO(IndAtiv, 15)
    EFD_INTEIRO(Tipo_Escrit, 16)
    EFD_TEXTO(Num_Rec_Anterior, 18)
    // -1 (written empty) when the input left it empty.
    std::int64_t Ind_Sit_Esp() const { return TemValor(17) ? Inteiro(17) : -1; }
    void SetInd_Sit_Esp(std::int64_t v) { v <= -1 ? SetSemValor(17) : SetInteiro(17, v); }
    EFD_INTEIRO(Ind_Nat_Pj, 19)

    // Names of the input files the tree was read from (file number 1 first), for error locations.
    const std::vector<std::string>& Arquivos() const { return MArquivos; }
    void SetArquivos(std::vector<std::string> v) { MArquivos = std::move(v); }
    // Keeps the bytes of an input file whose lines the records of the tree refer to.
    void GuardaDadosEntrada(std::unique_ptr<TBlocoBytes> dados) { MDadosEntrada.push_back(std::move(dados)); }
    ~TEFD_Registro_0000() override;

private:
    TTipoArquivo MTipoArquivo;
    std::vector<std::string> MArquivos;
    std::vector<std::unique_ptr<TBlocoBytes>> MDadosEntrada;
};

class TEFD_Registro_0001 : public TEFD_RegistroBase {
public:
    TEFD_Registro_0001();
    EFD_INTEIRO(IndMov, 2)
};

class TEFD_Registro_0100 : public TEFD_RegistroBase {
public:
    TEFD_Registro_0100();
    EFD_TEXTO(Nome, 2)
    EFD_TEXTO(Cpf, 3)
    EFD_TEXTO(Crc, 4)
    EFD_TEXTO(Cnpj, 5)
    EFD_INTEIRO(Cep, 6)
    EFD_TEXTO(Endereco, 7)
    EFD_TEXTO(Num, 8)
    EFD_TEXTO(Compl, 9)
    EFD_TEXTO(Bairro, 10)
    EFD_TEXTO(Fone, 11)
    EFD_TEXTO(Fax, 12)
    EFD_TEXTO(Email, 13)
    EFD_INTEIRO(CodMun, 14)
};

class TEFD_Registro_0110 : public TEFD_RegistroBase {
public:
    explicit TEFD_Registro_0110(int VfVersaoLeiaute);
    void LeCampos(const TItensLinha& VFItens) override;
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    int VersaoLeiaute0110() const { return MVersaoLeiaute0110; }

    EFD_INTEIRO(Cod_Inc_Trib, 2)
    EFD_INTEIRO(Ind_Apro_Cred, 3)
    EFD_INTEIRO(Cod_Tipo_Cont, 4)
    EFD_INTEIRO(Ind_Reg_Cum, 5)

private:
    int MVersaoLeiaute0110;
};

class TEFD_Registro_0140 : public TEFD_RegistroBase {
public:
    TEFD_Registro_0140();
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;
    EFD_TEXTO(Cod_Est, 2)
    EFD_TEXTO(Nome, 3)
    EFD_TEXTO(Cnpj, 4)
    EFD_TEXTO(Uf, 5)
    EFD_TEXTO(Ie, 6)
    EFD_INTEIRO(Cod_Mun, 7)
    EFD_TEXTO(Im, 8)
    EFD_TEXTO(Suframa, 9)
};

class TEFD_Registro_0990 : public TEFD_RegistroEncerramento {
public:
    TEFD_Registro_0990();
    EFD_INTEIRO(QtdLin0, 2)
};

// Whether an IE means "exempt": "ISENTO" or "ISENTA" in any case, blanks around ignored.
bool IeIsenta(std::string_view ie);
#include "efd/efd_bloco_0_cadastros.h"
