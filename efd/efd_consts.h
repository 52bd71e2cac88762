#pragma once
// Record kinds, their SPED codes and the file kinds shared by every block.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

// Every record kind, in ordinal order: rgEFD followed by the name given here. A name is the record's
// four-character SPED code, then, for a variant of one record laid out for one file kind, a word
// (PisCofins, Fiscal, ...) that is not part of the code. The framework's 310 kinds come first, grouped by
// block in the order 0, A, B, C, D, E, F, G, H, K, M, 1, 9; later kinds are appended, so no ordinal moves:
// the openings and closers of blocks I and P, then the other codes of the official layout.
#define EFD_TIPOS_REGISTRO(X) \
    X(0000) X(0001) X(0002) X(0005) X(0015) X(0100) X(0110) X(0140) X(0150) X(0175) \
    X(0190) X(0200) X(0205) X(0206) X(0210) X(0220) X(0221) X(0300) X(0305) X(0400) \
    X(0450) X(0460) X(0500) X(0600) X(0900) X(0990) \
    X(A001) X(A010) X(A100) X(A110) X(A111) X(A120) X(A170) X(A990) \
    X(B001) X(B020) X(B025) X(B420) X(B440) X(B470) X(B990) \
    X(C001) X(C010) X(C100) X(C101) X(C105) X(C110) X(C111) X(C111PisCofins) X(C112) X(C113) \
    X(C114) X(C115) X(C116) X(C120) X(C130) X(C140) X(C141) X(C160) X(C165) X(C170) \
    X(C171) X(C172) X(C173) X(C174) X(C175) X(C176) X(C177) X(C178) X(C179) X(C180) \
    X(C181) X(C181Fiscal) X(C185) X(C186Fiscal) X(C190) X(C191) X(C191FCP) X(C195) X(C197) X(C300) \
    X(C310) X(C320) X(C321) X(C330) X(C350) X(C370) X(C380) X(C380Fiscal) X(C381) X(C385) \
    X(C390) X(C400) X(C405) X(C410) X(C420) X(C425) X(C430) X(C460) X(C470) X(C480) \
    X(C481) X(C485) X(C490) X(C491) X(C495) X(C500) X(C501) X(C505) X(C510) X(C590) \
    X(C600) X(C601) X(C601Piscofins) X(C605) X(C610) X(C690) X(C700) X(C790) X(C791) X(C800) \
    X(C850) X(C860) X(C870) X(C880) X(C890) X(C990) \
    X(D001) X(D010) X(D100) X(D101) X(D101FISCAL) X(D105) X(D110) X(D120) X(D130) X(D140) \
    X(D150) X(D160) X(D161) X(D162) X(D170) X(D180) X(D190) X(D195) X(D197) X(D201) \
    X(D205) X(D300) X(D301) X(D310) X(D350) X(D355) X(D360) X(D365) X(D370) X(D390) \
    X(D400) X(D410) X(D411) X(D420) X(D500) X(D501) X(D505) X(D510) X(D530) X(D590) \
    X(D600) X(D601) X(D605) X(D610) X(D690) X(D695) X(D696) X(D697) X(D990) \
    X(E001) X(E100) X(E110) X(E111) X(E112) X(E113) X(E115) X(E116) X(E200) X(E210) \
    X(E220) X(E230) X(E240) X(E250) X(E300) X(E310) X(E311) X(E312) X(E313) X(E316) \
    X(E500) X(E510) X(E520) X(E530) X(E990) \
    X(F001) X(F010) X(F100) X(F200) X(F500) X(F510) X(F525) X(F550) X(F560) X(F600) \
    X(F990) \
    X(G001) X(G110) X(G125) X(G126) X(G130) X(G140) X(G990) \
    X(H001) X(H005) X(H010) X(H020) X(H030) X(H990) \
    X(K001) X(K010) X(K100) X(K200) X(K210) X(K215) X(K230) X(K235) X(K270) X(K275) \
    X(K280) X(K990) \
    X(M001) X(M100) X(M105) X(M110) X(M200) X(M205) X(M210) X(M211) X(M215) X(M220) \
    X(M230) X(M300) X(M350) X(M400) X(M410) X(M500) X(M505) X(M510) X(M600) X(M605) \
    X(M610) X(M611) X(M615) X(M620) X(M630) X(M700) X(M800) X(M810) X(M990) \
    X(1001) X(1010) X(1010PisCofins) X(1011PisCofins) X(1020PisCofins) X(1050) X(1100) X(1105) X(1110) X(1200) \
    X(1210) X(1250) X(1255) X(1300) X(1310) X(1320) X(1350) X(1360) X(1370) X(1390) \
    X(1400) X(1500) X(1510) X(1600) X(1601) X(1700) X(1710) X(1800) X(1900) X(1910) \
    X(1920) X(1921) X(1922) X(1923) X(1925) X(1926) X(1960) X(1970) X(1980) X(1990) \
    X(9001) X(9900) X(9990) X(9999) \
    X(I001) X(I990) \
    X(P001) X(P990) \
    X(0035) X(0111) X(0120) X(0145) X(0208) \
    X(C188) X(C198) X(C199) X(C395) X(C396) X(C489) X(C499) X(C509) X(C609) X(C810) \
    X(C820) X(C830) \
    X(D111) X(D200) X(D209) X(D309) X(D359) X(D509) X(D609) \
    X(F111) X(F120) X(F129) X(F130) X(F139) X(F150) X(F205) X(F210) X(F211) X(F509) \
    X(F519) X(F559) X(F569) X(F700) X(F800) \
    X(I010) X(I100) X(I199) X(I200) X(I299) X(I300) X(I399) \
    X(M115) X(M225) X(M515) X(M625) \
    X(P010) X(P100) X(P110) X(P199) X(P200) X(P210) \
    X(1101) X(1102) X(1220) X(1501) X(1502) X(1610) X(1620) X(1809)

