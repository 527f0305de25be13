// The macro file reader (macro::mload) over a fuzzed file and a fuzzed name.
//
// Input: one mode byte, the wanted name up to the first line feed (at most
// 32 characters), then the bytes of the file, written to C:\m.hob and opened
// with dos::text_open. Mode bit 0 set: a small buffer of 2 + (mode >> 1)
// bytes; clear: the program's 1000. The buffer is an exact heap store, so a
// byte written past it is an AddressSanitizer report.
//
// Checked: the result is 0 or the body size, at most limit - 1 (998
// characters and the terminator for the program's buffer); the body is
// terminated there and holds no NUL and no '{'; a line without its line feed
// can only be the file's last; a refusal prints its message and sets the
// error bit, a miss prints nothing. Beyond that the result and body are
// compared with a model of the reader written from the file format: the
// text-mode view of the file (a CR before a LF dropped, a control-Z ends
// it), read in pieces as fgets would, the header found by its 01h byte, the
// body up to the next header with every line cut at its first '{' (or a
// NUL, which a line store cannot carry) and the rest of that line dropped.
// Then the same name through the macro file index (macro::mfind), once as
// it builds the index and once from the index made: the result, the body,
// the output and the status word are the plain reader's.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/harness.h"
#include "macro/macro_file.h"
#include "macro/macro_index.h"
#include "macro/macro_store.h"
#include "shell/status.h"
#include "support/dos_console.h"
#include "support/dos_files.h"

