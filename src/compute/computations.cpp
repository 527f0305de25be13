// The "?" computations. The keyword names a test or an assignment ("?^name"
// negates it); each consumes a fixed number of words, and the words after
// them run as a command when the condition holds (or fails, with "^").
// Errors make the condition false.
//
//   4300h get file attributes (?exist)
#include "compute/computations.h"

#include <cstdint>
#include <cstring>

#include "compute/fspec.h"
#include "console/con_output.h"
#include "console/line_editor.h"
#include "launch/child_exec.h"
#include "names/environment.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "support/dos_clock.h"
#include "support/dos_console.h"
#include "support/dos_regs.h"

namespace compute {
namespace {

constexpr int code_fparse = 4001;
constexpr int code_fbuild = 4002;
constexpr int code_time = 4003;
constexpr int code_input = 4004;
constexpr int code_first = 4005;
constexpr int code_undefined = 4006;

// The line ?input reads.
char input_store[shell::line_size];

// Decimal conversion as the C library's atoi does it, kept in 16 bits:
// leading white space, an optional sign, then digits; no digits give 0.
uint16_t decimal(const char* text) {
    const char* p = shell::skip_blanks(text);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint16_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = static_cast<uint16_t>(value * 10 + (*p - '0'));
    return negative ? static_cast<uint16_t>(-value) : value;
}

bool exists(const char* path) {
    if (path[0] == 0) return false;
    dos::Regs r;
    r.fn = 0x43;
    r.al = 0;
    r.ds_dx = path;
    return dos::doscall(&r) == 0;
}

// Set when a computation refused its own work (a value the environment
// cannot take, a file spec too long to build): its rest is dropped whatever
// the negation, as after any other error; only ?time runs a rest then.
bool refused = false;

void store(char* name, const char* value) {
    if (names::env_set(name, value) != 0) refused = true;
}

bool equ(int, char** words) {
    return std::strcmp(words[1], words[2]) == 0;
}

bool sim(int, char** words) {
    return shell::same_folded(words[1], words[2]) != 0;
}

// N is not above the last child's return code, both unsigned 16-bit.
bool errl(int, char** words) {
    return decimal(words[1]) <= launch::last_rcl();
}

bool exist(int, char** words) {
    return exists(words[1]);
}

bool isdir(int, char** words) {
    return exists(words[1]) && is_directory(words[1]) != 0;
}

bool clear(int count, char** words) {
    for (int i = 1; i < count; ++i) store(words[i], nullptr);
    return false;
}

// ?fparse SPEC D P NM E: the parts of SPEC into D, P, NM and E; a variable
// written as "," keeps its value. Whatever parts the split filled are stored,
// also for a malformed spec.
bool fparse(int count, char** words) {
    if (count < 6) {
        shell::raise_status(code_fparse);
        console::con_puts("\nHOB Error:\tmissing or invalid arguments to fparse");
        return false;
    }
    // Each store holds the longest part the split can give from one word (a
    // dot directory gains a backslash), so nothing is ever cut.
    char drive[3], directory[shell::line_size + 1], name[shell::line_size],
        extension[shell::line_size];
    fspec_split(words[1], {drive, sizeof drive}, {directory, sizeof directory}, {name, sizeof name},
                {extension, sizeof extension});
    const char* parts[] = {drive, directory, name, extension};
    for (int i = 0; i < 4; ++i) {
        if (words[2 + i][0] != ',') store(words[2 + i], parts[i]);
    }
    return true;
}

// ?fbuild V D P NM E: V := the file spec built from the values of D, P, NM and E.
// A spec longer than the build store is an invalid argument: V is left alone.
bool fbuild(int count, char** words) {
    bool ok = count >= 6;
    if (ok) {
        const char* parts[4];
        for (int i = 0; i < 4; ++i) {
            const char* value = names::env_get(words[2 + i]);
            parts[i] = value != nullptr ? value : "";
        }
        const char* spec = fspec_build(parts[0], parts[1], parts[2], parts[3]);
        ok = fspec_build_fits() != 0;
        if (ok) store(words[1], spec);
        if (!ok) refused = true;
    }
    if (!ok) {
        console::con_puts("\nHOB Error:\tmissing or invalid arguments to fbuild");
        shell::raise_status(code_fbuild);
    }
    return ok;
}

// Writes value as width decimal digits, with leading zeros, at at.
void put_digits(char* at, int value, int width) {
    unsigned rest = value < 0 ? 0u : static_cast<unsigned>(value);
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
}

// Length of the clock text: "Www Mmm dd hh:mm:ss yyyy".
constexpr size_t clock_text_length = 24;

// The DOS clock's date and time as ctime writes them, without the line end,
// into text (clock_text_length + 1 bytes); the day has a leading zero.
void clock_text(char* text) {
    static const char days[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    dos::Date date = dos::get_date();
    dos::Time time = dos::get_time();
    int weekday = date.weekday >= 0 && date.weekday < 7 ? date.weekday : 0;
    int month = date.month >= 1 && date.month <= 12 ? date.month - 1 : 0;
    std::memcpy(text, "Www Mmm dd hh:mm:ss yyyy", clock_text_length + 1);
    std::memcpy(text, days[weekday], 3);
    std::memcpy(text + 4, months[month], 3);
    put_digits(text + 8, date.day, 2);
    put_digits(text + 11, time.hour, 2);
    put_digits(text + 14, time.minute, 2);
    put_digits(text + 17, time.second, 2);
    put_digits(text + 20, date.year, 4);
}

bool time_of_day(int count, char** words) {
    if (count != 2) {
        console::con_puts("HOB Error:  missing or invalid argument to ?time");
        shell::raise_status(code_time);
        return false;
    }
    char text[clock_text_length + 1];
    clock_text(text);
    store(words[1], text);
    return false;
}

bool null(int count, char** words) {
    if (count < 2) return false;
    const char* value = names::env_get(words[1]);
    return value == nullptr || value[0] == 0;
}

// Reads a line with the editor (it joins the history); an empty line deletes V.
bool input(int count, char** words) {
    if (count < 2) {
        console::con_printf("\nHOB Error:  input missing argument");
        shell::raise_status(code_input);
        return false;
    }
    // What the editor shows (the echo, its bells and erasures) is the
    // console's, also while this line's output goes into a file or pipe.
    dos::console_output_begin();
    console::edit_line(input_store, console::CompleteFor::Files);
    dos::console_output_end();
    store(words[1], input_store);
    return input_store[0] != 0;
}

bool first(int count, char** words) {
    if (count < 3) {
        shell::raise_status(code_first);
        console::con_puts("\nHOB Error: missing argument to ?first");
        return false;
    }
    if (words[1][0] != 0) words[1][1] = 0;
    store(words[2], words[1]);
    return false;
}

struct Computation {
    const char* name;
    int consumed; // words taken, the keyword included; 0 takes them all
    bool (*run)(int count, char** words);
};

constexpr Computation computations[] = {
    {"equ", 3, equ},          {"errl", 2, errl},   {"sim", 3, sim},       {"isdir", 2, isdir},
    {"exist", 2, exist},      {"clear", 0, clear}, {"fparse", 6, fparse}, {"fbuild", 6, fbuild},
    {"time", 2, time_of_day}, {"null", 2, null},   {"input", 2, input},   {"first", 3, first},
};

const Computation* find(const char* name) {
    for (const Computation& row : computations) {
        if (shell::same_folded(name, row.name)) return &row;
    }
    return nullptr;
}

// Moves words[from] to words[count - 1] to the start of the line, with the
// character that ended each word but the last (a NUL since the split) a blank
// again; whatever followed the last word is dropped.
void keep_rest(char* line, int from, int count, char** words) {
    char* start = words[from];
    char* last = words[count - 1];
    for (int i = from; i < count - 1; ++i) words[i][std::strlen(words[i])] = ' ';
    size_t length = static_cast<size_t>(last - start) + std::strlen(last);
    std::memmove(line, start, length);
    line[length] = 0;
}

} // namespace

const char* computation_name(int index) {
    constexpr int count = sizeof computations / sizeof computations[0];
    return index >= 0 && index < count ? computations[index].name : nullptr;
}

void compute(char* line, int count, char** words) {
    const char* name = words[0] + 1;
    bool negate = *name == '^';
    if (negate) ++name;
    const Computation* row = find(name);
    if (row == nullptr) {
        shell::raise_status(code_undefined);
        console::con_printf("Undefined computation '?%s'\n", words[0] + 1);
        line[0] = 0;
        return;
    }
    refused = false;
    bool condition = row->run(count, words);
    int consumed = row->consumed == 0 ? count : row->consumed;
    if (!refused && condition != negate && count > consumed) {
        keep_rest(line, consumed, count, words);
    } else {
        line[0] = 0;
    }
}

} // namespace compute
