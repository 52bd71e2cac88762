// The documents going out as each file is read: the same lines as the whole tree gives, also when a
// file's lines are out of the order they can go out in, nothing of them held in the tree, and the body
// of the output never left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "apoio/apoio_testes.h"
#include "bench/gerador.h"
#include "consolidation/corpo.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_arquivo.h"
#include "efd/efd_bloco_C.h"
#include "efd/efd_bloco_C_varejo.h"
#include "efd/efd_registro_carregado.h"
#include "util/erros.h"

namespace {

using Linhas = std::vector<std::string>;
using apoio::TPastaTemporaria;

const std::string Chave(44, '3');
std::string C100(const std::string& numero) {
    return "|C100|0|1|PART01|55|00|1|" + numero + "|" + Chave +
           "|05012024|06012024|1000,00|0|0,00|0,00|1000,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|6,50|30,00|0,00|0,00|";
}
std::string C170(const std::string& item) {
    return "|C170|1|" + item +
           "|DESCRICAO|2,00000|UN|100,00|0,00|0|000|5102||0,00|18,00|0,00|0,00|0,00|0,00|0|||0,00|0,00|0,00|"
           "01|100,00|1,6500|||1,65|01|100,00|7,6000|||7,60|1.1.01|";
}
const std::string C400 = "|C400|2D|MODELO|FAB123|1|";
const std::string C405 = "|C405|15012024|10|250|12345|1000,50|200,00|";

// A part's lines per code, in the order each code first came, however the codes alternate (sixty codes, more
// than the slots of the last ones counted, and codes of other lengths).
TEST(TrechoDoBloco, LinesCountedPerCodeInTheOrderTheyCame) {
    TEFD_Trecho trecho('C');
    std::vector<std::string> codigos = {"C1", "C10000"};
    for (int i = 0; i < 60; ++i) codigos.push_back("C" + std::to_string(100 + i));
    std::vector<long> esperados(codigos.size(), 0);
    std::vector<std::string> primeiros;
    std::uint32_t semente = 7;
    for (int i = 0; i < 20000; ++i) {
        semente = semente * 1664525u + 1013904223u;
        // Runs of one code, and jumps among a few or among all.
        const std::size_t k = (semente >> 8) % (i % 3 == 0 ? codigos.size() : 5);
        for (int vezes = 0; vezes <= static_cast<int>((semente >> 20) % 3); ++vezes) {
            trecho.Conta(codigos[k]);
            if (esperados[k]++ == 0) primeiros.push_back(codigos[k]);
        }
    }
    long total = 0;
    std::vector<std::string> vistos;
    for (const auto& [codigo, n] : trecho.PorCodigo) {
        const auto k = static_cast<std::size_t>(std::find(codigos.begin(), codigos.end(), codigo) - codigos.begin());
        ASSERT_LT(k, codigos.size()) << codigo;
        EXPECT_EQ(n, esperados[k]) << codigo;
        vistos.push_back(codigo);
        total += n;
    }
    EXPECT_EQ(total, trecho.Linhas);
    EXPECT_EQ(vistos, primeiros);
    EXPECT_EQ(vistos.size(), codigos.size());
}

Linhas Com(Linhas a, const Linhas& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A head office whose block C goes back to an earlier document: a C170 after the C400 of its establishment,
// and one after the next establishment's C010 (both go under the last C100 of the file).
Linhas MatrizForaDeOrdem() {
    return Com(apoio::CabecalhoMatriz(),
               {"|0140|E1|EMPRESA MODELO LTDA|11222333000181|SP|123|3550308|||", "|0990|6|", "|C001|0|",
                "|C010|11222333000181|2|", C100("1"), C170("A"), C400, C405, C170("B"), "|C010|11222333000262|2|",
                C170("C"), C100("2"), C170("D"), "|C990|12|", "|9999|20|"});
}

std::vector<std::string> LinhasDoArquivo(const std::string& caminho) { return apoio::LeLinhasCrLf(caminho); }

std::vector<std::string> NomesNaPasta(const std::filesystem::path& pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

// A branch whose block C mixes lines that go out as they stand with one that does not (an amount with no
// decimals), a code no layout has and a line break of another kind; a byte-order mark first.
std::string FilialMisturada() {
    std::string c100 = C100("9");
    c100.replace(c100.find("|1000,00|"), 9, "|1000|");
    std::string bytes = "\xEF\xBB\xBF";
    for (const auto& l : Com(apoio::CabecalhoMatriz(),
                             {"|0140|E2|FILIAL|11222333000262|SP|123|3550308|||", "|0990|6|", "|A001|1|", "|A990|2|",
                              "|C001|0|", "|C010|11222333000262|2|", C100("7"), C170("A"), C170("B"), c100, C170("C"),
                              "|C420|NAO EXISTE|", C170("D"), C100("8"), C170("E")}))
        bytes += l + "\r\n";
    bytes += C170("F") + "\n" + C170("G") + "\r\n|C990|14|\r\n|9999|25|\r\n";
    return bytes;
}

// The pieces of the tree's parts, in the tree's order.
std::vector<TEFD_Trecho::TPedaco> PedacosDaArvore(TEFD_RegistroBase& raiz) {
    std::vector<TEFD_Trecho::TPedaco> pedacos;
    for (const TEFD_RegistroBase* bloco : raiz.Itens())
        if (const TEFD_ColecaoRegistros* partes = bloco->ItensSeExistem())
            for (const TEFD_RegistroBase* parte : *partes)
                if (const TEFD_Trecho* t = ComoTrecho(parte))
                    pedacos.insert(pedacos.end(), t->Pedacos.begin(), t->Pedacos.end());
    return pedacos;
}

// The pieces of the tree's parts, by where they are: the body (-1) or an input.
std::map<int, int> PedacosPorOrigem(TEFD_RegistroBase& raiz) {
    std::map<int, int> n;
    for (const auto& pedaco : PedacosDaArvore(raiz)) ++n[pedaco.Origem];
    return n;
}

}  // namespace

// Lines that go out exactly as they stand in a file read in pieces are copied from it when the output is
// written; the others go through the body file. Every run taken from the inputs here, however short: the
// same lines as the whole tree gives.
TEST(Fluxo, LinesThatStandAsTheyGoOutAreCopiedFromTheirFile) {
    TPastaTemporaria p;
    const std::string matriz = apoio::DirExemplos() + "/matriz.txt";
    const std::vector<std::string> arquivos = {matriz, p.GravaBytes("filial.txt", FilialMisturada()),
                                               p.Grava("fora.txt", MatrizForaDeOrdem()),
                                               apoio::DirExemplos() + "/filial-recife.txt"};
    const auto esperado = apoio::Consolida(matriz, {arquivos.begin() + 1, arquivos.end()});
    ASSERT_NE(std::find(esperado.begin(), esperado.end(), C100("9")), esperado.end());
    TCorpoDaSaida corpo(p / "saida.txt");
    TClassUnificaArquivo unifica;
    unifica.MEmFluxo = true;
    unifica.MCorpo = [&](std::string_view bytes) { return corpo.Acrescenta(bytes); };
    unifica.MCopiaDasEntradas = 1;
    auto raiz = unifica.GeraRegistros(matriz, arquivos);
    const auto pedacos = PedacosPorOrigem(*raiz);
    EXPECT_GT(pedacos.count(-1), 0u) << "no line went through the body";
    for (int k : {0, 1, 3}) EXPECT_GT(pedacos.count(k), 0u) << "nothing copied from input " << k;
    EXPECT_EQ(pedacos.count(2), 0u) << "a block read again whole is copied from its file";
    corpo.Confere();
    TEFD_Arquivo arquivo;
    GravaSaidaComCorpo(p / "saida.txt", arquivos, raiz.get(), arquivo, corpo, unifica.EntradasLidas());
    EXPECT_EQ(LinhasDoArquivo(p / "saida.txt"), esperado);
    // The room taken in advance for the pieces copied is all within the file: nothing allocated past its end.
    struct stat st {};
    ASSERT_EQ(::stat((p / "saida.txt").c_str(), &st), 0);
    EXPECT_LE(static_cast<std::uint64_t>(st.st_blocks) * 512,
              (static_cast<std::uint64_t>(st.st_size) + 4095) / 4096 * 4096 + static_cast<std::uint64_t>(st.st_blksize));
}

namespace {
// Whether each page of the file is in the system's cache.
std::vector<bool> PaginasNoCache(const std::string& caminho) {
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size == 0) {
        if (fd >= 0) ::close(fd);
        return {};
    }
    const auto tamanho = static_cast<std::size_t>(st.st_size);
    void* mapa = ::mmap(nullptr, tamanho, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapa == MAP_FAILED) return {};
    const long pagina = ::sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> v((tamanho + static_cast<std::size_t>(pagina) - 1) / static_cast<std::size_t>(pagina));
    const bool ok = ::mincore(mapa, tamanho, v.data()) == 0;
    ::munmap(mapa, tamanho);
    std::vector<bool> no;
    if (ok)
        for (unsigned char c : v) no.push_back((c & 1) != 0);
    return no;
}

// Puts the file on the disk and reads it back from there, so that its pages are in the cache as a reading
// leaves them (not as the writing did), and may leave it.
void GravaNoDiscoELe(const std::string& caminho) {
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fsync(fd), 0);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    char buf[1 << 16];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
    ::close(fd);
}
}  // namespace

