// Program entry: the DOS service layer first, then the shell's start-up.
#include "shell/startup.h"
#include "support/dos_init.h"

int main(int argc, char** argv, char** envp) {
    dos::init(argc, argv, envp);
    return shell::start(argc, argv);
}
