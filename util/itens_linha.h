#pragma once
// One input line cut at its bars into items. Item 0 is what stands before the first "|", item 1 the
// record code, item n the field numbered n. The items refer to the line's text, which must outlive them.
#include <string_view>
#include <vector>

// Raises "List index out of bounds (%d)" with n.
[[noreturn]] void FalhaIndiceLista(int n);

class TItensLinha {
public:
    TItensLinha() = default;
    explicit TItensLinha(std::string_view linha) { Corta(linha); }

    // Cuts the line: an empty last piece after the final "|" is not an item; an empty field ("||") is.
    // A durable line outlives the records read from it (its file is kept with the tree), so they may refer
    // to it instead of copying it.
    void Corta(std::string_view linha, bool duravel = false);
    bool Duravel() const { return MDuravel; }

    int Count() const { return static_cast<int>(MItens.size()); }
    // Item n; beyond the last item raises "List index out of bounds (%d)" with n.
    std::string_view operator[](int n) const {
        if (n < 0 || n >= Count()) FalhaIndiceLista(n);
        return MItens[static_cast<std::size_t>(n)];
    }
    bool Existe(int n) const { return n >= 0 && n < Count(); }
    std::string_view Linha() const { return MLinha; }
    std::string_view Codigo() const { return Count() > 1 ? MItens[1] : std::string_view{}; }

private:
    std::string_view MLinha;
    std::vector<std::string_view> MItens;
    bool MDuravel = false;
};