namespace {

constexpr size_t max_name = 32;

std::string out;

// The file as a text-mode reader sees it.
std::string text_view(std::string_view bytes) {
    std::string text;
    size_t end = bytes.find('\x1a');
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

// fgets over the text: at most size - 1 characters, through a line feed;
// false at the end.
struct Reader {
    std::string text;
    size_t at = 0;
    bool gets(size_t size, std::string& piece) {
        piece.clear();
        if (at >= text.size()) return false;
        while (piece.size() + 1 < size && at < text.size()) {
            char ch = text[at++];
            piece += ch;
            if (ch == '\n') break;
        }
        return !piece.empty();
    }
    void drop_line() {
        size_t lf = text.find('\n', at);
        at = lf == std::string::npos ? text.size() : lf + 1;
    }
};

bool folded_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

struct Expected {
    int result = 0;
    std::string body;
    bool refused = false;
};

Expected model(std::string_view bytes, const std::string& name, size_t limit) {
    Expected expected;
    Reader reader{text_view(bytes)};
    std::string piece;
    for (;;) {
        if (!reader.gets(limit, piece)) return expected;
        if (piece[0] != '\x01') continue;
        if (piece.size() >= 2 && piece[1] == '\n') {
            if (!reader.gets(limit, piece)) return expected;
        } else {
            piece.erase(0, 1);
        }
        if (!piece.empty() && piece.back() == '\n') piece.pop_back();
        if (piece.find('\0') == std::string::npos && folded_equal(piece, name)) break;
    }
    size_t room = limit;
    for (;;) {
        if (!reader.gets(room, piece) || piece[0] == '\x01') {
            expected.result = static_cast<int>(expected.body.size()) + 1;
            return expected;
        }
        size_t cut = piece.find_first_of(std::string_view("{\0", 2));
        if (cut != std::string::npos) {
            if (piece.back() != '\n') reader.drop_line();
            piece.resize(cut);
            piece += '\n';
        }
        expected.body += piece;
        room -= piece.size();
        if (room < 2) {
            expected.body.clear();
            expected.refused = true;
            return expected;
        }
    }
}

// What one reading gave.
struct Reading {
    int result = 0;
    std::string body;
    std::string out;
    uint16_t status = 0;
};

Reading read_indexed(const std::string& name, size_t limit) {
    Reading reading;
    shell::status_reset();
    out.clear();
    dos::capture_output(&out);
    dos::TextFile* file = dos::text_open("C:\\m.hob", false);
    FUZZ_CHECK(file != nullptr, "the scratch file cannot be opened again");
    fuzz::Store buffer(limit);
    macro::ReadPoll poll;
    reading.result = macro::mfind(file, name.c_str(), buffer.data(), static_cast<int>(limit), poll);
    dos::text_close(file);
    dos::flush_output();
    dos::capture_output(nullptr);
    if (reading.result > 0) reading.body.assign(buffer.data(), static_cast<size_t>(reading.result) - 1);
    reading.out = out;
    reading.status = shell::status_word();
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_layer();
    // The index is kept at once, though the scratch file was just written.
    dos::set_settle_time_ms(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    uint8_t mode = input.byte();
    size_t limit = (mode & 1) ? 2 + (mode >> 1) : macro::buffer_size;
    std::string name(input.part('\n').substr(0, max_name));
    name.resize(std::strlen(name.c_str())); // the name the reader sees
    std::string_view bytes = input.rest();

    shell::status_reset();
    out.clear();
    dos::capture_output(&out);
    fuzz::write_scratch("m.hob", bytes);
    dos::TextFile* file = dos::text_open("C:\\m.hob", false);
    FUZZ_CHECK(file != nullptr, "the scratch file cannot be opened");
    fuzz::Store buffer(limit);
    int result = macro::mload(file, name.c_str(), buffer.data(), static_cast<int>(limit));
    dos::text_close(file);
    dos::flush_output();
    dos::capture_output(nullptr);

    Expected expected = model(bytes, name, limit);
    FUZZ_CHECK(result >= 0 && static_cast<size_t>(result) <= limit - 1,
               "the result is neither 0 nor a body size that fits the buffer");
    if (result > 0) {
        const char* body = buffer.data();
        size_t length = static_cast<size_t>(result) - 1;
        FUZZ_CHECK(body[length] == '\0', "the body is not terminated at its size");
        FUZZ_CHECK(std::memchr(body, '\0', length) == nullptr, "a NUL inside the body");
        FUZZ_CHECK(std::memchr(body, '{', length) == nullptr, "a comment survived in the body");
        size_t last_lf = std::string_view(body, length).rfind('\n');
        size_t last_line = last_lf == std::string_view::npos ? length : length - last_lf - 1;
        if (last_line > 0) {
            std::string view = text_view(bytes);
            FUZZ_CHECK(view.size() >= last_line && view.compare(view.size() - last_line, last_line,
                                                                body + length - last_line) == 0,
                       "a body line without its line feed that is not the file's last");
        }
        FUZZ_CHECK(shell::status_word() == 0 && out.empty(), "a body found with a complaint");
    } else if (expected.refused) {
        std::string message = "\r\nHOB Error: macro '" + name + "' too long\r\n";
        FUZZ_CHECK(out == message, "a body too long without its message");
        FUZZ_CHECK(shell::status_word() == shell::ST_ERROR, "a body too long without the error");
    } else {
        FUZZ_CHECK(shell::status_word() == 0 && out.empty(), "a miss with a complaint");
    }
    FUZZ_CHECK(result == expected.result, "the result differs from the file format's");
    if (result > 0) {
        FUZZ_CHECK(expected.body == std::string_view(buffer.data(), result - 1),
                   "the body differs from the file format's");
    }
    Reading plain;
    plain.result = result;
    if (result > 0) plain.body.assign(buffer.data(), static_cast<size_t>(result) - 1);
    plain.out = out;
    plain.status = shell::status_word();
    macro::mindex_reset();
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass builds the index, the second is served from it.
        Reading indexed = read_indexed(name, limit);
        FUZZ_CHECK(indexed.result == plain.result, "the index's result differs from the plain reader's");
        FUZZ_CHECK(indexed.body == plain.body, "the index's body differs from the plain reader's");
        FUZZ_CHECK(indexed.out == plain.out, "the index's output differs from the plain reader's");
        FUZZ_CHECK(indexed.status == plain.status, "the index's status differs from the plain reader's");
    }
    shell::status_reset();
    return 0;
}
