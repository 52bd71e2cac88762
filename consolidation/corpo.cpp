#include "consolidation/corpo.h"

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "efd/efd_bloco_C.h"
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
// What ends the output's lines.
constexpr std::string_view Terminador = "\r\n";

// The bytes the output assembled from 'VfRaiz' has before the part 'VfParte'; none when it has no such part or
// a line before it cannot be rendered.
std::optional<std::uint64_t> BytesAntesDaParte(TEFD_RegistroBase& VfRaiz, const TEFD_Trecho* VfParte) {
    struct TAchou {};
    std::uint64_t bytes = 0;
    try {
        TEFD_Arquivo arquivo;
        arquivo.MontaArquivoEmBlocos(&VfRaiz, Terminador, [&](std::string_view b) { bytes += b.size(); },
                                     [&](const TEFD_Trecho& t) {
                                         if (&t == VfParte) throw TAchou{};
                                         bytes += t.Bytes();
                                     });
    } catch (const TAchou&) {
        return bytes;
    } catch (const EVaranex&) {
    }
    return std::nullopt;
}
}  // namespace

// What the copying thread keeps: the inputs it opened and the releaser of the body's room (made when the first
// piece of the body comes).
struct TDocumentosAntecipados::TCopiaApoio {
    explicit TCopiaApoio(const std::vector<TClassUnificaArquivo::TEntradaLida>& VfLidas) : Entradas(VfLidas) {}
    TEntradasCopiadas Entradas;
    std::optional<TLiberaCorpo> Liberador;
};

TDocumentosAntecipados::TDocumentosAntecipados(std::string VfSaida, std::vector<std::string> VfEntradas,
                                               const TCorpoDaSaida& VfCorpo, const TCancelamento* VfCancelamento)
    : MSaidaCaminho(std::move(VfSaida)), MEntradasSaida(std::move(VfEntradas)), MCorpo(VfCorpo),
      MCancelamento(VfCancelamento) {}

TDocumentosAntecipados::~TDocumentosAntecipados() { Abandona(); }

void TDocumentosAntecipados::Abandona() {
    {
        std::lock_guard trava(MTrava);
        MFim = true;
        MFila.clear();
        MEntregues.clear();
    }
    MAposC = false;
    MTem.notify_one();
    if (MCopiador.joinable()) MCopiador.join();
    MApoio.reset();
    MSaida.reset();
    MColocadas.clear();
    MEscreveu = false;
    MFim = MFalhou = false;
}

bool TDocumentosAntecipados::EscreveEm(std::uint64_t VfPosicao, std::string_view VfBytes) {
    // Even a write that failed may have left bytes there.
    if (MSaida) MEscreveu = true;
    return MSaida && MSaida->EscreveEm(VfPosicao, VfBytes) == 0;
}

bool TDocumentosAntecipados::Comeca(TEFD_RegistroBase& VfRaiz) {
    // Block C's first part stands right after its opening record: a C001 with an empty part under it is put
    // at the end of the root while the bytes before that part are counted.
    TArvore<TEFD_Registro_C001> abertura(new TEFD_Registro_C001);
    auto* marca = new TEFD_Trecho('C');
    marca->SetRegistroPai(abertura.get());
    abertura->Itens().AdotaLista({marca});
    abertura->DefineIndMovPorFilhos();  // its line as long as with the parts to come
    VfRaiz.Itens().Add(abertura.get());
    struct TTira {
        TEFD_RegistroBase& Raiz;
        ~TTira() { Raiz.Itens().Delete(Raiz.Itens().Count() - 1); }
    };
    std::optional<std::uint64_t> antes;
    {
        const TTira tira{VfRaiz};
        antes = BytesAntesDaParte(VfRaiz, marca);
    }
    if (!antes) return false;
    try {
        MSaida = std::make_unique<TSaidaComecada>(MSaidaCaminho, MEntradasSaida, MCancelamento);
        MLidas = MEntradas ? MEntradas() : std::vector<TClassUnificaArquivo::TEntradaLida>{};
        MApoio = std::make_unique<TCopiaApoio>(MLidas);
        MCopiador = std::thread([this] { Copia(); });
    } catch (const EUnificacaoCancelada&) {
        throw;
    } catch (const std::exception&) {
        MSaida.reset();
        return false;
    }
    MProxima = *antes;
    return true;
}

void TDocumentosAntecipados::Parte(const TEFD_Trecho& VfParte, std::uint64_t VfPosicao) {
    if (!MCopiador.joinable()) return;
    TPendente p{&VfParte, VfPosicao, VfParte.Bytes(), VfParte.Pedacos, VfParte.Texto};
    {
        std::lock_guard trava(MTrava);
        MFila.push_back(std::move(p));
        MEntregues.emplace(&VfParte, VfPosicao);
    }
    MTem.notify_one();
}

