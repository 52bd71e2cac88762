#pragma once
// Errors of the system. Every failure carries a Portuguese message; there are no error codes.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

// The message keeps every byte it is given, but a NUL (a byte of an input quoted in it) is shown as "\0":
// the message goes out as C text, which would end there.
class EVaranex : public std::runtime_error {
public:
    explicit EVaranex(std::string_view mensagem);
    explicit EVaranex(const char* mensagem) : EVaranex(std::string_view(mensagem)) {}
    explicit EVaranex(const std::string& mensagem) : EVaranex(std::string_view(mensagem)) {}
};

// A reading error placed in its input file: "<file>, linha <n>: <message>".
class EErroLeitura : public EVaranex {
public:
    EErroLeitura(std::string arquivo, long linha, std::string mensagem);
    const std::string& Arquivo() const { return MArquivo; }
    long Linha() const { return MLinha; }
    const std::string& MensagemOriginal() const { return MMensagem; }

private:
    std::string MArquivo;
    long MLinha;
    std::string MMensagem;
};

// An argument of a message format: text for %s, number for %d.
using TArgMensagem = std::variant<std::string_view, std::int64_t>;

// Fills a format that uses %s and %d (and %% for a percent sign) with the arguments in order.
std::string Formata(std::string_view formato, std::initializer_list<TArgMensagem> args);

// File data is 8-bit text (Windows-1252); messages are UTF-8. Converts data for a message.
std::string TextoParaExibicao(std::string_view dado);
// The reverse, for names typed in a UTF-8 environment; characters outside Windows-1252 become '?'.
std::string Utf8ParaTexto(std::string_view utf8);
