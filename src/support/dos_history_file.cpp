// The lasting history file (see the header).
//
// Everything the end needs is made ready at start: the file's full name
// (a link followed to its file), the name of the new file beside it
// ("NAME.<pid>.tmp", so that two sessions never share one), and the text to
// write, kept in two buffers so that the one a signal handler may read is
// never the one being filled. The end itself uses only async-signal-safe
// calls (open, fchmod, write, fsync, close, rename, unlink, stat), since
// SIGTERM and SIGHUP end the program from their handler.
#include "support/dos_history_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_handles.h"
#include "support/dos_host_io.h"
#include "support/dos_terminal.h"
#include "support/utf8_text.h"

namespace dos {
namespace {

// A file larger than this is read from this far before its end: the lines
// kept are its last ones anyway.
constexpr size_t tail_bytes = 256 * 1024;
constexpr size_t snapshot_size = history_file_lines * (history_file_line_bytes + 2);
constexpr size_t shown_size = 256;

char shown_name[shown_size]; // as HOB_HISTORY gives it, for the messages
char target[PATH_MAX];
char fresh[PATH_MAX + 32];

// 1 while there is a file to write at the end; done once it has been tried.
volatile sig_atomic_t enabled = 0;
volatile sig_atomic_t done = 0;

char snapshots[2][snapshot_size];
size_t snapshot_used[2] = {0, 0};
volatile sig_atomic_t current = 0;

bool hooks_installed = false;

// ---- Messages -------------------------------------------------------------

void append(char* buffer, size_t size, size_t* used, std::string_view text) {
    for (char ch : text) {
        if (*used + 1 >= size) return;
        buffer[(*used)++] = ch;
    }
}

// The host's texts of the failures an end can meet, for the signal handler,
// which cannot ask the C library.
const char* reason_in_handler(int error) {
    switch (error) {
    case ENOSPC:
        return "No space left on device";
    case EDQUOT:
        return "Disk quota exceeded";
    case EFBIG:
        return "File too large";
    case EIO:
        return "Input/output error";
    case EACCES:
        return "Permission denied";
    case EPERM:
        return "Operation not permitted";
    case EROFS:
        return "Read-only file system";
    case ENOENT:
        return "No such file or directory";
    case ENOTDIR:
        return "Not a directory";
    case EISDIR:
        return "Is a directory";
    default:
        return "Input/output error";
    }
}

// "hob: can't <what> history file NAME: reason" on standard error.
void say(const char* what, const char* reason, bool in_handler) {
    char message[shown_size + 128];
    size_t used = 0;
    append(message, sizeof message, &used, "hob: can't ");
    append(message, sizeof message, &used, what);
    append(message, sizeof message, &used, " history file ");
    append(message, sizeof message, &used, shown_name);
    append(message, sizeof message, &used, ": ");
    append(message, sizeof message, &used, reason);
    if (in_handler) {
        append(message, sizeof message, &used, "\r\n");
        internal::write_all(2, message, used);
    } else {
        append(message, sizeof message, &used, "\n");
        error_write(std::string_view(message, used));
    }
}

void say_errno(const char* what, int error, bool in_handler) {
    say(what, in_handler ? reason_in_handler(error) : system_error_text(error), in_handler);
}

// ---- Reading --------------------------------------------------------------

// The last max_lines lines of text that are not empty and hold no control
// byte, each without its CR LF, and cut to max_length bytes between two
// characters (a UTF-8 character is never cut in two).
void take_lines(std::string_view text, std::vector<std::string>& lines, size_t max_lines,
                size_t max_length) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || support::holds_control_byte(line.data(), line.size())) continue;
        lines.emplace_back(
            line.substr(0, support::character_boundary(line.data(), line.size(), max_length)));
    }
    if (lines.size() > max_lines)
        lines.erase(lines.begin(), lines.end() - static_cast<long>(max_lines));
}

// The end of the file at fd; 0 or the host errno of a read that failed.
int read_tail(int fd, off_t size, std::string& text) {
    off_t start = size > static_cast<off_t>(tail_bytes) ? size - static_cast<off_t>(tail_bytes) : 0;
    if (start > 0 && ::lseek(fd, start, SEEK_SET) < 0) return errno;
    char chunk[8192];
    for (;;) {
        long n = host::read(fd, chunk, sizeof chunk);
        if (n < 0) return errno;
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
        if (text.size() > 2 * tail_bytes) break; // a file that grows while read
    }
    // Read from the middle of the file: its first line is only a piece.
    if (start > 0) {
        size_t end = text.find('\n');
        text.erase(0, end == std::string::npos ? text.size() : end + 1);
    }
    return 0;
}

