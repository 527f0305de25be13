// Giving handles 0 and 1 back to the console they had at start.
#include <cerrno>

#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_host_io.h"
#include "support/dos_internal.h"

namespace dos {

int return_to_console(int handle) {
    if (handle < 0 || handle > 1) return EBADF;
    flush_output();
    int original = internal::original_handle(handle);
    if (handle == 0) internal::stdin_sync(); // the file left keeps its place
    if (original != handle && host::dup2(original, handle) < 0) return errno;
    internal::handles_changed(handle);
    return 0;
}

bool console_restorable(int handle) {
    return handle >= 0 && handle <= 1 && internal::original_handle(handle) >= 0;
}

} // namespace dos
