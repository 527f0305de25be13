// The shell's own output into a pipe read by a child beside it (see
// dos_pipe.h).
//
// The child gets the pipe's read end as its handle 0 in its own
// descriptors, so no descriptor of the shell's is needed for that, and none
// of its handles can be lost when descriptors run out. Both ends are
// close-on-exec, so the only write end a child can hold is handle 1,
// and the reader sees the end of its input as soon as the shell gives
// handle 1 back and every child writing into the pipe has ended.
#include "support/dos_pipe.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "support/dos_break.h"
#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_internal.h"
#include "support/dos_terminal.h"

namespace dos {
namespace {

constexpr int max_piped = 16;

// The children reading a pipe of the shell's, innermost last.
pid_t piped[max_piped];
int piped_count = 0;

// Whether output had failed before handle 1 went into a pipe, per pipe.
bool fault_before[max_piped];

ReaderGoneHook reader_gone_hook = nullptr;

int fail(Regs* r, int dos_error) {
    r->ax = static_cast<uint16_t>(dos_error);
    r->al = static_cast<uint8_t>(dos_error & 0xFF);
    return 1;
}

// Starts the child with read_end as its handle 0 (set in the child alone:
// the shell's own handle 0 is never touched); 0 or a host errno.
int start_reading(internal::ChildStart& start, int read_end, pid_t* pid) {
    std::vector<char*> argv = internal::pointers_to(start.args);
    std::vector<char*> envp = internal::pointers_to(start.env);
    term::child_begins();
    int error = internal::start_child(start.program, argv.data(), envp.data(), pid, read_end);
    term::child_started(error == 0 ? *pid : 0);
    return error;
}

} // namespace

int exec_piped(Regs* r, int* pipe_handle, int* child) {
    flush_output();
    internal::ChildStart start;
    if (int error = internal::exec_prepare(r, &start)) return fail(r, error);
    if (piped_count == max_piped) return fail(r, ErrTooManyOpenFiles);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return fail(r, dos_error_from_host(errno));

    internal::terminal_user_mode();
    pid_t pid = 0;
    int error = start_reading(start, ends[0], &pid);
    ::close(ends[0]);
    if (error != 0) {
        ::close(ends[1]);
        term::child_ends();
        if (!internal::piped_child_resumes()) internal::terminal_shell_mode();
        return fail(r, dos_error_from_host(error));
    }
    piped[piped_count++] = pid;
    *pipe_handle = ends[1];
    *child = static_cast<int>(pid);
    r->ax = 0;
    r->al = 0;
    return 0;
}

int wait_piped(int child) {
    flush_output();
    int status = 0;
    int error = internal::wait_for_end(static_cast<pid_t>(child), &status);
    for (int i = 0; i < piped_count; ++i) {
        if (piped[i] != child) continue;
        for (int j = i + 1; j < piped_count; ++j) piped[j - 1] = piped[j];
        --piped_count;
        break;
    }
    term::child_ends();
    if (!internal::piped_child_resumes()) internal::terminal_shell_mode();
    internal::cursor_stale();
    clear_pending_break();
    if (error == 0) internal::keep_return_code(status);
    return error;
}

int keep_output(int* kept) {
    flush_output();
    int copy = internal::private_copy(1);
    if (copy < 0) return errno;
    *kept = copy;
    return 0;
}

int output_to_pipe(int pipe_handle) {
    if (int error = force_duplicate(pipe_handle, 1)) return error;
    int level = piped_count > 0 ? piped_count - 1 : 0;
    fault_before[level] = internal::output_fault_take();
    return 0;
}

void output_back(int kept) {
    flush_output();
    internal::output_fault_take(); // a reader that stopped reading is no fault
    force_duplicate(kept, 1);
    ::close(kept);
    int level = piped_count > 0 ? piped_count - 1 : 0;
    if (fault_before[level]) internal::output_fault_note();
    fault_before[level] = false;
}

ReaderGoneHook set_reader_gone_hook(ReaderGoneHook hook) {
    ReaderGoneHook before = reader_gone_hook;
    reader_gone_hook = hook;
    return before;
}

namespace internal {

bool piped_child_resumes() {
    if (piped_count == 0) return false;
    term::child_begins();
    term::child_started(piped[piped_count - 1]);
    return true;
}

void reader_gone() {
    if (reader_gone_hook != nullptr) reader_gone_hook();
}

} // namespace internal

} // namespace dos