// Once a file is read, its pages leave the system's cache but those of the stretches the output copies from
// it, which leave once copied: a set larger than memory does not crowd the cache with bytes not read again.
// Advice the system takes on a disk; where it keeps every page whatever it is told, the test says so and
// stops.
TEST(Fluxo, AFilesPagesLeaveTheSystemsCacheOnceReadForTheLastTime) {
    TPastaTemporaria p;
    {
        const std::string teste = p.GravaBytes("teste.bin", std::string(1 << 16, 'x'));
        GravaNoDiscoELe(teste);
        const int fd = ::open(teste.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
        const std::vector<bool> paginas = PaginasNoCache(teste);
        if (paginas.empty() || std::count(paginas.begin(), paginas.end(), true) > 0)
            GTEST_SKIP() << "the file system of " << p.Caminho() << " keeps its pages in the cache when told not to";
    }
    // Runs of lines that go out as they stand (copied) between runs that do not (an amount with no decimals).
    std::string mudado = C100("8");
    mudado.replace(mudado.find("|1000,00|"), 9, "|1000|");
    Linhas linhas = Com(apoio::CabecalhoMatriz(), {"|0140|E2|FILIAL|11222333000262|SP|123|3550308|||", "|0990|6|",
                                                  "|C001|0|", "|C010|11222333000262|2|"});
    for (int trecho = 0; trecho < 5; ++trecho)
        for (int k = 0; k < (trecho % 2 == 0 ? 150 : 2000); ++k) {
            if (trecho % 2 == 0) {
                linhas.push_back(C100(std::to_string(trecho * 1000 + k)));
                linhas.push_back(C170("A"));
            } else {
                linhas.push_back(mudado);
            }
        }
    linhas.push_back("|C990|" + std::to_string(linhas.size() - apoio::CabecalhoMatriz().size() - 1) + "|");
    linhas.push_back("|9999|" + std::to_string(linhas.size() + 1) + "|");
    const std::string matriz = apoio::DirExemplos() + "/matriz.txt";
    const std::string filial = p.Grava("filial.txt", linhas);
    GravaNoDiscoELe(filial);

    TCorpoDaSaida corpo(p / "saida.txt");
    TClassUnificaArquivo unifica;
    unifica.MEmFluxo = true;
    unifica.MCorpo = [&](std::string_view bytes) { return corpo.Acrescenta(bytes); };
    unifica.MCopiaDasEntradas = 8192;
    // Read in small parts, the file's pages are let go of while it is read, not only at its end.
    unifica.MParteDaLeitura = std::size_t{64} << 10;
    std::vector<std::pair<std::uint64_t, std::vector<bool>>> enquantoLia;
    unifica.MAoEsquecer = [&](std::size_t arquivo, std::uint64_t ate) {
        if (arquivo == 1) enquantoLia.emplace_back(ate, PaginasNoCache(filial));
    };
    auto raiz = unifica.GeraRegistros(matriz, {matriz, filial});
    std::vector<std::pair<std::uint64_t, std::uint64_t>> copiados;
    for (const auto& pedaco : PedacosDaArvore(*raiz))
        if (pedaco.Origem == 1) copiados.emplace_back(pedaco.Inicio, pedaco.Tamanho);
    ASSERT_EQ(copiados.size(), 3u) << "the three runs that stand as written are copied";

    // The pages before 'ate' as the cache held them: those of the stretches copied all there, of the others at
    // most a tenth. The system drops whole groups of pages only (as it read them in): a group that reaches
    // into a stretch kept stays whole, so a few pages beside each stretch kept may stay.
    const auto pagina = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    auto confere = [&](const std::vector<bool>& paginas, std::uint64_t ate, const std::string& quando) {
        std::size_t copiadas = 0, naoCopiadas = 0, ficaram = 0;
        for (std::size_t k = 0; k < paginas.size() && (k + 1) * pagina <= ate; ++k) {
            const std::uint64_t inicio = k * pagina, fim = inicio + pagina;
            const bool todaCopiada = std::any_of(copiados.begin(), copiados.end(), [&](const auto& c) {
                return c.first <= inicio && fim <= c.first + c.second;
            });
            const bool nadaCopiado = std::none_of(copiados.begin(), copiados.end(), [&](const auto& c) {
                return c.first < fim && inicio < c.first + c.second;
            });
            if (todaCopiada) {
                ++copiadas;
                EXPECT_TRUE(paginas[k]) << quando << ": page " << k << " of a stretch copied left the cache";
            } else if (nadaCopiado) {
                ++naoCopiadas;
                if (paginas[k]) ++ficaram;
            }
        }
        EXPECT_GT(naoCopiadas, 20u) << quando;
        EXPECT_LT(ficaram * 10, naoCopiadas) << quando << ": " << ficaram << " of " << naoCopiadas
                                             << " pages not copied stayed";
        return copiadas;
    };
    const std::vector<bool> paginas = PaginasNoCache(filial);
    ASSERT_FALSE(paginas.empty());
    const std::uint64_t tamanho = std::filesystem::file_size(filial);
    EXPECT_GT(confere(paginas, (paginas.size() - 1) * pagina, "once read"), 20u);
    // While it was read: the last time before its end, past its middle.
    std::size_t antesDoFim = 0;
    for (const auto& [ate, noCache] : enquantoLia)
        if (ate < tamanho) ++antesDoFim;
    ASSERT_GE(antesDoFim, 4u) << "nothing let go of before the file's end";
    const auto& [ate, noCache] = enquantoLia[antesDoFim - 1];
    EXPECT_GT(ate, tamanho / 2);
    confere(noCache, ate, "while read, up to " + std::to_string(ate));

    // What is copied comes out the same, wherever it is read from; once copied, those pages leave too.
    corpo.Confere();
    TEFD_Arquivo arquivo;
    GravaSaidaComCorpo(p / "saida.txt", {matriz, filial}, raiz.get(), arquivo, corpo, unifica.EntradasLidas());
    const std::vector<bool> depois = PaginasNoCache(filial);
    ASSERT_EQ(depois.size(), paginas.size());
    EXPECT_LT(static_cast<std::size_t>(std::count(depois.begin(), depois.end(), true)) * 10, depois.size())
        << "pages still in the cache once the output is written";
    EXPECT_EQ(LinhasDoArquivo(p / "saida.txt"), apoio::Consolida(matriz, {filial}));
}

// An input copied from that is no longer as it was read (size, or modification time) stops the writing with
// nothing written: an existing target keeps its bytes.
TEST(Fluxo, AnInputChangedBeforeItIsCopiedFromStopsTheWriting) {
    const std::string mensagem = "\" foi alterado enquanto a unificação o lia (tamanho ou data de modificação "
                                 "mudaram entre duas leituras); unifique de novo.";
    const struct {
        const char* Caso;
        void (*Altera)(const std::string& caminho);
    } casos[] = {
        {"bytes added", [](const std::string& c) { std::ofstream(c, std::ios::app) << "|9999|1|\r\n"; }},
        {"same size, later time",
         [](const std::string& c) {
             struct stat st {};
             ASSERT_EQ(::stat(c.c_str(), &st), 0);
             const timeval tempos[2] = {{st.st_atim.tv_sec, 0}, {st.st_mtim.tv_sec + 5, 0}};
             ASSERT_EQ(::utimes(c.c_str(), tempos), 0);
         }},
        {"removed", [](const std::string& c) { std::filesystem::remove(c); }},
    };
    for (const auto& c : casos) {
        TPastaTemporaria p;
        const std::string matriz = p.GravaBytes("matriz.txt", apoio::LeBytes(apoio::DirExemplos() + "/matriz.txt"));
        const std::string filial = p.GravaBytes("filial.txt", FilialMisturada());
        const std::string destino = p.GravaBytes("saida.txt", "anterior");
        auto corpoNoEscopo = std::make_unique<TCorpoDaSaida>(destino);
        TCorpoDaSaida& corpo = *corpoNoEscopo;
        TClassUnificaArquivo unifica;
        unifica.MEmFluxo = true;
        unifica.MCorpo = [&](std::string_view bytes) { return corpo.Acrescenta(bytes); };
        unifica.MCopiaDasEntradas = 1;
        auto raiz = unifica.GeraRegistros(matriz, {matriz, filial});
        ASSERT_GT(PedacosPorOrigem(*raiz).count(1), 0u) << c.Caso;
        c.Altera(filial);
        TEFD_Arquivo arquivo;
        try {
            GravaSaidaComCorpo(destino, {matriz, filial}, raiz.get(), arquivo, corpo, unifica.EntradasLidas());
            ADD_FAILURE() << c.Caso << ": written from a file that changed";
        } catch (const EVaranex& e) {
            EXPECT_EQ(std::string(e.what()), "O arquivo \"" + filial + mensagem) << c.Caso;
        }
        EXPECT_EQ(apoio::LeBytes(destino), "anterior") << c.Caso;
        // Nothing left beside them once the body goes.
        corpoNoEscopo.reset();
        std::vector<std::string> ficam{"matriz.txt", "saida.txt"};
        if (std::filesystem::exists(filial)) ficam.insert(ficam.begin(), "filial.txt");
        EXPECT_EQ(NomesNaPasta(p.Caminho()), ficam) << c.Caso;
    }
}

TEST(Fluxo, LinesOutOfOrderGoWhereTheWholeTreePutsThem) {
    TPastaTemporaria p;
    const std::string matriz = p.Grava("matriz.txt", MatrizForaDeOrdem());
    const std::string filial = p.Grava("filial.txt", MatrizForaDeOrdem());
    // The whole tree (and, inside Consolida, the in-memory parts) against the command's output file.
    const auto esperado = apoio::Consolida(matriz, {filial});
    const auto c100 = std::find(esperado.begin(), esperado.end(), C100("1"));
    ASSERT_NE(c100, esperado.end());
    // The late items follow the first document's own item, before the C400.
    EXPECT_EQ((c100 + 2)->substr(0, 10), "|C170|1|B|");
    EXPECT_EQ((c100 + 3)->substr(0, 10), "|C170|1|C|");
    const auto r = apoio::ExecutaCli({matriz, filial, "-o", p / "saida.txt", "-q"});
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    EXPECT_EQ(LinhasDoArquivo(p / "saida.txt"), esperado);
}

TEST(Fluxo, AFileChangedBeforeItsSecondReadingStopsTheRun) {
    TPastaTemporaria p;
    const std::string matriz = p.Grava("matriz.txt", MatrizForaDeOrdem());
    TClassUnificaArquivo unifica;
    unifica.MEmFluxo = true;
    unifica.MAntesDeReler = [](const std::string& caminho) { std::ofstream(caminho, std::ios::app) << "|9999|1|\r\n"; };
    try {
        unifica.GeraRegistros(matriz, {matriz});
        FAIL() << "a file changed between its readings was consolidated";
    } catch (const EVaranex& e) {
        EXPECT_EQ(std::string(e.what()),
                  "O arquivo \"" + matriz +
                      "\" foi alterado enquanto a unificação o lia (tamanho ou data de modificação mudaram entre duas "
                      "leituras); unifique de novo.");
    }
}

TEST(Fluxo, TheTreeHoldsOnlyPartsOfTheDocumentBlocks) {
    TClassUnificaArquivo unifica;
    unifica.MEmFluxo = true;
    const std::string matriz = apoio::DirExemplos() + "/matriz.txt";
    const std::vector<std::string> arquivos = {matriz, apoio::DirExemplos() + "/filial-campinas.txt",
                                               apoio::DirExemplos() + "/filial-recife.txt"};
    auto raiz = unifica.GeraRegistros(matriz, arquivos);
    long linhasC = 0;
    for (const TEFD_RegistroBase* bloco : raiz->Itens()) {
        const char letra = bloco->Codigo()[0];
        if (std::string_view("ACDFI").find(letra) == std::string_view::npos) continue;
        // One part per file that has lines of the block (the examples have none of block I).
        EXPECT_EQ(bloco->QuantidadeFilhos(), letra == 'I' ? 0 : 3) << letra;
        if (!bloco->ItensSeExistem()) continue;
        for (const TEFD_RegistroBase* parte : *bloco->ItensSeExistem()) {
            const TEFD_Trecho* trecho = ComoTrecho(parte);
            ASSERT_NE(trecho, nullptr) << letra << ": a record of the block is held in the tree";
            EXPECT_EQ(trecho->QuantidadeFilhos(), 0);
            if (letra == 'C') linhasC += trecho->Linhas;
        }
    }
    EXPECT_EQ(linhasC, 27) << "the examples' block C lines, openings and closers left out";
}

TEST(Fluxo, TheBodyOfTheOutputIsNeverLeftBehind) {
    TPastaTemporaria p;
    const std::string ex = apoio::DirExemplos();
    const struct {
        const char* Caso;
        std::vector<std::string> Entradas;
        int Saida;
    } casos[] = {
        {"written", {ex + "/matriz.txt", ex + "/filial-campinas.txt"}, 0},
        {"a branch that cannot be read",
         {ex + "/matriz.txt", ex + "/filial-campinas.txt", (p / "nao-existe.txt")},
         1},
        {"an error in a document block",
         {ex + "/matriz.txt", p.Grava("ruim.txt", Com(apoio::CabecalhoMatriz(), {"|C001|0|", "|C100|0|1|"}))},
         1},
    };
    for (const auto& c : casos) {
        TPastaTemporaria destino;
        auto argumentos = c.Entradas;
        argumentos.insert(argumentos.end(), {"-o", destino / "saida.txt", "-q"});
        const auto r = apoio::ExecutaCli(argumentos);
        EXPECT_EQ(r.Saida, c.Saida) << c.Caso << ": " << r.Stderr;
        EXPECT_EQ(NomesNaPasta(destino.Caminho()),
                  c.Saida == 0 ? std::vector<std::string>{"saida.txt"} : std::vector<std::string>{})
            << c.Caso;
    }
}

// Inputs that can be read only once (named pipes) are read whole, the head office's too: the same bytes out.
TEST(Fluxo, InputsThatCanBeReadOnlyOnceGiveTheSameFile) {
    TPastaTemporaria p;
    const std::string ex = apoio::DirExemplos();
    const std::vector<std::string> arquivos = {ex + "/matriz.txt", ex + "/filial-campinas.txt"};
    const auto r = apoio::ExecutaCli({arquivos[0], arquivos[1], "-o", p / "comum.txt", "-q"});
    ASSERT_EQ(r.Saida, 0) << r.Stderr;
    for (std::size_t k = 0; k < arquivos.size(); ++k) {
        TPastaTemporaria q;
        const std::string fifo = q / "entrada.txt";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // The pipe has its writer before the command opens it (a pipe with none reads as empty): a reader held
        // here lets the writer's end open at once; what it writes waits in the pipe for the command. Neither end
        // goes to the command (a writer's end there would never let it see the end of the pipe).
        const int leitorRetido = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(leitorRetido, 0);
        const int fimDeEscrita = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fimDeEscrita, 0);
        std::thread escritor([&] {
            const std::string bytes = apoio::LeBytes(arquivos[k]);
            for (std::size_t feito = 0; feito < bytes.size();) {
                const ssize_t n = ::write(fimDeEscrita, bytes.data() + feito, bytes.size() - feito);
                if (n <= 0) break;
                feito += static_cast<std::size_t>(n);
            }
            ::close(fimDeEscrita);
        });
        auto entradas = arquivos;
        entradas[k] = fifo;
        const auto s = apoio::ExecutaCli({entradas[0], entradas[1], "-o", q / "saida.txt", "-q"});
        escritor.join();
        ::close(leitorRetido);
        EXPECT_EQ(s.Saida, 0) << k << ": " << s.Stderr;
        EXPECT_EQ(apoio::LeBytes(q / "saida.txt"), apoio::LeBytes(p / "comum.txt")) << "pipe in place of file " << k;
    }
}

