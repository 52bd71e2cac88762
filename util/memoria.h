#pragma once
// Memory for large inputs: file bytes in blocks of their own, and a pool for the many small objects of a
// record tree. Both ask the system for large pages where it gives them, so that filling them costs few
// page faults.
#include <cstddef>
#include <string_view>

// Bytes of one file, in a block of their own (released with the object).
class TBlocoBytes {
public:
    explicit TBlocoBytes(std::size_t capacidade);
    ~TBlocoBytes();
    TBlocoBytes(const TBlocoBytes&) = delete;
    TBlocoBytes& operator=(const TBlocoBytes&) = delete;

    char* Dados() { return MDados; }
    std::size_t Capacidade() const { return MCapacidade; }
    std::size_t Tamanho() const { return MTamanho; }
    // Bytes beyond the capacity: the block grows, moving what it holds.
    void Reserva(std::size_t capacidade);
    // The room past the bytes held (whole pages) given back: for a block made as large as it could come to
    // be (only the pages written to take memory), once it holds all it will.
    void Recolhe();
    void SetTamanho(std::size_t n) { MTamanho = n; }
    std::string_view Texto() const { return {MDados, MTamanho}; }

private:
    char* MDados = nullptr;
    std::size_t MTamanho = 0;
    std::size_t MCapacidade = 0;
};

// Objects of up to 512 bytes come from the pool without a header each; larger ones from the usual heap.
// Safe from any thread; each thread carves its objects from a block of its own.
void* AlocaDoPool(std::size_t tamanho);
void DevolveAoPool(void* p, std::size_t tamanho) noexcept;
// When no object of the pool lives, gives every block but one back to the system (a tree released calls
// it); otherwise does nothing, and every thread keeps its block and its free slots.
void DevolveBlocosOciosos();
// Blocks the pool holds now.
std::size_t BlocosDoPool();
// Whether the threads count their objects with plain stores, the system making every thread's stores seen
// when the blocks may go back (Linux's membarrier); otherwise each count is a locked instruction.
bool PoolComBarreiraRemota();

// Class-wide operators that take a class's objects from the pool.
#define VARANEX_DO_POOL                                                                           \
    static void* operator new(std::size_t n) { return AlocaDoPool(n); }                         \
    static void operator delete(void* p, std::size_t n) noexcept { DevolveAoPool(p, n); }
