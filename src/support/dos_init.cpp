// Start-up of the DOS service layer. The order matters: the terminal and
// the control-C vector first, then the memory image and the drive map, which
// read the host process's arguments, environment and working directory
// before anything is printed or changed; last the test clock.
#include "support/dos_init.h"

#include <cstring>

#include "support/dos_clock.h"
#include "support/dos_internal.h"

namespace dos {
namespace {

const char* host_variable(char** envp, const char* name) {
    size_t length = std::strlen(name);
    for (size_t i = 0; envp && envp[i]; ++i) {
        if (std::strncmp(envp[i], name, length) == 0 && envp[i][length] == '=') {
            return envp[i] + length + 1;
        }
    }
    return nullptr;
}

} // namespace

void init(int argc, char** argv, char** envp) {
    internal::console_init();
    internal::break_init();
    internal::memory_init(argc, argv, envp);
    internal::drives_init();
    fix_clock(host_variable(envp, "HOB_TEST_CLOCK"));
}

} // namespace dos
