// DOS error codes as text.
#include "launch/dos_errors.h"

#include "console/con_output.h"
#include "shell/status.h"

namespace launch {
namespace {

// The DOS error code is the index, so the order is fixed: code 2 gives "file not found". Entry 0
// only keeps the numbering.
constexpr const char* dos_error_text[] = {
    "",
    "invalid function",
    "file not found",
    "path not found",
    "too many open files",
    "access denied",
    "invalid handle",
    "arena trashed",
    "not enough memory",
    "invalid block",
    "bad environment",
    "bad format",
    "invalid access",
    "invalid data",
    "not used error # 14",
    "invalid drive",
    "current directory",
    "not same device",
    "no more files",
};
// Ties the table to the bound 18 in known(), its last index; both change together.
static_assert(sizeof dos_error_text / sizeof dos_error_text[0] == 19);

bool known(int code) { return code >= 1 && code <= 18; }

} // namespace

// Returns 0 for every code; the failure is left in the status word.
int dos_error(int code) {
    shell::raise_status(1006);
    if (known(code)) {
        console::con_printf("MSDOS error:  %s\n", dos_error_text[code]);
    } else {
        console::con_printf("MSDOS error:  unknown error code %d\n", code);
    }
    return 0;
}

// tail is printed right behind the text or number, so it must bring its own separator.
int dos_error_tail(int code, const char* tail) {
    shell::raise_status(1007);
    if (known(code)) {
        console::con_printf("MSDOS error:  %s%s\n", dos_error_text[code], tail);
    } else {
        console::con_printf("MSDOS error:  unknown error code %d%s\n", code, tail);
    }
    return 0;
}

} // namespace launch
