#pragma once
// Checks of each input file against itself, made once it is loaded and before anything is written: where
// it ends, whether its own counts (9999, block closers, 9900) agree with its lines, whether every line's
// code is a record of the official layout, and in which encoding its text is. They find the files that
// were cut short, edited after they were made or written in another encoding; none of them stops the
// consolidation (the report lists them as warnings).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/recentes.h"

struct TArquivoEntrada;
struct TArquivoRelatorio;

enum class TCodificacao : unsigned char {
    Ascii,   // no byte above 0x7F
    Latin1,  // ISO-8859-1 / Windows-1252, as SPED files are
    Utf8,    // every byte above 0x7F in a valid UTF-8 multi-byte sequence
    Mista,   // both: UTF-8 sequences and bytes that cannot be UTF-8
};

struct TCodificacaoArquivo {
    TCodificacao Tipo = TCodificacao::Ascii;
    long LinhasUtf8 = 0;         // lines holding UTF-8 multi-byte sequences
    long PrimeiraLinhaUtf8 = 0;  // 1-based; 0 = none
    long LinhasLatin1 = 0;       // lines holding bytes above 0x7F that are no UTF-8
    long PrimeiraLinhaLatin1 = 0;
    bool Convertido = false;  // its UTF-8 text was rewritten as ISO-8859-1
};

// The encoding as the report names it ("ISO-8859-1", "UTF-8, gravado em ISO-8859-1", ...); empty for plain
// ASCII, which every encoding reads alike.
std::string NomeDaCodificacao(const TCodificacaoArquivo& VfCodificacao);

// The encoding of a file's lines, examined as they are read (one by one, in order).
class TExameCodificacao {
public:
    // Each line read, without its line break (1-based number).
    void Linha(long VfNumero, std::string_view VfLinha);
    // The encoding of the lines given so far ('Convertido' is left to the caller).
    TCodificacaoArquivo Resultado() const;

private:
    TCodificacaoArquivo MCodificacao;
};

// The encoding of the lines read (up to the first 9999).
TCodificacaoArquivo ExaminaCodificacao(const TArquivoEntrada& VfArquivo);

// Rewrites one line of UTF-8 text (without its line break) as ISO-8859-1 into 'VfDestino', which has room
// for VfLinha.size() bytes and may be VfLinha.data() itself (the text never grows); gives the bytes
// written. Raises EErroLeitura naming 'VfCaminho', line 'VfNumero', and the first character that
// ISO-8859-1 cannot hold.
std::size_t ConverteLinhaUtf8ParaLatin1(std::string_view VfLinha, char* VfDestino, const std::string& VfCaminho,
                                        long VfNumero);

// Rewrites the lines read of a file whose text is UTF-8 as ISO-8859-1, in place (what follows the 9999
// is kept as it stands). Raises EErroLeitura naming the file and the line of the first character that
// ISO-8859-1 cannot hold, leaving the file unusable.
void ConverteUtf8ParaLatin1(TArquivoEntrada& VfArquivo);

// The checks of one file against itself, fed its lines as they are read. It keeps only what its warnings
// show: the first line's code and whether the last is a 9999, the items of the counting lines (9900 and
// the closers, few in a file), the first lines it quotes with how many there are, and what it found after
// the 9999; its memory does not grow with the file's lines.
class TVerificacaoArquivo {
public:
    TVerificacaoArquivo(std::string VfCaminho, bool VfDaMatriz);
    // Each line read, in order (1-based number), without its line break, up to and including the first 9999.
    void Linha(long VfNumero, std::string_view VfLinha);
    // The bytes that follow the line break of the first 9999 line, in order, in pieces of any size (a piece
    // may end inside a line or between a CR and its LF). What follows the first record found there is
    // not looked at.
    void DepoisDo9999(std::string_view VfTrecho);
    // The warnings about the file, each naming it (and the line where there is one): a branch's first line
    // is no 0000 (the head office's stops the run); it ends without a 9999, or records follow its 9999; its
    // counts disagree with its lines; lines whose code is no record of the layout; text in UTF-8.
    // 'VfRelatorio' holds its lines per code and its encoding.
    std::vector<std::string> Avisos(const TArquivoRelatorio& VfRelatorio) const;

    // Lines of unknown code quoted and kept for the warning (at most the few it lists).
    std::size_t CitacoesGuardadas() const { return MDesconhecidas.Itens.size(); }

private:
    // Items listed in one warning: the first few, and how many there are in all.
    struct TListaCurta {
        std::vector<std::string> Itens;
        long Total = 0;
        // Whether the next item would be listed (when not, it is only counted).
        bool Listaria() const;
        void Acrescenta(std::string VfItem);
    };
    // A line that states a count: a closer (x990, 9990), a 9900 or the 9999.
    struct TContagemInformada {
        long Linha = 0;
        std::uint32_t Codigo = 0;   // CodigoCompacto
        std::string Registro;       // a 9900's REG_BLC
        bool Existe = false;        // the item with the count is there
        std::optional<long> Valor;  // as a whole number
        std::string Texto;          // as written, when it is no whole number
    };
    // The counts stated that disagree with the lines counted in 'VfRelatorio'.
    TListaCurta DiferencasDeContagem(const TArquivoRelatorio& VfRelatorio) const;

    std::string MCaminho;
    bool MDaMatriz;
    long MLinhas = 0;
    bool MComeca0000 = false;
    bool MTermina9999 = false;
    std::vector<TContagemInformada> MContagens;
    TListaCurta MDesconhecidas;
    TRecentes<char> MConhecidos;  // codes of the layout met last (a file's lines come in a few codes)
    // What follows the 9999: the line breaks passed, the first bytes of the line at hand (as many as tell
    // a record), whether the last byte was a CR, and the record found.
    long MQuebrasDepois = 0;
    std::string MInicioDepois;
    bool MCrDepois = false;
    long MLinhaRegistroDepois = 0;
    std::string MRegistroDepois;
};

// The warnings about one file, its lines fed to TVerificacaoArquivo.
std::vector<std::string> VerificaArquivo(const TArquivoEntrada& VfArquivo, const TArquivoRelatorio& VfRelatorio,
                                         bool VfDaMatriz);

// The warning when files of different encodings (UTF-8 beside ISO-8859-1) go into one consolidation.
std::optional<std::string> VerificaCodificacoes(const std::vector<TArquivoRelatorio>& VfArquivos);