// What the report tells of each file (lines carried per block, not carried per code, values left out, merges)
// does not depend on how the documents were read.
TEST(Fluxo, TheReportIsTheSameReadWholeOrAsTheDocumentsGoOut) {
    TPastaTemporaria p;
    const std::string ex = apoio::DirExemplos();
    const std::string foraDeOrdem = p.Grava("fora.txt", MatrizForaDeOrdem());
    const std::vector<std::vector<std::string>> casos = {
        {ex + "/matriz.txt", ex + "/filial-campinas.txt", ex + "/filial-recife.txt"},
        {foraDeOrdem, foraDeOrdem},
    };
    for (const auto& arquivos : casos) {
        auto relatorio = [&](bool emFluxo) {
            TClassUnificaArquivo unifica;
            unifica.MEmFluxo = emFluxo;
            unifica.MTerminadorCorpo = "\n";
            unifica.GeraRegistros(arquivos.front(), arquivos);
            return unifica.Relatorio().Texto();
        };
        const std::string inteiro = relatorio(false);
        EXPECT_NE(inteiro.find("Linhas levadas por bloco"), std::string::npos);
        EXPECT_EQ(relatorio(true), inteiro) << arquivos.front();
    }
}

namespace {
using U = TClassUnificaArquivo;
// A record class that keeps a plain one's fields but writes its line its own way.
struct TComEscritaPropria : TEFD_Registro_C481 {
    void GeraCampos(TEFD_LineBuilder&) override {}
};
}  // namespace

