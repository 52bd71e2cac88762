#include <algorithm>
#include <array>
#include <optional>
#include <sys/stat.h>
#include <unordered_set>

#include "consolidation/FuncoesVaranex.h"
#include "consolidation/fluxo.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "consolidation/verificacoes.h"
#include "efd/efd_bloco_A.h"
#include "efd/efd_bloco_C.h"
#include "efd/efd_bloco_D.h"
#include "efd/efd_bloco_F.h"
#include "efd/efd_bloco_I.h"
#include "util/paralelo.h"

// Reading the files one by one, the documents (blocks A, C, D, F and I) going out as they are read: only
// the lines of the other blocks are kept for the passes that merge them.

namespace {
// The block a line goes out in (its position in BlocosEmFluxo), or -1 when it is kept.
int BlocoDaLinha(std::string_view linha) {
    // The block by the code's first character, from a table made once of BlocosEmFluxo.
    static const std::array<std::int8_t, 256> Blocos = [] {
        std::array<std::int8_t, 256> t;
        t.fill(-1);
        for (std::size_t b = 0; b < TClassUnificaArquivo::BlocosEmFluxo.size(); ++b)
            t[static_cast<unsigned char>(TClassUnificaArquivo::BlocosEmFluxo[b])] = static_cast<std::int8_t>(b);
        return t;
    }();
    const std::string_view codigo = CodigoDaLinha(linha);
    if (codigo.empty()) return -1;
    return Blocos[static_cast<unsigned char>(codigo[0])];
}

// A block's readers by code, searched in order of code; a code's readers keep the order given.
struct TTabelaLeitores {
    std::span<const TClassUnificaArquivo::TLeitorCodigo> Leitores;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Codigos;

    std::vector<bool> Diretos;  // TClassUnificaArquivo::LeitoresDiretos

    explicit TTabelaLeitores(std::span<const TClassUnificaArquivo::TLeitorCodigo> VfLeitores) : Leitores(VfLeitores) {
        for (std::size_t k = 0; k < Leitores.size(); ++k)
            Codigos.emplace_back(CodigoCompacto(Leitores[k].Codigo), static_cast<std::uint32_t>(k));
        std::sort(Codigos.begin(), Codigos.end());
        Diretos = TClassUnificaArquivo::LeitoresDiretos(Leitores);
    }
    auto Procura(std::uint32_t codigo) const {
        auto inicio = std::lower_bound(Codigos.begin(), Codigos.end(), std::pair<std::uint32_t, std::uint32_t>{codigo, 0});
        auto fim = inicio;
        while (fim != Codigos.end() && fim->first == codigo) ++fim;
        return std::pair{inicio, fim};
    }
};

const TTabelaLeitores& TabelaDoBloco(int b) {
    static const TTabelaLeitores Tabelas[] = {
        TTabelaLeitores(TClassUnificaArquivo::LeitoresDoBloco('A')),
        TTabelaLeitores(TClassUnificaArquivo::LeitoresDoBloco('C')),
        TTabelaLeitores(TClassUnificaArquivo::LeitoresDoBloco('D')),
        TTabelaLeitores(TClassUnificaArquivo::LeitoresDoBloco('F')),
        TTabelaLeitores(TClassUnificaArquivo::LeitoresDoBloco('I')),
    };
    return Tabelas[b];
}

// Each input's size before it is read; none for what is not a regular file.
std::vector<std::optional<std::uint64_t>> TamanhosDasEntradas(const std::vector<TArquivoEntrada>& VfArquivos) {
    std::vector<std::optional<std::uint64_t>> tamanhos;
    for (const TArquivoEntrada& a : VfArquivos) {
        struct stat st {};
        const bool comum = ::stat(a.Caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        tamanhos.push_back(comum ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(st.st_size)) : std::nullopt);
    }
    return tamanhos;
}

// The order the files are read in: the largest first, so that the two threads reading them end at about
// the same time (what is not a regular file counts as empty). They are handed over in their own order.
std::vector<std::size_t> OrdemDeLeitura(const std::vector<std::optional<std::uint64_t>>& VfTamanhos) {
    std::vector<std::size_t> ordem(VfTamanhos.size());
    for (std::size_t f = 0; f < ordem.size(); ++f) ordem[f] = f;
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](std::size_t a, std::size_t b) { return VfTamanhos[a].value_or(0) > VfTamanhos[b].value_or(0); });
    return ordem;
}

// Whether a file's digest is worth making while it is read: only files of one size can have one content,
// and what is not a regular file may have any size.
std::vector<char> ResumosNecessarios(const std::vector<std::optional<std::uint64_t>>& VfTamanhos) {
    std::vector<char> necessarios(VfTamanhos.size(), 0);
    for (std::size_t f = 0; f < VfTamanhos.size(); ++f)
        for (std::size_t g = 0; g < VfTamanhos.size(); ++g)
            if (g != f && (!VfTamanhos[f] || !VfTamanhos[g] || *VfTamanhos[f] == *VfTamanhos[g])) necessarios[f] = 1;
    return necessarios;
}
}  // namespace

