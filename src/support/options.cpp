// The generic command-line option parser and its listing of legal options.
// Everything it prints goes to the standard error stream, formatted with the
// C library's snprintf.
#include "support/options.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/dos_console.h"

namespace support {
namespace {

int row_letter(const OptionRow* row) {
    return row->letter_and_type & 0x7F;
}
int row_type(const OptionRow* row) {
    return (row->letter_and_type >> 7) & 0x0F;
}

// Formats like printf and writes the text to the standard error stream. The
// length comes from snprintf, so a NUL byte that %c produced is written too.
__attribute__((format(printf, 1, 2))) void error_printf(const char* format, ...) {
    char small[160];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(length) < sizeof small) {
        dos::error_write(std::string_view(small, static_cast<size_t>(length)));
    } else {
        std::string large(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(large.data(), large.size(), format, again);
        dos::error_write(std::string_view(large.data(), static_cast<size_t>(length)));
    }
    va_end(again);
}

bool is_white(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Value of ch as a digit of the given base, or -1.
int digit_value(char ch, int base) {
    int value = -1;
    if (ch >= '0' && ch <= '9') {
        value = ch - '0';
    } else if (ch >= 'a' && ch <= 'f') {
        value = ch - 'a' + 10;
    } else if (ch >= 'A' && ch <= 'F') {
        value = ch - 'A' + 10;
    }
    return value < base ? value : -1;
}

// Copies text into a store of size bytes (terminator included); a longer
// text is cut to what the store holds.
void copy_bounded(char* store, size_t size, const char* text) {
    if (store == nullptr || size == 0) return;
    size_t length = std::strlen(text);
    if (length > size - 1) length = size - 1;
    std::memcpy(store, text, length);
    store[length] = '\0';
}

// Length of a store's text, never reading past the store's end.
int store_text_length(const char* store, size_t size) {
    size_t length = 0;
    while (length < size && store[length] != '\0') ++length;
    return static_cast<int>(length);
}

// The value syntax of a valid type, or nullptr for an invalid one.
const char* value_syntax(int type) {
    switch (type) {
    case OptNumber:
        return "<num>";
    case OptSwitch:
        return "";
    case OptChar:
        return "<c>";
    case OptText:
        return "<str>";
    case OptPath:
        return "<path>";
    case OptTextCopy:
        return "<str>";
    default:
        return nullptr;
    }
}

// The value part of one listing line, with the value in force now.
void print_value(const OptionRow* row) {
    switch (row_type(row)) {
    case OptNumber:
        error_printf("%-5d)\n", *static_cast<const int16_t*>(row->variable));
        break;
    case OptSwitch:
        error_printf("%-5s)\n", *static_cast<const uint16_t*>(row->variable) ? "ON" : "OFF");
        break;
    case OptChar:
        error_printf("%-5c)\n", *static_cast<const char*>(row->variable));
        break;
    case OptText:
    case OptPath: {
        // A text option that was never given may still hold no text at all.
        const char* text = *static_cast<const char* const*>(row->variable);
        error_printf("<%s>)\n", text ? text : "");
        break;
    }
    case OptTextCopy: {
        const char* store = static_cast<const char*>(row->variable);
        error_printf("<%.*s>)\n", store_text_length(store, row->store_size), store);
        break;
    }
    default:
        break;
    }
}

} // namespace

int parse_options(int count, char** arguments, const OptionRow* table, size_t rows) {
    int result = 1;
    int next_free = 1;
    for (int index = 1; index < count; ++index) {
        char* argument = arguments[index];
        if (argument[0] != '-') {
            arguments[next_free++] = argument;
            ++result;
            continue;
        }
        const char* position = argument + 1;
        while (*position != '\0') {
            const OptionRow* row = find_option(static_cast<unsigned char>(*position), table, rows);
            if (row == nullptr) {
                error_printf("Illegal argument <%c>.\tLegal arguments are:\n\n", *position);
                option_usage(table, rows);
                return 0;
            }
            position = apply_option(row, position);
        }
    }
    return result;
}

const OptionRow* find_option(int letter, const OptionRow* table, size_t rows) {
    if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    for (size_t index = 0; index < rows; ++index) {
        if (row_letter(&table[index]) == letter) return &table[index];
    }
    return nullptr;
}

const char* apply_option(const OptionRow* row, const char* position) {
    const char* p = position + 1;
    switch (row_type(row)) {
    case OptNumber:
        *static_cast<int16_t*>(row->variable) = scan_number(&p);
        break;
    case OptSwitch:
        *static_cast<uint16_t*>(row->variable) = 1;
        break;
    case OptChar:
        // At the end of its word the character is the terminator: 0 is
        // stored and the word ends.
        *static_cast<char*>(row->variable) = *p;
        if (*p != '\0') ++p;
        break;
    case OptText:
    case OptPath:
        *static_cast<const char**>(row->variable) = p;
        p += std::strlen(p);
        break;
    case OptTextCopy:
        copy_bounded(static_cast<char*>(row->variable), row->store_size, p);
        p += std::strlen(p);
        break;
    default:
        error_printf("INTERNAL ERROR: BAD ARGUMENT TYPE\n");
        break;
    }
    if (row->after != nullptr) row->after(row->variable);
    return p;
}

int16_t scan_number(const char** position) {
    const char* p = *position;
    while (is_white(*p)) ++p;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    int base = 10;
    if (*p == '0') {
        ++p;
        base = 8;
        if (*p == 'x' || *p == 'X') {
            ++p;
            base = 16;
        }
    }
    uint16_t value = 0;
    for (int digit; (digit = digit_value(*p, base)) >= 0; ++p) {
        value = static_cast<uint16_t>(value * base + digit);
    }
    if (negative) value = static_cast<uint16_t>(0u - value);
    *position = p;
    return static_cast<int16_t>(value);
}

void option_usage(const OptionRow* table, size_t rows) {
    for (size_t index = 0; index < rows; ++index) {
        const OptionRow* row = &table[index];
        const char* syntax = value_syntax(row_type(row));
        if (syntax == nullptr) continue;
        const char* description = row->description ? row->description : "";
        error_printf("-%c%-7s%-40s (value is ", row_letter(row), syntax, description);
        print_value(row);
    }
    error_printf("\n");
}

} // namespace support
