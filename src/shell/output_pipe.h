// The shell's own output into a host pipe: for a line such as
// 'showm | grep x', the part after the "|" goes to the command processor,
// started beside the shell reading a pipe, and the shell runs the part
// before it with handle 1 in that pipe.
#pragma once

namespace shell {

// One such pipe, from output_pipe_begin to output_pipe_end.
struct OutputPipe {
    bool open = false; // handle 1 is in the pipe
    int child = 0;
    int kept = -1; // what handle 1 was before
};

// Starts the command processor with right reading a pipe and points
// handle 1 at it. 0 when the part before the "|" is to run (*pipe open; or,
// with a test's exec recorder, not); -1 when nothing runs (COMSPEC missing
// or invalid, or no descriptor left to bring handle 1 back with: reported,
// handles 0 and 1 as they were); otherwise the DOS error code of the start,
// which the caller reports.
int output_pipe_begin(const char* right, OutputPipe* pipe);

// After the part before the "|": handle 1 back, then waits for the command
// processor, whose return code is the line's. A reader that stopped early
// stopped the shell's part silently; a control-C stopped both and counts as
// one break.
void output_pipe_end(OutputPipe* pipe);

} // namespace shell
