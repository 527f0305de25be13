// The command-line option parser over fuzzed argument vectors.
//
// Input: one mode byte, then the arguments, separated by NUL bytes (at most
// 24; argument 0 is always "hob"). Mode bits 0 to 3 give the room of the
// text-copy store of "-m", 1 to 16 bytes, so that long values must be cut;
// bit 7 adds rows of every other value type (character, text, path, two
// invalid types, a row with a procedure) to the program's five rows.
//
// Checked: the store is terminated within its room and the canary behind it
// is intact; the argument vector is never written past its last argument;
// with a result above 0 the arguments that are not options stand in
// positions 1, 2, ... in their order; text and path options point into
// their argument; after an illegal letter the standard error stream ends
// with the complaint and the listing of every valid row with the values in
// force. Every argument is its own exact-size heap store, so a scan that
// reads past an argument's terminator is caught.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/harness.h"
#include "support/dos_console.h"
#include "support/options.h"

using support::option_word;
using support::OptionRow;

namespace {

constexpr size_t max_arguments = 24;
constexpr size_t canary_size = 8;
constexpr char canary_byte = '\x5C';

struct Variables {
    uint16_t permanent = 0;
    int16_t lname_space = 2048;
    uint16_t ibm = 0;
    uint16_t no_redirect = 0;
    char character = 'c';
    const char* text = nullptr;
    const char* path = nullptr;
    uint16_t invalid = 0;
    uint16_t with_procedure = 0;
};

int procedure_calls = 0;
void* procedure_variable = nullptr;
void count_call(void* variable) {
    ++procedure_calls;
    procedure_variable = variable;
}

std::string error;

// The program's five rows, in the program's order, then (wide table) one row
// of each other kind; the last row is valid, so a listing ends with its line.
size_t build_table(OptionRow* table, Variables& v, char* store, size_t room, bool wide) {
    size_t rows = 0;
    if (wide) {
        table[rows++] = {option_word('c', support::OptChar), &v.character, "a character", nullptr,
                         0};
        table[rows++] = {option_word('t', support::OptText), &v.text, "a text", nullptr, 0};
        table[rows++] = {option_word('x', 4), &v.invalid, "type 4 is not valid", nullptr, 0};
        table[rows++] = {option_word('f', support::OptPath), &v.path, "a path", nullptr, 0};
        table[rows++] = {option_word('z', 15), &v.invalid, "type 15 is not valid", count_call, 0};
        table[rows++] = {option_word('a', support::OptSwitch), &v.with_procedure,
                         "a switch with a procedure", count_call, 0};
    }
    table[rows++] = {option_word('p', support::OptSwitch), &v.permanent, "permanent mode", nullptr,
                     0};
    table[rows++] = {option_word('l', support::OptNumber), &v.lname_space,
                     "logical name space allocation", nullptr, 0};
    table[rows++] = {option_word('i', support::OptSwitch), &v.ibm, "Use IBM keyboard and screen",
                     nullptr, 0};
    table[rows++] = {option_word('m', support::OptTextCopy), store, "macro file name", nullptr,
                     room};
    table[rows++] = {option_word('r', support::OptSwitch), &v.no_redirect,
                     "disable internal i/o redirection", nullptr, 0};
    return rows;
}

void append_format(std::string& text, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void append_format(std::string& text, const char* format, ...) {
    char piece[256];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    if (length > 0)
        text.append(piece, static_cast<size_t>(length) < sizeof piece ? length : sizeof piece - 1);
}

// The listing as the values now in force give it, line ends as the text-mode
// stream writes them.
std::string expected_listing(const OptionRow* table, size_t rows, const Variables& v,
                             const char* store) {
    std::string text;
    for (size_t i = 0; i < rows; ++i) {
        int type = (table[i].letter_and_type >> 7) & 0x0F;
        const char* syntax = type == 0   ? "<num>"
                             : type == 1 ? ""
                             : type == 2 ? "<c>"
                             : type == 3 ? "<str>"
                             : type == 5 ? "<path>"
                             : type == 6 ? "<str>"
                                         : nullptr;
        if (syntax == nullptr) continue;
        append_format(text, "-%c%-7s%-40s (value is ", table[i].letter_and_type & 0x7F, syntax,
                      table[i].description);
        const void* variable = table[i].variable;
        if (type == 0) {
            append_format(text, "%-5d)\n", *static_cast<const int16_t*>(variable));
        } else if (type == 1) {
            append_format(text, "%-5s)\n", *static_cast<const uint16_t*>(variable) ? "ON" : "OFF");
        } else if (type == 2) {
            append_format(text, "%-5c)\n", v.character);
        } else {
            const char* value = type == 6 ? store : *static_cast<const char* const*>(variable);
            text += "<";
            text += value ? value : "";
            text += ">)\n";
        }
    }
    text += "\n";
    std::string crlf;
    for (char ch : text) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    return crlf;
}

bool points_into_an_argument(const char* p, const std::vector<fuzz::Store>& arguments) {
    for (const fuzz::Store& argument : arguments) {
        const char* start = argument.data();
        if (p >= start && p <= start + std::strlen(start)) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_layer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    uint8_t mode = input.byte();
    size_t room = 1 + (mode & 0x0F);
    bool wide = (mode & 0x80) != 0;

    std::vector<fuzz::Store> arguments;
    arguments.emplace_back(4);
    arguments.back().assign("hob");
    while (!input.empty() && arguments.size() < max_arguments) {
        std::string_view word = input.part('\0');
        arguments.emplace_back(word.size() + 1);
        arguments.back().assign(word);
    }
    int count = static_cast<int>(arguments.size());
    std::vector<char*> vector;
    for (fuzz::Store& argument : arguments) vector.push_back(argument.data());
    vector.push_back(nullptr);
    std::vector<char*> original = vector;

    Variables v;
    fuzz::Store store(room + canary_size);
    std::memset(store.data(), canary_byte, store.size());
    const char default_name[] = "macros.hob";
    size_t kept = room - 1 < sizeof default_name - 1 ? room - 1 : sizeof default_name - 1;
    std::memcpy(store.data(), default_name, kept);
    store.data()[kept] = '\0';
    procedure_calls = 0;
    procedure_variable = nullptr;
    OptionRow table[11];
    size_t rows = build_table(table, v, store.data(), room, wide);

    error.clear();
    dos::capture_error(&error);
    int result = support::parse_options(count, vector.data(), table, rows);
    dos::capture_error(nullptr);

    FUZZ_CHECK(fuzz::terminated_within(store.data(), room), "the text-copy store lost its end");
    for (size_t i = room; i < store.size(); ++i) {
        FUZZ_CHECK(store.data()[i] == canary_byte, "written past the text-copy store");
    }
    FUZZ_CHECK(vector[static_cast<size_t>(count)] == nullptr, "the vector's end was written");
    FUZZ_CHECK(result >= 0 && result <= count, "result out of range");
    if (result > 0) {
        int moved = 1;
        for (int i = 1; i < count; ++i) {
            if (original[static_cast<size_t>(i)][0] == '-') continue;
            FUZZ_CHECK(vector[static_cast<size_t>(moved)] == original[static_cast<size_t>(i)],
                       "a non-option argument is not in its place");
            ++moved;
        }
        FUZZ_CHECK(result == moved, "result is not 1 plus the non-option arguments");
    } else {
        const char complaint[] = "Illegal argument <";
        FUZZ_CHECK(error.find(complaint) != std::string::npos,
                   "no complaint for an illegal letter");
        std::string listing = expected_listing(table, rows, v, store.data());
        FUZZ_CHECK(error.size() >= listing.size() &&
                       error.compare(error.size() - listing.size(), listing.size(), listing) == 0,
                   "the listing does not show the values in force");
    }
    if (v.text) FUZZ_CHECK(points_into_an_argument(v.text, arguments), "text option points away");
    if (v.path) FUZZ_CHECK(points_into_an_argument(v.path, arguments), "path option points away");
    if (procedure_calls > 0) {
        FUZZ_CHECK(procedure_variable == &v.invalid || procedure_variable == &v.with_procedure,
                   "a procedure got another row's variable");
    }
    return 0;
}
