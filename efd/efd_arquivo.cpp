/*
 * Turns a record tree into the lines of the file and hands them out in order. MontaArquivoEmBlocos
 * flattens the tree into one list and drops its closers. It then inserts new closers that count
 * each block's lines, puts the root first and appends block 9, counted from that same list.
 * GeraLinhas renders the list in batches and hands out text and counts in the file's order. A
 * TEFD_Trecho stands in the list for lines rendered earlier: it is counted by its own tallies and
 * handed over in its place. Records built for an assembly are owned by MCriados, which is emptied
 * when an assembly starts and when it ends.
 */
#include "efd/efd_arquivo.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "efd/efd_bloco_0.h"
#include "efd/efd_bloco_1.h"
#include "efd/efd_bloco_9.h"
#include "efd/efd_bloco_A.h"
#include "efd/efd_bloco_B.h"
#include "efd/efd_bloco_C.h"
#include "efd/efd_bloco_D.h"
#include "efd/efd_bloco_E.h"
#include "efd/efd_bloco_F.h"
#include "efd/efd_bloco_G.h"
#include "efd/efd_bloco_H.h"
#include "efd/efd_bloco_I.h"
#include "efd/efd_bloco_K.h"
#include "efd/efd_bloco_M.h"
#include "efd/efd_bloco_P.h"
#include "util/paralelo.h"

// Closer kinds taken out of the tree's list, so that the closers the assembly builds with current
// counts are the ones that go out.
const TTEfd_RegistrosArray TiposEncerramento = {rgEFD0990, rgEFDC990, rgEFDD990, rgEFDE990,
                                                rgEFDG990, rgEFDH990, rgEFD1990, rgEFD9990,
                                                rgEFD9999, rgEFDK990, rgEFDB990};

namespace {
template <class T>
std::unique_ptr<TEFD_RegistroBase> Encerramento(long quantidade) {
    auto r = std::make_unique<T>();
    r->SetQuantidade(quantidade);
    return r;
}
}  // namespace

namespace {
// A part made apart takes the descriptor of its block's opening record (code ending in 001), with
// no child kinds, so its code is that opening code.
const TDescritorRegistro DescritoresTrecho[] = {
    {rgEFDA001, {}, &NenhumTipoRegistro}, {rgEFDC001, {}, &NenhumTipoRegistro}, {rgEFDD001, {}, &NenhumTipoRegistro},
    {rgEFDF001, {}, &NenhumTipoRegistro}, {rgEFDI001, {}, &NenhumTipoRegistro},
};
const TDescritorRegistro& DescritorTrecho(char bloco) {
    for (const TDescritorRegistro& d : DescritoresTrecho)
        if (CodigoRegistro(d.Tipo)[0] == bloco) return d;
    throw EVaranex(Formata("Bloco %s sem partes feitas à parte.", {std::string(1, bloco)}));
}
}  // namespace

TEFD_Trecho::TEFD_Trecho(char VfBloco) : TEFD_RegistroBase(DescritorTrecho(VfBloco)) {}

// Linhas grows on every call, and PorCodigo keeps codes in first-seen order. For example, C100,
// C170, C100 gives Linhas 3 and PorCodigo {C100: 2, C170: 1}.
void TEFD_Trecho::Conta(std::string_view VfCodigo) {
    ++Linhas;
    // A code of four characters is found through the codes counted last (its place in the list, checked);
    // any other by the list.
    std::uint32_t chave = 0;
    if (VfCodigo.size() == 4) {
        std::memcpy(&chave, VfCodigo.data(), 4);
        // The cached index is checked against the list's size and code, so a stale or colliding
        // entry falls back to the linear search.
        if (const std::size_t* i = MRecentes.Procura(chave); i && *i < PorCodigo.size() && PorCodigo[*i].first == VfCodigo) {
            ++PorCodigo[*i].second;
            return;
        }
    }
    std::size_t i = 0;
    while (i < PorCodigo.size() && PorCodigo[i].first != VfCodigo) ++i;
    // A new code enters with 0 and is raised to 1 by the next line.
    if (i == PorCodigo.size()) PorCodigo.emplace_back(VfCodigo, 0);
    ++PorCodigo[i].second;
    if (VfCodigo.size() == 4) MRecentes.Guarda(chave, i);
}

