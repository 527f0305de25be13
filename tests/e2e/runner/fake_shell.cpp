// The stand-in shell of the runner's self-test.
#include "fake_shell.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include "host_files.h"
#include "text_escape.h"

namespace e2e {

namespace {

// Plays the part of a shell: it reads keys one byte at a time from descriptor 0, echoes them and
// runs each finished line as a command. fake_shell_main stores its arguments and the sync
// descriptor in the variables declared here, which run_line reads and in part changes. Control
// passes from the key loop into run_line and back to a new prompt, unless the command ends the
// process or sleeps for good. The SIGWINCH handler only sets a flag; the key loop does the
// drawing.
int sync_fd = -1;
bool stubborn = false; // ignores the hang-up and never ends by itself
int arg_count = 0;
char** arg_values = nullptr;

// A write may take only part of the text, so the loop goes on from the first byte not yet written.
// On an error the rest is dropped silently. SIGWINCH is blocked outside pselect, so a resize does
// not interrupt the output.
void put(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t wrote = write(1, text.data() + done, text.size() - done);
        if (wrote <= 0) return;
        done += static_cast<size_t>(wrote);
    }
}

[[noreturn]] void sleep_forever() {
    while (true) pause();
}

// skip is the length of the command word with its blank, 4 for "cat ". The size test keeps substr
// from throwing on a shorter line.
std::string word_after(const std::string& line, size_t skip) {
    return line.size() > skip ? line.substr(skip) : std::string();
}

// Mode and size come from descriptor 1, while isatty looks at each standard descriptor, so a piped
// input shows as in=0 beside out=1. Both structures start zeroed, so a failed query is reported as
// zeros.
std::string terminal_report() {
    termios mode{};
    winsize size{};
    tcgetattr(1, &mode);
    ioctl(1, TIOCGWINSZ, &size);
    char text[200];
    std::snprintf(
        text, sizeof text, "in=%d out=%d err=%d size=%dx%d isig=%d icanon=%d echo=%d opost=%d",
        isatty(0), isatty(1), isatty(2), size.ws_col, size.ws_row, (mode.c_lflag & ISIG) != 0,
        (mode.c_lflag & ICANON) != 0, (mode.c_lflag & ECHO) != 0, (mode.c_oflag & OPOST) != 0);
    return text;
}

void run_line(const std::string& line) {
    if (line.rfind("exit ", 0) == 0) std::exit(std::atoi(line.c_str() + 5));
    if (line == "hang") sleep_forever();
    if (line == "stubborn") {
        signal(SIGHUP, SIG_IGN);
        // Ignoring SIGHUP is only half of it: the flag also makes the key loop sleep at end of
        // input instead of returning.
        stubborn = true;
    } else if (line.rfind("spawn ", 0) == 0) {
        int pid = fork();
        // The forked child never returns to the key loop, so it cannot compete for keys. It stays
        // in the shell's process group.
        if (pid == 0) sleep_forever();
        std::string error;
        write_file(word_after(line, 6), std::to_string(pid), error);
    } else if (line == "fds") {
        std::string list = "fds:";
        // F_GETFD fails on a number that is not open, so this lists the open descriptors from 0 to
        // 255.
        for (int fd = 0; fd < 256; ++fd)
            if (fcntl(fd, F_GETFD) != -1) list += " " + std::to_string(fd);
        put(list + "\r\n");
    } else if (line.rfind("env ", 0) == 0) {
        std::string name = word_after(line, 4);
        const char* value = getenv(name.c_str());
        put(name + (value ? "=" + std::string(value) : " unset") + "\r\n");
    } else if (line == "pwd") {
        char cwd[4096];
        put(std::string(getcwd(cwd, sizeof cwd) ? cwd : "?") + "\r\n");
    } else if (line == "tty") {
        put(terminal_report() + "\r\n");
    } else if (line == "args") {
        for (int i = 2; i < arg_count; ++i) put("[" + std::string(arg_values[i]) + "]");
        put("\r\n");
    } else if (line.rfind("cat ", 0) == 0) {
        std::string content, error;
        bool cut = false;
        // cut is not looked at: a longer file shows just its first 4096 bytes, with no note.
        if (read_file(word_after(line, 4), content, 4096, cut, error))
            put(visible(content));
        else
            put(error);
        put("\r\n");
    } else if (line.rfind("put ", 0) == 0) {
        std::string rest = word_after(line, 4);
        size_t blank = rest.find(' ');
        std::string error;
        // The first blank ends the file name: "put a b c" writes "b c" and a newline to a. Without
        // a blank nothing is written.
        if (blank != std::string::npos)
            write_file(rest.substr(0, blank), rest.substr(blank + 1) + "\n", error);
    } else if (line.rfind("signal ", 0) == 0) {
        int sig = std::atoi(line.c_str() + 7);
        // Restoring the default first matters after "stubborn", which left SIGHUP ignored, and for
        // SIGWINCH, which has a handler.
        signal(sig, SIG_DFL);
        raise(sig);
    } else if (line == "sync") {
        if (sync_fd >= 0 && write(sync_fd, "R", 1) != 1) sync_fd = -1;
    } else if (line == "bell") {
        put("\a");
    } else if (line.rfind("flood ", 0) == 0) {
        long n = std::atol(line.c_str() + 6);
        std::string block(4096, 'x');
        // For n = 5000 this puts 4096 bytes, then 904, and n ends below zero.
        for (; n > 0; n -= 4096) put(block.substr(0, static_cast<size_t>(n < 4096 ? n : 4096)));
        put("\r\n");
    } else if (line.rfind("sleep ", 0) == 0) {
        usleep(static_cast<useconds_t>(std::atoi(line.c_str() + 6)) * 1000);
    } else if (line.rfind("stderr ", 0) == 0) {
        std::string text = word_after(line, 7) + "\r\n";
        if (write(2, text.data(), text.size()) < 0) return;
    } else if (!line.empty()) {
        put("unknown: " + line + "\r\n");
    }
}

volatile sig_atomic_t resized = 0;

void on_resize(int) {
    resized = 1;
}

// True when a key is already waiting on standard input.
bool key_waiting() {
    pollfd fd{0, POLLIN, 0};
    // poll also counts a hang-up as an event, so a closed input is treated like a waiting key and
    // gets no 'R'.
    return poll(&fd, 1, 0) > 0;
}

} // namespace

