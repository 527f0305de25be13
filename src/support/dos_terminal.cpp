// The terminal the program started on and the host signals that guard it.
//
// The terminal is given back in the user's state whenever the program
// leaves it: at exit, before a child runs, when the program is stopped
// (SIGTSTP; shell mode again on SIGCONT), on SIGTERM, SIGHUP and SIGQUIT
// (then the signal's default action, so the parent sees the true status)
// and on a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT). The user's
// state is the one of the start, and then the one the last child that
// ended by itself left (a program such as stty changes it on purpose, as
// at any shell); the shell's own modes are made from it afresh. The crash
// handlers run on a stack of their own, so that a stack overflow is caught
// too. A child that runs when SIGTERM, SIGHUP or SIGQUIT ends the program
// gets the same signal first: it would otherwise be left running in the
// foreground of a terminal that is no longer the program's. A SIGQUIT typed
// at the terminal never ends the shell, at any moment (the terminal has its
// quit key in the user's mode, also just before a child starts and just
// after it ended): while a child runs it is the child's alone. The signal
// handlers use async-signal-safe calls only (tcsetattr, fcntl, sigaction,
// sigprocmask, raise, kill).
#include "support/dos_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "support/dos_host_io.h"
#include "support/dos_internal.h"

namespace dos::term {
namespace {

enum Mode : int { ModeUser = 0, ModeShell = 1, ModeRead = 2 };

// A close-on-exec duplicate of the terminal's descriptor, -1 when none is
// taken over. Read by the signal handlers.
volatile sig_atomic_t term_fd = -1;
dev_t term_device = 0;
// The settings of the three modes. They change while the program runs (a
// child's settings are kept) and the signal handlers read them, so they are
// written into the set not in use, which then becomes the one in use.
struct Modes {
    struct termios user;
    struct termios shell;
    struct termios read;
};
Modes mode_sets[2];
volatile sig_atomic_t modes_in_use = 0;

const Modes& modes() {
    return mode_sets[modes_in_use];
}
int saved_flags = 0;
volatile sig_atomic_t current_mode = ModeUser;

volatile sig_atomic_t child_running = 0;
volatile sig_atomic_t child_pid = 0;
// The signal mask outside the start of a child (see child_begins).
sigset_t mask_before_child;

uint64_t ignored_mask = 0;
bool dispositions_recorded = false;
bool fatal_handlers_installed = false;
bool guard_handlers_installed = false;

// The stack the crash handlers run on: the program's own may be the one
// that overflowed.
constexpr size_t crash_stack_size = 64 * 1024;
alignas(16) char crash_stack[crash_stack_size];

constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGQUIT};

void record_start_dispositions() {
    if (dispositions_recorded) return;
    dispositions_recorded = true;
    for (int sig = 1; sig < 64; ++sig) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            ignored_mask |= uint64_t{1} << sig;
    }
}

