// The shared part of the fuzz targets. This is a test tool: it may use the
// host's interfaces directly where the layer offers no seam (standard input,
// the controlling terminal, the scratch directory).
#include "common/harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "support/dos_files.h"
#include "support/dos_init.h"

namespace fuzz {
namespace {

std::string scratch;

// A parent environment with what the shell reads (COMSPEC, PATH, PROMPT), a
// name stored in lower case (it can never be found) and a value long enough
// that one reference fills most of a line.
char env_comspec[] = "COMSPEC=/bin/sh";
char env_path[] = "PATH=C:\\BIN;C:\\DOS";
char env_prompt[] = "PROMPT=$p$g";
char env_lower[] = "lower=parent names keep their case";
char env_long[] = "LONG=0123456789012345678901234567890123456789012345678901234567890123456789"
                  "0123456789012345678901234567890123456789";
char* fake_envp[] = {env_comspec, env_path, env_prompt, env_lower, env_long, nullptr};
char arg_zero[] = "hob";
char* fake_argv[] = {arg_zero, nullptr};

void stdin_off_terminal() {
    if (!::isatty(0)) return;
    int null = ::open("/dev/null", O_RDONLY);
    if (null < 0) return;
    ::dup2(null, 0);
    ::close(null);
}

// Leaves the controlling terminal when the process may (it is not a process
// group leader, as under fuzz/run.sh's setsid or a libFuzzer job); otherwise
// says once that the save mode's "CON" may write to the terminal.
void leave_terminal() {
    int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY);
    if (tty < 0) return;
    ::close(tty);
    if (::setsid() >= 0) return;
    std::fprintf(stderr, "fuzz: note: this process has a controlling terminal; an input that "
                         "saves history lines to \"CON\" writes them there (run under setsid)\n");
}

void remove_scratch() {
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

void make_scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hob-fuzz-XXXXXX";
    std::unique_ptr<char[]> name(new char[pattern.size() + 1]);
    std::memcpy(name.get(), pattern.c_str(), pattern.size() + 1);
    if (::mkdtemp(name.get()) == nullptr) {
        std::perror("fuzz: scratch directory");
        std::abort();
    }
    scratch = name.get();
    std::atexit(remove_scratch);
}

} // namespace

void start_layer() {
    static bool started = false;
    if (started) return;
    started = true;
    stdin_off_terminal();
    leave_terminal();
    make_scratch();
    dos::init(1, fake_argv, fake_envp);
    // Mapping C: makes its root the host working directory; libFuzzer's
    // relative corpus and artifact paths need the old one back. The layer
    // builds every path from the drive's root, so nothing it opens moves.
    char here[4096];
    bool have_here = ::getcwd(here, sizeof here) != nullptr;
    dos::drives_reset(scratch.c_str(), nullptr);
    if (have_here && ::chdir(here) != 0) std::perror("fuzz: back to the working directory");
}

const char* scratch_directory() {
    return scratch.c_str();
}

void clear_scratch() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(scratch, error)) {
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

void confine_paths(std::string& text) {
    for (char& ch : text) {
        if (ch == '/') ch = '\\';
    }
}

void write_scratch(const char* name, std::string_view bytes) {
    std::string path = scratch + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(path.c_str());
        std::abort();
    }
}

void make_scratch_directory(const char* name) {
    std::error_code error;
    std::filesystem::create_directories(scratch + "/" + name, error);
    if (error) {
        std::fprintf(stderr, "fuzz: %s/%s: %s\n", scratch.c_str(), name, error.message().c_str());
        std::abort();
    }
}

void fail(const char* file, int line, const char* condition, const char* detail) {
    std::fprintf(stderr, "\n%s:%d: invariant broken: %s\n  %s\n", file, line, condition,
                 detail ? detail : "");
    std::fflush(stderr);
    std::abort();
}

bool terminated_within(const char* text, size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}

Store::Store(size_t size) : bytes_(new char[size]), size_(size) {
    std::memset(bytes_.get(), 0x5A, size);
}

void Store::assign(std::string_view text) {
    size_t length = text.size() < size_ - 1 ? text.size() : size_ - 1;
    std::memcpy(bytes_.get(), text.data(), length);
    bytes_[length] = '\0';
}

uint8_t Input::byte() {
    if (text_.empty()) return 0;
    uint8_t value = static_cast<uint8_t>(text_.front());
    text_.remove_prefix(1);
    return value;
}

std::string_view Input::part(char separator) {
    size_t end = text_.find(separator);
    std::string_view piece = text_.substr(0, end);
    text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
    return piece;
}

std::string_view Input::rest() {
    std::string_view piece = text_;
    text_ = {};
    return piece;
}

} // namespace fuzz
