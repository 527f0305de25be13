// What every fuzz target shares: the layer's start-up once per process, a
// scratch directory for the files an input may create, exact-size stores
// that AddressSanitizer guards, a reader that cuts an input into its parts,
// and the check that turns a broken invariant into a crash libFuzzer keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

// Starts the DOS service layer once: standard input moved off a terminal
// (the layer would take it over), the controlling terminal left where the
// process may (so the save mode's "CON" cannot reach a person's screen),
// dos::init with a small fixed argument vector and environment, and drive C:
// mapped to a scratch directory; the host working directory stays as it was.
// Call it from LLVMFuzzerInitialize, so libFuzzer's signal handlers, set up
// afterwards, stay in force.
void start_layer();

// The scratch directory (C:\ of the layer) and a way to empty it between
// inputs.
const char* scratch_directory();
void clear_scratch();
// Turns every "/" of text into "\". The layer takes a name that begins with
// "/" for a host path, whatever C: is mapped to, so an input that can name a
// file to write (redirection, the editor's save mode) would reach the host's
// own directories. A "\" names the same file below C:, the scratch
// directory. Used on everything such an input feeds in: with no "/" in its
// bytes, none can come from what the shell makes of them.
void confine_paths(std::string& text);

// Writes bytes (exactly as given) to a file of the scratch directory, and
// makes a directory there; relative names, '/' between components.
void write_scratch(const char* name, std::string_view bytes);
void make_scratch_directory(const char* name);

// Prints where and what broke, with detail, and aborts: libFuzzer then keeps
// the input as a crash reproducer.
[[noreturn]] void fail(const char* file, int line, const char* condition, const char* detail);

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition)) ::fuzz::fail(__FILE__, __LINE__, #condition, detail);                    \
    } while (0)

// True when a NUL lies within the first size bytes of text.
bool terminated_within(const char* text, size_t size);

// A heap store of exactly size bytes: a write or read past its end is a
// heap-buffer-overflow for AddressSanitizer, not a silent change of its
// neighbour.
class Store {
  public:
    explicit Store(size_t size);
    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    // Copies text, cut to size - 1 bytes, and terminates.
    void assign(std::string_view text);

  private:
    std::unique_ptr<char[]> bytes_;
    size_t size_;
};

// Reads an input front to back; past its end every read gives nothing.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : text_(reinterpret_cast<const char*>(data), size) {}
    bool empty() const { return text_.empty(); }
    // The next byte, 0 at the end.
    uint8_t byte();
    // Up to the next separator (not included; it is consumed), or the rest.
    std::string_view part(char separator);
    std::string_view rest();

  private:
    std::string_view text_;
};

} // namespace fuzz
