// Console input: 07h and 0Ch on handle 0.
//
// From the terminal of the start, bytes are read one at a time, so that
// type-ahead the shell has not asked for stays in the kernel for a child.
// While it waits for a key, a change of the terminal's size (SIGWINCH) runs
// the video layer's resize handler, which may draw, and the wait goes on. The
// terminal is in read mode (signal keys off: control-C arrives as byte 3)
// only while a read blocks. When ESC arrives, the rest of a sequence that is
// already there or comes within gather_timeout_ms of the byte before is
// gathered; the sequences of the key list (dos_keyseq.cpp) become the bytes
// of the keys the shell knows, a whole sequence of a key the shell has no
// use for (F5, shift-up, ...) becomes one refused key (a bell) instead of
// text in the line, and every other byte passes unchanged.
//
// From a file or pipe, handle 0 is a host text stream (dos_stream_input.cpp):
// LF and CR LF each arrive as one CR, a lone CR stays CR, and whatever reads
// the input after the shell (a child, the next program) finds the rest
// exactly where the shell stopped.
//
// End of input ends the program as `exit` does, with exit code 0. A stream
// first ends the line it was in: the last line of a script that lacks its
// line end still runs. A file that handle 0 was redirected to is not the
// end of the program's input (the console comes back after the line): a
// read by 07h past its end gets a CR, the end of the line being read. From
// the terminal nothing is added: a line half typed when the terminal hung
// up is not run.
//
// A question (0Ch) is the user's: its key comes from the console (the file
// handle 0 had at start), also while handle 0 is redirected to a file, and
// an end of input while it waits answers "y", as the user who can type no
// more would, so that no question repeats itself for ever and none ends the
// program by itself.
//
// Test seams: HOB_TEST_SYNC_FD=n (a pipe, n above 2) makes 07h write one
// byte 'R' to fd n each time it is about to block on the terminal (read mode
// entered, nothing held, the kernel has nothing either), and again when it
// waits on after a resize was handled, so that a driver knows the shell
// waits for keys. It changes nothing the shell does, so every build reads
// it. HOB_TEST_CRASH (a build made for testing only, see dos_test_seams.cpp)
// crashes the program after 07h has read its first byte; a test then sees
// what a crash leaves behind.
#include "support/dos_input.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/dos_console.h"
#include "support/dos_exec.h"
#include "support/dos_host_io.h"
#include "support/dos_internal.h"
#include "support/dos_keyseq.h"
#include "support/dos_stream_input.h"
#include "support/dos_terminal.h"