std::vector<bool> TClassUnificaArquivo::LeitoresDiretos(std::span<const TLeitorCodigo> VfLeitores) {
    std::vector<bool> diretos;
    for (const TLeitorCodigo& l : VfLeitores) {
        const auto mesmoCodigo = [&](const TLeitorCodigo& o) { return o.Codigo == l.Codigo; };
        const auto filho = [&](const TLeitorCodigo& o) { return !o.Leitor && o.TipoPai == l.Tipo; };
        diretos.push_back(l.Direto && !l.Leitor && !l.PorChave && l.Constroi &&
                          std::count_if(VfLeitores.begin(), VfLeitores.end(), mesmoCodigo) == 1 &&
                          std::none_of(VfLeitores.begin(), VfLeitores.end(), filho));
    }
    return diretos;
}

std::span<const TClassUnificaArquivo::TLeitorCodigo> TClassUnificaArquivo::LeitoresDoBloco(char VfBloco) {
    switch (VfBloco) {
        case 'A': return LeitoresBlocoA();
        case 'C': return LeitoresBlocoC();
        case 'D': return LeitoresBlocoD();
        case 'F': return LeitoresBlocoF();
        case 'I': return LeitoresBlocoI();
        default: return {};
    }
}

std::unique_ptr<TEFD_RegistroBase> TClassUnificaArquivo::NovaAbertura(char VfBloco) {
    switch (VfBloco) {
        case 'A': return std::make_unique<TEFD_Registro_A001>();
        case 'C': return std::make_unique<TEFD_Registro_C001>();
        case 'D': return std::make_unique<TEFD_Registro_D001>();
        case 'F': return std::make_unique<TEFD_Registro_F001>();
        case 'I': return std::make_unique<TEFD_Registro_I001>();
        default: return nullptr;
    }
}

namespace {
// A line of the blocks a file opens with (0 and A).
bool DaAbertura(std::string_view linha) {
    const std::string_view codigo = CodigoDaLinha(linha);
    return !codigo.empty() && (codigo[0] == '0' || codigo[0] == 'A');
}

// The part size the opening blocks are read in.
constexpr std::size_t ParteDaAbertura = std::size_t{1} << 20;

// The stretches of file 'VfArquivo' the output copies, from the parts its reading made.
using TPartesDoArquivo = std::array<std::unique_ptr<TEFD_Trecho>, TClassUnificaArquivo::BlocosEmFluxo.size()>;
std::vector<std::pair<std::uint64_t, std::uint64_t>> PedacosCopiados(std::size_t VfArquivo,
                                                                     const TPartesDoArquivo& VfTrechos) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> copiados;
    for (const std::unique_ptr<TEFD_Trecho>& trecho : VfTrechos)
        if (trecho)
            for (const TEFD_Trecho::TPedaco& p : trecho->Pedacos)
                if (p.Origem == static_cast<int>(VfArquivo)) copiados.emplace_back(p.Inicio, p.Tamanho);
    return copiados;
}
}  // namespace

std::vector<TClassUnificaArquivo::TEntradaLida> TClassUnificaArquivo::EntradasLidas() const {
    std::vector<TEntradaLida> lidas;
    for (std::size_t k = 0; k < MArquivos.size(); ++k)
        lidas.push_back({MArquivos[k].Caminho, k < MIdentidades.size() ? MIdentidades[k] : TEntradaLida{}.Identidade});
    return lidas;
}