bool TDocumentosAntecipados::Escreveu() const {
    std::lock_guard trava(MTrava);
    return !MEntregues.empty() || MEscreveu.load();
}

bool TDocumentosAntecipados::Entregue(const TEFD_Trecho* VfParte) const {
    std::lock_guard trava(MTrava);
    return MEntregues.count(VfParte) > 0;
}

void TDocumentosAntecipados::ColocaAposC(const std::vector<TEFD_RegistroBase*>& VfLista,
                                        std::string_view VfTerminador) {
    if (MAposC || !MCopiador.joinable()) return;
    MAposC = true;
    std::unordered_map<const TEFD_Trecho*, std::uint64_t> entregues;
    {
        std::lock_guard trava(MTrava);
        entregues = MEntregues;
    }
    // From block C's first part handed over on, every record's bytes counted: each part handed over stands where
    // the count says, those of the blocks after C are handed over there.
    std::vector<std::pair<const TEFD_Trecho*, std::uint64_t>> partes;
    std::optional<std::uint64_t> posicao;
    TEFD_LineBuilder construtor;
    for (TEFD_RegistroBase* r : VfLista) {
        const TEFD_Trecho* parte = ComoTrecho(r);
        const auto entregue = parte ? entregues.find(parte) : entregues.end();
        if (!posicao) {
            if (entregue == entregues.end()) continue;
            posicao = entregue->second;
        }
        if (parte) {
            if (entregue != entregues.end()) {
                if (entregue->second != *posicao) return;
            } else if (parte->Bytes() > 0) {
                // A part of block C not handed over goes out with the final writing, and so does what follows.
                if (parte->Codigo()[0] == 'C' || !parte->Erros.empty()) return;
                partes.emplace_back(parte, *posicao);
            }
            *posicao += parte->Bytes();
            continue;
        }
        // Past the last part of the document blocks nothing more is counted.
        if (std::string_view("CDFI").find(r->Codigo()[0]) == std::string_view::npos) break;
        try {
            r->MontaLinha(construtor);
        } catch (const EVaranex&) {
            return;
        }
        *posicao += construtor.Text().size() + VfTerminador.size();
    }
    for (const auto& [parte, lugar] : partes) Parte(*parte, lugar);
}

const std::vector<TDocumentosAntecipados::TColocada>& TDocumentosAntecipados::Conclui() {
    {
        std::lock_guard trava(MTrava);
        MFim = true;
    }
    MTem.notify_one();
    if (MCopiador.joinable()) MCopiador.join();
    if (MApoio) MApoio->Liberador.reset();
    return MColocadas;
}

void TDocumentosAntecipados::Confere() const {
    if (MApoio) MApoio->Entradas.Confere();
}

void TDocumentosAntecipados::Copia() {
    for (;;) {
        TPendente p;
        {
            std::unique_lock trava(MTrava);
            MTem.wait(trava, [&] { return !MFila.empty() || MFim; });
            if (MFila.empty()) return;
            p = std::move(MFila.front());
            MFila.pop_front();
        }
        if (MFalhou) continue;
        if (MAntesDaParte) MAntesDaParte();
        if (!CopiaParte(p)) {
            // What follows a part that could not be placed goes out with the final writing; the thread waits
            // for the end of the run as when it places them all.
            MFalhou = true;
            continue;
        }
        std::lock_guard trava(MTrava);
        MColocadas.push_back({p.Parte, p.Posicao, p.Tamanho});
    }
}

