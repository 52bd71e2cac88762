#pragma once
// The official EFD-Contribuições layout (leiaute 006): every record code in the layout's order, with its
// level in the hierarchy and its fields (name, kind, decimals). A code's parent is the nearest code before
// it whose level is one less. The table is generated (scripts/gera-leiaute.py); nothing here is hand-typed.
#include <cstdint>
#include <span>
#include <string_view>

enum class TTipoCampoLeiaute : std::uint8_t { Texto, Inteiro, Decimal, Data };

struct TCampoLeiaute {
    std::string_view Nome;
    TTipoCampoLeiaute Tipo;
    std::uint8_t Decimais;
};

struct TRegistroLeiaute {
    std::string_view Codigo;
    std::uint8_t Nivel;          // 0 = 0000 and 9999, 1 = openings and closers, 2.. below
    std::uint16_t PrimeiroCampo;  // in CamposLeiaute
    std::uint16_t QuantidadeCampos;
};

// An amount: a decimal field that is not a rate (the names of rates start with ALIQ). Records merged by key
// sum their amounts; every other field is part of the key.
constexpr bool CampoDeValor(const TCampoLeiaute& c) {
    return c.Tipo == TTipoCampoLeiaute::Decimal && !c.Nome.starts_with("ALIQ");
}
constexpr bool CampoDeAliquota(const TCampoLeiaute& c) {
    return c.Tipo == TTipoCampoLeiaute::Decimal && c.Nome.starts_with("ALIQ");
}

// The layout's records in its order, and each record's fields after REG (field n of a line is
// Campos()[n - 2]).
std::span<const TRegistroLeiaute> RegistrosDoLeiaute();
std::span<const TCampoLeiaute> CamposDoRegistro(const TRegistroLeiaute& VfRegistro);

// The record of a code, or null when the code is not one of the layout.
const TRegistroLeiaute* RegistroDoLeiaute(std::string_view VfCodigo);
inline bool CodigoDoLeiaute(std::string_view VfCodigo) { return RegistroDoLeiaute(VfCodigo) != nullptr; }
// Position of the code in the layout's order (0 = 0000); -1 when it is not a code of the layout.
int OrdemNoLeiaute(std::string_view VfCodigo);
// The code's official parent ("" for 0000 and 9999, and for a code not in the layout).
std::string_view CodigoPaiNoLeiaute(std::string_view VfCodigo);