namespace dos {
namespace {

constexpr int esc = 0x1B;
constexpr int gather_timeout_ms = 30;

// Keys fed by a unit test (feed_input), delivered untranslated.
std::string fed_keys;
size_t fed_next = 0;
bool feeding = false;

int sync_fd = -1;
bool stdin_is_terminal = false;

// Bytes from the terminal not yet looked at, earliest first: the tail of a
// sequence that did not match, keys given back by the video BIOS.
constexpr size_t ahead_capacity = 1024;
char ahead[ahead_capacity];
size_t ahead_used = 0;

// The rest of a key handed on from a sequence.
char key_rest[longest_key_sequence];
size_t key_rest_next = 0;
size_t key_rest_used = 0;

// A question's key is read (0Ch).
bool asking = false;

// What read_byte gives when no byte can ever come.
constexpr int end_of_stream = -2;

[[noreturn]] void end_of_input() {
    terminate(0);
}

void push_front(const char* data, size_t size) {
    if (size > ahead_capacity) size = ahead_capacity;
    size_t kept = ahead_used < ahead_capacity - size ? ahead_used : ahead_capacity - size;
    std::memmove(ahead + size, ahead, kept);
    std::memcpy(ahead, data, size);
    ahead_used = size + kept;
}

int pop_ahead() {
    int ch = static_cast<unsigned char>(ahead[0]);
    --ahead_used;
    std::memmove(ahead, ahead + 1, ahead_used);
    return ch;
}

// The descriptor terminal keys are read from: handle 0, or the console while
// a question waits with handle 0 redirected.
int key_fd = 0;

// The answer an end of input gives to a question.
constexpr int answer_at_end = 'y';

// poll(2) on the keys' descriptor; the number ready, 0 on a timeout.
int wait_readable(int timeout_ms) {
    struct pollfd p = {key_fd, POLLIN, 0};
    return host::poll(&p, 1, timeout_ms);
}

// One byte of the keys' descriptor, -1 when timeout_ms (>= 0) passes first, or
// end_of_stream at the end of input (read gives 0, or an error such as EIO
// from a hung-up terminal). A descriptor left non-blocking is waited on,
// never spun on.
int read_byte(int timeout_ms) {
    for (;;) {
        if (timeout_ms >= 0 && wait_readable(timeout_ms) == 0) return -1;
        unsigned char ch;
        long n = host::read(key_fd, &ch, 1);
        if (n == 1) return ch;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (wait_readable(timeout_ms) > 0) continue;
            if (timeout_ms >= 0) return -1;
        }
        return end_of_stream;
    }
}

// Keys typed while a child ran, still in the terminal: the user's mode read
// them, and its ICRNL made each Enter a LF, which the shell would refuse.
size_t typed_during_child = 0;

int terminal_byte(int timeout_ms) {
    int ch = read_byte(timeout_ms);
    if (ch == end_of_stream) {
        if (asking) return answer_at_end;
        end_of_input();
    }
    if (ch >= 0 && typed_during_child > 0) {
        --typed_during_child;
        if (ch == '\n') ch = '\r';
    }
    return ch;
}

void signal_idle() {
    if (sync_fd < 0 || wait_readable(0) != 0) return;
    host::write(sync_fd, "R", 1);
}

// Waits, with the signal mask during, until handle 0 has a byte (or has
// hung up) or size_fd is readable; -1 with errno as the wait failed.
int wait_key_or_resize(int size_fd, const sigset_t* during, bool* key, bool* resized) {
#ifdef __linux__
    struct pollfd fds[2] = {{0, POLLIN, 0}, {size_fd, POLLIN, 0}};
    int n = ::ppoll(fds, size_fd >= 0 ? 2 : 1, nullptr, during);
    *key = n > 0 && fds[0].revents != 0;
    *resized = n > 0 && size_fd >= 0 && fds[1].revents != 0;
#else
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(0, &ready);
    if (size_fd >= 0) FD_SET(size_fd, &ready);
    int n = ::pselect(size_fd > 0 ? size_fd + 1 : 1, &ready, nullptr, nullptr, nullptr, during);
    *key = n > 0 && FD_ISSET(0, &ready);
    *resized = n > 0 && size_fd >= 0 && FD_ISSET(size_fd, &ready);
#endif
    return n;
}

// Waits until the terminal has a byte. A change of the terminal's size on
// the way goes to the resize handler (which may draw), and the wait is
// announced again. In the background only the read itself stops the
// program (SIGTTIN), as a job control shell expects, so there is no wait
// here then, also after a stop and a continue in the background: the wait
// is a plain wait, which every signal ends, and the foreground is looked at
// again each time.
//
// A stop and a continue are let in only during the wait itself: one that
// came between the look at the foreground and the wait would leave the
// wait without the signal that ends it, so that a shell continued in the
// background would wait there instead of stopping at its read.
void wait_for_terminal() {
    signal_idle();
    sigset_t held, during;
    sigemptyset(&held);
    sigaddset(&held, SIGTSTP);
    sigaddset(&held, SIGCONT);
    sigprocmask(SIG_BLOCK, &held, &during);
    for (;;) {
        pid_t foreground = tcgetpgrp(0);
        if (foreground >= 0 && foreground != getpgrp()) break;
        int size_fd = internal::screen_size_fd();
        bool key = false, resized = false;
        int n = wait_key_or_resize(size_fd, &during, &key, &resized);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || key || !resized) break;
        internal::take_screen_resize();
        flush_output();
        signal_idle();
    }
    sigprocmask(SIG_SETMASK, &during, nullptr);
}

