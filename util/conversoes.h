#pragma once
// Conversions between field texts and values, under the regional settings in force.
#include <cstdint>
#include <string>
#include <string_view>

// A date as a day count from 30/12/1899 (day 0, "no date"), the way SPED tools hold it.
struct TData {
    std::int32_t Dias = 0;
    bool Vazia() const { return Dias == 0; }
    friend bool operator==(TData a, TData b) { return a.Dias == b.Dias; }
};

TData CodificaData(int ano, int mes, int dia);  // the caller gives a valid date
void DecodificaData(TData d, int& ano, int& mes, int& dia);
bool DataValida(int ano, int mes, int dia);

// Input conversions; each failure raises EVaranex with its message.
std::int64_t TextoParaInteiro(std::string_view texto);    // "'%s' is not a valid integer value" (32-bit range)
std::int64_t TextoParaInteiro64(std::string_view texto);  // the same message, 64-bit range
double TextoParaDecimal(std::string_view texto);           // "'%s' is not a valid floating point value"
// The decimal text as it stands (thousands separator kept); false when it does not convert.
bool TentaTextoParaDecimal(std::string_view texto, double& valor);
// A decimal item that never fails: empty or unconvertible gives 0.
double TextoParaDecimalOuZero(std::string_view texto);
// Item "ddmmyyyy" rebuilt as "dd/mm/yyyy" and read under the date settings: "'%s' is not a valid date".
TData TextoParaData(std::string_view item);
// A date text in the order and with the separator of the settings; false when it is not a date.
bool TentaLerData(std::string_view texto, TData& data);

// Output formatting.
// The number with exactly 'decimais' decimals (none when 0 or less), a half rounding away from zero as
// decided on the value's first 18 significant digits, no thousands separator, the settings' decimal separator.
std::string FormataDecimal(double valor, int decimais);
void AcrescentaDecimal(std::string& destino, double valor, int decimais);
std::string FormataDataDDMMAAAA(TData d);  // "" for the zero date
// The number with the settings' thousands and decimal separators ("1.500,00"), as amounts are shown in texts.
std::string FormataDecimalComMilhar(double valor, int decimais);