// The rows whose lines may go out with no record made: a kind never a parent whose class reads and writes its
// fields as every record does, or tells its own (C170); not a parent, a class with rules of its own that does
// not tell them, a carried code or a code merged by key.
TEST(Fluxo, RowsWhoseLinesMayGoOutWithNoRecordMade) {
    static_assert(U::DiretoDe<TEFD_Registro_C481> && U::DiretoDe<TEFD_Registro_C170>);
    static_assert(!U::DiretoDe<TEFD_Registro_C100> && !U::DiretoDe<TEFD_RegistroCarregado>);
    static_assert(!U::DiretoDe<TComEscritaPropria>);
    const auto leitores = U::LeitoresDoBloco('C');
    const auto diretos = U::LeitoresDiretos(leitores);
    ASSERT_EQ(diretos.size(), leitores.size());
    std::map<std::string, bool> porCodigo;
    for (std::size_t k = 0; k < leitores.size(); ++k) porCodigo[std::string(leitores[k].Codigo)] = diretos[k];
    for (const char* c : {"C170", "C381", "C385", "C481", "C485", "C491", "C495", "C501", "C505"})
        EXPECT_TRUE(porCodigo.at(c)) << c;
    for (const char* c : {"C010", "C100", "C175", "C400", "C405", "C500", "C180", "C190"})
        EXPECT_FALSE(porCodigo.at(c)) << c;
    // A row of a kind made a parent by another row is not one.
    std::vector<U::TLeitorCodigo> comFilho(leitores.begin(), leitores.end());
    comFilho.push_back(U::FilhoDe<TEFD_Registro_C481>(rgEFDC485, rgEFDC481));
    const auto k481 = static_cast<std::size_t>(
        std::find_if(comFilho.begin(), comFilho.end(), [](const auto& l) { return l.Codigo == "C481"; }) -
        comFilho.begin());
    EXPECT_FALSE(U::LeitoresDiretos(comFilho)[k481]);
}