int next_terminal_byte() {
    if (ahead_used > 0) return pop_ahead();
    term::enter_read_mode();
    internal::take_screen_resize();
    flush_output();
    wait_for_terminal();
    return terminal_byte(-1);
}

int gathered_terminal_byte() {
    if (ahead_used > 0) return pop_ahead();
    return terminal_byte(gather_timeout_ms);
}

// The shape of the bytes after ESC as a terminal's key sequence: a control
// sequence (ESC [, parameter bytes 30h-3Fh, intermediate bytes 20h-2Fh, a
// final byte 40h-7Eh), the linux console's ESC [ [ and a letter, or SS3
// (ESC O and one byte).
enum class Shape { Partial, Whole, Other };

Shape sequence_shape(const unsigned char* seq, size_t n) {
    if (n < 3) return n == 2 && (seq[1] == '[' || seq[1] == 'O') ? Shape::Partial : Shape::Other;
    auto final_byte = [](unsigned char c) { return c >= 0x40 && c <= 0x7E; };
    if (seq[1] == 'O') return n == 3 && final_byte(seq[2]) ? Shape::Whole : Shape::Other;
    if (seq[1] != '[') return Shape::Other;
    if (seq[2] == '[') {
        if (n == 3) return Shape::Partial;
        return n == 4 && final_byte(seq[3]) ? Shape::Whole : Shape::Other;
    }
    bool intermediate = false;
    for (size_t i = 2; i < n; ++i) {
        unsigned char c = seq[i];
        if (final_byte(c)) return i == n - 1 ? Shape::Whole : Shape::Other;
        if (c >= 0x30 && c <= 0x3F && !intermediate) continue;
        if (c < 0x20 || c > 0x3F) return Shape::Other;
        intermediate = true;
    }
    return Shape::Partial;
}

// A byte the decoder refuses (a bell): what a whole key sequence becomes
// that no key of the shell stands for (F2 to F12, shifted keys), so that
// its bytes are not typed into the line as text.
constexpr int refused_key = 0x1F;

// Longest unknown sequence gathered whole; a longer one passes as sent.
constexpr size_t longest_gathered_sequence = 16;

int terminal_key_after_escape() {
    unsigned char seq[longest_gathered_sequence];
    size_t n = 0;
    seq[n++] = esc;
    bool translatable = true;
    for (;;) {
        if (translatable) {
            std::string_view key;
            SequenceMatch m =
                match_key_sequence(std::string_view(reinterpret_cast<char*>(seq), n), &key);
            if (m == SequenceMatch::Whole) {
                key_rest_used = key.size() - 1;
                std::memcpy(key_rest, key.data() + 1, key_rest_used);
                key_rest_next = 0;
                return static_cast<unsigned char>(key[0]);
            }
            translatable = m == SequenceMatch::Prefix;
        }
        Shape shape = sequence_shape(seq, n);
        if (shape == Shape::Whole && !translatable) return refused_key;
        if ((shape == Shape::Other && !translatable) || n == sizeof seq) break;
        int ch = gathered_terminal_byte();
        if (ch < 0) break;
        seq[n++] = static_cast<unsigned char>(ch);
    }
    // Not a sequence to translate: the ESC now, the rest for the next calls.
    push_front(reinterpret_cast<char*>(seq) + 1, n - 1);
    return esc;
}

int terminal_key() {
    if (key_rest_next < key_rest_used) return static_cast<unsigned char>(key_rest[key_rest_next++]);
    int ch = next_terminal_byte();
    if (ch == esc) ch = terminal_key_after_escape();
    term::leave_read_mode();
    return ch;
}

} // namespace