// The cast is tried only on codes like "C001"; a real opening record fails it and yields null.
const TEFD_Trecho* ComoTrecho(const TEFD_RegistroBase* VfRegistro) {
    // Only an opening kind can be one: the cast is tried on those alone.
    const std::string_view codigo = VfRegistro->Codigo();
    if (codigo.size() != 4 || codigo.substr(1) != "001") return nullptr;
    return dynamic_cast<const TEFD_Trecho*>(VfRegistro);
}

// The pointer stays valid until MCriados is cleared at the start or end of an assembly.
TEFD_RegistroBase* TEFD_Arquivo::Guarda(std::unique_ptr<TEFD_RegistroBase> r) {
    MCriados.push_back(std::move(r));
    return MCriados.back().get();
}

std::unique_ptr<TEFD_RegistroBase> TEFD_Arquivo::CriaEncerramento(char letra, long n) {
    switch (letra) {
        // Block 0's closer also counts 0000, which is not in the list when the closers are
        // inserted, plus itself; every other closer adds only itself. For example, block C with
        // C001, C100 and C170 gives n = 3 and C990 = 4.
        case '0': return Encerramento<TEFD_Registro_0990>(n + 2);
        case '1': return Encerramento<TEFD_Registro_1990>(n + 1);
        case 'A': return Encerramento<TEFD_Registro_A990>(n + 1);
        case 'B': return Encerramento<TEFD_Registro_B990>(n + 1);
        case 'C': return Encerramento<TEFD_Registro_C990>(n + 1);
        case 'D': return Encerramento<TEFD_Registro_D990>(n + 1);
        case 'E': return Encerramento<TEFD_Registro_E990>(n + 1);
        case 'F': return Encerramento<TEFD_Registro_F990>(n + 1);
        case 'G': return Encerramento<TEFD_Registro_G990>(n + 1);
        case 'H': return Encerramento<TEFD_Registro_H990>(n + 1);
        case 'I': return Encerramento<TEFD_Registro_I990>(n + 1);
        case 'K': return Encerramento<TEFD_Registro_K990>(n + 1);
        case 'M': return Encerramento<TEFD_Registro_M990>(n + 1);
        case 'P': return Encerramento<TEFD_Registro_P990>(n + 1);
        case '9': return Encerramento<TEFD_Registro_9990>(n + 1);
        // A letter without a closer kind gets none, and the caller inserts nothing.
        default: return nullptr;
    }
}

namespace {
// Every record below r at any depth, not counting r itself; used only to size the list up front.
std::size_t ContaDescendentes(const TEFD_RegistroBase* r) {
    std::size_t n = 0;
    if (const TEFD_ColecaoRegistros* itens = r->ItensSeExistem())
        for (const TEFD_RegistroBase* f : *itens) n += 1 + ContaDescendentes(f);
    return n;
}
}  // namespace

void TEFD_Arquivo::RemoveEncerramentos(TLista& L) const {
    L.erase(std::remove_if(L.begin(), L.end(),
                           [](const TEFD_RegistroBase* r) {
                               return std::find(TiposEncerramento.begin(), TiposEncerramento.end(), r->Reg()) !=
                                      TiposEncerramento.end();
                           }),
            L.end());
}

void TEFD_Arquivo::InsereEncerramentos(TLista& L) {
    // Where each closer goes (before the record at that position), then the list spread out in place:
    // a list of every record is large, and a second one would double it.
    std::vector<std::pair<std::size_t, TEFD_RegistroBase*>> encerramentos;
    char letra = '0';
    long n = 0;
    auto fecha = [&](std::size_t posicao) {
        if (auto e = CriaEncerramento(letra, n)) encerramentos.emplace_back(posicao, Guarda(std::move(e)));
    };
    // A block changes when the code's first character changes, so a letter that comes back later
    // gets a second closer.
    for (std::size_t i = 0; i < L.size(); ++i) {
        const char primeira = L[i]->Codigo()[0];
        if (primeira != letra) {
            fecha(i);
            letra = primeira;
            n = 0;
        }
        const TEFD_Trecho* trecho = ComoTrecho(L[i]);
        // A part made apart counts all the lines it holds, not one.
        n += trecho ? trecho->Linhas : 1;
    }
    // Closes the last block, placing its closer after every record.
    fecha(L.size());
    std::size_t origem = L.size();
    L.resize(L.size() + encerramentos.size());
    std::size_t destino = L.size();
    // Positions were recorded in ascending order, so filling from the back never overwrites an
    // unmoved record. For example, [a,b,c,d] with closers e1 at 2 and e2 at 4 becomes
    // [a,b,e1,c,d,e2].
    for (std::size_t k = encerramentos.size(); k-- > 0;) {
        while (origem > encerramentos[k].first) L[--destino] = L[--origem];
        L[--destino] = encerramentos[k].second;
    }
}

