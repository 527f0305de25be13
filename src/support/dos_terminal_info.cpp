// The terminal's size: TIOCGWINSZ on the terminal of the start.
#include "support/dos_terminal_info.h"

#include <sys/ioctl.h>

#include "support/dos_internal.h"

namespace dos {
namespace {

constexpr int default_rows = 25;
constexpr int default_columns = 80;

bool size_of(int fd, int* rows, int* columns) {
    struct winsize size {};
    if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &size) != 0) return false;
    // The call can succeed with a size that was never set; one zero rejects both, so 0 rows by 120
    // columns leaves the caller's values untouched.
    if (size.ws_row == 0 || size.ws_col == 0) return false;
    *rows = size.ws_row;
    *columns = size.ws_col;
    return true;
}

} // namespace

void terminal_size(int* rows, int* columns) {
    *rows = default_rows;
    *columns = default_columns;
    if (size_of(internal::original_handle(1), rows, columns)) return;
    // Reached when handle 1 is redirected, say; a failure here needs no check, since 25 and 80
    // still stand.
    size_of(internal::original_handle(0), rows, columns);
}

} // namespace dos
