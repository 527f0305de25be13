// Hooks between the files of the DOS service layer; nothing outside
// src/support/ includes this header.
#pragma once

#include <cstddef>

#include "support/dos_memory.h"

namespace dos::internal {

// ---- Console and terminal ----
// Takes over the terminal when handle 0 is one; reads the console test seams
// (HOB_TEST_SYNC_FD).
void console_init();
// Handle 0 or 1 now refers to another file (after force_duplicate); only
// what follows from that handle is looked at again (both when -1).
void handles_changed(int handle = -1);
// Before a child runs: the terminal back in its own state; afterwards the
// shell's state again.
void terminal_user_mode();
void terminal_shell_mode();
// Before a child runs: moves handle 0 back over input the layer read ahead.
void prepare_stdin_for_child();
// After a child ran, with the terminal in the shell's mode again: notes the
// keys typed meanwhile (read in the user's mode).
void note_keys_typed_during_child();
// The host file of handle 0 or 1 as it was at start (the "con" device).
int original_handle(int handle);
// Bytes straight to the terminal the program started on (the video BIOS).
void screen_write(const char* data, size_t size);
// Puts bytes in front of the read-ahead of handle 0 (keys that arrived
// while the video BIOS waited for a cursor report).
void push_input(const char* data, size_t size);
// Before a key is read: the output is written unless a key is already there
// (the shell will not wait, so nobody can see it later than now); a test's
// capture always gets it at once.
void flush_before_input();
// True when output to handle 1 could not all be written since the last call
// (a full disk, an I/O error); clears the mark.
bool output_fault_take();
// The exit code of an end with code: 1 instead of 0 when a write to the
// console failed (output is flushed first).
int console_fault_code(int code);

// ---- Control-C ----
void break_init();
// Called inside 02h, 40h on the console and 0Bh: runs the vector's handler
// for a pending break; true when there was one.
bool deliver_pending_break();
// True while a control-C waits to be delivered. Async-signal-safe.
bool break_is_pending();

// ---- Memory ----
void memory_init(int argc, char** argv, char** envp);

// ---- Drives ----
void drives_init();

// ---- Video ----
// Bytes that reached the terminal, for the cursor model.
void cursor_track(const char* data, size_t size);
// A child may have written to the terminal: the model may be stale.
void cursor_stale();

// ---- Faults ----
// True when the armed fault of this kind fires on this call.
bool fault_hit(Fault kind);

} // namespace dos::internal