void TEFD_Arquivo::GeraBloco9(TLista& L) {
    // 9001 goes into the list before the loop below, so it is counted in its own 9900 and in the
    // total lines.
    auto* r9001 = static_cast<TEFD_Registro_9001*>(Guarda(std::make_unique<TEFD_Registro_9001>()));
    r9001->SetIndMov(0);
    L.push_back(r9001);

    // Codes are keyed by their first four bytes, so every code reaching here must have at least
    // four characters. ordem keeps first-seen order for output.
    std::unordered_map<std::uint32_t, TEFD_Registro_9900*> porCodigo;
    std::vector<TEFD_Registro_9900*> ordem;
    auto conta = [&](std::string_view codigo, long quantidade) {
        std::uint32_t chave;
        std::memcpy(&chave, codigo.data(), 4);
        auto [it, novo] = porCodigo.try_emplace(chave, nullptr);
        if (novo) {
            auto* r9900 = static_cast<TEFD_Registro_9900*>(Guarda(std::make_unique<TEFD_Registro_9900>()));
            r9900->SetRegBlc(codigo);
            r9900->SetQtdRegBlc(quantidade);
            it->second = r9900;
            ordem.push_back(r9900);
        } else {
            it->second->SetQtdRegBlc(it->second->QtdRegBlc() + quantidade);
        }
    };
    long linhas = 0;
    for (auto* r : L) {
        if (const TEFD_Trecho* trecho = ComoTrecho(r)) {
            for (const auto& [codigo, n] : trecho->PorCodigo) conta(codigo, n);
            linhas += trecho->Linhas;
        } else {
            conta(r->Codigo(), 1);
            ++linhas;
        }
    }
    L.insert(L.end(), ordem.begin(), ordem.end());
    // k is the number of distinct codes. The three 9900 records appended next are not among them,
    // hence 9900 = k + 3.
    const long k = static_cast<long>(ordem.size());
    auto acrescenta9900 = [&](std::string_view codigo, long quantidade) {
        auto* r9900 = static_cast<TEFD_Registro_9900*>(Guarda(std::make_unique<TEFD_Registro_9900>()));
        r9900->SetRegBlc(codigo);
        r9900->SetQtdRegBlc(quantidade);
        L.push_back(r9900);
    };
    acrescenta9900("9900", k + 3);
    acrescenta9900("9990", 1);
    acrescenta9900("9999", 1);
    auto* r9990 = static_cast<TEFD_Registro_9990*>(Guarda(std::make_unique<TEFD_Registro_9990>()));
    // Block 9's lines are 9001, the k + 3 records 9900, 9990 and 9999. For example, k = 10 gives
    // 16.
    r9990->SetQtdLin9(k + 6);
    L.push_back(r9990);
    auto* r9999 = static_cast<TEFD_Registro_9999*>(Guarda(std::make_unique<TEFD_Registro_9999>()));
    L.push_back(r9999);
    // linhas already covers every line up to 9001; adding k + 3 for 9900, 9990 and 9999 gives k +
    // 5. For example, linhas = 200 and k = 10 gives 215.
    r9999->SetQtdLin(linhas + k + 5);  // 9001 among the lines counted
}