void TClassUnificaArquivo::CarregaArquivosEmFluxo(const std::string& VfMatriz, const std::vector<std::string>& VfFiliais) {
    const std::size_t n = VfFiliais.size();
    MArquivos.clear();
    MArquivos.resize(n);
    for (std::size_t f = 0; f < n; ++f) MArquivos[f].Caminho = VfFiliais[f];
    MLidos.clear();
    MLidos.resize(n);
    MIdentidades.assign(n, {});
    MProgresso = {};
    MProgresso.TotalArquivos = static_cast<int>(n);
    MProgresso.TotalEtapas = EtapasDaLeitura;
    const bool matrizNaLista = n > 0 && VfFiliais.front() == VfMatriz;
    MMatriz = matrizNaLista ? &MArquivos.front() : &MMatrizSeparada;

    // The head office's opening lines come first: the documents' readers ask its layout version and
    // period. Their error waits for the files' own, which come first.
    std::exception_ptr erroCabecalho;
    try {
        if (matrizNaLista) {
            // The header records refer to these lines: they go with the tree.
            TArquivoEntrada& abertura = MAberturaMatriz;
            abertura = {};
            abertura.Caminho = VfMatriz;
            TLeituraEmPartes leitura(VfMatriz, std::size_t{1} << 16);
            MIdentidadeAbertura = leitura.Identidade();
            std::string_view linha;
            while (leitura.Proxima(linha)) {
                abertura.Acrescenta(linha, leitura.NumeroLinha());
                const std::string_view codigo = CodigoDaLinha(linha);
                if (leitura.NumeroLinha() > 1 && (codigo == "0140" || codigo.empty() || codigo[0] != '0')) break;
            }
            abertura.Conclui();
            LeCabecalhoMatriz(abertura);
        } else {
            MMatrizSeparada = CarregaArquivo(VfMatriz);
            if (MConverteUtf8 && ExaminaCodificacao(MMatrizSeparada).Tipo == TCodificacao::Utf8)
                ConverteUtf8ParaLatin1(MMatrizSeparada);
            LeCabecalhoMatriz(MMatrizSeparada);
        }
    } catch (const EUnificacaoCancelada&) {
        throw;
    } catch (...) {
        erroCabecalho = std::current_exception();
    }

    const std::vector<std::optional<std::uint64_t>> tamanhos = TamanhosDasEntradas(MArquivos);
    MResumosNecessarios = ResumosNecessarios(tamanhos);
    auto daMatriz = [&](std::size_t f) { return f == 0 && matrizNaLista; };
    // Every file's opening blocks first, then the rest of each in the files' order; only regular files read
    // as they stand can be read in two goes.
    const bool todosComuns = std::all_of(tamanhos.begin(), tamanhos.end(), [](const auto& t) { return t.has_value(); });
    const bool duasLeituras = MDuasLeituras && !MConverteUtf8 && todosComuns;
    MAberturas.clear();
    MAberturas.resize(duasLeituras ? n : 0);
    MIniciosC.reset();
    MLevadasAdiadas.assign(n, {});
    MBlocoAAntecipado = MBloco0Antecipado = false;
    MErroBloco0 = nullptr;
    if (duasLeituras)
        EmLotesOrdenados(
            OrdemDeLeitura(tamanhos),
            [&](std::size_t f, std::size_t) { LeArquivoEmFluxo(f, daMatriz(f), MLidos[f], TTrechoLeitura::Abertura); },
            [&](std::size_t f, std::size_t) {
                VerificaCancelamento(MCancelamento);
                // The lines kept of the opening stay apart (the registries read from them refer to them); those
                // of the rest follow them in the file's count.
                TArquivoLido& lido = MLidos[f];
                lido.Mantidas.Caminho = MArquivos[f].Caminho;
                MAberturas[f] = std::move(lido.Mantidas);
                lido.Mantidas = TArquivoEntrada();
                lido.Mantidas.PrimeiroIndice = MAberturas[f].QuantidadeLinhas();
            });
    const bool antecipa = duasLeituras && MAntecipacao && !erroCabecalho && AntecipaAbertura();
    MIniciosC.reset();
    if (antecipa) {
        MTamanhosC.assign(n, SemInicio);
        MPartesC.assign(n, nullptr);
        MEntreguesC = 0;
        MIniciosC = std::make_unique<std::atomic<std::uint64_t>[]>(n);
        for (std::size_t f = 0; f < n; ++f) MIniciosC[f].store(f == 0 ? MAntecipacao->Proxima() : SemInicio);
    }
    // The rest of the files in their own order, for each file's part of block C to find its place as soon as it
    // can, but that a free thread takes the one after the next when the two threads then end closer together,
    // by the bytes each file has left.
    MLidoAte.reset();
    if (duasLeituras) {
        MLidoAte = std::make_unique<std::atomic<std::uint64_t>[]>(n);
        for (std::size_t f = 0; f < n; ++f)
            MLidoAte[f].store(MLidos[f].Continuacao ? MLidos[f].Continuacao->Retomada.Posicao : UINT64_MAX);
    }
    auto porLer = [&](std::size_t f) {
        return *tamanhos[f] - std::min(*tamanhos[f], MLidoAte[f].load(std::memory_order_relaxed));
    };
    // The two threads need not read at one pace (one of them may share its core with the copying thread): once
    // both paces are known, the last files are weighed by time, and a thread much slower than the other may leave
    // them to it.
    TRitmos ritmos;
    constexpr std::size_t UltimosEquilibrados = 3;
    auto escolhe = [&](std::span<const std::size_t> aFazer) -> std::size_t {
        // Before the last files the own order: a file read before the one ahead of it has no place yet for its part
        // of block C, whose text goes to the body the while.
        if (aFazer.size() > UltimosEquilibrados) return 0;
        std::vector<std::uint64_t> custos;
        for (std::size_t f : aFazer) custos.push_back(porLer(f));
        // What the other thread has left: the files taken and not yet read.
        std::uint64_t ocupado = 0;
        double ritmoOcupado = 0;
        for (std::size_t f = 0; f < n; ++f)
            if (std::find(aFazer.begin(), aFazer.end(), f) == aFazer.end())
                if (const std::uint64_t resta = porLer(f)) {
                    ocupado += resta;
                    ritmoOcupado = ritmos.DoLote(f, MLidoAte[f].load(std::memory_order_relaxed));
                }
        const double ritmoLivre = ritmos.DestaThread();
        if (ritmoLivre > 0 && ritmoOcupado > 0)
            return LoteEquilibrado(custos, ritmoLivre, ritmoOcupado, static_cast<double>(ocupado) * ritmoOcupado);
        return aFazer.size() < 2 ? 0 : OrdemEquilibrada(custos, ocupado).front();
    };
    auto leResto = [&](std::size_t f, std::size_t) {
        if (!duasLeituras) return LeArquivoEmFluxo(f, daMatriz(f), MLidos[f], TTrechoLeitura::Tudo);
        ritmos.Comeca(f, MLidoAte[f].load(std::memory_order_relaxed));
        LeArquivoEmFluxo(f, daMatriz(f), MLidos[f], TTrechoLeitura::Resto);
        ritmos.Termina(f, *tamanhos[f]);
        MLidoAte[f].store(UINT64_MAX, std::memory_order_relaxed);
    };
    auto entregaResto = [&](std::size_t f, std::size_t) {
        TArquivoLido& lido = MLidos[f];
        if (lido.ErroDoArquivo) std::rethrow_exception(lido.ErroDoArquivo);
        if (lido.AberturaForaDeOrdem) throw TRecomeca{};
        const TArquivoRelatorio& relatorio = MRelatorio->AdotaArquivo(std::move(lido.Relatorio));
        if (daMatriz(f)) {
            if (!(MIdentidades[0] == MIdentidadeAbertura)) throw ArquivoAlterado(MArquivos[0].Caminho);
            AplicaMarcasCabecalho();
            MCodigosMatriz = std::move(lido.CodigosVistos);
        }
        const std::vector<std::uint8_t>& levadas = MLevadasAdiadas[f];
        for (std::size_t i = 0; i < levadas.size(); ++i)
            if (levadas[i]) MRelatorio->MarcaLevada(f, i, CodigoDaLinha(MAberturas[f].Linha(i)));
        MLevadasAdiadas[f] = {};
        lido.Mantidas.Caminho = MArquivos[f].Caminho;
        MArquivos[f] = std::move(lido.Mantidas);
        MProgresso.BytesLidos += relatorio.Tamanho;
        Progride(MArquivos[f].Caminho, true);
    };
    if (duasLeituras) EmLotesOrdenados(n, escolhe, leResto, entregaResto);
    else EmLotesOrdenados(OrdemDeLeitura(tamanhos), leResto, entregaResto);
    MRelatorio->VerificaEntradas();
    if (erroCabecalho) std::rethrow_exception(erroCabecalho);
}