// In the benchmark's data, where most of block C's lines are items and retail summaries, the lines that go
// out with no record made give the lines the whole tree gives.
TEST(Fluxo, LinesWrittenWithNoRecordMadeAreTheOnesTheTreeGives) {
    TPastaTemporaria p;
    const auto arquivos = bench::GeraConjunto(5, 3, 1500000, p / "e");
    auto consolida = [&](bool emFluxo, long& semRegistro) {
        TClassUnificaArquivo unifica;
        unifica.MEmFluxo = emFluxo;
        unifica.MTerminadorCorpo = "\n";
        auto raiz = unifica.GeraRegistros(arquivos.front(), arquivos);
        TEFD_Arquivo arquivo;
        auto linhas = arquivo.MontaArquivo(raiz.get());
        semRegistro = unifica.MLinhasSemRegistro.load();
        linhas.push_back(unifica.Relatorio().Texto());
        return linhas;
    };
    long nenhuma = -1, semRegistro = 0;
    const auto inteiro = consolida(false, nenhuma);
    EXPECT_EQ(nenhuma, 0);
    EXPECT_EQ(consolida(true, semRegistro), inteiro);  // the report too
    const auto itens = std::count_if(inteiro.begin(), inteiro.end(), [](const std::string& l) { return l.rfind("|C170|", 0) == 0; });
    const auto mudados = std::count_if(inteiro.begin(), inteiro.end(), [](const std::string& l) {
        return l.rfind("|C170|", 0) == 0 && l.find("|||") != std::string::npos;
    });
    ASSERT_GT(itens, 1000);
    EXPECT_GT(mudados, 0);
    EXPECT_GT(semRegistro, itens);
}
