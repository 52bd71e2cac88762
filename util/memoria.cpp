#include "util/memoria.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define VARANEX_SEM_POOL 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARANEX_SEM_POOL 1
#endif
#endif

namespace {
constexpr std::size_t PaginaGrande = std::size_t{2} << 20;

// Anonymous memory; a length of whole large pages starts on a large-page boundary and is asked for in
// large pages, where the system has them.
char* MapeiaMemoria(std::size_t n) {
    if (n < PaginaGrande) {
        void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<char*>(p);
    }
    void* p = ::mmap(nullptr, n + PaginaGrande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    char* inicio = static_cast<char*>(p);
    char* alinhado = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(inicio) + PaginaGrande - 1) &
                                             ~(std::uintptr_t{PaginaGrande} - 1));
    if (alinhado > inicio) ::munmap(inicio, static_cast<std::size_t>(alinhado - inicio));
    char* fim = inicio + n + PaginaGrande;
    if (fim > alinhado + n) ::munmap(alinhado + n, static_cast<std::size_t>(fim - (alinhado + n)));
    ::madvise(alinhado, n, MADV_HUGEPAGE);
    return alinhado;
}

std::size_t Arredonda(std::size_t n, std::size_t passo) { return (n + passo - 1) / passo * passo; }
}  // namespace

// ---------------------------------------------------------------------------------------------------
// TBlocoBytes

TBlocoBytes::TBlocoBytes(std::size_t capacidade) { Reserva(capacidade); }

TBlocoBytes::~TBlocoBytes() {
    if (MDados) ::munmap(MDados, MCapacidade);
}

void TBlocoBytes::Reserva(std::size_t capacidade) {
    capacidade = Arredonda(capacidade == 0 ? 1 : capacidade, 4096);
    if (capacidade <= MCapacidade) return;
    char* novo = MapeiaMemoria(capacidade);
    if (MDados) {
        std::memcpy(novo, MDados, MTamanho);
        ::munmap(MDados, MCapacidade);
    }
    MDados = novo;
    MCapacidade = capacidade;
}

// ---------------------------------------------------------------------------------------------------
// The pool: size classes of 16 bytes carved from blocks of 2 MB. Each thread carves from a block of its
// own and keeps its own lists of free slots, so that threads reading files side by side neither wait for
// each other nor write to the same cache lines; the blocks themselves are the pool's.

namespace {
constexpr std::size_t Passo = 16;
constexpr std::size_t MaiorObjeto = 512;
constexpr std::size_t Classes = MaiorObjeto / Passo + 1;

struct TPool {
    std::mutex Trava;
    std::vector<char*> Blocos;
    char* Reservado = nullptr;  // a block kept after the last object went, free for the next one to take
    std::atomic<std::size_t> Vivos{0};
    // Changes when the blocks are given back: every thread's own lists and block are then forgotten.
    std::atomic<std::uint64_t> Geracao{1};
};

// Never destroyed: objects may be released after static destructors ran.
TPool& Pool() {
    static TPool* pool = new TPool;
    return *pool;
}

struct TCacheThread {
    std::uint64_t Geracao = 0;
    void* Livres[Classes] = {};
    char* Atual = nullptr;
    std::size_t Resta = 0;
};
thread_local TCacheThread Cache;

std::size_t Classe(std::size_t tamanho) { return ((tamanho == 0 ? 1 : tamanho) + Passo - 1) / Passo; }

TCacheThread& CacheAtual(TPool& pool) {
    TCacheThread& c = Cache;
    const std::uint64_t geracao = pool.Geracao.load();
    if (c.Geracao != geracao) c = TCacheThread{geracao};
    return c;
}
}  // namespace

void* AlocaDoPool(std::size_t tamanho) {
#ifdef VARANEX_SEM_POOL
    return ::operator new(tamanho);
#else
    if (tamanho > MaiorObjeto) return ::operator new(tamanho);
    const std::size_t classe = Classe(tamanho);
    const std::size_t n = classe * Passo;
    TPool& pool = Pool();
    // Counted before the thread's lists are looked at: blocks are given back only when, after the
    // generation changed, nothing is counted (see DevolveAoPool).
    pool.Vivos.fetch_add(1);
    TCacheThread& c = CacheAtual(pool);
    if (void* livre = c.Livres[classe]) {
        c.Livres[classe] = *static_cast<void**>(livre);
        return livre;
    }
    if (c.Resta < n) {
        try {
            std::lock_guard trava(pool.Trava);
            if (pool.Reservado) {
                c.Atual = pool.Reservado;
                pool.Reservado = nullptr;
            } else {
                pool.Blocos.reserve(pool.Blocos.size() + 1);
                c.Atual = MapeiaMemoria(PaginaGrande);
                pool.Blocos.push_back(c.Atual);
            }
            c.Resta = PaginaGrande;
        } catch (...) {
            pool.Vivos.fetch_sub(1);
            throw;
        }
    }
    void* p = c.Atual;
    c.Atual += n;
    c.Resta -= n;
    return p;
#endif
}

void DevolveAoPool(void* p, std::size_t tamanho) noexcept {
    if (!p) return;
#ifdef VARANEX_SEM_POOL
    ::operator delete(p);
    (void)tamanho;
#else
    if (tamanho > MaiorObjeto) {
        ::operator delete(p);
        return;
    }
    const std::size_t classe = Classe(tamanho);
    TPool& pool = Pool();
    TCacheThread& c = CacheAtual(pool);
    *static_cast<void**>(p) = c.Livres[classe];
    c.Livres[classe] = p;
    if (pool.Vivos.fetch_sub(1) != 1) return;
    // The last object went: every block but the first goes back to the system, the first is kept for
    // reuse. A thread allocating meanwhile either is counted before the check below (nothing is given
    // back) or sees the new generation and takes its block under the lock.
    std::lock_guard trava(pool.Trava);
    pool.Geracao.fetch_add(1);
    if (pool.Vivos.load() != 0 || pool.Blocos.empty()) return;
    for (std::size_t i = 1; i < pool.Blocos.size(); ++i) ::munmap(pool.Blocos[i], PaginaGrande);
    pool.Blocos.resize(1);
    pool.Reservado = pool.Blocos[0];
#endif
}

std::size_t BlocosDoPool() {
    TPool& pool = Pool();
    std::lock_guard trava(pool.Trava);
    return pool.Blocos.size();
}