void TClassUnificaArquivo::LeArquivoEmFluxo(std::size_t VfArquivo, bool VfDaMatriz, TArquivoLido& VfLido,
                                            TTrechoLeitura VfTrecho) {
    // The rest of a file whose opening could not be read is not read: that error stands for the file.
    if (VfTrecho == TTrechoLeitura::Resto && !VfLido.Continuacao) return;
    try {
        const std::string& caminho = MArquivos[VfArquivo].Caminho;
        TArquivoRelatorio& relatorio = VfLido.Relatorio;
        relatorio.Caminho = caminho;
        struct stat st {};
        const bool comum = ::stat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (comum)
            MIdentidades[VfArquivo] = TLeituraEmPartes::TIdentidade::De(st);
        if (!comum || MConverteUtf8) {
            // A pipe cannot be read twice, and a conversion needs the whole file known first: read whole, as
            // the passes read when nothing goes out.
            TArquivoEntrada a = CarregaArquivo(caminho);
            TCodificacaoArquivo codificacao = ExaminaCodificacao(a);
            if (MConverteUtf8 && codificacao.Tipo == TCodificacao::Utf8) {
                ConverteUtf8ParaLatin1(a);
                codificacao.Convertido = true;
            }
            relatorio.Codificacao = codificacao;
            relatorio.Tamanho = a.Conteudo->Tamanho();
            relatorio.Resumo.Acrescenta(a.Conteudo->Texto());
            for (std::size_t i = 0; i < a.QuantidadeLinhas(); ++i) {
                const std::string_view linha = a.Linha(i);
                if (!LinhaTemCodigo(linha))
                    throw EErroLeitura(caminho, static_cast<long>(i + 1), "List index out of bounds (1)");
                MRelatorio->ContaLinha(relatorio, linha);
            }
            relatorio.Avisos = VerificaArquivo(a, relatorio, VfDaMatriz);
            // Every line stays in the file kept whole.
            VfLido.Mantidas = std::move(a);
            const TArquivoEntrada& todas = VfLido.Mantidas;
            std::size_t i = 0;
            DistribuiLinhas(VfArquivo, VfLido, nullptr, [&](std::string_view& linha, long& numero) {
                if (i >= todas.QuantidadeLinhas()) return false;
                linha = todas.Linha(i);
                numero = static_cast<long>(++i);
                return true;
            });
            LeCadastros(VfArquivo, VfLido);
            return;
        }
        // The opening is read in smaller parts: what is read past it is read again with the rest.
        std::unique_ptr<TArquivoLido::TContinuacao> continuacao = std::move(VfLido.Continuacao);
        std::optional<TLeituraEmPartes> leitura;
        if (continuacao)
            leitura.emplace(caminho, MParteDaLeitura, continuacao->Retomada);
        else
            leitura.emplace(caminho, VfTrecho == TTrechoLeitura::Abertura ? std::min(MParteDaLeitura, ParteDaAbertura)
                                                                           : MParteDaLeitura);
        // A file of a size no other input has needs no digest: it is made later only if the sizes turn
        // out alike after all (a file changed as it was read).
        if (VfArquivo >= MResumosNecessarios.size() || MResumosNecessarios[VfArquivo]) {
            // Bytes the opening's reading gave the digest are not given again.
            std::uint64_t posicao = continuacao ? continuacao->Retomada.Posicao : 0;
            const std::uint64_t dado = continuacao ? continuacao->ResumoAte : 0;
            leitura->MAoLer = [&relatorio, posicao, dado](std::string_view bytes) mutable {
                const std::uint64_t pula = dado > posicao ? std::min<std::uint64_t>(dado - posicao, bytes.size()) : 0;
                posicao += bytes.size();
                relatorio.Resumo.Acrescenta(bytes.substr(static_cast<std::size_t>(pula)));
            };
        } else {
            relatorio.ResumoLido = false;
        }
        MIdentidades[VfArquivo] = leitura->Identidade();
        if (!continuacao) {
            continuacao = std::make_unique<TArquivoLido::TContinuacao>();
            continuacao->Verificacao = std::make_unique<TVerificacaoArquivo>(caminho, VfDaMatriz);
        }
        TVerificacaoArquivo& verificacao = *continuacao->Verificacao;
        TExameCodificacao& exame = continuacao->Exame;
        TContaPorCodigo porCodigo(relatorio.LinhasPorCodigo);
        DistribuiLinhas(
            VfArquivo, VfLido, &*leitura,
            [&](std::string_view& linha, long& numero) {
                if (!leitura->Proxima(linha)) return false;
                if (VfTrecho == TTrechoLeitura::Abertura && !DaAbertura(linha)) {
                    leitura->Devolve();
                    return false;
                }
                if (VfTrecho == TTrechoLeitura::Resto) {
                    if (DaAbertura(linha)) {
                        VfLido.AberturaForaDeOrdem = true;
                        return false;
                    }
                    if (MLidoAte) MLidoAte[VfArquivo].store(leitura->PosicaoLinha(), std::memory_order_relaxed);
                }
                numero = leitura->NumeroLinha();
                if (!LinhaTemCodigo(linha)) throw EErroLeitura(caminho, numero, "List index out of bounds (1)");
                MRelatorio->ContaLinha(relatorio, linha, &porCodigo);
                verificacao.Linha(numero, linha);
                exame.Linha(numero, linha);
                return true;
            });
        if (VfLido.AberturaForaDeOrdem) return;
        if (MIniciosC && VfTrecho == TTrechoLeitura::Resto) {
            // Where the next file's part goes, once this one's place is known; this one goes into its place then,
            // but when it failed (the run stops at its pass, or at its writing, where it goes as usual).
            const std::size_t blocoC = BlocosEmFluxo.find('C');
            const TEFD_Trecho* parte = VfLido.Trechos[blocoC].get();
            const std::uint64_t tamanho = parte ? parte->Bytes() : 0;
            const bool vai = parte && parte->Linhas > 0 && parte->Erros.empty() && !VfLido.Erros[blocoC];
            InformaParteC(VfArquivo, tamanho, vai ? parte : nullptr);
        }
        if (VfTrecho == TTrechoLeitura::Abertura) {
            continuacao->Retomada = leitura->Retomada();
            continuacao->ResumoAte = leitura->BytesLidos();
            Esquece(*leitura, VfArquivo, continuacao->Retomada.Posicao, PedacosCopiados(VfArquivo, VfLido.Trechos));
            VfLido.Continuacao = std::move(continuacao);
            // The registries are in the opening.
            LeCadastros(VfArquivo, VfLido);
            return;
        }
        leitura->Resto([&](std::string_view parte) { verificacao.DepoisDo9999(parte); });
        relatorio.Tamanho = leitura->BytesLidos();
        relatorio.Codificacao = exame.Resultado();
        relatorio.Avisos = verificacao.Avisos(relatorio);
        // What the reading has not yet let go of (it does as it goes): of the file's bytes only the stretches
        // the output copies are read again.
        Esquece(*leitura, VfArquivo, leitura->BytesLidos(), PedacosCopiados(VfArquivo, VfLido.Trechos));
        if (VfTrecho == TTrechoLeitura::Tudo) LeCadastros(VfArquivo, VfLido);
    } catch (...) {
        VfLido.ErroDoArquivo = std::current_exception();
    }
}

