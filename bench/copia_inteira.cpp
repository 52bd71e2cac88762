// varanex-copia-inteira SAIDA ENTRADA...: reads every input whole into memory of its own, then writes them
// all, in order, into SAIDA. The least a tool does that holds its inputs before it writes, as the
// consolidation did before its documents went out as they are read (block 0, first in the file, merges what
// every file has): a second reference for `make bench`, beside a plain copy that moves the bytes through one
// small buffer.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {
int Falha(const char* caminho) {
    std::fprintf(stderr, "varanex-copia-inteira: %s: %s\n", caminho, std::strerror(errno));
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: varanex-copia-inteira SAIDA ENTRADA...\n");
        return 2;
    }
    std::vector<std::pair<char*, std::size_t>> lidos;
    for (int i = 2; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) return Falha(argv[i]);
        const std::size_t tamanho = static_cast<std::size_t>(st.st_size);
        // The same kind of memory the consolidation reads into: anonymous, in large pages where given.
        void* p = ::mmap(nullptr, tamanho + 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return Falha(argv[i]);
        ::madvise(p, tamanho + 1, MADV_HUGEPAGE);
        std::size_t n = 0;
        while (n < tamanho) {
            const ssize_t r = ::read(fd, static_cast<char*>(p) + n, tamanho - n);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return Falha(argv[i]);
            if (r == 0) break;
            n += static_cast<std::size_t>(r);
        }
        ::close(fd);
        lidos.emplace_back(static_cast<char*>(p), n);
    }
    const int saida = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (saida < 0) return Falha(argv[1]);
    for (const auto& [p, n] : lidos)
        for (std::size_t escrito = 0; escrito < n;) {
            const ssize_t r = ::write(saida, p + escrito, n - escrito);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return Falha(argv[1]);
            escrito += static_cast<std::size_t>(r);
        }
    return ::close(saida) == 0 ? 0 : Falha(argv[1]);
}
