#pragma once
// Assembly of a record tree into the lines of a SPED file: closers after each block, block 9 last.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "efd/efd_base.h"
#include "util/recentes.h"

// Lines of the file made apart: the records of one input's block, rendered as they were read and gone since.
// It stands in the tree where those lines go, under the block's opening record; the assembly counts its lines
// among the block's and in block 9, and hands it over in its place.
class TEFD_Trecho : public TEFD_RegistroBase {
public:
    // 'VfBloco': the block's letter (A, C, D, F or I).
    explicit TEFD_Trecho(char VfBloco);
    // Its lines, per record code in the order each code first appears.
    long Linhas = 0;
    std::vector<std::pair<std::string, long>> PorCodigo;
    // Records that could not be rendered, in order, each message naming the input file and line; their
    // lines are not among the others.
    std::vector<std::string> Erros;
    // Where the lines are: pieces of files the assembly's caller knows (which file, start, size), in order,
    // then the text itself.
    struct TPedaco {
        int Origem;
        std::uint64_t Inicio, Tamanho;
    };
    std::vector<TPedaco> Pedacos;
    std::string Texto;
    // The bytes its lines take: the pieces and the text.
    std::uint64_t Bytes() const {
        std::uint64_t bytes = Texto.size();
        for (const TPedaco& p : Pedacos) bytes += p.Tamanho;
        return bytes;
    }
    // Counts one line of this code.
    void Conta(std::string_view VfCodigo);

private:
    // The codes counted last (their four characters as one word): where each is in PorCodigo.
    TRecentes<std::size_t> MRecentes;
};

// The record as a part made apart, or null.
const TEFD_Trecho* ComoTrecho(const TEFD_RegistroBase* VfRegistro);

class TEFD_Arquivo {
public:
    using TAlerta = std::function<void(const std::string&)>;
    using TDestinoLinha = std::function<void(std::string_view)>;
    // Several whole lines at once, each followed by the terminator asked for.
    using TDestinoBloco = std::function<void(std::string_view)>;
    // A part made apart, in its place among the lines; without one, its Texto goes to the lines' destination.
    using TDestinoTrecho = std::function<void(const TEFD_Trecho&)>;

    // When set, a record that cannot be rendered is reported here and its line left out.
    TAlerta MOnAlerta;
    void SetOnAlerta(TAlerta a) { MOnAlerta = std::move(a); }

    // The file's lines, in order, without line terminators.
    std::vector<std::string> MontaArquivo(TEFD_RegistroBase* VFBase);
    // The same lines handed one by one to 'destino' as they are rendered.
    void MontaArquivo(TEFD_RegistroBase* VFBase, const TDestinoLinha& destino);
    // The same lines, each followed by 'terminador', handed to 'destino' some thousands at a time.
    void MontaArquivoEmBlocos(TEFD_RegistroBase* VFBase, std::string_view terminador, const TDestinoBloco& destino,
                              const TDestinoTrecho& trecho = {});

    // When set, told every record of an assembly in the order they go out (closers and block 9 among them),
    // before any line is rendered; the list lives until the assembly ends.
    std::function<void(const std::vector<TEFD_RegistroBase*>&)> MAntesDasLinhas;

    // Lines handed out by the last assembly, per block in the file's order (closers included).
    const std::vector<std::pair<char, long>>& LinhasPorBloco() const { return MLinhasPorBloco; }

    // Closer of the block with this letter counting n records; empty for a letter without one.
    std::unique_ptr<TEFD_RegistroBase> CriaEncerramento(char letra, long n);

private:
    using TLista = std::vector<TEFD_RegistroBase*>;
    void RemoveEncerramentos(TLista& L) const;
    void InsereEncerramentos(TLista& L);
    void GeraBloco9(TLista& L);
    void GeraLinhas(const TLista& L, TEFD_RegistroBase* VFBase, std::string_view terminador,
                    const TDestinoBloco& destino, const TDestinoTrecho& trecho);
    TEFD_RegistroBase* Guarda(std::unique_ptr<TEFD_RegistroBase> r);

    // Closers and block 9 made for one assembly; they belong to no tree.
    std::vector<std::unique_ptr<TEFD_RegistroBase>> MCriados;
    std::vector<std::pair<char, long>> MLinhasPorBloco;
};

// Kinds removed from the tree's list before the closers are inserted.
extern const TTEfd_RegistrosArray TiposEncerramento;
