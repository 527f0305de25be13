// Runs a command with its standard output on a non-blocking pipe that is
// read only after a pause, so that the command's writes meet a full pipe
// (EAGAIN) and must wait for the reader; everything that arrives is copied
// to a file. Standard input and error are the caller's.
//
//   slow_pipe OUTFILE PAUSE_MS COMMAND [ARG...]
//
// Exits with the command's exit status, or 125 when it could not be run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: slow_pipe OUTFILE PAUSE_MS COMMAND [ARG...]\n");
        return 125;
    }
    int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fds[2];
    if (out < 0 || pipe(fds) != 0) return 125;
    // The flag belongs to the open pipe, so the command's handle 1 has it.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    pid_t pid = fork();
    if (pid < 0) return 125;
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        close(out);
        execvp(argv[3], argv + 3);
        _exit(125);
    }
    close(fds[1]);
    long pause_ms = std::strtol(argv[2], nullptr, 10);
    struct timespec pause = {pause_ms / 1000, (pause_ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return 125;
            done += w;
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}
