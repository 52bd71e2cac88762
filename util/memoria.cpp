#include "util/memoria.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <tuple>
#include <vector>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#if defined(__linux__) && defined(SYS_membarrier) && __has_include(<linux/membarrier.h>)
#include <linux/membarrier.h>
#define VARANEX_MEMBARRIER 1
#endif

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

void TBlocoBytes::Recolhe() {
    const std::size_t fica = Arredonda(MTamanho == 0 ? 1 : MTamanho, 4096);
    if (!MDados || fica >= MCapacidade) return;
    ::munmap(MDados + fica, MCapacidade - fica);
    MCapacidade = fica;
}

// ---------------------------------------------------------------------------------------------------
// The pool: size classes of 16 bytes carved from blocks of 2 MB. Each thread carves from a block of its
// own, keeps its own lists of free slots and its own count of objects made less objects released, so that
// threads reading files side by side neither wait for each other nor write to the same cache lines; the
// blocks themselves are the pool's.

namespace {
constexpr std::size_t Passo = 16;
constexpr std::size_t MaiorObjeto = 512;
constexpr std::size_t Classes = MaiorObjeto / Passo + 1;

struct TCacheThread;

struct TPool {
    std::mutex Trava;
    std::vector<char*> Blocos;
    char* Reservado = nullptr;  // a block kept after the blocks went back, free for the next one to take
    // What ended threads left uncarved of their blocks (of the generation below), for other threads.
    std::vector<std::pair<char*, std::size_t>> Sobras;
    std::uint64_t GeracaoDasSobras = 0;
    std::vector<TCacheThread*> Threads;   // every thread that used the pool and still runs
    std::atomic<std::int64_t> Orfaos{0};  // the counts of the threads that ended
    // Changes when the blocks are given back: every thread's own lists and block are then forgotten.
    std::atomic<std::uint64_t> Geracao{1};
    // The system can order every thread's memory at once for the one that gives the blocks back: the
    // threads then count their objects with plain stores instead of a locked instruction each.
    const bool BarreiraRemota = RegistraBarreiraRemota();

    static bool RegistraBarreiraRemota() {
#ifdef VARANEX_MEMBARRIER
        const long comandos = ::syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
        return comandos >= 0 && (comandos & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0 &&
               ::syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
#else
        return false;
#endif
    }
    // Every running thread of the process passes a full barrier before this returns true.
    static bool OrdenaTodas() {
#ifdef VARANEX_MEMBARRIER
        return ::syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
#else
        return false;
#endif
    }
};

// Never destroyed: objects may be released after static destructors ran.
TPool& Pool() {
    static TPool* pool = new TPool;
    return *pool;
}

struct alignas(64) TCacheThread {
    std::atomic<std::int64_t> Vivos{0};  // objects this thread made less those it released (may go below 0)
    std::uint64_t Geracao = 0;
    void* Livres[Classes] = {};
    char* Atual = nullptr;
    std::size_t Resta = 0;
    bool Encerrado = false;  // the thread is ending: its counts go to the pool's orphans

