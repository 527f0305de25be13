// spawnloop: the bare cost of starting a program: posix_spawn and wait, N
// times, with this process's own environment and descriptors.
//
//   spawnloop N PROGRAM [ARG...]
//
// Exits 1 when a start fails or a child does not exit with 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: spawnloop N PROGRAM [ARG...]\n");
        return 2;
    }
    long count = std::atol(argv[1]);
    for (long i = 0; i < count; ++i) {
        pid_t pid;
        int err = posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ);
        if (err != 0) {
            std::fprintf(stderr, "spawnloop: %s: %s\n", argv[2], std::strerror(err));
            return 1;
        }
        int status = 0;
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            return 1;
        }
    }
    return 0;
}
