#include "consolidation/corpo.h"

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "util/cancelamento.h"
#include "util/erros.h"

std::uint64_t TCorpoDaSaida::Acrescenta(std::string_view VfBytes) {
    {
        std::lock_guard trava(MTrava);
        if (MErro) return 0;
        try {
            if (!MCorpo) MCorpo.emplace(MDestino);
        } catch (...) {
            MErro = std::current_exception();
            return 0;
        }
    }
    try {
        return MCorpo->Acrescenta(VfBytes);
    } catch (...) {
        std::lock_guard trava(MTrava);
        if (!MErro) MErro = std::current_exception();
        return 0;
    }
}

void TCorpoDaSaida::Confere() {
    if (MErro) std::rethrow_exception(MErro);
}

namespace {
// The inputs pieces are copied from, each opened the first time one of its pieces comes.
class TEntradasCopiadas {
public:
    explicit TEntradasCopiadas(const std::vector<TClassUnificaArquivo::TEntradaLida>& VfLidas)
        : MLidas(VfLidas), MFds(VfLidas.size(), -1) {}
    ~TEntradasCopiadas() {
        for (int fd : MFds)
            if (fd >= 0) ::close(fd);
    }
    TEntradasCopiadas(const TEntradasCopiadas&) = delete;
    TEntradasCopiadas& operator=(const TEntradasCopiadas&) = delete;

    int Descritor(std::size_t k) {
        if (k >= MFds.size()) throw EVaranex("Trecho do corpo sem arquivo de origem.");
        if (MFds[k] >= 0) return MFds[k];
        // Not blocking on what may have become a pipe since: only the same regular file is copied from.
        const int fd = ::open(MLidas[k].Caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) throw ArquivoAlterado(MLidas[k].Caminho);
        MFds[k] = fd;
        if (!Igual(k)) throw ArquivoAlterado(MLidas[k].Caminho);
        return fd;
    }
    // Raises the change of the first input copied from that is no longer as it was read.
    void Confere() const {
        for (std::size_t k = 0; k < MFds.size(); ++k)
            if (MFds[k] >= 0 && !Igual(k)) throw ArquivoAlterado(MLidas[k].Caminho);
    }

private:
    bool Igual(std::size_t k) const {
        struct stat st {};
        return ::fstat(MFds[k], &st) == 0 && S_ISREG(st.st_mode) &&
               TLeituraEmPartes::TIdentidade::De(st) == MLidas[k].Identidade;
    }

    const std::vector<TClassUnificaArquivo::TEntradaLida>& MLidas;
    std::vector<int> MFds;
};
}  // namespace

namespace {
// Gives back the room of the body's pieces once they are in the output, on a thread of its own, while the
// rest is copied: the body is not read twice, and freeing all of it at the end would keep the run waiting.
// Where the file system cannot make holes, nothing is given back before the body is removed.
class TLiberaCorpo {
public:
    explicit TLiberaCorpo(int VfCorpo) : MCorpo(VfCorpo) {
        if (MCorpo < 0) return;
        try {
            MLiberador = std::thread([this] { Libera(); });
        } catch (const std::system_error&) {
        }
    }
    ~TLiberaCorpo() {
        {
            // The pieces still waiting go with the body itself, which is removed next: freeing the room of
            // a whole file at once costs less than hole by hole.
            std::lock_guard trava(MTrava);
            MParar = true;
        }
        MTem.notify_one();
        if (MLiberador.joinable()) MLiberador.join();
    }
    TLiberaCorpo(const TLiberaCorpo&) = delete;
    TLiberaCorpo& operator=(const TLiberaCorpo&) = delete;

    // A piece of the body now in the output (from the thread that copied it).
    void Copiado(std::uint64_t VfInicio, std::uint64_t VfTamanho) {
        if (!MLiberador.joinable()) return;
        {
            std::lock_guard trava(MTrava);
            MPedacos.push_back({VfInicio, VfTamanho});
        }
        MTem.notify_one();
    }

private:
    void Libera() {
        for (;;) {
            std::vector<std::pair<std::uint64_t, std::uint64_t>> pedacos;
            {
                std::unique_lock trava(MTrava);
                MTem.wait(trava, [&] { return !MPedacos.empty() || MParar; });
                if (MParar) return;
                pedacos.swap(MPedacos);
            }
            for (const auto& [inicio, tamanho] : pedacos)
                if (MParar || ::fallocate(MCorpo, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                                          static_cast<off_t>(inicio), static_cast<off_t>(tamanho)) != 0)
                    return;
        }
    }

    const int MCorpo;
    std::mutex MTrava;
    std::condition_variable MTem;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> MPedacos;
    std::atomic<bool> MParar{false};  // set under the lock; also read between holes, without it
    std::thread MLiberador;
};
}  // namespace

namespace {
// The bytes the parts of the document blocks copy from the body and the inputs, all of them.
std::uint64_t BytesCopiados(const TEFD_RegistroBase& VfRaiz) {
    std::uint64_t total = 0;
    if (const TEFD_ColecaoRegistros* blocos = VfRaiz.ItensSeExistem())
        for (const TEFD_RegistroBase* abertura : *blocos)
            if (const TEFD_ColecaoRegistros* partes = abertura->ItensSeExistem())
                for (const TEFD_RegistroBase* r : *partes)
                    if (const TEFD_Trecho* trecho = ComoTrecho(r))
                        for (const TEFD_Trecho::TPedaco& p : trecho->Pedacos) total += p.Tamanho;
    return total;
}
}  // namespace

void GravaSaidaComCorpo(const std::string& VfSaida, const std::vector<std::string>& VfEntradas,
                        TEFD_RegistroBase* VfRaiz, TEFD_Arquivo& VfArquivo, const TCorpoDaSaida& VfCorpo,
                        const std::vector<TClassUnificaArquivo::TEntradaLida>& VfLidas,
                        const TCancelamento* VfCancelamento) {
    TEntradasCopiadas entradas(VfLidas);
    TLiberaCorpo liberador(VfCorpo.Descritor());
    try {
        GravaArquivoSaida(
            VfSaida, VfEntradas,
            TProdutorComCopias([&](const auto& escreve, const TCopiaPedaco& copia) {
                VfArquivo.MontaArquivoEmBlocos(VfRaiz, "\r\n", escreve, [&](const TEFD_Trecho& trecho) {
                    for (const TEFD_Trecho::TPedaco& p : trecho.Pedacos) {
                        const int origem = p.Origem < 0 ? VfCorpo.Descritor()
                                                        : entradas.Descritor(static_cast<std::size_t>(p.Origem));
                        copia(origem, p.Inicio, p.Tamanho);
                    }
                    if (!trecho.Texto.empty()) escreve(trecho.Texto);
                });
            }),
            VfCancelamento, [&] { entradas.Confere(); },
            [&](int origem, std::uint64_t inicio, std::uint64_t tamanho) {
                if (origem == VfCorpo.Descritor()) {
                    liberador.Copiado(inicio, tamanho);
                } else if (tamanho > 0) {
                    // A stretch of an input is copied once: its pages may leave the cache, as the rest of
                    // the input's did once it was read.
                    ::posix_fadvise(origem, static_cast<off_t>(inicio), static_cast<off_t>(tamanho),
                                    POSIX_FADV_DONTNEED);
                }
            },
            BytesCopiados(*VfRaiz));
    } catch (const EUnificacaoCancelada&) {
        throw;
    } catch (const EVaranex&) {
        // A copy cut short by an input that changed under it is that change.
        entradas.Confere();
        throw;
    }
}
