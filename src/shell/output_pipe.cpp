// The shell's own output into a host pipe (see output_pipe.h).
//
// While the shell's part runs, two events end it early without a word: the
// pipe's reader has gone (a write into the pipe found no reader), or
// control-C (which the reader got too). Either sets ST_TERMINATE, so that
// every loop, listing and macro of that part stops at its next look at the
// status word; the bit is the pipe's own and is taken back at its end (with
// a goto or return the stopped part had under way). A
// control-C then counts as one break of the line, as for any child, so a
// macro asks "Terminate Macro?" on the console, not into the pipe.
#include "shell/output_pipe.h"

#include "console/con_output.h"
#include "launch/child_exec.h"
#include "shell/status.h"
#include "support/dos_break.h"
#include "support/dos_files.h"
#include "support/dos_pipe.h"

namespace shell {
namespace {

// What happened to the innermost pipe's shell part.
struct PipeState {
    bool terminated = false;   // this pipe set ST_TERMINATE
    bool user_break = false;   // by control-C
    uint32_t break_vector = 0; // the vector outside the pipe
    unsigned breaks_before = 0; // breaks raised before the part began
    dos::ReaderGoneHook hook = nullptr;
};

PipeState current;
// The states of the pipes around the innermost one (a macro line with a
// pipe, run by a macro whose own output goes into a pipe).
constexpr int max_nesting = 16;
PipeState outer[max_nesting];
int nesting = 0;

void stop_shell_part() {
    if ((status_word() & ST_TERMINATE) != 0) return;
    raise_status(ST_TERMINATE);
    current.terminated = true;
}

void on_reader_gone() { stop_shell_part(); }

int on_pipe_break() {
    dos::set_break_vector(dos::handler_address(on_pipe_break));
    current.user_break = true;
    stop_shell_part();
    return 0;
}

// A pipe that handle 1 could not come back from (no descriptor left) is
// not made: the line runs nothing.
int refuse(const char* right) {
    raise_status(1020);
    console::con_printf("HOB Error:  pipe to '%s' not made: no handle left to restore the console\n",
                        right);
    return -1;
}

} // namespace

int output_pipe_begin(const char* right, OutputPipe* pipe) {
    pipe->open = false;
    if (nesting == max_nesting) return dos::ErrTooManyOpenFiles;
    // The copy that handle 1 comes back to is made first: without it the
    // pipe is refused before anything starts, and the console stays.
    int kept = -1;
    if (dos::keep_output(&kept) != 0) return refuse(right);
    int handle = -1;
    int failure = launch::start_piped_comspec(right, &handle, &pipe->child);
    if (failure != 0 || handle < 0) {
        dos::close_handle(kept);
        if (failure != 0) return failure;
        return status_word() != 0 ? -1 : 0;
    }
    if (dos::output_to_pipe(handle) != 0) {
        // Nothing writes into the pipe: the command processor reads its end.
        dos::close_handle(handle);
        dos::close_handle(kept);
        launch::wait_piped_comspec(pipe->child);
        return refuse(right);
    }
    dos::close_handle(handle);
    pipe->kept = kept;
    outer[nesting++] = current;
    current = PipeState{};
    current.break_vector = dos::get_break_vector();
    current.breaks_before = breaks_raised();
    current.hook = dos::set_reader_gone_hook(on_reader_gone);
    dos::set_break_vector(dos::handler_address(on_pipe_break));
    pipe->open = true;
    return 0;
}

void output_pipe_end(OutputPipe* pipe) {
    if (!pipe->open) return;
    pipe->open = false;
    dos::output_back(pipe->kept);
    dos::set_break_vector(current.break_vector);
    dos::set_reader_gone_hook(current.hook);
    PipeState ended = current;
    current = outer[--nesting];
    // A goto or return that the stopped part had under way ends with it.
    constexpr uint16_t stopped_bits = ST_TERMINATE | ST_GOTO | ST_RETURN;
    if (ended.terminated) set_status_word(status_word() & static_cast<uint16_t>(~stopped_bits));
    // A control-C that ended a child of the part (and the reader with it)
    // was that child's break: the reader's end is not one more.
    bool counted = breaks_raised() != ended.breaks_before;
    launch::wait_piped_comspec(pipe->child, counted);
    // A reader ended by control-C has raised the break already.
    if (ended.user_break && !counted && launch::last_rch() != 1) raise_status(256);
}

} // namespace shell