bool copy_name(char* store, size_t size, const std::string& name) {
    if (name.size() + 1 > size) return false;
    std::memcpy(store, name.c_str(), name.size() + 1);
    return true;
}

// The directory that will hold the new file.
std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ---- Writing --------------------------------------------------------------

int write_snapshot(bool in_handler) {
    if (!enabled || done) return 0;
    done = 1;
    int which = current;
    const char* data = snapshots[which];
    size_t size = snapshot_used[which];
    int fd = host::open(fresh, O_WRONLY | O_CREAT | O_EXCL, host::Wait::Restart, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Left by an earlier session that had this process number and died.
        ::unlink(fresh);
        fd = host::open(fresh, O_WRONLY | O_CREAT | O_EXCL, host::Wait::Restart, 0600);
    }
    int error = 0;
    if (fd < 0) {
        error = errno;
    } else {
        struct stat old;
        if (::stat(target, &old) == 0) ::fchmod(fd, old.st_mode & 07777);
        if (internal::write_all(fd, data, size) < size || ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error == 0 && ::rename(fresh, target) != 0) error = errno;
        if (error != 0) ::unlink(fresh);
    }
    if (error != 0) say_errno("write", error, in_handler);
    return error;
}

void write_at_exit() {
    // A SIGTERM or SIGHUP now waits: the end is being written already.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    write_snapshot(false);
}

void write_in_handler() {
    int saved_errno = errno;
    write_snapshot(true);
    errno = saved_errno;
}

void install_hooks() {
    if (hooks_installed) return;
    hooks_installed = true;
    std::atexit(write_at_exit);
    term::set_ending_hook(write_in_handler);
}

} // namespace

bool history_file_begin(std::vector<std::string>& lines, size_t max_lines, size_t max_length) {
    history_file_reset();
    const char* name = std::getenv("HOB_HISTORY");
    if (name == nullptr || name[0] == 0) return false;
    std::strncpy(shown_name, name, shown_size - 1);
    shown_name[shown_size - 1] = 0;
    // The file is written back: the letter-case fallback only as it is for
    // any file that is written.
    std::string host;
    bool folded = false;
    if (translate_path_for_writing(name, host, &folded) != 0) {
        say("read", "No such drive", false);
        return false;
    }
    struct stat status;
    if (::stat(host.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            say("read", "Not a regular file", false);
            return false;
        }
        if (char* real = ::realpath(host.c_str(), nullptr)) {
            host = real;
            std::free(real);
        }
        int fd = host::open(host.c_str(), O_RDONLY);
        std::string text;
        int error = fd < 0 ? errno : read_tail(fd, status.st_size, text);
        if (fd >= 0) ::close(fd);
        if (error != 0) {
            say_errno("read", error, false);
            return false;
        }
        take_lines(text, lines, max_lines, max_length);
    } else if (errno != ENOENT) {
        say_errno("read", errno, false);
        return false;
    }
    std::string beside = host + "." + std::to_string(::getpid()) + ".tmp";
    if (!copy_name(target, sizeof target, host) || !copy_name(fresh, sizeof fresh, beside)) {
        say_errno("write", ENAMETOOLONG, false);
        return false;
    }
    // A file the session could not write at its end is said now, once.
    if (::access(directory_of(host).c_str(), W_OK | X_OK) != 0 ||
        (::access(host.c_str(), F_OK) == 0 && ::access(host.c_str(), W_OK) != 0)) {
        say_errno("write", errno, false);
        return true; // its lines are the history all the same
    }
    history_file_keep(lines);
    enabled = 1;
    install_hooks();
    return true;
}

void history_file_keep(const std::vector<std::string>& lines) {
    int next = 1 - current;
    size_t used = 0;
    size_t first = lines.size() > history_file_lines ? lines.size() - history_file_lines : 0;
    for (size_t i = first; i < lines.size(); ++i) {
        size_t n = std::min(lines[i].size(), history_file_line_bytes);
        std::memcpy(snapshots[next] + used, lines[i].data(), n);
        used += n;
        snapshots[next][used++] = '\r';
        snapshots[next][used++] = '\n';
    }
    snapshot_used[next] = used;
    current = next;
}

int history_file_write() {
    return write_snapshot(false);
}

void history_file_reset() {
    enabled = 0;
    done = 0;
    current = 0;
    snapshot_used[0] = snapshot_used[1] = 0;
    shown_name[0] = 0;
}

} // namespace dos
