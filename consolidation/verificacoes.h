#pragma once
// Checks of each input file against itself, made once it is loaded and before anything is written: where
// it ends, whether its own counts (9999, block closers, 9900) agree with its lines, whether every line's
// code is a record of the official layout, and in which encoding its text is. They find the files that
// were cut short, edited after they were made or written in another encoding; none of them stops the
// consolidation (the report lists them as warnings).
#include <optional>
#include <string>
#include <vector>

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
    long LinhasUtf8 = 0;           // lines holding UTF-8 multi-byte sequences
    long PrimeiraLinhaUtf8 = 0;    // 1-based; 0 = none
    long LinhasLatin1 = 0;         // lines holding bytes above 0x7F that are no UTF-8
    long PrimeiraLinhaLatin1 = 0;
    bool Convertido = false;       // its UTF-8 text was rewritten as ISO-8859-1
};

// The encoding as the report names it ("ISO-8859-1", "UTF-8, gravado em ISO-8859-1", ...); empty for plain
// ASCII, which every encoding reads alike.
std::string NomeDaCodificacao(const TCodificacaoArquivo& VfCodificacao);

// The encoding of the lines read (up to the first 9999).
TCodificacaoArquivo ExaminaCodificacao(const TArquivoEntrada& VfArquivo);

// Rewrites the lines read of a file whose text is UTF-8 as ISO-8859-1, in place (what follows the 9999
// is kept as it stands). Raises EErroLeitura naming the file and the line of the first character that
// ISO-8859-1 cannot hold, leaving the file unusable.
void ConverteUtf8ParaLatin1(TArquivoEntrada& VfArquivo);

// The warnings about one file, each naming it (and the line where there is one): a branch's first line is
// no 0000 (the head office's stops the run); it ends without a 9999, or records follow its 9999; its counts
// disagree with its lines; lines whose code is no record of the layout; text in UTF-8. 'VfRelatorio' holds
// its lines per code and its encoding.
std::vector<std::string> VerificaArquivo(const TArquivoEntrada& VfArquivo, const TArquivoRelatorio& VfRelatorio,
                                         bool VfDaMatriz);

// The warning when files of different encodings (UTF-8 beside ISO-8859-1) go into one consolidation.
std::optional<std::string> VerificaCodificacoes(const std::vector<TArquivoRelatorio>& VfArquivos);
