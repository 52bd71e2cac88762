#pragma once
// One input line cut at its bars into items. Item 0 is what stands before the first "|", item 1 the
// record code, item n the field numbered n. The items refer to the line's text, which must outlive them.
#include <cstddef>
#include <memory>
#include <string_view>

// Raises "List index out of bounds (%d)" with n.
[[noreturn]] void FalhaIndiceLista(int n);

class TItensLinha {
public:
    TItensLinha() = default;
    explicit TItensLinha(std::string_view linha) { Corta(linha); }

    // Takes the line to cut: an empty last piece after the final "|" is not an item; an empty field ("||")
    // is. Items are cut as they are asked for and never further, so a line keeps only the items its
    // reader looks at (and one more, asked to know whether there are more), however many bars it holds.
    // A durable line outlives the records read from it (its file is kept with the tree), so they may refer
    // to it instead of copying it.
    void Corta(std::string_view linha, bool duravel = false);
    bool Duravel() const { return MDuravel; }

    TItensLinha(const TItensLinha&) = delete;
    TItensLinha& operator=(const TItensLinha&) = delete;

    // Item n; beyond the last item raises "List index out of bounds (%d)" with n.
    std::string_view operator[](int n) const {
        if (n >= 0 && static_cast<std::size_t>(n) < MQuantidade) return MItens[static_cast<std::size_t>(n)];
        if (!CortaAte(n)) FalhaIndiceLista(n);
        return MItens[static_cast<std::size_t>(n)];
    }
    bool Existe(int n) const {
        return n >= 0 && (static_cast<std::size_t>(n) < MQuantidade || CortaAte(n));
    }
    // The number of items when it is at most 'maximo', otherwise maximo + 1: cuts no more than that.
    int QuantidadeAte(int maximo) const;
    // The number of items of the whole line, cutting all of it: for tools that look at every item.
    int Count() const;
    // The items cut so far: what the line takes in memory.
    int QuantidadeCortada() const { return static_cast<int>(MQuantidade); }
    // The items cut so far, QuantidadeCortada() of them.
    const std::string_view* Cortados() const { return MItens.get(); }
    // Whether no item cut so far holds a control character (below 0x20), told by the cut itself, which
    // looks at every byte up to the last item cut (and at times a few beyond: then the answer may be no).
    bool CortadosSemControle() const { return !MControle; }
    std::string_view Linha() const { return MLinha; }
    std::string_view Codigo() const { return Existe(1) ? (*this)[1] : std::string_view{}; }

private:
    // Cuts items up to item n (when the line has it); whether it has.
    bool CortaAte(int n) const;
    // Room for n items, those cut kept.
    void Reserva(std::size_t n) const;

    std::string_view MLinha;
    // The items cut so far, in room kept from one line to the next (the cut writes them where they go).
    mutable std::unique_ptr<std::string_view[]> MItens;
    mutable std::size_t MQuantidade = 0;
    mutable std::size_t MCapacidade = 0;
    mutable std::size_t MProximo = 0;              // where the next item starts in the line
    mutable bool MCompleta = true;                 // every item of the line is cut
    mutable bool MControle = false;                // a control character among the bytes looked at
    bool MDuravel = false;
};
