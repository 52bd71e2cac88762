/*
 * Keeps a record's values in one heap block: a header, then one 8-byte slot per field, then a text
 * area. A slot holds an integer, the bits of a double, a day count, or, for a text, its offset in
 * the low 32 bits and its length in the high 32 (offset 10, length 3 gives (3 << 32) | 10). Aloca
 * must run before any setter. Getters on an unallocated store, or with an index out of range,
 * return zero or empty values.
 */
#include "efd/efd_valores.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Four 32-bit and two 64-bit members make 32 bytes, a multiple of 8, so the slots that follow stay
// 8-byte aligned.
struct TValoresRegistro::Cabecalho {
    std::uint32_t Quantidade;
    std::uint32_t Usado;
    std::uint32_t Capacidade;
    std::uint32_t Reservado;
    std::uint64_t SemValor;
    std::uint64_t Ignorados;
};

TValoresRegistro::~TValoresRegistro() { std::free(MBloco); }

TValoresRegistro::Cabecalho* TValoresRegistro::Cab() const { return reinterpret_cast<Cabecalho*>(MBloco); }
std::uint64_t* TValoresRegistro::Slots() const {
    return reinterpret_cast<std::uint64_t*>(MBloco + sizeof(Cabecalho));
}
char* TValoresRegistro::Textos() const {
    return MBloco + sizeof(Cabecalho) + sizeof(std::uint64_t) * Cab()->Quantidade;
}

// calloc zeroes the whole block. Every slot starts as 0, the no-value and ignored masks start
// empty, Usado starts at 0, and each text reads as empty at offset 0. Any earlier block is freed
// first, and its values are lost.
void TValoresRegistro::Aloca(int quantidade, std::size_t capacidadeTexto) {
    std::free(MBloco);
    const std::size_t tamanho =
        sizeof(Cabecalho) + sizeof(std::uint64_t) * static_cast<std::size_t>(quantidade) + capacidadeTexto;
    MBloco = static_cast<char*>(std::calloc(1, tamanho));
    if (!MBloco) throw std::bad_alloc();
    Cab()->Quantidade = static_cast<std::uint32_t>(quantidade);
    Cab()->Capacidade = static_cast<std::uint32_t>(capacidadeTexto);
}

int TValoresRegistro::Quantidade() const { return MBloco ? static_cast<int>(Cab()->Quantidade) : 0; }
std::uint64_t TValoresRegistro::Ignorados() const { return MBloco ? Cab()->Ignorados : 0; }
void TValoresRegistro::SetIgnorados(std::uint64_t mascara) { Cab()->Ignorados = mascara; }

std::int64_t TValoresRegistro::Inteiro(int i) const {
    if (i < 0 || i >= Quantidade()) return 0;
    return static_cast<std::int64_t>(Slots()[i]);
}
double TValoresRegistro::Decimal(int i) const {
    if (i < 0 || i >= Quantidade()) return 0;
    double d;
    std::memcpy(&d, &Slots()[i], sizeof d);
    return d;
}
TData TValoresRegistro::Data(int i) const {
    if (i < 0 || i >= Quantidade()) return {};
    return TData{static_cast<std::int32_t>(Slots()[i])};
}
std::string_view TValoresRegistro::Texto(int i) const {
    if (i < 0 || i >= Quantidade()) return {};
    std::uint64_t s = Slots()[i];
    return {Textos() + static_cast<std::uint32_t>(s), static_cast<std::size_t>(s >> 32)};
}
// Only fields 0 to 63 have a no-value bit; any higher field always reads false here, and
// SetSemValor ignores it.
bool TValoresRegistro::SemValor(int i) const {
    if (i < 0 || i >= Quantidade() || i >= 64) return false;
    return (Cab()->SemValor >> i) & 1u;
}

// The setters check no range: i must be below Quantidade and the store must be allocated. Each
// setter clears the field's no-value bit.
void TValoresRegistro::SetInteiro(int i, std::int64_t v) {
    Slots()[i] = static_cast<std::uint64_t>(v);
    SetSemValor(i, false);
}
void TValoresRegistro::SetDecimal(int i, double v) {
    std::memcpy(&Slots()[i], &v, sizeof v);
    SetSemValor(i, false);
}
void TValoresRegistro::SetData(int i, TData v) {
    // The day count is stored through uint32 and read back by Data through int32, so a negative
    // count such as -1 survives the round trip.
    Slots()[i] = static_cast<std::uint32_t>(v.Dias);
    SetSemValor(i, false);
}
void TValoresRegistro::SetSemValor(int i, bool v) {
    if (i >= 64) return;
    if (v) Cab()->SemValor |= std::uint64_t{1} << i;
    else Cab()->SemValor &= ~(std::uint64_t{1} << i);
}

void TValoresRegistro::SetTexto(int i, std::string_view v) {
    Cabecalho* c = Cab();
    std::uint64_t s = Slots()[i];
    const std::size_t atual = static_cast<std::size_t>(s >> 32);
    if (v.size() <= atual) {  // fits where the old text was
        std::memmove(Textos() + static_cast<std::uint32_t>(s), v.data(), v.size());
        Slots()[i] = (static_cast<std::uint64_t>(v.size()) << 32) | static_cast<std::uint32_t>(s);
        return;
    }
    // Growth resizes the text area to twice what is needed plus 16. With Usado 100 and a 20-byte
    // text, the area becomes 256 bytes, and the recursive call then appends into the new room.
    if (c->Usado + v.size() > c->Capacidade) {
        std::string copia(v);  // v may point into the block that is about to move
        const std::size_t nova = (c->Usado + copia.size()) * 2 + 16;
        const std::size_t cabeca = sizeof(Cabecalho) + sizeof(std::uint64_t) * c->Quantidade;
        char* bloco = static_cast<char*>(std::realloc(MBloco, cabeca + nova));
        if (!bloco) throw std::bad_alloc();
        MBloco = bloco;
        Cab()->Capacidade = static_cast<std::uint32_t>(nova);
        SetTexto(i, copia);
        return;
    }
    // A text that replaces a shorter one is appended after Usado, and the old bytes stay in the
    // area unused; nothing here reclaims them.
    std::memcpy(Textos() + c->Usado, v.data(), v.size());
    Slots()[i] = (static_cast<std::uint64_t>(v.size()) << 32) | c->Usado;
    c->Usado += static_cast<std::uint32_t>(v.size());
}
