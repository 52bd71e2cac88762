// Files read in two goes (every file's opening blocks first) and block C's parts written into the output while
// the files are still read: the same file and the same report as reading each file in one go, also when a file
// brings lines of its opening blocks after its documents; the parts placed early gone past by the final writing,
// or taken from where they stand when the output's bytes before block C came out otherwise; an input changed
// after its part was placed stops the writing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apoio/apoio_testes.h"
#include "consolidation/corpo.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "consolidation/uConsolidacao.h"
#include "efd/efd_arquivo.h"
#include "efd/efd_bloco_0.h"
#include "util/erros.h"

namespace {

using Linhas = std::vector<std::string>;
using apoio::TPastaTemporaria;

Linhas LinhasDe(const std::string& caminho) {
    Linhas linhas;
    std::ifstream f(caminho, std::ios::binary);
    for (std::string l; std::getline(f, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        linhas.push_back(l);
    }
    return linhas;
}

std::string Exemplo(const std::string& nome) { return apoio::DirExemplos() + "/" + nome; }

// The lines from the first of code 'de' to the first of code 'ate' (not included) moved to just before the first
// line of code 'antesDe'.
Linhas Move(Linhas linhas, const std::string& de, const std::string& ate, const std::string& antesDe) {
    auto acha = [&](const std::string& codigo) {
        return std::find_if(linhas.begin(), linhas.end(),
                            [&](const std::string& l) { return l.rfind("|" + codigo + "|", 0) == 0; });
    };
    const auto inicio = acha(de), fim = acha(ate);
    Linhas movidas(inicio, fim);
    linhas.erase(inicio, fim);
    linhas.insert(acha(antesDe), movidas.begin(), movidas.end());
    return linhas;
}

// The three example files with the documents placed early: the engine, the body and the placing, as the
// command sets them up.
struct TExecucao {
    TPastaTemporaria Pasta;
    std::string Matriz, Saida;
    std::vector<std::string> Arquivos, Entradas;
    std::unique_ptr<TCorpoDaSaida> Corpo;
    std::unique_ptr<TDocumentosAntecipados> Antecipados;
    TArvore<TEFD_Registro_0000> Raiz;
    std::vector<TClassUnificaArquivo::TEntradaLida> Lidas;

    explicit TExecucao(std::size_t copiaDasEntradas = 64 << 10,
                       const Linhas& recife = LinhasDe(Exemplo("filial-recife.txt")),
                       const Linhas& campinas = LinhasDe(Exemplo("filial-campinas.txt")),
                       const std::function<void(TDocumentosAntecipados&)>& prepara = {}) {
        Matriz = Pasta.GravaBytes("matriz.txt", apoio::LeBytes(Exemplo("matriz.txt")));
        Arquivos = {Matriz, Pasta.Grava("campinas.txt", campinas), Pasta.Grava("recife.txt", recife)};
        Entradas = Arquivos;
        Saida = Pasta / "saida.txt";
        Corpo = std::make_unique<TCorpoDaSaida>(Saida);
        Antecipados = std::make_unique<TDocumentosAntecipados>(Saida, Entradas, *Corpo);
        if (prepara) prepara(*Antecipados);
        TClassUnificaArquivo unifica;
        unifica.MEmFluxo = true;
        unifica.MCorpo = [this](std::string_view bytes) { return Corpo->Acrescenta(bytes); };
        unifica.MCopiaDasEntradas = copiaDasEntradas;
        unifica.MAntecipacao = Antecipados.get();
        Antecipados->MEntradas = [&unifica] { return unifica.EntradasLidas(); };
        Raiz = unifica.GeraRegistros(Matriz, Arquivos);
        Lidas = unifica.EntradasLidas();
    }
    void Grava() {
        TEFD_Arquivo arquivo;
        GravaSaidaComCorpo(Saida, Entradas, Raiz.get(), arquivo, *Corpo, Lidas, nullptr, Antecipados.get());
    }
};

ino_t Inode(int fd) {
    struct stat st {};
    EXPECT_EQ(::fstat(fd, &st), 0);
    return st.st_ino;
}
ino_t Inode(const std::string& caminho) {
    struct stat st {};
    EXPECT_EQ(::stat(caminho.c_str(), &st), 0);
    return st.st_ino;
}

}  // namespace

// A file whose opening blocks come back after its documents: the run is made again reading each file in one go,
// with the same lines as the whole tree gives and a report that counts each file once.
TEST(LeituraEmDuasVezes, OpeningBlocksAfterTheDocumentsGiveTheSameFileAndReport) {
    const Linhas campinas = LinhasDe(Exemplo("filial-campinas.txt"));
    const struct {
        const char* Caso;
        Linhas Filial;
    } casos[] = {
        {"block A after block C", Move(campinas, "A001", "C001", "D001")},
        {"an account of block 0 after block C", Move(campinas, "0500", "0990", "D001")},
        {"as the layout orders them", campinas},
    };
    for (const auto& c : casos) {
        TPastaTemporaria p;
        const std::string matriz = Exemplo("matriz.txt");
        const std::string filial = p.Grava("filial.txt", c.Filial);
        const std::string saida = p / "saida.txt";
        TRelatorioUnificacao relatorio;
        ASSERT_TRUE(UnificaParaArquivo(matriz, {matriz, filial}, saida, relatorio, {})) << c.Caso;
        EXPECT_EQ(apoio::LeLinhasCrLf(saida), apoio::Consolida(matriz, {filial})) << c.Caso;
        ASSERT_EQ(relatorio.Arquivos().size(), 2u) << c.Caso;
        EXPECT_EQ(relatorio.Arquivos()[1].Linhas, static_cast<long>(c.Filial.size())) << c.Caso;
        long levadas = 0;
        for (const auto& [codigo, n] : relatorio.Arquivos()[1].LevadasPorCodigo) levadas += n;
        EXPECT_GT(levadas, 0) << c.Caso;
        EXPECT_LE(levadas, static_cast<long>(c.Filial.size())) << c.Caso;
        // The parts placed before the run was made again are forgotten with their file; the output has them all.
        TExecucao e(64 << 10, LinhasDe(Exemplo("filial-recife.txt")), c.Filial);
        const bool refeita = c.Filial != campinas;
        EXPECT_EQ(e.Antecipados->Conclui().empty(), refeita) << c.Caso;
        EXPECT_EQ(e.Antecipados->Saida() == nullptr, refeita) << c.Caso;
        e.Grava();
        EXPECT_EQ(apoio::LeLinhasCrLf(e.Saida), apoio::Consolida(e.Matriz, {e.Arquivos[1], e.Arquivos[2]})) << c.Caso;
    }
}

// Block C's parts stand in the output's temporary file once the files are read; the final writing goes past them
// and renames that same file over the target.
TEST(EscritaAntecipada, PartsPlacedWhileReadingAreGonePast) {
    for (const std::size_t copia : {std::size_t{0}, std::size_t{1}}) {
        TExecucao e(copia);
        const auto& colocadas = e.Antecipados->Conclui();
        ASSERT_EQ(colocadas.size(), 3u) << "one part of block C per file";
        for (std::size_t k = 1; k < colocadas.size(); ++k)
            EXPECT_EQ(colocadas[k].Posicao, colocadas[k - 1].Posicao + colocadas[k - 1].Tamanho);
        ASSERT_NE(e.Antecipados->Saida(), nullptr);
        // The head office's part, whose place was known from the start, was written there as it was read (its
        // text: with every run of lines taken from the inputs, there is none).
        const TEFD_Trecho& primeira = *colocadas.front().Parte;
        EXPECT_EQ(copia == 0, std::any_of(primeira.Pedacos.begin(), primeira.Pedacos.end(),
                                [](const TEFD_Trecho::TPedaco& p) { return p.Origem == JaNoLugar; }));
        const ino_t comecada = Inode(e.Antecipados->Saida()->Descritor());
        e.Grava();
        EXPECT_EQ(Inode(e.Saida), comecada) << "the file begun early is the output";
        EXPECT_EQ(apoio::LeLinhasCrLf(e.Saida), apoio::Consolida(e.Matriz, {e.Arquivos[1], e.Arquivos[2]}));
    }
}

// Holds the copying thread before the first part it places until the head's first line stands in the file begun
// early (given up after a minute: a writing that waited for that thread first would never write it there).
std::function<void(TDocumentosAntecipados&)> SeguraAteACabeca(std::atomic<bool>& vista, std::atomic<int>& partes) {
    return [&](TDocumentosAntecipados& antecipados) {
        antecipados.MAntesDaParte = [&] {
            if (partes++ > 0) return;
            const int fd = antecipados.Saida()->Descritor();
            for (int i = 0; i < 60000 && !vista; ++i) {
                char inicio[6];
                if (::pread(fd, inicio, sizeof inicio, 0) == 6 && std::string_view(inicio, sizeof inicio) == "|0000|")
                    vista = true;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
    };
}

// The final writing does not wait for the parts still being placed before it begins: it writes the head of the
// file meanwhile, and waits only when it comes to the first of them.
TEST(EscritaAntecipada, TheFinalWritingBeginsWhilePartsAreStillBeingPlaced) {
    std::atomic<bool> cabecaVista{false};
    std::atomic<int> partes{0};
    TExecucao e(64 << 10, LinhasDe(Exemplo("filial-recife.txt")), LinhasDe(Exemplo("filial-campinas.txt")),
                SeguraAteACabeca(cabecaVista, partes));
    ASSERT_NE(e.Antecipados->Saida(), nullptr);
    const ino_t comecada = Inode(e.Antecipados->Saida()->Descritor());
    e.Grava();
    EXPECT_TRUE(cabecaVista) << "the head was written while the first part waited to be placed";
    // Each file's part of block C, and once the blocks were merged, every part of blocks D and F, were placed.
    std::map<char, int> colocadas, naArvore;
    for (const auto& c : e.Antecipados->Conclui()) ++colocadas[c.Parte->Codigo()[0]];
    for (const TEFD_RegistroBase* abertura : *e.Raiz->ItensSeExistem())
        if (const TEFD_ColecaoRegistros* filhos = abertura->ItensSeExistem())
            for (const TEFD_RegistroBase* r : *filhos)
                if (const TEFD_Trecho* parte = ComoTrecho(r); parte && parte->Bytes() > 0) ++naArvore[parte->Codigo()[0]];
    EXPECT_EQ(colocadas['C'], 3);
    EXPECT_GT(naArvore['D'], 0);
    EXPECT_GT(naArvore['F'], 0);
    EXPECT_EQ(colocadas['D'], naArvore['D']);
    EXPECT_EQ(colocadas['F'], naArvore['F']);
    EXPECT_EQ(partes, colocadas['C'] + colocadas['D'] + colocadas['F']);
    EXPECT_EQ(Inode(e.Saida), comecada) << "the file begun early is the output";
    EXPECT_EQ(apoio::LeLinhasCrLf(e.Saida), apoio::Consolida(e.Matriz, {e.Arquivos[1], e.Arquivos[2]}));
}

// When the output's bytes before block C come out otherwise than when the parts were placed, the output is
// another file, the placed parts taken from where they stand.
TEST(EscritaAntecipada, ADifferentOpeningTakesThePlacedPartsIntoAnotherFile) {
    // A longer head would reach into the parts placed, a shorter one would leave a gap before them; either with
    // the parts placed before the writing begins, or still being placed when it begins.
    for (const bool maior : {true, false})
        for (const bool segura : {false, true}) {
            const std::string caso = std::string(maior ? "longer" : "shorter") + (segura ? ", held" : "");
            std::atomic<bool> cabecaVista{false};
            std::atomic<int> partes{0};
            TExecucao e(64 << 10, LinhasDe(Exemplo("filial-recife.txt")), LinhasDe(Exemplo("filial-campinas.txt")),
                        segura ? SeguraAteACabeca(cabecaVista, partes) : nullptr);
            Linhas esperado = apoio::Consolida(e.Matriz, {e.Arquivos[1], e.Arquivos[2]});
            const std::string nome(e.Raiz->Nome());
            const std::string outro = maior ? nome + " (MATRIZ)" : nome.substr(0, nome.size() - 5);
            e.Raiz->SetNome(outro);
            ASSERT_EQ(esperado[0].find(nome), esperado[0].rfind(nome));
            esperado[0].replace(esperado[0].find(nome), nome.size(), outro);
            if (!segura) {
                ASSERT_FALSE(e.Antecipados->Conclui().empty()) << caso;
            }
            ASSERT_TRUE(e.Antecipados->Escreveu()) << caso;
            const ino_t comecada = Inode(e.Antecipados->Saida()->Descritor());
            e.Grava();
            EXPECT_EQ(cabecaVista, segura) << caso;
            EXPECT_NE(Inode(e.Saida), comecada) << caso;
            EXPECT_EQ(apoio::LeLinhasCrLf(e.Saida), esperado) << caso;
            e.Antecipados.reset();
            const std::filesystem::directory_iterator pasta(e.Pasta.Caminho());
            const auto oculto = [](const auto& d) { return d.path().filename().string()[0] == '.'; };
            EXPECT_EQ(std::count_if(begin(pasta), end(pasta), oculto), 1) << "only the body is left beside the output";
        }
}

// An input whose lines were copied into a placed part and that changed before the end stops the writing, nothing
// written: here a branch with no other document block, so that only the part placed early was copied from it.
TEST(EscritaAntecipada, AnInputChangedAfterItsPartWasPlacedStopsTheWriting) {
    Linhas recife = LinhasDe(Exemplo("filial-recife.txt"));
    std::erase_if(recife, [](const std::string& l) {
        return l.size() > 1 && std::string_view("ADF").find(l[1]) != std::string_view::npos;
    });
    TExecucao e(1, recife);
    ASSERT_FALSE(e.Antecipados->Conclui().empty());
    std::ofstream(e.Arquivos[2], std::ios::app) << "|9999|1|\r\n";
    try {
        e.Grava();
        ADD_FAILURE() << "written from a file that changed";
    } catch (const EVaranex& erro) {
        EXPECT_EQ(std::string(erro.what()), "O arquivo \"" + e.Arquivos[2] +
                                                "\" foi alterado enquanto a unificação o lia (tamanho ou data de "
                                                "modificação mudaram entre duas leituras); unifique de novo.");
    }
    EXPECT_FALSE(std::filesystem::exists(e.Saida));
}
