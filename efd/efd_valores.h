#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/conversoes.h"

// Compact store of a record's values: one block of 8-byte slots followed by the texts.
class TValoresRegistro {
public:
    TValoresRegistro() = default;
    ~TValoresRegistro();
    TValoresRegistro(const TValoresRegistro&) = delete;
    TValoresRegistro& operator=(const TValoresRegistro&) = delete;

    void Aloca(int quantidade, std::size_t capacidadeTexto);
    bool Alocado() const { return MBloco != nullptr; }
    int Quantidade() const;
    // The record's ignored fields as a bit mask (bit n = field n); kept here, as few records have any.
    std::uint64_t Ignorados() const;
    void SetIgnorados(std::uint64_t mascara);  // the store must be made

    std::int64_t Inteiro(int i) const;
    double Decimal(int i) const;
    TData Data(int i) const;
    std::string_view Texto(int i) const;
    bool SemValor(int i) const;

    void SetInteiro(int i, std::int64_t v);
    void SetDecimal(int i, double v);
    void SetData(int i, TData v);
    void SetTexto(int i, std::string_view v);
    void SetSemValor(int i, bool v);

private:
    struct Cabecalho;
    Cabecalho* Cab() const;
    std::uint64_t* Slots() const;
    char* Textos() const;
    char* MBloco = nullptr;
};
