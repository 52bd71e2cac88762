// Runs a fuzz target's function over every file of the folders given: the inputs the fuzzers found are
// kept as regression tests of the ordinary build.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n);

int main(int argc, char** argv) {
    int arquivos = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i])) {
            if (!e.is_regular_file()) continue;
            std::ifstream f(e.path(), std::ios::binary);
            const std::string dados((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size());
            ++arquivos;
        }
    }
    std::cout << arquivos << " inputs replayed\n";
    return arquivos > 0 ? 0 : 1;
}