void TClassUnificaArquivo::DistribuiLinhas(std::size_t VfArquivo, TArquivoLido& VfLido, TLeituraEmPartes* VfLeitura,
                                           const std::function<bool(std::string_view&, long&)>& VfProxima) {
    const std::string& caminho = MArquivos[VfArquivo].Caminho;
    const bool daMatriz = VfArquivo == 0 && MMatriz == &MArquivos.front();
    struct TEstadoBloco {
        std::unique_ptr<TFluxoBloco> Fluxo;
        bool Parado = false;
        bool ReleTudo = false;
    };
    std::array<TEstadoBloco, BlocosEmFluxo.size()> blocos;
    TClassUnificaArquivo ajudante(*this, TAjudante{});
    // Per block, a record never read of each row whose lines may go out with no record made: it tells them.
    std::array<std::vector<std::unique_ptr<TEFD_RegistroBase>>, BlocosEmFluxo.size()> modelos;
    std::unordered_set<std::uint32_t> codigosVistos;
    TItensLinha itens;
    std::string_view linha;
    long numero = 0;
    const bool emMemoria = !VfLeitura;
    const bool copiaDoArquivo = VfLeitura && MCorpo && MCopiaDasEntradas > 0;
    const std::string_view terminador = MTerminadorCorpo;
    // Whether a line ends as the body's lines do (the usual CR LF compared with no call).
    auto terminaComoOCorpo = [&](std::string_view quebra) {
        if (quebra.size() != terminador.size()) return false;
        if (quebra.size() == 2) return quebra[0] == terminador[0] && quebra[1] == terminador[1];
        return quebra == terminador;
    };
    auto para = [&](TEstadoBloco& e) {
        e.Parado = true;
        e.Fluxo.reset();
    };
    // The records refer to the lines where they were read: before the reading moves them, the records still
    // held take copies, and every cut of a line made on them goes.
    struct TLigacao {
        TLeituraEmPartes* Leitura;
        ~TLigacao() {
            if (Leitura) Leitura->MAntesDeMover = nullptr;
        }
    } ligacao{VfLeitura};
    if (VfLeitura)
        VfLeitura->MAntesDeMover = [&] {
            for (TEstadoBloco& e : blocos)
                if (e.Fluxo) e.Fluxo->GuardaLinhas();
            InvalidaCorteDeLinhas();
            // The bytes read are not read again but for the pieces the output copies from the file: those
            // made, and the run that may yet become one, keep their pages; the rest leave the system's cache
            // before the pages of what is still to come crowd it (a file can be larger than memory).
            std::uint64_t ate = VfLeitura->PosicaoSeguinte();
            std::vector<std::pair<std::uint64_t, std::uint64_t>> copiados;
            for (TEstadoBloco& e : blocos)
                if (e.Fluxo) {
                    ate = std::min(ate, e.Fluxo->InicioDaCopiaAberta());
                    e.Fluxo->PedacosNovosDaEntrada(copiados);
                }
            Esquece(*VfLeitura, VfArquivo, ate, std::move(copiados));
        };
    while (VfProxima(linha, numero)) {
        if (numero % static_cast<long>(LinhasPorLote) == 0) VerificaCancelamento(MCancelamento);
        const int b = BlocoDaLinha(linha);
        if (b < 0) {
            // The kept lines' room taken at once as large as the rest of the file, up to 256 MB (only what they
            // fill takes memory, and the rest goes back once the file is read): it need not grow by copying what
            // it holds. Past that it grows as it must (the system may refuse to set so much aside at once).
            if (!emMemoria) {
                const std::uint64_t tamanho = VfLeitura->Identidade().Tamanho;
                const std::uint64_t resto = tamanho - std::min(tamanho, VfLeitura->PosicaoLinha());
                VfLido.Mantidas.Acrescenta(linha, numero,
                                           static_cast<std::size_t>(std::min<std::uint64_t>(resto, 256u << 20)));
            }
            continue;
        }
        const std::uint32_t codigo = CodigoCompacto(CodigoDaLinha(linha));
        if (daMatriz) codigosVistos.insert(codigo);
        TEstadoBloco& e = blocos[static_cast<std::size_t>(b)];
        if (e.Parado) continue;
        const TTabelaLeitores& tabela = TabelaDoBloco(b);
        const auto [inicio, fim] = tabela.Procura(codigo);
        if (inicio == fim) continue;  // no reader: not carried
        if (!e.Fluxo) {
            auto abertura = NovaAbertura(BlocosEmFluxo[static_cast<std::size_t>(b)]);
            const TEFD_TipoRegistro tipo = abertura->Reg();
            e.Fluxo = std::make_unique<TFluxoBloco>(ajudante, std::move(abertura), caminho, MCorpo, MTerminadorCorpo);
            if (copiaDoArquivo) e.Fluxo->MMinimoCopia = MCopiaDasEntradas;
            if (MIniciosC && BlocosEmFluxo[static_cast<std::size_t>(b)] == 'C')
                e.Fluxo->MNoLugar = [this, VfArquivo](std::uint64_t antes, std::string_view texto) {
                    return EscreveNoLugar(VfArquivo, antes, texto);
                };
            ajudante.MAtual[tipo] = e.Fluxo->Abertura();
        }
        itens.Corta(linha, true);
        const TCorteEmUso corte(itens);
        ajudante.MFluxo = ajudante.MContagem = e.Fluxo.get();
        // A line ended as the body's lines are may be taken from the file as it stands.
        if (copiaDoArquivo && terminaComoOCorpo(VfLeitura->QuebraLinha()))
            e.Fluxo->LinhaNaEntrada(linha, static_cast<int>(VfArquivo), VfLeitura->PosicaoLinha());
        try {
            for (auto k = inicio; k != fim; ++k) {
                const TLeitorCodigo& leitor = tabela.Leitores[k->second];
                const TEFD_RegistroBase* modelo = nullptr;
                if (tabela.Diretos[k->second]) {
                    auto& doBloco = modelos[static_cast<std::size_t>(b)];
                    if (doBloco.empty()) doBloco.resize(tabela.Leitores.size());
                    auto& m = doBloco[k->second];
                    if (!m) m = leitor.Constroi(ajudante, itens, leitor.Tipo);
                    modelo = m.get();
                }
                ajudante.LeNaPosicao(static_cast<int>(VfArquivo), numero, [&] {
                    if (leitor.Leitor) leitor.Leitor(ajudante, itens);
                    else if (leitor.PorChave) ajudante.LePorChave(itens, leitor);
                    else if (!modelo || !ajudante.LeDireto(itens, leitor, *modelo)) ajudante.LeFilho(itens, leitor);
                });
            }
            e.Fluxo->ContaLevada(ChaveDoCodigo(itens.Codigo()));
        } catch (const ELinhaForaDeOrdem&) {
            e.ReleTudo = true;
            para(e);
        } catch (const EUnificacaoCancelada&) {
            throw;
        } catch (...) {
            VfLido.Erros[static_cast<std::size_t>(b)] = std::current_exception();
            para(e);
        }
        if (e.Fluxo) e.Fluxo->LinhaNaEntrada({}, -1, 0);
        ajudante.MFluxo = ajudante.MContagem = nullptr;
    }
    if (!emMemoria) VfLido.Mantidas.Conclui();
    if (daMatriz) VfLido.CodigosVistos.insert(VfLido.CodigosVistos.end(), codigosVistos.begin(), codigosVistos.end());

    TArquivoRelatorio& relatorio = VfLido.Relatorio;
    auto entrega = [&](std::size_t b, TFluxoBloco& fluxo) {
        MLinhasSemRegistro.fetch_add(fluxo.LinhasSemRegistro, std::memory_order_relaxed);
        for (const auto& [codigo, n] : fluxo.Levadas) relatorio.LevadasPorCodigo[codigo] += n;
        for (const auto& [campo, n] : fluxo.Omitidos)
            MRelatorio->ValorOmitido(static_cast<int>(VfArquivo) + 1, campo, n);
        VfLido.Trechos[b] = fluxo.Conclui();
    };
    for (std::size_t b = 0; b < blocos.size(); ++b) {
        TEstadoBloco& e = blocos[b];
        if (e.Fluxo && !e.Parado) entrega(b, *e.Fluxo);
        e.Fluxo.reset();
        if (!e.ReleTudo) continue;
        // Lines out of the order the block can go out in: the block is read again whole.
        try {
            const char letra = BlocosEmFluxo[b];
            TArquivoEntrada linhas;
            if (emMemoria) {
                const TArquivoEntrada& todas = VfLido.Mantidas;
                linhas.Caminho = caminho;
                for (std::size_t i = 0; i < todas.QuantidadeLinhas(); ++i)
                    if (BlocoDaLinha(todas.Linha(i)) == static_cast<int>(b))
                        linhas.Acrescenta(todas.Linha(i), todas.NumeroLinha(i));
                linhas.Conclui();
            } else {
                linhas = ReleLinhasDoBloco(VfArquivo, letra);
            }
            TClassUnificaArquivo leitor(*this, TAjudante{});
            TArvore<TEFD_RegistroBase> abertura(NovaAbertura(letra).release());
            leitor.MAtual[abertura->Reg()] = abertura.get();
            TFluxoBloco saida(leitor, NovaAbertura(letra), caminho, MCorpo, MTerminadorCorpo);
            leitor.MContagem = &saida;
            leitor.PercorreLinhas(linhas, VfArquivo, LeitoresDoBloco(letra));
            leitor.MContagem = nullptr;
            saida.RenderizaArvore(*abertura);
            entrega(b, saida);
        } catch (const EUnificacaoCancelada&) {
            throw;
        } catch (...) {
            VfLido.Erros[b] = std::current_exception();
        }
    }
}