namespace {
// Lines of a batch of records, made by either thread: each line followed by the terminator, where each
// record's line ends, and the records that could not be rendered with their messages.
struct TLoteLinhas {
    std::string Texto;
    // The end offset in Texto of each record in the batch, one entry even for a part made apart or
    // a failed record, which adds no text.
    std::vector<std::uint32_t> Fins;
    // Each failed record's index relative to the batch start, with its message, in ascending
    // order.
    std::vector<std::pair<std::size_t, std::string>> Erros;
};
// Records rendered per batch, and how many batch slots exist at once.
constexpr std::size_t RegistrosPorLote = 2048;
constexpr std::size_t LotesAFrente = 4;

// A record's line in the builder, or the message of why it cannot be made, naming the input line the
// record came from when it came from one.
bool Renderiza(TEFD_RegistroBase* r, const TEFD_RegistroBase* VFBase, TEFD_LineBuilder& b, std::string& erro) {
    try {
        r->MontaLinha(b);
        return true;
    } catch (const EVaranex& e) {
        erro = e.what();
        // The source file and line are named only when the base is a 0000 and ArquivoOrigem is a
        // 1-based index into its files. For example, ArquivoOrigem 2 reads Arquivos()[1].
        const auto* raiz = dynamic_cast<const TEFD_Registro_0000*>(VFBase);
        if (raiz && r->ArquivoOrigem() > 0 && r->ArquivoOrigem() <= static_cast<int>(raiz->Arquivos().size()))
            erro = Formata("%s, linha %d: %s",
                           {raiz->Arquivos()[static_cast<std::size_t>(r->ArquivoOrigem() - 1)],
                            std::int64_t{r->LinhaOrigem()}, erro});
        return false;
    }
}
}  // namespace

void TEFD_Arquivo::GeraLinhas(const TLista& L, TEFD_RegistroBase* VFBase, std::string_view terminador,
                              const TDestinoBloco& destino, const TDestinoTrecho& destinoTrecho) {
    // Records are rendered in batches on two threads (rendering reads the tree and changes nothing); here,
    // in the file's order, the lines are handed out and counted, and a record that cannot be rendered
    // stops the assembly after the lines before it (or is reported and left out, with an alert set).
    std::vector<TLoteLinhas> vagas(LotesAFrente);
    // Rounds up: 5000 records make 3 batches.
    const std::size_t lotes = (L.size() + RegistrosPorLote - 1) / RegistrosPorLote;
    EmLotesOrdenados(
        lotes, LotesAFrente,
        [&](std::size_t lote, std::size_t vaga) {
            // The builder's buffer survives across batches on the same thread, so it is allocated
            // once per thread.
            thread_local TEFD_LineBuilder construtor;  // one per thread: its room is taken once
            TLoteLinhas& v = vagas[vaga];
            // Slots are reused by later batches, so whatever a previous batch left is discarded
            // first.
            v.Texto.clear();
            v.Fins.clear();
            v.Erros.clear();
            std::string erro;
            const std::size_t fim = std::min(L.size(), (lote + 1) * RegistrosPorLote);
            for (std::size_t i = lote * RegistrosPorLote; i < fim; ++i) {
                if (ComoTrecho(L[i])) {
                    // Made already: handed over in its place.
                } else if (Renderiza(L[i], VFBase, construtor, erro)) {
                    v.Texto += construtor.Text();
                    v.Texto += terminador;
                } else {
                    v.Erros.emplace_back(i - lote * RegistrosPorLote, std::move(erro));
                }
                // One entry per record keeps Fins aligned with j in the handover, and the end of
                // the previous entry marks where this record starts.
                v.Fins.push_back(static_cast<std::uint32_t>(v.Texto.size()));
            }
        },
        [&](std::size_t lote, std::size_t vaga) {
            const TLoteLinhas& v = vagas[vaga];
            std::size_t entregue = 0, proximoErro = 0;
            for (std::size_t j = 0; j < v.Fins.size(); ++j) {
                const TEFD_RegistroBase* r = L[lote * RegistrosPorLote + j];
                if (const TEFD_Trecho* trecho = ComoTrecho(r)) {
                    const std::size_t inicio = j == 0 ? 0 : v.Fins[j - 1];
                    // Text rendered before the part made apart goes out first, which keeps the
                    // file's order.
                    if (inicio > entregue) destino(std::string_view(v.Texto).substr(entregue, inicio - entregue));
                    entregue = inicio;
                    for (const std::string& mensagem : trecho->Erros) {
                        // Without an alert handler, the first message raises after the lines
                        // before it have been handed out.
                        if (!MOnAlerta) throw EVaranex(mensagem);
                        MOnAlerta(mensagem);
                    }
                    if (destinoTrecho) destinoTrecho(*trecho);
                    else if (!trecho->Texto.empty()) destino(trecho->Texto);
                    const char bloco = r->Codigo()[0];
                    // Consecutive records of the same letter add to one entry, so the entries
                    // follow the file's order.
                    if (MLinhasPorBloco.empty() || MLinhasPorBloco.back().first != bloco)
                        MLinhasPorBloco.emplace_back(bloco, 0);
                    MLinhasPorBloco.back().second += trecho->Linhas;
                    continue;
                }
                // Errors are in ascending index order, so one cursor through them is enough.
                if (proximoErro < v.Erros.size() && v.Erros[proximoErro].first == j) {
                    const std::size_t inicio = j == 0 ? 0 : v.Fins[j - 1];
                    if (inicio > entregue) destino(std::string_view(v.Texto).substr(entregue, inicio - entregue));
                    entregue = inicio;
                    const std::string& mensagem = v.Erros[proximoErro++].second;
                    if (!MOnAlerta) throw EVaranex(mensagem);
                    MOnAlerta(mensagem);
                    continue;
                }
                const char bloco = r->Codigo()[0];
                if (MLinhasPorBloco.empty() || MLinhasPorBloco.back().first != bloco)
                    MLinhasPorBloco.emplace_back(bloco, 0);
                ++MLinhasPorBloco.back().second;
            }
            // Whatever text is left in the batch after the last part made apart or failure.
            if (v.Texto.size() > entregue) destino(std::string_view(v.Texto).substr(entregue));
        });
}

