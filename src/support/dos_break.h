// The control-C vector (interrupt 23h) and its delivery.
//
// A host SIGINT only marks control-C as pending. The mark is delivered inside
// 02h, 40h on the console and 0Bh, in the ordinary flow of the program: the handler in the vector
// is called there. The vector starts at the DOS default, which ends the
// program. Delivery resets the vector to the default (one-shot); a handler
// that wants the next control-C re-arms itself.
//
//   2523h  set_break_vector     3523h  get_break_vector
#pragma once

#include <cstdint>

namespace dos {

// A control-C handler. Returning 1 is a far return with the carry flag set:
// DOS then ends the running program (the shell, or the child that runs).
using BreakHandler = int (*)();

// Far address (code segment:offset) of a handler; the same handler always
// gets the same address. The DOS default handler has address default_break.
uint32_t handler_address(BreakHandler handler);
constexpr uint32_t default_break = 0;

// 3523h and 2523h, the direct vector services.
uint32_t get_break_vector();
void set_break_vector(uint32_t far_address);

// The C library's signal(SIGINT, handler): puts the handler in the vector and
// makes sure host control-C events are caught. Returns 0, or the host error
// number when the event cannot be caught.
int set_break_trap(BreakHandler handler);

// Drops a pending control-C mark without delivering it.
void clear_pending_break();

} // namespace dos
