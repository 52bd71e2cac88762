#include "util/memoria.h"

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
// The pool: size classes of 16 bytes, each with a list of free slots, carved from blocks of 2 MB.

namespace {
constexpr std::size_t Passo = 16;
constexpr std::size_t MaiorObjeto = 512;

struct TPool {
    std::mutex Trava;
    void* Livres[MaiorObjeto / Passo + 1] = {};
    std::vector<char*> Blocos;
    char* Atual = nullptr;
    std::size_t Resta = 0;
    std::size_t Vivos = 0;
};

std::size_t Classe(std::size_t tamanho) { return ((tamanho == 0 ? 1 : tamanho) + Passo - 1) / Passo; }

// Never destroyed: objects may be released after static destructors ran.
TPool& Pool() {
    static TPool* pool = new TPool;
    return *pool;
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
    std::lock_guard trava(pool.Trava);
    if (void* livre = pool.Livres[classe]) {
        pool.Livres[classe] = *static_cast<void**>(livre);
        ++pool.Vivos;
        return livre;
    }
    if (pool.Resta < n) {
        pool.Blocos.reserve(pool.Blocos.size() + 1);
        pool.Atual = MapeiaMemoria(PaginaGrande);
        pool.Blocos.push_back(pool.Atual);
        pool.Resta = PaginaGrande;
    }
    void* p = pool.Atual;
    pool.Atual += n;
    pool.Resta -= n;
    ++pool.Vivos;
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
    std::lock_guard trava(pool.Trava);
    *static_cast<void**>(p) = pool.Livres[classe];
    pool.Livres[classe] = p;
    if (--pool.Vivos > 0) return;
    // The last object went: every block but the first goes back to the system, the first is used afresh.
    for (std::size_t i = 1; i < pool.Blocos.size(); ++i) ::munmap(pool.Blocos[i], PaginaGrande);
    pool.Blocos.resize(1);
    std::memset(pool.Livres, 0, sizeof pool.Livres);
    pool.Atual = pool.Blocos[0];
    pool.Resta = PaginaGrande;
#endif
}

std::size_t BlocosDoPool() {
    TPool& pool = Pool();
    std::lock_guard trava(pool.Trava);
    return pool.Blocos.size();
}