void TEFD_Arquivo::MontaArquivoEmBlocos(TEFD_RegistroBase* VFBase, std::string_view terminador,
                                        const TDestinoBloco& destino, const TDestinoTrecho& trecho) {
    MCriados.clear();
    // Moves the generation of cached line cuts, so no thread reuses a cut taken before this
    // assembly.
    InvalidaCorteDeLinhas();
    MLinhasPorBloco.clear();
    TLista L;
    {
        // One list of every record, with room for the closers and block 9 so that it never moves.
        TEFD_ColecaoRegistros todos;
        TLista reservada;
        reservada.reserve(ContaDescendentes(VFBase) + 1024);
        todos.AdotaLista(std::move(reservada));
        VFBase->ColetaFilhos(todos);
        L = todos.TomaLista();
    }
    // The order matters: closers are rebuilt before the root is prepended, which is why block 0's
    // closer adds 2. Block 9 comes last so that it counts the root and every closer.
    RemoveEncerramentos(L);
    InsereEncerramentos(L);
    L.insert(L.begin(), VFBase);
    GeraBloco9(L);
    // The list's pointers to built records become invalid at the clear below.
    if (MAntesDasLinhas) MAntesDasLinhas(L);
    GeraLinhas(L, VFBase, terminador, destino, trecho);
    MCriados.clear();
}

void TEFD_Arquivo::MontaArquivo(TEFD_RegistroBase* VFBase, const TDestinoLinha& destino) {
    // Lines never hold a line break: the blocks are cut back into lines at theirs.
    MontaArquivoEmBlocos(VFBase, "\n", [&](std::string_view bloco) {
        // Each block ends with the terminator, so each search stops at a line's end. For example,
        // "A|\nB|\n" gives "A|" and then "B|".
        for (std::size_t inicio = 0; inicio < bloco.size();) {
            const std::size_t fim = bloco.find('\n', inicio);
            destino(bloco.substr(inicio, fim - inicio));
            inicio = fim + 1;
        }
    });
}

std::vector<std::string> TEFD_Arquivo::MontaArquivo(TEFD_RegistroBase* VFBase) {
    std::vector<std::string> linhas;
    // Each line is copied, because the view handed over only lives during the call.
    MontaArquivo(VFBase, [&](std::string_view l) { linhas.emplace_back(l); });
    return linhas;
}
