// The control-C vector (interrupt 23h) and its delivery.
//
// The host SIGINT handler only sets a mark. The mark is delivered inside 02h,
// 40h on the console and 0Bh (deliver_pending_break), where printing and
// asking are safe: the mark is cleared, the vector taken and reset to the
// default, and then the default ends the program, while a handler is called
// and ends it only when it returns 1 (a far return with carry set). Ending by control-C gives the
// terminal back and raises SIGINT with its default action, so the parent
// sees the program ended by the interrupt.
//
// Handlers get far addresses in a code segment of their own: slot i of the
// handler table is offset (i + 1) * 16. The default handler is address 0.
#include "support/dos_break.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>

#include "support/dos_console.h"
#include "support/dos_internal.h"
#include "support/dos_terminal.h"

namespace dos {
namespace {

volatile sig_atomic_t break_pending = 0;
uint32_t break_vector = default_break;

constexpr uint16_t handler_segment = 0x0FF0;
constexpr size_t handler_slots = 32;
BreakHandler handlers[handler_slots];
size_t handlers_used = 0;

// The address handed out when the table is full: no handler lives there, so
// a vector holding it acts as the default.
constexpr uint32_t no_handler = 0xFFFFFFFF;

void on_sigint(int) {
    break_pending = 1;
}

// Calls that the interrupt cuts short are not restarted by the system: the
// layer's host wrapper makes them again, except the waits that control-C
// must break (a FIFO's open).
int catch_sigint() {
    struct sigaction sa;
    sa.sa_handler = on_sigint;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    return sigaction(SIGINT, &sa, nullptr) == 0 ? 0 : errno;
}

BreakHandler handler_at(uint32_t address) {
    if (address >> 16 != handler_segment) return nullptr;
    size_t offset = address & 0xFFFF;
    if (offset == 0 || offset % 16 != 0) return nullptr;
    size_t slot = offset / 16 - 1;
    return slot < handlers_used ? handlers[slot] : nullptr;
}

[[noreturn]] void end_by_break() {
    flush_output();
    term::release();
    signal(SIGINT, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGINT);
    std::_Exit(128 + SIGINT); // not reached: SIGINT's default action ends the program
}

} // namespace

uint32_t handler_address(BreakHandler handler) {
    if (handler == nullptr) return default_break;
    for (size_t i = 0; i < handlers_used; ++i) {
        if (handlers[i] == handler) return uint32_t{handler_segment} << 16 | (i + 1) * 16;
    }
    if (handlers_used == handler_slots) return no_handler;
    handlers[handlers_used++] = handler;
    return uint32_t{handler_segment} << 16 | handlers_used * 16;
}

uint32_t get_break_vector() {
    return break_vector;
}

void set_break_vector(uint32_t far_address) {
    break_vector = far_address;
}

int set_break_trap(BreakHandler handler) {
    int error = catch_sigint();
    if (error != 0) return error;
    break_vector = handler_address(handler);
    return 0;
}

void clear_pending_break() {
    break_pending = 0;
}

namespace internal {

void break_init() {
    break_pending = 0;
    break_vector = default_break;
    // Until the shell installs its trap, control-C still ends the program at
    // its next 02h or 0Bh, with the terminal given back. An interrupt ignored
    // by the parent stays ignored until then.
    if (!term::ignored_at_start(SIGINT)) catch_sigint();
}

bool break_is_pending() {
    return break_pending != 0;
}

bool deliver_pending_break() {
    if (!break_pending) return false;
    break_pending = 0;
    uint32_t vector = break_vector;
    break_vector = default_break;
    BreakHandler handler = handler_at(vector);
    if (handler == nullptr || handler() == 1) end_by_break();
    return true;
}

} // namespace internal

} // namespace dos
