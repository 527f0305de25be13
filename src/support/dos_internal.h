// Hooks between the files of the DOS service layer; nothing outside
// src/support/ includes this header.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/dos_memory.h"
#include "support/dos_regs.h"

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
// Before handle 0 is made to refer to another file, and at the end: moves
// its position back to just after the last byte delivered.
void stdin_sync();
// After a child ran, with the terminal in the shell's mode again: notes the
// keys typed meanwhile (read in the user's mode).
void note_keys_typed_during_child();
// The host file of handle 0 or 1 as it was at start (the "con" device);
// -1 when no copy of it could be kept (a descriptor limit too low).
int original_handle(int handle);
// A close-on-exec copy of fd that the layer keeps for itself: at 10 or
// above, leaving the low numbers to the shell's files and redirections,
// where the descriptor limit allows it, else the lowest free one from 3;
// -1 when no descriptor is left.
int private_copy(int fd);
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

// ---- Test seams (dos_test_seams.cpp) ----
// At start, in a build made for testing: arms the seams the environment
// names that can fail, limit or crash the program (HOB_TEST_FAULT,
// HOB_TEST_HEAP_LIMIT, HOB_TEST_CRASH) and tells whether HOB_TEST_NO_ENV
// asks for a start without the parent's environment. In the shell built to
// be installed: nothing, and never without it, whatever envp holds.
void arm_test_seams(char* const* envp, bool* without_parent_env);
// Called by 07h after each byte it delivers: the crash HOB_TEST_CRASH asked
// for, in a build made for testing.
void test_crash();

// ---- Exec and pipes ----
// What 4B00h starts: the host program, its arguments (the program first)
// and its environment.
struct ChildStart {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> env;
};
// Reads a 4B00h register block into start; 0 or a DOS error code.
int exec_prepare(const Regs* r, ChildStart* start);
// The texts as a null-ended vector of pointers into them.
std::vector<char*> pointers_to(std::vector<std::string>& texts);
// Starts the program with every signal at its default; 0 and the pid, or a
// host errno (a start that failed has been reaped). With input, the child
// reads that descriptor as its handle 0; the shell's own handles stay as
// they are.
int start_child(const std::string& program, char* const* argv, char* const* envp, pid_t* pid,
                int input = -1);
// Waits for the child's end and reaps it; 0 and its wait status, or a host
// errno.
int wait_for_end(pid_t pid, int* status);
// The wait status becomes the code 4Dh returns.
void keep_return_code(int status);
// After a child ended while a child reading the shell's pipe still runs:
// that one is the running child again, and the terminal stays in the
// user's mode (true); false when no such child runs.
bool piped_child_resumes();
// A write to handle 1 found the pipe's reader gone (EPIPE).
void reader_gone();
// Marks output to handle 1 as not all written (what output_fault_take
// reports).
void output_fault_note();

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
// SIGWINCH writes to a pipe of the layer's own (once; not when the signal
// was ignored at start). The pipe's read end, -1 when there is none.
void watch_screen_size();
int screen_size_fd();
// Empties that pipe; when the size has changed, runs the resize handler.
void take_screen_resize();

// ---- Faults ----
// True when the armed fault of this kind fires on this call.
bool fault_hit(Fault kind);

} // namespace dos::internal
