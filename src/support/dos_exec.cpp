// Program execution and end.
//
//   4B00h  exec                (host program, waits for its end)
//   4Ch    terminate
//   4Dh    child_return_code   AL the exit status; AH 0 normal end, 1 ended by
//                              SIGINT (AL 0, as DOS reports a control-C end),
//                              2 ended by another signal (AL the signal)
//
// The child starts in the current directory (the host working directory
// follows the current drive's directory), with every signal at its default
// action and none blocked, and none of the layer's own descriptors (they are
// all close-on-exec); a signal that was ignored when the shell started
// (nohup, a job in the background) stays ignored for it, SIGCHLD aside. It
// finds the terminal's settings as the last child that ended by itself
// left them. A child that stops itself stops the shell too (see
// wait_for_end). While it runs the terminal is in the user's own mode, and
// a control-C typed there reaches the child through the terminal; the
// shell's own mark of it is dropped when the child has ended (a mark made
// before the child started stays: that control-C was the shell's).
// A SIGTERM, SIGHUP or SIGQUIT that ends the shell meanwhile ends the child
// too (dos_terminal.cpp).
#include "support/dos_exec.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/dos_break.h"
#include "support/dos_console.h"
#include "support/dos_exec_args.h"
#include "support/dos_files.h"
#include "support/dos_host_io.h"
#include "support/dos_internal.h"
#include "support/dos_memory.h"
#include "support/dos_terminal.h"

namespace dos {
namespace {

uint16_t last_return_code = 0;

} // namespace

namespace internal {

// The environment handed over names this program as its COMSPEC.
bool is_command_processor(const std::string& program, const std::vector<std::string>& env) {
    for (const std::string& entry : env) {
        if (entry.compare(0, 8, "COMSPEC=") != 0) continue;
        std::string comspec;
        return translate_path(entry.c_str() + 8, comspec) == 0 && comspec == program;
    }
    return false;
}

uint16_t code_from_status(int status) {
    if (WIFEXITED(status)) return static_cast<uint16_t>(WEXITSTATUS(status) & 0xFF);
    if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        if (sig == SIGINT) return 0x0100;
        return static_cast<uint16_t>(0x0200 | (sig & 0xFF));
    }
    return 0;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits until the child has ended and reaps it. Its end is awaited first
// without reaping, so that the pid the signal handlers pass signals to is
// forgotten (child_ends) before the system may give it to another process.
// A child that stops (kill -STOP $$) stops the shell with it, and goes on
// when the shell goes on: the shell never waits for a child that cannot end.
int wait_for_end(pid_t pid, int* status) {
    for (;;) {
        siginfo_t info;
        if (host::wait_id(pid, &info, WEXITED | WSTOPPED | WNOWAIT) != 0) return errno;
        if (info.si_code != CLD_STOPPED) break;
        host::wait_id(pid, &info, WSTOPPED | WNOHANG); // the stop is seen once
        term::stop_with_child(pid);
    }
    term::child_ends();
    if (host::wait_pid(pid, status) < 0) return errno;
    return 0;
}

// A signal ignored when the shell started stays ignored for the child, as
// at any POSIX shell (nohup, a job started in the background), also where
// the shell catches it itself (SIGINT, for the break). SIGCHLD is the
// exception: the shell puts it back to its default for its own waits, and a
// child that waits for its children needs that too.
bool stays_ignored(int sig) {
    return sig != SIGCHLD && term::ignored_at_start(sig);
}

#if defined(__linux__)
// The signals the shell catches or may catch: a child must not run the
// shell's handlers in the moment between its start and its exec.
constexpr int caught_signals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,   SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2,  SIGPIPE, SIGALRM, SIGTERM,
                                  SIGCHLD, SIGCONT,   SIGTSTP, SIGTTIN,  SIGTTOU, SIGURG,  SIGXCPU,
                                  SIGXFSZ, SIGVTALRM, SIGPROF, SIGWINCH, SIGIO,   SIGPWR,  SIGSYS};

// What the child does with the signals above: each back to its default
// action, or ignored again. Every other signal is as it was at the shell's
// start already, and the exec resets a caught one. Both sets are fixed from
// the start, so the list is made once, before the first child, which then
// only makes system calls.
struct ChildSignals {
    int signals[64];
    bool ignored[64];
    size_t count = 0;
};

const ChildSignals& child_signals() {
    static const ChildSignals list = [] {
        ChildSignals made;
        for (int sig : caught_signals) {
            made.signals[made.count] = sig;
            made.ignored[made.count++] = stays_ignored(sig);
        }
        return made;
    }();
    return list;
}

// vfork: the child runs in the shell's memory (the shell waits) until its
// exec, with every signal blocked until its dispositions are set. Unlike
// posix_spawn it maps no stack for the child and visits only the signals
// that need it. The child's handle 0 is made input there, in its own
// descriptors, before its exec. 0 and the pid, or the host errno of a
// start or exec that failed (the child then has ended and been reaped).
int start_child(const std::string& program, char* const* argv, char* const* envp, pid_t* pid,
                int input) {
    const ChildSignals& list = child_signals();
    sigset_t all, before, none;
    sigfillset(&all);
    sigemptyset(&none);
    sigprocmask(SIG_BLOCK, &all, &before);
    const char* path = program.c_str();
    volatile int exec_error = 0;
    pid_t child = vfork();
    if (child == 0) {
        struct sigaction sa = {};
        sigemptyset(&sa.sa_mask);
        for (size_t i = 0; i < list.count; ++i) {
            sa.sa_handler = list.ignored[i] ? SIG_IGN : SIG_DFL;
            sigaction(list.signals[i], &sa, nullptr);
        }
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (input < 0 || dup2(input, 0) == 0) execve(path, argv, envp);
        exec_error = errno;
        _exit(127);
    }
    int error = child < 0 ? errno : exec_error;
    if (child > 0 && error != 0) host::wait_pid(child, nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    *pid = error == 0 ? child : 0;
    return error;
}
#else
int start_child(const std::string& program, char* const* argv, char* const* envp, pid_t* pid,
                int input) {
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return ENOMEM;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attr);
        return ENOMEM;
    }
    if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
    sigset_t defaults, none;
    sigfillset(&defaults);
    sigemptyset(&none);
    // The exec would reset a caught signal to its default: one that stays
    // ignored is ignored in the shell too for the moment of the start.
    struct sigaction ignore = {}, kept[NSIG];
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    bool restore[NSIG] = {};
    for (int sig = 1; sig < NSIG; ++sig) {
        if (!stays_ignored(sig)) continue;
        sigdelset(&defaults, sig);
        restore[sig] = sigaction(sig, &ignore, &kept[sig]) == 0 && kept[sig].sa_handler != SIG_IGN;
    }
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    int error = posix_spawn(pid, program.c_str(), &actions, &attr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    for (int sig = 1; sig < NSIG; ++sig)
        if (restore[sig]) sigaction(sig, &kept[sig], nullptr);
    return error;
}
#endif

} // namespace internal

