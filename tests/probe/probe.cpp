// The probe: a child program that reports what it received.
//
//   argc=N
//   argv[i]=<text>        every argument
//   cwd=<host working directory>
//   env=<NAME=VALUE>      every environment entry, in received order
//   stdin=<text>          with PROBE_STDIN=1: all of standard input
//
// Texts are escaped: \\ \r \n \t, and \xNN for any other byte below 32 or
// above 126. Each line ends with "\n" only. PROBE_QUIET leaves out all but
// the stdin line. PROBE_SLEEP_MS=n sleeps first; PROBE_SIGNAL=n ends the
// probe by signal n at the end (exit code 125 when the signal is ignored or
// blocked, as received); otherwise it exits with PROBE_EXIT (default 0).
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

extern char** environ;

namespace {

std::string escaped(const char* data, size_t size) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        unsigned char ch = static_cast<unsigned char>(data[i]);
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (ch < 32 || ch > 126) {
                out += "\\x";
                out += hex[ch >> 4];
                out += hex[ch & 15];
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
    return out;
}

std::string escaped(const char* text) {
    return escaped(text, std::strlen(text));
}

void write_out(const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(1, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        left -= static_cast<size_t>(n);
    }
}

long number(const char* name, long fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == 0) return fallback;
    return std::strtol(value, nullptr, 10);
}

} // namespace

int main(int argc, char** argv) {
    long sleep_ms = number("PROBE_SLEEP_MS", 0);
    if (sleep_ms > 0) {
        struct timespec ts = {sleep_ms / 1000, (sleep_ms % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }

    std::string report;
    if (std::getenv("PROBE_QUIET") == nullptr) {
        report += "argc=" + std::to_string(argc) + "\n";
        for (int i = 0; i < argc; ++i)
            report += "argv[" + std::to_string(i) + "]=" + escaped(argv[i]) + "\n";
        char cwd[PATH_MAX];
        report += "cwd=" + escaped(getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n";
        for (char** e = environ; *e; ++e) report += "env=" + escaped(*e) + "\n";
    }
    const char* want_stdin = std::getenv("PROBE_STDIN");
    if (want_stdin && std::strcmp(want_stdin, "1") == 0) {
        std::string input;
        char buffer[4096];
        for (;;) {
            ssize_t n = read(0, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            input.append(buffer, static_cast<size_t>(n));
        }
        report += "stdin=" + escaped(input.data(), input.size()) + "\n";
    }
    write_out(report);

    long sig = number("PROBE_SIGNAL", 0);
    if (sig > 0) {
        kill(getpid(), static_cast<int>(sig));
        // The signal was ignored or blocked (as the probe received it): the
        // probe goes on, and says so by its exit code.
        return 125;
    }
    return static_cast<int>(number("PROBE_EXIT", 0));
}