void set_handler(int sig, void (*handler)(int)) {
    struct sigaction sa;
    sa.sa_handler = handler;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

// Async-signal-safe: settings and file status flags as they were at start.
void restore_saved_state() {
    int fd = term_fd;
    if (fd < 0) return;
    host::set_terminal(fd, &modes().user);
    fcntl(fd, F_SETFL, saved_flags);
}

void apply(int mode) {
    int fd = term_fd;
    if (fd < 0) return;
    const Modes& set = modes();
    const struct termios* settings = mode == ModeUser    ? &set.user
                                     : mode == ModeShell ? &set.shell
                                                         : &set.read;
    host::set_terminal(fd, settings);
    // A child may have left the terminal non-blocking; the shell's reads block.
    fcntl(fd, F_SETFL, mode == ModeUser ? saved_flags : saved_flags & ~O_NONBLOCK);
    current_mode = mode;
}

// The user's settings, and the shell's modes made from them.
void set_user_settings(const struct termios& settings) {
    int next = 1 - modes_in_use;
    Modes& set = mode_sets[next];
    set.user = settings;
    set.shell = settings;
    set.shell.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    set.shell.c_lflag |= ISIG;
    set.shell.c_iflag &= ~(ICRNL | INLCR | IGNCR);
    set.shell.c_oflag &= ~OPOST;
    set.shell.c_cc[VMIN] = 1;
    set.shell.c_cc[VTIME] = 0;
    // Only control-C (the break) and the job-control stop are signals while
    // the shell works; control-\ waits in the input as the key it is.
    set.shell.c_cc[VQUIT] = _POSIX_VDISABLE;
    set.read = set.shell;
    set.read.c_lflag &= ~ISIG;
    // While a key is awaited every byte is a key, control-S and control-Q
    // too; while the shell writes they still pause and resume its output.
    set.read.c_iflag &= ~IXON;
    modes_in_use = next;
}

// The signal's default action, now: the handler is removed and the signal,
// blocked while its handler runs, is raised and unblocked.
void default_action(int sig) {
    struct sigaction sa;
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(sig, &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    raise(sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// A signal the terminal sent (a key typed there), not a process (kill).
bool from_terminal(const siginfo_t* info) {
#ifdef SI_KERNEL
    return info != nullptr && info->si_code == SI_KERNEL;
#else
    return info != nullptr && info->si_code != SI_USER && info->si_code != SI_QUEUE;
#endif
}

void (*volatile ending_hook)() = nullptr;

void on_ending_signal(int sig, siginfo_t* info, void*) {
    // The quit key reaches the whole foreground group: it is meant for the
    // child, or for nobody when none runs.
    if (sig == SIGQUIT && from_terminal(info)) return;
    pid_t pid = child_pid;
    if (pid > 0) {
        kill(pid, sig);
        kill(pid, SIGCONT); // a stopped child would not end
    }
    restore_saved_state();
    if (sig != SIGQUIT && ending_hook != nullptr) ending_hook();
    default_action(sig);
}

void on_crash(int sig) {
    restore_saved_state();
    default_action(sig);
}

// True unless another process group has the terminal (a job-control shell
// has put the program in the background). A terminal that is not the
// program's controlling terminal counts as its own. Async-signal-safe.
bool terminal_is_ours() {
    int fd = term_fd;
    if (fd < 0) return false;
    pid_t foreground = tcgetpgrp(fd);
    return foreground < 0 || foreground == getpgrp();
}

// A stop while a child runs leaves the terminal as the child has it: the
// child stops with the shell and sets its own state again when continued.
// In the background the terminal belongs to another job: it is left alone
// (the handlers run with SIGTTOU blocked, which would let them change it).
void on_stop(int) {
    int saved_errno = errno;
    int mode = current_mode;
    if (!child_running && terminal_is_ours()) restore_saved_state();
    default_action(SIGTSTP); // stops here until SIGCONT
    set_handler(SIGTSTP, on_stop);
    // Also when the stop did not happen (an orphaned process group ignores
    // it): the shell goes on in the mode it had.
    if (!child_running && mode != ModeUser && terminal_is_ours()) apply(mode);
    errno = saved_errno;
}

// Continued in the background, the shell's next read of the terminal stops
// it again (SIGTTIN); its mode is entered when it is in the foreground.
void on_continue(int) {
    int saved_errno = errno;
    if (!child_running && current_mode != ModeUser && terminal_is_ours()) apply(current_mode);
    errno = saved_errno;
}

void install_guard_handlers() {
    if (guard_handlers_installed) return;
    guard_handlers_installed = true;
    if (!ignored_at_start(SIGTSTP)) set_handler(SIGTSTP, on_stop);
    set_handler(SIGCONT, on_continue);
    stack_t alternate;
    alternate.ss_sp = crash_stack;
    alternate.ss_size = crash_stack_size;
    alternate.ss_flags = 0;
    bool on_own_stack = sigaltstack(&alternate, nullptr) == 0;
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
        struct sigaction sa;
        sa.sa_handler = on_crash;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = on_own_stack ? SA_ONSTACK : 0;
        sigaction(sig, &sa, nullptr);
    }
}

} // namespace

bool ignored_at_start(int sig) {
    record_start_dispositions();
    return sig > 0 && sig < 64 && (ignored_mask >> sig & 1) != 0;
}

void set_ending_hook(void (*hook)()) {
    ending_hook = hook;
}

void install_signal_handlers() {
    record_start_dispositions();
    if (fatal_handlers_installed) return;
    fatal_handlers_installed = true;
    // A reader that went away is a write error of the shell, not its end;
    // children get the default action back.
    signal(SIGPIPE, SIG_IGN);
    // The shell waits for its children: an ignored SIGCHLD inherited from the
    // parent would have the kernel reap them first.
    signal(SIGCHLD, SIG_DFL);
    for (int sig : ending_signals) {
        if (ignored_at_start(sig)) continue;
        struct sigaction sa;
        sa.sa_sigaction = on_ending_signal;
        sigfillset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART | SA_SIGINFO;
        sigaction(sig, &sa, nullptr);
    }
}

bool take_over(int fd) {
    struct termios settings;
    if (!isatty(fd) || tcgetattr(fd, &settings) != 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    int copy = internal::private_copy(fd);
    if (copy < 0) return false;
    release();
    record_start_dispositions();

    saved_flags = fcntl(fd, F_GETFL);
    if (saved_flags < 0) saved_flags = 0;
    term_device = st.st_rdev;
    set_user_settings(settings);

    current_mode = ModeUser;
    term_fd = copy;
    install_guard_handlers();
    apply(ModeShell);
    return true;
}

void release() {
    int fd = term_fd;
    if (fd < 0) return;
    restore_saved_state();
    term_fd = -1;
    current_mode = ModeUser;
    close(fd);
}

bool active() {
    return term_fd >= 0;
}

bool user_mode_turns_enter_into_lf() {
    return active() && (modes().user.c_iflag & ICRNL) != 0 && (modes().user.c_iflag & IGNCR) == 0;
}

bool is_terminal(int fd) {
    if (term_fd < 0) return false;
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == term_device;
}

void user_mode() {
    if (term_fd >= 0) apply(ModeUser);
}

void shell_mode() {
    if (term_fd >= 0) apply(ModeShell);
}

void enter_read_mode() {
    if (term_fd >= 0 && current_mode != ModeRead) apply(ModeRead);
}

void leave_read_mode() {
    if (term_fd >= 0 && current_mode == ModeRead) apply(ModeShell);
}

void discard_input() {
    if (term_fd >= 0) tcflush(term_fd, TCIFLUSH);
}

// Stops the program's whole process group, as control-Z at the terminal
// would, unless control-Z was ignored at start; the system does not stop an
// orphaned group (no job-control shell could continue it). Then, continued
// or not stopped at all, the child goes on: it is continued unless that has
// been done already (fg continues the whole group). A second SIGCONT would
// undo a stop the child has made again since, and it lands in the middle
// of whatever the running child does (a sanitizer's end-of-run check that
// stops its own threads spins for ever on it).
void stop_with_child(int pid) {
    if (!ignored_at_start(SIGTSTP)) kill(0, SIGTSTP);
    if (pid <= 0) return;
    siginfo_t info{};
    bool continued = host::wait_id(pid, &info, WCONTINUED | WNOHANG) == 0 &&
                     info.si_pid == pid && info.si_code == CLD_CONTINUED;
    if (!continued) kill(pid, SIGCONT);
}

// Called in the user's mode, before the shell's mode comes back. The
// settings are only read: the shell's own modes are applied next.
void keep_child_settings() {
    int fd = term_fd;
    struct termios now;
    if (fd < 0 || tcgetattr(fd, &now) != 0) return;
    set_user_settings(now);
}

// The ending signals wait from here until the child's pid is known, so that
// none can end the program between the start of a child and the moment
// the handlers can pass the signal on to it.
void child_begins() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : ending_signals) sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &mask_before_child);
    child_running = 1;
}

void child_started(int pid) {
    if (pid > 0) child_pid = pid;
    sigprocmask(SIG_SETMASK, &mask_before_child, nullptr);
}

void child_ends() {
    child_pid = 0;
    child_running = 0;
}

} // namespace dos::term