void TClassUnificaArquivo::InformaParteC(std::size_t VfArquivo, std::uint64_t VfTamanho, const TEFD_Trecho* VfParte) {
    std::lock_guard trava(MTravaInicios);
    MTamanhosC[VfArquivo] = VfTamanho;
    MPartesC[VfArquivo] = VfParte;
    for (std::size_t f = 1; f < MTamanhosC.size(); ++f) {
        const std::uint64_t antes = MIniciosC[f - 1].load(std::memory_order_relaxed);
        if (antes == SemInicio || MTamanhosC[f - 1] == SemInicio) break;
        MIniciosC[f].store(antes + MTamanhosC[f - 1], std::memory_order_release);
    }
    // The parts whose place is now known, in the files' order.
    for (; MEntreguesC < MTamanhosC.size() && MTamanhosC[MEntreguesC] != SemInicio; ++MEntreguesC) {
        const std::uint64_t inicio = MIniciosC[MEntreguesC].load(std::memory_order_relaxed);
        if (inicio == SemInicio) break;
        if (MPartesC[MEntreguesC]) MAntecipacao->Parte(*MPartesC[MEntreguesC], inicio);
    }
}

std::optional<std::uint64_t> TClassUnificaArquivo::EscreveNoLugar(std::size_t VfArquivo, std::uint64_t VfAntes,
                                                                  std::string_view VfTexto) {
    const std::uint64_t inicio = MIniciosC[VfArquivo].load(std::memory_order_acquire);
    if (inicio == SemInicio || !MAntecipacao->EscreveEm(inicio + VfAntes, VfTexto)) return std::nullopt;
    return inicio + VfAntes;
}

