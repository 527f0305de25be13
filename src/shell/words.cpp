// Word splitting and the "%" substitutions.
//
// Typed lines (subst_env): "%%" is one "%", "%" before one of *<>0123456789
// stays as it is (a macro text typed at the prompt keeps its references, and
// "%<"/"%>" escape redirection), "%NAME%" is the variable's value or nothing.
// Macro lines (subst_args): "%0"-"%9" and "%*" are the macro's words, "%<"
// shifts them, and "%>" is an ordinary (normally undefined) reference.
#include "shell/words.h"

#include <cstring>

#include "console/con_output.h"
#include "names/environment.h"
#include "shell/keyword.h"
#include "shell/status.h"

namespace shell {
namespace {

char empty_word[] = "";

// A bounded output store; once full, further characters are dropped and the
// overflow is remembered.
struct Output {
    char* data;
    size_t size;
    size_t used = 0;
    bool overflow = false;

    void put(char c) {
        if (used + 1 < size) {
            data[used++] = c;
        } else {
            overflow = true;
        }
    }
    // As put(c) for each of the count characters, in one copy.
    void put(const char* text, size_t count) {
        size_t room = used + 1 < size ? size - used - 1 : 0;
        size_t n = count < room ? count : room;
        if (n > 0) std::memcpy(data + used, text, n);
        used += n;
        if (n < count) overflow = true;
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    void finish() { data[used] = 0; }
};

// Replaces the reference that starts at p (its name runs to the next "%" or
// the end); returns the position after it.
const char* reference(const char* p, Output& out) {
    const char* end = std::strchr(p, '%');
    if (end == nullptr) end = p + std::strlen(p);
    if (const char* value = names::env_find(p, static_cast<size_t>(end - p))) out.put(value);
    return *end == '%' ? end + 1 : end;
}

void shift(char** vector, int& next) {
    for (int j = 1; j < word_slots; ++j) {
        if (next < word_slots) {
            vector[j] = vector[next++];
        } else {
            vector[j] = empty_word;
        }
    }
}

// The substitution loop; vector null means a typed line.
void substitute(const char* text, Output& out, char** vector) {
    int next = 1;
    const char* p = skip_blanks(text);
    while (*p != 0) {
        if (*p != '%') {
            const char* q = p;
            while (*q != 0 && *q != '%') ++q;
            out.put(p, static_cast<size_t>(q - p));
            p = q;
            continue;
        }
        ++p;
        if (*p == 0) break; // a "%" that ends the line is dropped
        char d = *p;
        if (d == '%') {
            out.put('%');
            ++p;
        } else if (vector == nullptr && std::strchr("*<>0123456789", d) != nullptr) {
            out.put('%');
            out.put(d);
            ++p;
        } else if (vector != nullptr && d >= '0' && d <= '9') {
            int k = d - '0';
            out.put(vector[k]);
            if (k + 1 > next) next = k + 1;
            ++p;
        } else if (vector != nullptr && d == '*') {
            for (int j = 1; j < word_slots && vector[j][0] != 0; ++j) {
                if (j > 1) out.put(' ');
                out.put(vector[j]);
            }
            ++p;
        } else if (vector != nullptr && d == '<') {
            shift(vector, next);
            ++p;
        } else {
            p = reference(p, out);
        }
    }
    out.finish();
}

// Runs the substitution into a line-sized work store and copies it back; a
// result that does not fit is refused rather than cut, so that no command
// runs with a mangled tail.
void substitute_line(char* line, char** vector) {
    // Without a "%" only the leading white space goes.
    if (std::strchr(line, '%') == nullptr) {
        char* p = skip_blanks(line);
        if (p != line) std::memmove(line, p, std::strlen(p) + 1);
        return;
    }
    char work[line_size];
    Output out{work, sizeof work};
    substitute(line, out, vector);
    if (out.overflow) {
        line[0] = 0;
        raise_status(1014);
        console::con_printf("HOB Error:  line too long after substitution\n");
        return;
    }
    std::memcpy(line, work, out.used + 1);
}

} // namespace

int split_words(char* line, char** vector, int slots) {
    char* end = line + std::strlen(line);
    int count = 0;
    char* p = line;
    while (*p != 0) {
        if (is_white(*p)) {
            ++p;
            continue;
        }
        vector[count++] = p;
        if (count == slots) {
            // The last slot keeps the rest of the line, so no word is lost.
            char* last = end;
            while (last > p && (last[-1] == ' ' || last[-1] == '\t')) --last;
            *last = 0;
            break;
        }
        while (*p != 0 && *p != ' ' && *p != '\t') ++p;
        if (*p == 0) break;
        *p++ = 0;
    }
    for (int i = count; i < slots; ++i) vector[i] = end;
    return count;
}

void subst_env(char* line) { substitute_line(line, nullptr); }

void subst_args(char* line, char** vector) { substitute_line(line, vector); }

int subst_args_into(char* dst, size_t dst_size, const char* text, char** vector) {
    Output out{dst, dst_size};
    substitute(text, out, vector);
    return out.overflow ? 0 : 1;
}

} // namespace shell