namespace {

using internal::start_child;
using internal::code_from_status;
using internal::pointers_to;
using internal::wait_for_end;

// Starts the child and waits for it; 0 and its wait status, or a host errno.
// A control-C typed while the child ran was the child's: its mark is
// dropped. One typed before is the shell's and stays for the next delivery.
int spawn_and_wait(const std::string& program, std::vector<std::string>& args,
                   std::vector<std::string>& env, int* status) {
    std::vector<char*> argv = pointers_to(args);
    std::vector<char*> envp = pointers_to(env);
    bool break_before = internal::break_is_pending();

    flush_output();
    internal::terminal_user_mode();
    internal::prepare_stdin_for_child();
    term::child_begins();
    pid_t pid = 0;
    int error = start_child(program, argv.data(), envp.data(), &pid);
    term::child_started(error == 0 ? pid : 0);
    if (error == 0) error = wait_for_end(pid, status);
    term::child_ends(); // also after a start that failed
    if (error == 0 && WIFEXITED(*status)) term::keep_child_settings();
    if (!internal::piped_child_resumes()) internal::terminal_shell_mode();
    internal::cursor_stale();
    if (!break_before) clear_pending_break();
    return error;
}

int fail(Regs* r, int dos_error) {
    r->ax = static_cast<uint16_t>(dos_error);
    r->al = static_cast<uint8_t>(dos_error & 0xFF);
    return 1;
}

} // namespace

namespace internal {

int exec_prepare(const Regs* r, ChildStart* start) {
    const char* path = static_cast<const char*>(r->ds_dx);
    const ExecParams* params = static_cast<const ExecParams*>(r->es_bx);
    if (path == nullptr) return ErrFileNotFound;
    if (params == nullptr) return ErrInvalidFunction;

    if (int error = translate_path(path, start->program)) return error;
    struct stat st;
    if (stat(start->program.c_str(), &st) != 0) return dos_error_from_host(errno);
    if (S_ISDIR(st.st_mode)) return ErrAccessDenied;

    // Segment 0 hands the child a copy of the shell's own environment.
    uint16_t env_segment = params->env_segment;
    if (env_segment == 0) env_segment = far_peek16(make_far(0x2C, psp_segment()));
    start->env = read_environment(env_segment);
    std::string tail = read_command_tail(params->command_tail);

    start->args = tail_arguments(tail, is_command_processor(start->program, start->env));
    start->args.insert(start->args.begin(), start->program);
    return 0;
}

void keep_return_code(int status) {
    last_return_code = code_from_status(status);
}

} // namespace internal

int exec(Regs* r) {
    flush_output();
    internal::ChildStart start;
    if (int error = internal::exec_prepare(r, &start)) return fail(r, error);
    int status = 0;
    if (int error = spawn_and_wait(start.program, start.args, start.env, &status)) {
        return fail(r, dos_error_from_host(error));
    }
    last_return_code = code_from_status(status);
    r->ax = 0;
    r->al = 0;
    return 0;
}

uint16_t child_return_code() {
    return last_return_code;
}

void terminate(int code) {
    int status = internal::console_fault_code(code & 0xFF);
    term::release();
    std::exit(status);
}

namespace internal {

void terminal_user_mode() {
    term::user_mode();
}
void terminal_shell_mode() {
    term::shell_mode();
    note_keys_typed_during_child();
}

} // namespace internal

} // namespace dos
