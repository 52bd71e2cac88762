// varanex-mede [--saida ARQUIVO] COMANDO [ARGS...]
// Runs the command (its standard output sent to ARQUIVO when given) and prints to standard error one line:
// "segundos=<wall seconds> cpu=<user + system seconds> pico_kb=<peak resident set in KiB> saida=<exit code>",
// the CPU time and the peak taken from the kernel's accounting of the child (wait4). Exits with the
// command's exit code.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    int primeiro = 1;
    const char* saida = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--saida") == 0) {
        saida = argv[2];
        primeiro = 3;
    }
    if (primeiro >= argc) {
        std::fprintf(stderr, "uso: varanex-mede [--saida ARQUIVO] COMANDO [ARGS...]\n");
        return 2;
    }
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t filho = fork();
    if (filho < 0) {
        std::perror("fork");
        return 2;
    }
    if (filho == 0) {
        if (saida) {
            const int fd = open(saida, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, 1) < 0) {
                std::perror(saida);
                _exit(127);
            }
            close(fd);
        }
        execvp(argv[primeiro], argv + primeiro);
        std::perror(argv[primeiro]);
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    if (wait4(filho, &estado, 0, &uso) < 0) {
        std::perror("wait4");
        return 2;
    }
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    const int codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    const double cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                       static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    std::fprintf(stderr, "segundos=%.3f cpu=%.3f pico_kb=%ld saida=%d\n", segundos, cpu, uso.ru_maxrss, codigo);
    return codigo;
}
