#pragma once
// The line builder: fields appended one by one, each checked and followed by "|".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "efd/efd_consts.h"
#include "util/conversoes.h"

// Width for AddString without the 255-character cap of width 0.
inline constexpr int SemLimite = -1;

// Characters never allowed inside a field: the 32 control characters and "|".
extern const std::string_view CaracteresInvalidos;
inline bool CaracterInvalido(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '|'; }
// Where the first character CaracterInvalido refuses stands in 'texto', or npos: eight bytes at a time.
std::size_t PrimeiroInvalido(std::string_view texto);

class TEFD_LineBuilder {
public:
    TEFD_LineBuilder();
    // Back to an empty line ("|"), nothing ignored or cut off; the room already taken is kept.
    void Reinicia();

    void AddString(std::string_view S, int VFTamanho);
    void AddStringFixo(std::string_view S, int VFTamanho);
    void AddInteiro(std::int64_t N, int VFTamanho);
    void AddInteiroFixo(std::int64_t N, int VFTamanho);
    void AddFloat(double N, int VFTamanho, int VFDecimais);
    void AddDate(TData VFData);
    void AddMesAno(int VFMesAno);
    void AddMesAno(std::string_view VFMesAno);
    void AddAno(int VFAno);
    void AddHora(std::string_view VFHora);
    void AddTipo(TEFD_TipoRegistro VFTipo);
    void AddVazio();
    // A text already in its final form (digits and separators as this builder writes them): appended as it is.
    void AddPronto(std::string_view texto) { AddCampoGerado(texto, 0); }
    // Several fields at once, each already in its final form and followed by "|".
    void AddProntos(std::string_view campos, int quantidade) {
        MLinha += campos;
        MQuantidade += quantidade;
    }
    // No field ignored or cut off: every field is written as given.
    bool SemRestricoes() const { return MNaoGerarApos <= 0 && MMascaraIgnorados == 0 && MIgnorados.empty(); }

    // Common append step: limit, ignored fields, bars turned into blanks, then ValidaCampo.
    void AddCampo(std::string_view texto, int VFTamanho);
    static void ValidaCampo(std::string_view texto, int VFTamanho);
    // The length AddString allows for a width: 255 for 0, none (0) for SemLimite.
    static constexpr int LimiteString(int VFTamanho) { return VFTamanho == 0 ? 255 : (VFTamanho < 0 ? 0 : VFTamanho); }
    static std::string MascaraDecimais(int decimais);

    int QuantidadeCampos() const { return MQuantidade; }
    std::vector<std::int32_t> Ignorados() const { return MIgnorados; }
    void SetIgnorados(std::vector<std::int32_t> v);
    int NaoGerarApos() const { return MNaoGerarApos; }
    void SetNaoGerarApos(int v) { MNaoGerarApos = v; }
    // Ignored fields 1 to 63 as a bit mask (bit n = field n), as records keep them.
    void SetMascaraIgnorados(std::uint64_t m) { MMascaraIgnorados = m; }

    // The line: "|" and every field followed by "|".
    const std::string& GetText() const { return MLinha; }
    const std::string& Text() const { return MLinha; }
    std::string TomaTexto() { return std::move(MLinha); }

    // Field texts in order (field 1 first).
    std::vector<std::string> Campos() const;

private:
    bool CampoNaoGerado() const { return MNaoGerarApos > 0 && MQuantidade + 1 > MNaoGerarApos; }
    bool CampoIgnorado() const;
    void Acrescenta(std::string_view texto);
    void AddCampoGerado(std::string_view texto, int VFTamanho);

    std::string MLinha;
    int MQuantidade = 0;
    std::vector<std::int32_t> MIgnorados;
    std::uint64_t MMascaraIgnorados = 0;
    int MNaoGerarApos = 0;
    std::string MTemporario;
};
