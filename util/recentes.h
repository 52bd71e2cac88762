#pragma once
// What the keys met last lead to, kept at hand by the slot each key falls in (sixteen slots): for counts
// by record code, where a file's lines come in a few codes and finding each again cost more than the count.
#include <cstddef>
#include <cstdint>

template <class TValor>
class TRecentes {
public:
    // What 'chave' was last kept with, when its slot still holds it; null otherwise.
    const TValor* Procura(std::uint32_t chave) const {
        const TSlot& s = MSlots[Slot(chave)];
        return s.Usado && s.Chave == chave ? &s.Valor : nullptr;
    }
    void Guarda(std::uint32_t chave, TValor valor) { MSlots[Slot(chave)] = {chave, valor, true}; }

private:
    static std::size_t Slot(std::uint32_t chave) { return (chave * 0x9E3779B1u) >> 28; }
    struct TSlot {
        std::uint32_t Chave = 0;
        TValor Valor{};
        bool Usado = false;
    };
    TSlot MSlots[16];
};
