// Starting programs: directly through DOS EXEC, or through the command
// processor named by COMSPEC with "/C" and the line.
#pragma once

#include <cstdint>

#include "support/dos_regs.h"

namespace launch {

// Starts path with the command tail text; 0 when DOS started it (its code in
// last_rcl and last_rch), otherwise the DOS error code. Prints nothing on
// failure.
int run_program(const char* path, const char* text);

// Hands line to the command processor. 0 when it ran, or when COMSPEC is
// missing or names no file (reported here); otherwise the DOS error code.
int run_comspec(const char* line);

// Starts the command processor with line beside the shell, its standard
// input reading a new pipe: 0 with the pipe's write handle in *handle and
// the child in *child. 0 with *handle -1 when nothing reads a pipe: COMSPEC
// is missing or names no file (reported here, code raised), or a test's
// exec recorder took the start. Otherwise the DOS error code of the start.
int start_piped_comspec(const char* line, int* handle, int* child);
// Waits for that child; its code is kept as every child's is (last_rcl,
// last_rch, a control-C end as a break, the echo trace), except that a
// control-C end is no break when the control-C that caused it has been
// counted already (break_counted).
void wait_piped_comspec(int child, bool break_counted = false);

// 4B00h with the break stub in the control-C vector; 1 on failure.
int exec_child(dos::Regs* block);

uint8_t last_rcl();
uint8_t last_rch();

// The control-C handler while a child runs: asks DOS to end the child.
int break_stub();

// Test seam: while a recorder is set, exec_child hands it the register block
// instead of starting the program, and returns its result (1 = failed, with
// the DOS error code in ax). nullptr restores real starts.
using ExecRecorder = int (*)(dos::Regs* block);
void set_exec_recorder(ExecRecorder recorder);

// The last child's return code back to 0 and no recorder, as at start (for
// tests).
void launch_reset();

} // namespace launch
