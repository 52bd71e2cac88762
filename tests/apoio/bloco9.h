#pragma once
// Block 9 of a fixture, made from its lines as the layout counts them: 9001, one 9900 per record code in the
// order the codes first appear, 9990 and 9999. Fixtures that end so raise no warning about their counts.
// Header only: the tests of the window use it too.
#include <map>
#include <string>
#include <vector>

namespace apoio {

inline std::vector<std::string> ComBloco9(std::vector<std::string> linhas) {
    std::vector<std::string> codigos;
    std::map<std::string, long> porCodigo;
    for (const auto& l : linhas) {
        const std::size_t fim = l.find('|', 1);
        const std::string codigo = l.substr(1, fim == std::string::npos ? std::string::npos : fim - 1);
        if (porCodigo[codigo]++ == 0) codigos.push_back(codigo);
    }
    for (const char* proprio : {"9001", "9900", "9990", "9999"})
        if (!porCodigo.count(proprio)) codigos.push_back(proprio);
    porCodigo["9001"] = porCodigo["9990"] = porCodigo["9999"] = 1;
    porCodigo["9900"] = static_cast<long>(codigos.size());
    linhas.push_back("|9001|0|");
    for (const auto& c : codigos) linhas.push_back("|9900|" + c + "|" + std::to_string(porCodigo[c]) + "|");
    // 9001, the 9900 lines, 9990 and 9999.
    linhas.push_back("|9990|" + std::to_string(codigos.size() + 3) + "|");
    linhas.push_back("|9999|" + std::to_string(linhas.size() + 1) + "|");
    return linhas;
}

}  // namespace apoio
