// Start-up of the DOS service layer. The order matters: the text's encoding
// (UTF-8 when the host's locale says so), the terminal and the control-C
// vector first, then the memory image and the drive map, which
// read the host process's arguments, environment and working directory
// before anything is printed or changed; last the test clock.
#include "support/dos_init.h"

#include <cstring>

#include "support/dos_clock.h"
#include "support/dos_internal.h"
#include "support/utf8_text.h"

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
    support::set_utf8_text(support::locale_is_utf8(host_variable(envp, "LC_ALL"),
                                                   host_variable(envp, "LC_CTYPE"),
                                                   host_variable(envp, "LANG")));
    internal::console_init();
    internal::watch_screen_size();
    internal::break_init();
    internal::memory_init(argc, argv, envp);
    internal::drives_init();
    fix_clock(host_variable(envp, "HOB_TEST_CLOCK"));
}

} // namespace dos