bool TDocumentosAntecipados::CopiaParte(const TPendente& VfParte) {
    std::uint64_t posicao = VfParte.Posicao;
    try {
        for (const TEFD_Trecho::TPedaco& p : VfParte.Pedacos) {
            if (p.Origem == JaNoLugar) {
                // Written there while its file was read.
                if (p.Inicio != posicao) return false;
                posicao += p.Tamanho;
                continue;
            }
            const int origem =
                p.Origem < 0 ? MCorpo.Descritor() : MApoio->Entradas.Descritor(static_cast<std::size_t>(p.Origem));
            if (origem < 0 || MSaida->CopiaEm(posicao, origem, p.Inicio, p.Tamanho) != 0) return false;
            posicao += p.Tamanho;
            if (p.Origem < 0) {
                if (!MApoio->Liberador) MApoio->Liberador.emplace(origem);
                MApoio->Liberador->Copiado(p.Inicio, p.Tamanho);
            } else if (p.Tamanho > 0) {
                ::posix_fadvise(origem, static_cast<off_t>(p.Inicio), static_cast<off_t>(p.Tamanho),
                                POSIX_FADV_DONTNEED);
            }
        }
    } catch (const std::exception&) {
        return false;  // an input that changed: the final writing tells it
    }
    return VfParte.Texto.empty() || MSaida->EscreveEm(posicao, VfParte.Texto) == 0;
}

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
                        const TCancelamento* VfCancelamento, TDocumentosAntecipados* VfAntecipados) {
    // The parts placed while the files were read, and the text of parts written there as their files were read
    // (pieces of origin JaNoLugar): gone past in that file when the writing comes to the first of them at its
    // place, which it checks before it writes anything past that place (ELugarDiferente); otherwise copied from
    // there into another file.
    // The copying thread may still be placing parts while the writing begins: it is waited for when the writing
    // comes to the first part it was handed (nothing before that place is written in the file begun early, and
    // nothing is copied from that file before it), or when the writing stops.
    std::unordered_map<const TEFD_Trecho*, const TDocumentosAntecipados::TColocada*> colocadas;
    bool concluido = !VfAntecipados;
    auto conclui = [&] {
        if (concluido) return;
        concluido = true;
        for (const TDocumentosAntecipados::TColocada& c : VfAntecipados->Conclui()) colocadas[c.Parte] = &c;
    };
    int comecada = -1;
    if (VfAntecipados && VfAntecipados->Saida() && VfAntecipados->Escreveu())
        comecada = VfAntecipados->Saida()->Descritor();
    if (comecada < 0) conclui();
    bool noLugar = comecada >= 0;
    // The parts of the blocks after C placed too, while the writing comes to them.
    struct TSemAviso {
        TEFD_Arquivo& Arquivo;
        ~TSemAviso() { Arquivo.MAntesDasLinhas = nullptr; }
    } semAviso{VfArquivo};
    if (!concluido)
        VfArquivo.MAntesDasLinhas = [&](const std::vector<TEFD_RegistroBase*>& lista) {
            if (!concluido) VfAntecipados->ColocaAposC(lista, Terminador);
        };
    TEntradasCopiadas entradas(VfLidas);
    TLiberaCorpo liberador(VfCorpo.Descritor());
    const TProdutorComCopias produtor([&](const auto& escreve, const TCopiaPedaco& copia) {
        VfArquivo.MontaArquivoEmBlocos(VfRaiz, Terminador, escreve, [&](const TEFD_Trecho& trecho) {
            if (!concluido && VfAntecipados->Entregue(&trecho)) conclui();
            if (const auto c = colocadas.find(&trecho); c != colocadas.end()) {
                copia(noLugar ? JaNoLugar : comecada, c->second->Posicao, c->second->Tamanho);
                return;
            }
            for (const TEFD_Trecho::TPedaco& p : trecho.Pedacos) {
                const int origem = p.Origem == JaNoLugar ? (noLugar ? JaNoLugar : comecada)
                                   : p.Origem < 0        ? VfCorpo.Descritor()
                                                         : entradas.Descritor(static_cast<std::size_t>(p.Origem));
                copia(origem, p.Inicio, p.Tamanho);
            }
            if (!trecho.Texto.empty()) escreve(trecho.Texto);
        });
    });
    // The body's room is not given back while the writing in the file begun early may yet give way to another
    // file, which would copy the same pieces again.
    auto copiadoQue = [&](bool liberaCorpo) -> TCopiaPedaco {
        return [&, liberaCorpo](int origem, std::uint64_t inicio, std::uint64_t tamanho) {
            if (origem == VfCorpo.Descritor()) {
                if (liberaCorpo) liberador.Copiado(inicio, tamanho);
            } else if (tamanho > 0) {
                // A stretch of an input is copied once: its pages may leave the cache, as the rest of the input's
                // did once it was read.
                ::posix_fadvise(origem, static_cast<off_t>(inicio), static_cast<off_t>(tamanho), POSIX_FADV_DONTNEED);
            }
        };
    };
    // The inputs the parts placed early were copied from, too (once the copying thread is done with them).
    const auto confere = [&] {
        conclui();
        entradas.Confere();
        if (VfAntecipados) VfAntecipados->Confere();
    };
    try {
        if (noLugar) {
            try {
                GravaArquivoSaida(*VfAntecipados->Saida(), VfAntecipados->Proxima(), produtor, confere,
                                  copiadoQue(false), BytesCopiados(*VfRaiz));
                return;
            } catch (const ELugarDiferente&) {
                noLugar = false;
            }
        }
        GravaArquivoSaida(VfSaida, VfEntradas, produtor, VfCancelamento, confere, copiadoQue(true),
                          BytesCopiados(*VfRaiz));
    } catch (const EUnificacaoCancelada&) {
        throw;
    } catch (const EVaranex&) {
        // A copy cut short by an input that changed under it is that change.
        confere();
        throw;
    }
}
