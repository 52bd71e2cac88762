#pragma once
// What the generator writes with: pseudo-random numbers that are the same on every machine, the check
// digits of CNPJ numbers and access keys, and the writer of one file, which builds lines field by field in
// a large buffer, writes it with fwrite in blocks of a few megabytes and counts the lines per code and per
// block for the closers and block 9.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bench::escrita {
// ---------------------------------------------------------------------------------------------------
// Pseudo-random numbers (splitmix64): the same sequence on every machine and compiler.
class TAleatorio {
public:
    explicit TAleatorio(std::uint64_t semente) : MEstado(semente) {}
    std::uint64_t Proximo() {
        std::uint64_t z = (MEstado += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n).
    std::uint64_t Ate(std::uint64_t n) {
        return static_cast<std::uint64_t>((static_cast<unsigned __int128>(Proximo()) * n) >> 64);
    }
    // Uniform in [a, b].
    std::int64_t Entre(std::int64_t a, std::int64_t b) { return a + static_cast<std::int64_t>(Ate(b - a + 1)); }
    bool Chance(unsigned porCento) { return Ate(100) < porCento; }

private:
    std::uint64_t MEstado;
};

inline std::uint64_t Mistura(std::uint64_t a, std::uint64_t b) {
    TAleatorio r(a * 0x100000001B3ull ^ (b + 0x9E3779B97F4A7C15ull));
    return r.Proximo();
}

// ---------------------------------------------------------------------------------------------------
// Check digits.

inline std::string CnpjCompleto(std::string_view doze) {
    std::string c(doze);
    auto dv = [&](int n) {
        static constexpr int Pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int soma = 0;
        for (int i = 0; i < n; ++i) soma += (c[i] - '0') * Pesos[13 - n + i];
        int r = soma % 11;
        c += static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
    };
    dv(12);
    dv(13);
    return c;
}

inline std::string CnpjDoEstabelecimento(int ordem) {
    char doze[32];
    std::snprintf(doze, sizeof doze, "12345678%04d", ordem % 10000);
    return CnpjCompleto(doze);
}

inline std::string CnpjDoParticipante(std::uint64_t j) {
    char doze[32];
    std::snprintf(doze, sizeof doze, "%08llu0001",
                  static_cast<unsigned long long>(Mistura(j, 77) % 90000000 + 10000000));
    return CnpjCompleto(doze);
}

// Access key of an electronic invoice: 43 digits and the modulo 11 check digit.
inline void ChaveNfe(char* destino, std::string_view uf, std::string_view cnpj, std::string_view modelo,
                     std::uint64_t numero, std::uint64_t codigo) {
    char* p = destino;
    auto poe = [&](std::string_view t) { std::memcpy(p, t.data(), t.size()); p += t.size(); };
    poe(uf);
    poe("2611");
    poe(cnpj);
    poe(modelo);
    poe("001");
    std::snprintf(p, 11, "%09llu1", static_cast<unsigned long long>(numero % 1000000000));
    p += 10;
    std::snprintf(p, 9, "%08llu", static_cast<unsigned long long>(codigo % 100000000));
    p += 8;
    int soma = 0, peso = 2;
    for (int i = 42; i >= 0; --i) {
        soma += (destino[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    int dv = 11 - soma % 11;
    *p = static_cast<char>('0' + (dv >= 10 ? 0 : dv));
}

// ---------------------------------------------------------------------------------------------------
// Writer of one file: fields go straight into the buffer; lines are counted per code and per block.

inline constexpr int CodigosPossiveis = 36 * 36 * 36 * 36;

inline int IndiceCodigo(const char* c) {
    int i = 0;
    for (int k = 0; k < 4; ++k) i = i * 36 + (c[k] <= '9' ? c[k] - '0' : c[k] - 'A' + 10);
    return i;
}

class TEscritor {
public:
    TEscritor(const std::string& caminho, std::vector<std::uint32_t>& contagem)
        : MCaminho(caminho), MContagem(contagem) {
        MArquivo = std::fopen(caminho.c_str(), "wb");
        if (!MArquivo) throw std::runtime_error("cannot create " + caminho);
        MBuffer.reserve(TamanhoBloco + 65536);
    }
    ~TEscritor() {
        if (MArquivo) std::fclose(MArquivo);
    }
    TEscritor(const TEscritor&) = delete;
    TEscritor& operator=(const TEscritor&) = delete;

    // Begins a line of the record code (4 characters).
    TEscritor& R(const char* codigo) {
        if (codigo[0] != MBloco) {
            MBloco = codigo[0];
            MLinhasBloco = 0;
        }
        ++MLinhasBloco;
        std::uint32_t& n = MContagem[IndiceCodigo(codigo)];
        if (n++ == 0) MOrdem.push_back(IndiceCodigo(codigo));
        MBuffer += '|';
        MBuffer.append(codigo, 4);
        MBuffer += '|';
        return *this;
    }
    // A line given whole (it must start with "|CODE|").
    void Linha(std::string_view linha) {
        R(linha.data() + 1);
        MBuffer.append(linha.substr(6));
        Fim();
    }
    TEscritor& S(std::string_view t) {
        MBuffer.append(t);
        MBuffer += '|';
        return *this;
    }
    TEscritor& V() {
        MBuffer += '|';
        return *this;
    }
    TEscritor& Vazios(int n) {
        MBuffer.append(static_cast<std::size_t>(n), '|');
        return *this;
    }
    TEscritor& N(std::int64_t v) {
        char t[24];
        auto r = std::to_chars(t, t + sizeof t, v);
        MBuffer.append(t, r.ptr);
        MBuffer += '|';
        return *this;
    }
    TEscritor& Z(std::uint64_t v, int largura) {
        char t[24];
        for (int i = largura - 1; i >= 0; --i, v /= 10) t[i] = static_cast<char>('0' + v % 10);
        MBuffer.append(t, largura);
        MBuffer += '|';
        return *this;
    }
    // A value held in hundredths written with two decimals ("1234,56").
    TEscritor& D(std::int64_t centavos) { return Fixo(centavos, 2); }
    // A value held as an integer scaled by 10^casas, written with that many decimals.
    TEscritor& Fixo(std::int64_t v, int casas) {
        if (v < 0) {
            MBuffer += '-';
            v = -v;
        }
        std::int64_t escala = 1;
        for (int i = 0; i < casas; ++i) escala *= 10;
        char t[24];
        auto r = std::to_chars(t, t + sizeof t, v / escala);
        MBuffer.append(t, r.ptr);
        MBuffer += ',';
        std::int64_t resto = v % escala;
        for (int i = casas - 1; i >= 0; --i, resto /= 10) t[i] = static_cast<char>('0' + resto % 10);
        MBuffer.append(t, casas);
        MBuffer += '|';
        return *this;
    }
    // A day of the period (November 2026) as DDMMYYYY.
    TEscritor& Dia(int dia) {
        char t[9] = {
            static_cast<char>('0' + dia / 10), static_cast<char>('0' + dia % 10), '1', '1', '2', '0', '2', '6', 0};
        MBuffer.append(t, 8);
        MBuffer += '|';
        return *this;
    }
    void Fim() {
        MBuffer += "\r\n";
        ++MLinhas;
        if (MBuffer.size() >= TamanhoBloco) Descarrega();
    }
    // The block's closer with the block's line count (opener and closer included).
    void Encerra(char bloco) {
        char codigo[5] = {bloco, '9', '9', '0', 0};
        R(codigo);
        N(MLinhasBloco);
        Fim();
    }
    // Block 9: one 9900 per code in order of first appearance, then 9990 and 9999.
    void Bloco9() {
        R("9001").S("0").Fim();
        const std::size_t codigos = MOrdem.size() + 3;  // the codes met plus 9900, 9990 and 9999
        for (int indice : MOrdem) {
            char codigo[5];
            int v = indice;
            for (int k = 3; k >= 0; --k, v /= 36)
                codigo[k] = static_cast<char>(v % 36 < 10 ? '0' + v % 36 : 'A' + v % 36 - 10);
            codigo[4] = 0;
            std::uint32_t n = MContagem[indice];
            R("9900").S(codigo).N(n).Fim();
        }
        R("9900").S("9900").N(static_cast<std::int64_t>(codigos)).Fim();
        R("9900").S("9990").N(1).Fim();
        R("9900").S("9999").N(1).Fim();
        R("9990").N(static_cast<std::int64_t>(codigos) + 3).Fim();
        R("9999").N(static_cast<std::int64_t>(MLinhas) + 1).Fim();
    }
    void Fecha() {
        Descarrega();
        for (int indice : MOrdem) MContagem[indice] = 0;
        MOrdem.clear();
        if (std::fclose(MArquivo) != 0) {
            MArquivo = nullptr;
            throw std::runtime_error("cannot write " + MCaminho);
        }
        MArquivo = nullptr;
    }
    std::uint64_t Bytes() const { return MGravados + MBuffer.size(); }
    std::uint64_t Linhas() const { return MLinhas; }

private:
    static constexpr std::size_t TamanhoBloco = std::size_t{4} << 20;
    void Descarrega() {
        if (!MBuffer.empty() && std::fwrite(MBuffer.data(), 1, MBuffer.size(), MArquivo) != MBuffer.size())
            throw std::runtime_error("cannot write " + MCaminho);
        MGravados += MBuffer.size();
        MBuffer.clear();
    }

    std::string MCaminho;
    std::FILE* MArquivo = nullptr;
    std::string MBuffer;
    std::uint64_t MGravados = 0;
    std::uint64_t MLinhas = 0;
    char MBloco = 0;
    std::int64_t MLinhasBloco = 0;
    std::vector<std::uint32_t>& MContagem;  // lines per code, indexed by IndiceCodigo (shared, left zeroed)
    std::vector<int> MOrdem;
};

inline std::int64_t Percentual(std::int64_t centavos, int centesimosPorCento) {  // e.g. 165 = 1,65 %
    return (centavos * centesimosPorCento + 5000) / 10000;
}

}  // namespace bench::escrita
