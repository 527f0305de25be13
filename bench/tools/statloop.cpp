// statloop: opens a file, asks its status and closes it, COUNT times: the
// least that a lookup which checks a file before trusting what it knows of
// it can cost. Statically linked, as the shell is.
//
//   statloop COUNT FILE
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: statloop COUNT FILE\n");
        return 2;
    }
    long count = std::atol(argv[1]);
    for (long i = 0; i < count; ++i) {
        int fd = open(argv[2], O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::perror(argv[2]);
            return 1;
        }
        struct stat status;
        if (fstat(fd, &status) != 0) return 1;
        close(fd);
    }
    return 0;
}