int fake_shell_main(int argc, char** argv) {
    arg_count = argc;
    arg_values = argv;
    // argv[1] is --fake-shell itself, so the shell's own arguments begin at index 2, as they do
    // for the "args" command.
    bool no_sync = argc >= 3 && std::strcmp(argv[2], "--no-sync") == 0;
    const char* fd_text = getenv("HOB_TEST_SYNC_FD");
    if (fd_text != nullptr && !no_sync) sync_fd = std::atoi(fd_text);
    // A resize while a key is awaited is drawn as [COLUMNSxROWS] at the
    // cursor, and the shell waits again.
    // The resize signal is let in only while a key is awaited (pselect), so
    // that one arriving just before the wait is not lost until the next key.
    struct sigaction sa {};
    sa.sa_handler = on_resize;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, nullptr);
    sigset_t winch, waiting;
    sigemptyset(&winch);
    sigaddset(&winch, SIGWINCH);
    sigprocmask(SIG_BLOCK, &winch, &waiting);
    // waiting holds the mask from before the block; SIGWINCH is taken out in case the parent had
    // it blocked already.
    sigdelset(&waiting, SIGWINCH);
    put("fake shell\r\n$ ");
    std::string line;
    while (true) {
        if (sync_fd >= 0 && !key_waiting() && write(sync_fd, "R", 1) != 1) sync_fd = -1;
        fd_set in;
        FD_ZERO(&in);
        FD_SET(0, &in);
        if (pselect(1, &in, nullptr, nullptr, nullptr, &waiting) < 0 && errno == EINTR && resized) {
            resized = 0;
            winsize size{};
            ioctl(1, TIOCGWINSZ, &size);
            put("[" + std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row) + "]");
            // Back at the top another 'R' is written if no key is waiting, so a redraw is followed
            // by a new sync mark.
            continue;
        }
        unsigned char c = 0;
        if (read(0, &c, 1) != 1) {
            if (stubborn) sleep_forever();
            return 0;
        }
        if (c == '\r' || c == '\n') {
            put("\r\n");
            run_line(line);
            line.clear();
            put("$ ");
        } else if (c >= 32 && c < 127) {
            put(std::string(1, static_cast<char>(c)));
            // The line is capped at 200 bytes; further keys are still echoed but do not reach
            // run_line.
            if (line.size() < 200) line += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            put(hex);
        }
    }
}

} // namespace e2e
