// Temporary definitions of the layer's break, exec and terminal services;
// each moves to its own file as it is implemented, and this file goes.
#include <cstdlib>
#include <cstring>

#include "support/dos_break.h"
#include "support/dos_clock.h"
#include "support/dos_console.h"
#include "support/dos_exec.h"
#include "support/dos_files.h"
#include "support/dos_init.h"
#include "support/dos_internal.h"
#include "support/dos_memory.h"
#include "support/dos_video.h"

namespace dos {

uint32_t handler_address(BreakHandler) { return 1; }
uint32_t get_break_vector() { return default_break; }
void set_break_vector(uint32_t) {}
int set_break_trap(BreakHandler) { return 0; }
void clear_pending_break() {}

int exec(Regs* r) {
    r->ax = ErrFileNotFound;
    return 1;
}
uint16_t child_return_code() { return 0; }
void terminate(int code) {
    flush_output();
    std::exit(code);
}

namespace internal {
void console_init() {}
void handles_changed() {}
void terminal_user_mode() {}
void terminal_shell_mode() {}
void prepare_stdin_for_child() {}
int original_handle(int handle) { return handle; }
void screen_write(const char*, size_t) {}
void push_input(const char*, size_t) {}
bool output_fault_take() { return false; }
void break_init() {}
void deliver_pending_break() {}
} // namespace internal

} // namespace dos