    // One object more (d = 1) or fewer (d = -1). Only this thread writes its own count: where the system
    // orders every thread for DevolveBlocosOciosos, a plain store does (kept before what follows it by the
    // compiler, the processor made to by that barrier); otherwise a locked instruction.
    void Conta(TPool& pool, std::int64_t d) {
        if (Encerrado) {
            pool.Orfaos.fetch_add(d);
        } else if (pool.BarreiraRemota) {
            Vivos.store(Vivos.load(std::memory_order_relaxed) + d, std::memory_order_relaxed);
            std::atomic_signal_fence(std::memory_order_seq_cst);
        } else {
            Vivos.fetch_add(d);
        }
    }
    void Esquece(std::uint64_t geracao) {
        Geracao = geracao;
        for (auto& l : Livres) l = nullptr;
        Atual = nullptr;
        Resta = 0;
    }
};

// A thread's own part, made on its first use and never freed (objects may be released while the thread
// ends); when the thread ends, its count goes to the pool's orphans.
thread_local TCacheThread* MeuCache = nullptr;
struct TFimDaThread {
    ~TFimDaThread() {
        if (!MeuCache) return;
        TPool& pool = Pool();
        std::lock_guard trava(pool.Trava);
        pool.Orfaos += MeuCache->Vivos.exchange(0);
        MeuCache->Encerrado = true;
        const std::uint64_t geracao = pool.Geracao.load();
        if (MeuCache->Geracao == geracao && MeuCache->Resta >= MaiorObjeto) {
            if (pool.GeracaoDasSobras != geracao) pool.Sobras.clear();
            pool.GeracaoDasSobras = geracao;
            pool.Sobras.emplace_back(MeuCache->Atual, MeuCache->Resta);
            MeuCache->Atual = nullptr;
            MeuCache->Resta = 0;
        }
        std::erase(pool.Threads, MeuCache);
    }
};
thread_local TFimDaThread FimDaThread;

[[maybe_unused]] std::size_t Classe(std::size_t tamanho) { return ((tamanho == 0 ? 1 : tamanho) + Passo - 1) / Passo; }

[[maybe_unused]] TCacheThread& Cache(TPool& pool) {
    if (!MeuCache) {
        auto* c = new TCacheThread;
        std::lock_guard trava(pool.Trava);
        pool.Threads.push_back(c);
        MeuCache = c;
        (void)&FimDaThread;  // made now, so that it runs when the thread ends
    }
    return *MeuCache;
}

// Forgets the thread's lists and block when the blocks went back since it last looked. (These three go
// unused when a sanitizer build takes every object from the plain heap.)
[[maybe_unused]] void AtualizaGeracao(TPool& pool, TCacheThread& c) {
    const std::uint64_t geracao = pool.Geracao.load();
    if (c.Geracao != geracao) c.Esquece(geracao);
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
    // Counted before the generation is looked at, against DevolveBlocosOciosos, which changes the
    // generation before it sums the counts a second time: either that sum sees this object or this thread
    // sees the new generation and takes a fresh block under the lock.
    TCacheThread& c = Cache(pool);
    c.Conta(pool, 1);
    AtualizaGeracao(pool, c);
    if (void* livre = c.Livres[classe]) {
        c.Livres[classe] = *static_cast<void**>(livre);
        return livre;
    }
    if (c.Resta < n) {
        try {
            std::lock_guard trava(pool.Trava);
            if (pool.GeracaoDasSobras == c.Geracao && !pool.Sobras.empty()) {
                std::tie(c.Atual, c.Resta) = pool.Sobras.back();
                pool.Sobras.pop_back();
            } else if (pool.Reservado) {
                c.Atual = pool.Reservado;
                c.Resta = PaginaGrande;
                pool.Reservado = nullptr;
            } else {
                pool.Blocos.reserve(pool.Blocos.size() + 1);
                c.Atual = MapeiaMemoria(PaginaGrande);
                c.Resta = PaginaGrande;
                pool.Blocos.push_back(c.Atual);
            }
        } catch (...) {
            c.Conta(pool, -1);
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
    TPool& pool = Pool();
    TCacheThread& c = Cache(pool);
    AtualizaGeracao(pool, c);
    const std::size_t classe = Classe(tamanho);
    *static_cast<void**>(p) = c.Livres[classe];
    c.Livres[classe] = p;
    c.Conta(pool, -1);
#endif
}

void DevolveBlocosOciosos() {
#ifndef VARANEX_SEM_POOL
    TPool& pool = Pool();
    std::lock_guard trava(pool.Trava);
    if (pool.Blocos.size() <= 1) return;
    auto vivos = [&pool] {
        std::int64_t n = pool.Orfaos.load();
        for (TCacheThread* c : pool.Threads) n += c->Vivos.load();
        return n;
    };
    // While objects live nothing changes: the threads keep their blocks and lists of free slots.
    if (vivos() != 0) return;
    // The generation changes before the counts are summed again, against AlocaDoPool, which counts its
    // object before it looks at the generation: an object made since the first sum is either seen by the
    // second (and the blocks stay; the threads only start afresh) or made by a thread that sees the new
    // generation and takes a fresh block under the lock held here.
    pool.Geracao.fetch_add(1);
    // Without the barrier (the system refused it) the counts may not be all seen: the blocks stay.
    if (pool.BarreiraRemota && !TPool::OrdenaTodas()) return;
    if (vivos() != 0) return;
    // No object lives: every block but the first goes back to the system, the first is kept for reuse.
    for (std::size_t i = 1; i < pool.Blocos.size(); ++i) ::munmap(pool.Blocos[i], PaginaGrande);
    pool.Blocos.resize(1);
    pool.Reservado = pool.Blocos[0];
    pool.Sobras.clear();
#endif
}

bool PoolComBarreiraRemota() {
#ifdef VARANEX_SEM_POOL
    return false;
#else
    return Pool().BarreiraRemota;
#endif
}

std::size_t BlocosDoPool() {
    TPool& pool = Pool();
    std::lock_guard trava(pool.Trava);
    return pool.Blocos.size();
}