#define EFD_TIPO_ENUM(nome) rgEFD##nome,
enum TEFD_TipoRegistro : std::uint16_t { EFD_TIPOS_REGISTRO(EFD_TIPO_ENUM) };
#undef EFD_TIPO_ENUM

#define EFD_TIPO_CONTA(nome) +1
inline constexpr int QuantidadeTiposRegistro = 0 EFD_TIPOS_REGISTRO(EFD_TIPO_CONTA);
#undef EFD_TIPO_CONTA

// Four-character SPED code of each kind, indexed by kind: the first four characters of its name.
#define EFD_TIPO_CODIGO(nome) std::string_view(#nome).substr(0, 4),
inline constexpr std::string_view CodigosRegistro[QuantidadeTiposRegistro] = {EFD_TIPOS_REGISTRO(EFD_TIPO_CODIGO)};
#undef EFD_TIPO_CODIGO

namespace efd_consts_detalhe {
// Every kind has a code: four upper-case letters or digits, followed by nothing or by a word that starts
// with a letter.
#define EFD_TIPO_NOME(nome) std::string_view(#nome),
inline constexpr std::string_view NomesTipos[] = {EFD_TIPOS_REGISTRO(EFD_TIPO_NOME)};
#undef EFD_TIPO_NOME
constexpr bool NomeDeTipoValido(std::string_view n) {
    if (n.size() < 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (!((n[i] >= '0' && n[i] <= '9') || (n[i] >= 'A' && n[i] <= 'Z'))) return false;
    return n.size() == 4 || (n[4] >= 'A' && n[4] <= 'Z') || (n[4] >= 'a' && n[4] <= 'z');
}
constexpr bool TodoTipoTemCodigo() {
    for (std::string_view n : NomesTipos)
        if (!NomeDeTipoValido(n)) return false;
    return std::size(NomesTipos) == static_cast<std::size_t>(QuantidadeTiposRegistro);
}
static_assert(TodoTipoTemCodigo(), "every record kind has a four-character code");
}  // namespace efd_consts_detalhe

enum class TTipoArquivo : std::uint8_t { Fiscal, Contabil, PisCofins };

using TTEfd_RegistrosArray = std::vector<TEFD_TipoRegistro>;

// Every kind in ordinal order, and the empty list of a record that takes no children.
extern const TTEfd_RegistrosArray TodosTiposRegistro;
extern const TTEfd_RegistrosArray NenhumTipoRegistro;

constexpr std::string_view CodigoRegistro(TEFD_TipoRegistro t) { return CodigosRegistro[t]; }

// The first kind of a code (kinds that share a code are variants of one record); none for an unknown code.
constexpr std::optional<TEFD_TipoRegistro> TipoDoCodigo(std::string_view VfCodigo) {
    for (int t = 0; t < QuantidadeTiposRegistro; ++t)
        if (CodigosRegistro[t] == VfCodigo) return static_cast<TEFD_TipoRegistro>(t);
    return std::nullopt;
}