namespace input {

void init() {
    sync_fd = -1;
    if (const char* value = std::getenv("HOB_TEST_SYNC_FD")) {
        // Only a pipe above the standard handles: the seam can never write
        // into the terminal or a file of the user's.
        char* end = nullptr;
        long fd = std::strtol(value, &end, 10);
        struct stat status;
        if (end != value && *end == 0 && fd > 2 && fd < 65536 && fstat(int(fd), &status) == 0 &&
            S_ISFIFO(status.st_mode)) {
            sync_fd = static_cast<int>(fd);
            fcntl(sync_fd, F_SETFD, FD_CLOEXEC);
        }
    }
    ahead_used = 0;
    key_rest_used = key_rest_next = 0;
    stream::reset();
    asking = false;
    key_fd = 0;
    handle0_changed();
}

void handle0_changed() {
    stdin_is_terminal = term::is_terminal(0);
    stream::handle0_changed();
}

void discard_typeahead() {
    if (feeding || !stdin_is_terminal) return;
    term::discard_input();
    ahead_used = 0;
    key_rest_used = key_rest_next = 0;
}

bool ready() {
    if (feeding) return fed_next < fed_keys.size();
    if (!stdin_is_terminal) return stream::ready();
    if (key_rest_next < key_rest_used || ahead_used > 0) return true;
    return wait_readable(0) > 0;
}

} // namespace input

int direct_input() {
    internal::flush_before_input();
    if (feeding) {
        if (fed_next >= fed_keys.size()) std::abort(); // a test ran out of keys
        return static_cast<unsigned char>(fed_keys[fed_next++]);
    }
    int key = stdin_is_terminal ? terminal_key() : stream::next_byte(asking);
    internal::test_crash();
    return key;
}

namespace {

// A question's key while handle 0 is redirected: from the console. A
// terminal is read as for 07h; a file or pipe one byte at a time, exactly
// (the shell's stream of it stopped where its last line ended, and goes on
// after the answer when the redirection ends).
int console_key(int console) {
    if (!term::is_terminal(console)) {
        for (;;) {
            unsigned char ch;
            long n = host::read(console, &ch, 1);
            if (n == 1) return ch;
            struct pollfd p = {console, POLLIN, 0};
            bool wait = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            if (!wait || host::poll(&p, 1, -1) <= 0) return answer_at_end;
        }
    }
    key_fd = console;
    bool was_terminal = stdin_is_terminal;
    stdin_is_terminal = true;
    input::discard_typeahead();
    int key = terminal_key();
    stdin_is_terminal = was_terminal;
    key_fd = 0;
    return key;
}

} // namespace

size_t direct_input_run(char* data, size_t size) {
    if (size == 0) return 0;
    if (feeding || stdin_is_terminal) {
        data[0] = static_cast<char>(direct_input());
        return 1;
    }
    internal::flush_before_input();
    size_t used = stream::next_run(data, size, asking);
    internal::test_crash();
    return used;
}

int flush_and_input() {
    flush_output();
    asking = true;
    int console = internal::original_handle(0);
    int key;
    if (!feeding && console > 0 && stream::redirected()) {
        key = console_key(console);
    } else {
        input::discard_typeahead();
        key = direct_input();
    }
    asking = false;
    return key;
}

bool keys_from_terminal() {
    return feeding || stdin_is_terminal;
}

void feed_input(std::string_view keys) {
    fed_keys.assign(keys);
    fed_next = 0;
    feeding = !keys.empty();
}

bool input_is_terminal() {
    return feeding || term::active();
}

size_t fed_input_left() {
    return feeding ? fed_keys.size() - fed_next : 0;
}

namespace internal {

// The child finds its standard input where the shell stopped.
void prepare_stdin_for_child() {
    stream::prepare_for_child();
}

void stdin_sync() {
    stream::sync();
}

void push_input(const char* data, size_t size) {
    push_front(data, size);
}

void note_keys_typed_during_child() {
    typed_during_child = 0;
    int waiting = 0;
    if (stdin_is_terminal && term::user_mode_turns_enter_into_lf() &&
        ioctl(0, FIONREAD, &waiting) == 0 && waiting > 0) {
        typed_during_child = static_cast<size_t>(waiting);
    }
}

} // namespace internal

} // namespace dos