bool TClassUnificaArquivo::AntecipaAbertura() {
    const std::size_t blocoA = BlocosEmFluxo.find('A');
    for (const TArquivoLido& lido : MLidos)
        if (lido.ErroDoArquivo || lido.Erros[blocoA] || !lido.Continuacao) return false;
    UnificaBlocoA();
    MBlocoAAntecipado = true;
    MAntecipando = true;
    try {
        UnificaBloco0();
    } catch (const EUnificacaoCancelada&) {
        MAntecipando = false;
        throw;
    } catch (...) {
        MErroBloco0 = std::current_exception();
    }
    MAntecipando = false;
    MBloco0Antecipado = true;
    if (MErroBloco0) return false;
    for (TEFD_RegistroBase* r : MMesclados) OrdenaSeDeVariosArquivos(*r);
    return MAntecipacao->Comeca(*Raiz());
}

void TClassUnificaArquivo::Esquece(TLeituraEmPartes& VfLeitura, std::size_t VfArquivo, std::uint64_t VfAte,
                                   std::vector<std::pair<std::uint64_t, std::uint64_t>> VfMantidos) {
    VfLeitura.Esquece(VfAte, std::move(VfMantidos));
    if (MAoEsquecer) MAoEsquecer(VfArquivo, VfLeitura.EsquecidoAte());
}

