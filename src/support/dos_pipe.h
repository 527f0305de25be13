// The shell's own output into a pipe read by a child that runs beside it.
//
//   4B00h  exec_piped        starts the program without waiting, its handle
//                            0 reading a new pipe; the write end is returned
//          wait_piped        waits for that child; its code is then 4Dh's
//          keep_output       a copy of handle 1, to come back to
//   46h    output_to_pipe    handle 1 to the pipe
//          output_back       handle 1 back to the kept one
//
// While such a child runs the terminal is in the user's own mode (the child
// writes to it), the child is the one that ending signals are passed on to,
// and control-C reaches it and the shell alike. Children started meanwhile
// (the shell's output may come from them) write into the pipe too.
#pragma once

#include "support/dos_regs.h"

namespace dos {

// 4B00h without the wait: r as for exec. Returns the carry flag (AX the DOS
// error code on failure); on success *pipe_handle is the pipe's write end
// (close-on-exec) and *child the child, for wait_piped. At most 16 such
// children at once (more: DOS error 4, too many open files).
int exec_piped(Regs* r, int* pipe_handle, int* child);
// Waits for the child exec_piped started and reaps it; 4Dh then gives its
// code. 0, or a host errno. A control-C noted meanwhile is dropped.
int wait_piped(int child);

// *kept is a new handle (close-on-exec) of what handle 1 is now, for
// output_back; output so far is written first. Made before the pipe's
// child starts, so that no pipe begins that handle 1 could not come back
// from. 0 or a host errno (EMFILE: no descriptor left).
int keep_output(int* kept);
// Makes handle 1 write into the pipe: output so far is written first. 0 or
// a host errno (handle 1 is then as it was).
int output_to_pipe(int pipe_handle);
// Handle 1 back to kept (which is closed). A write that failed into the
// pipe (its reader gone) is no fault of what handle 1 is again; a fault of
// that from before the pipe is kept.
void output_back(int kept);

// Called in the ordinary flow of the program (inside the output service)
// when a write into the pipe finds its reader gone; nullptr for none. Set
// by whoever points handle 1 at a pipe; returns the hook before.
using ReaderGoneHook = void (*)();
ReaderGoneHook set_reader_gone_hook(ReaderGoneHook hook);

} // namespace dos
