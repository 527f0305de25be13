// The terminal the program started on and the host signals that guard it.
//
// The terminal is given back in the state it had at start whenever the
// program leaves it: at exit, before a child runs, when the program is
// stopped (SIGTSTP; shell mode again on SIGCONT), on SIGTERM, SIGHUP and
// SIGQUIT (then the signal's default action, so the parent sees the true
// status) and on a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT). The
// signal handlers use async-signal-safe calls only (tcsetattr, fcntl,
// sigaction, sigprocmask, raise, kill).
#include "support/dos_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace dos::term {
namespace {

enum Mode : int { ModeUser = 0, ModeShell = 1, ModeRead = 2 };

// A close-on-exec duplicate of the terminal's descriptor, -1 when none is
// taken over. Read by the signal handlers.
volatile sig_atomic_t term_fd = -1;
dev_t term_device = 0;
struct termios saved_settings;
struct termios shell_settings;
struct termios read_settings;
int saved_flags = 0;
volatile sig_atomic_t current_mode = ModeUser;

volatile sig_atomic_t child_running = 0;
volatile sig_atomic_t child_pid = 0;

uint64_t ignored_mask = 0;
bool dispositions_recorded = false;
bool fatal_handlers_installed = false;
bool guard_handlers_installed = false;
bool quit_handled = false;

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
    while (tcsetattr(fd, TCSANOW, &saved_settings) != 0 && errno == EINTR) {
    }
    fcntl(fd, F_SETFL, saved_flags);
}

void apply(int mode) {
    int fd = term_fd;
    if (fd < 0) return;
    const struct termios* settings = mode == ModeUser    ? &saved_settings
                                     : mode == ModeShell ? &shell_settings
                                                         : &read_settings;
    while (tcsetattr(fd, TCSANOW, settings) != 0 && errno == EINTR) {
    }
    // A child may have left the terminal non-blocking; the shell's reads block.
    fcntl(fd, F_SETFL, mode == ModeUser ? saved_flags : saved_flags & ~O_NONBLOCK);
    current_mode = mode;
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

void on_fatal_signal(int sig) {
    if (sig == SIGHUP) {
        pid_t pid = child_pid;
        if (pid > 0) kill(pid, SIGHUP);
    }
    restore_saved_state();
    default_action(sig);
}

void on_crash(int sig) {
    restore_saved_state();
    default_action(sig);
}

// A stop while a child runs leaves the terminal as the child has it: the
// child stops with the shell and sets its own state again when continued.
void on_stop(int) {
    int saved_errno = errno;
    int mode = current_mode;
    if (!child_running) restore_saved_state();
    default_action(SIGTSTP); // stops here until SIGCONT
    set_handler(SIGTSTP, on_stop);
    // Also when the stop did not happen (an orphaned process group ignores
    // it): the shell goes on in the mode it had.
    if (!child_running && term_fd >= 0 && mode != ModeUser) apply(mode);
    errno = saved_errno;
}

void on_continue(int) {
    int saved_errno = errno;
    if (!child_running && term_fd >= 0 && current_mode != ModeUser) apply(current_mode);
    errno = saved_errno;
}

void install_guard_handlers() {
    if (guard_handlers_installed) return;
    guard_handlers_installed = true;
    if (!ignored_at_start(SIGTSTP)) set_handler(SIGTSTP, on_stop);
    set_handler(SIGCONT, on_continue);
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
        struct sigaction sa;
        sa.sa_handler = on_crash;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;
        sigaction(sig, &sa, nullptr);
    }
}

} // namespace

bool ignored_at_start(int sig) {
    record_start_dispositions();
    return sig > 0 && sig < 64 && (ignored_mask >> sig & 1) != 0;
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
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
        if (!ignored_at_start(sig)) set_handler(sig, on_fatal_signal);
    }
    quit_handled = !ignored_at_start(SIGQUIT);
}

bool take_over(int fd) {
    struct termios settings;
    if (!isatty(fd) || tcgetattr(fd, &settings) != 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (copy < 0) return false;
    release();
    record_start_dispositions();

    saved_settings = settings;
    saved_flags = fcntl(fd, F_GETFL);
    if (saved_flags < 0) saved_flags = 0;
    term_device = st.st_rdev;

    shell_settings = settings;
    shell_settings.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    shell_settings.c_lflag |= ISIG;
    shell_settings.c_iflag &= ~(ICRNL | INLCR | IGNCR);
    shell_settings.c_oflag &= ~OPOST;
    shell_settings.c_cc[VMIN] = 1;
    shell_settings.c_cc[VTIME] = 0;
    read_settings = shell_settings;
    read_settings.c_lflag &= ~ISIG;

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

void child_begins() {
    child_running = 1;
    if (quit_handled) signal(SIGQUIT, SIG_IGN);
}

void child_started(int pid) {
    child_pid = pid;
}

void child_ends() {
    child_pid = 0;
    child_running = 0;
    if (quit_handled) set_handler(SIGQUIT, on_fatal_signal);
}

} // namespace dos::term