TArquivoEntrada TClassUnificaArquivo::ReleLinhasDoBloco(std::size_t VfArquivo, char VfBloco) {
    const std::string& caminho = MArquivos[VfArquivo].Caminho;
    auto mudou = [&] { return ArquivoAlterado(caminho); };
    if (MAntesDeReler) MAntesDeReler(caminho);
    TLeituraEmPartes leitura(caminho);
    if (!(leitura.Identidade() == MIdentidades[VfArquivo])) throw mudou();
    TArquivoEntrada linhas;
    linhas.Caminho = caminho;
    const int b = static_cast<int>(BlocosEmFluxo.find(VfBloco));
    std::string_view linha;
    while (leitura.Proxima(linha)) {
        if (leitura.NumeroLinha() % static_cast<long>(LinhasPorLote) == 0) VerificaCancelamento(MCancelamento);
        if (BlocoDaLinha(linha) == b) linhas.Acrescenta(linha, leitura.NumeroLinha());
    }
    leitura.Resto([](std::string_view) {});
    if (leitura.BytesLidos() != MIdentidades[VfArquivo].Tamanho) throw mudou();
    linhas.Conclui();
    return linhas;
}

void TClassUnificaArquivo::JuntaPartes(char VfBloco, TEFD_RegistroBase& VfAbertura) {
    const std::size_t b = BlocosEmFluxo.find(VfBloco);
    for (TArquivoLido& lido : MLidos)
        if (lido.Erros[b]) std::rethrow_exception(lido.Erros[b]);
    std::vector<TEFD_RegistroBase*> filhos = VfAbertura.Itens().TomaLista();
    for (TArquivoLido& lido : MLidos) {
        std::unique_ptr<TEFD_Trecho>& trecho = lido.Trechos[b];
        if (!trecho || (trecho->Linhas == 0 && trecho->Erros.empty())) continue;
        trecho->SetRegistroPai(&VfAbertura);
        filhos.push_back(trecho.release());
    }
    VfAbertura.Itens().AdotaLista(std::move(filhos));
}
