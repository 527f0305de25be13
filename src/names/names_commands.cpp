// eset, set and showl: the user's side of the environment block and of the
// logical-name table, which keep their stores in environment.cpp and
// logical_names.cpp.
#include "names/names_commands.h"

#include <cstring>

#include "builtin/command_table.h"
#include "console/con_output.h"
#include "names/environment.h"
#include "names/logical_names.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "shell/words.h"

namespace names {
namespace {

constexpr size_t value_size = 82; // a `set` value of 81
constexpr int code_value_too_long = 3004;

const char* value_of(const char* entry) {
    return entry + std::strlen(entry) + 1;
}

void fold_upper_in_place(char* text) {
    for (; *text != 0; ++text) *text = shell::fold_upper(*text);
}

} // namespace

void eset(const char* text) {
    const char* p = shell::skip_blanks(text);
    if (*p == 0) {
        for (const char* entry = env_first(); *entry != 0 && shell::status_word() == 0;
             entry += std::strlen(entry) + 1) {
            console::con_printf("%s\n", entry);
        }
        return;
    }
    const char* equals = std::strchr(p, '=');
    // No "=", or nothing before it: a variable needs a name.
    if (equals == nullptr || equals == p) {
        builtin::complain();
        return;
    }
    char name[eset_name_size];
    size_t n = static_cast<size_t>(equals - p);
    if (n >= sizeof name) {
        shell::raise_status(1015);
        console::con_printf("HOB Error:  variable name longer than %d characters\n",
                            static_cast<int>(sizeof name - 1));
        return;
    }
    for (size_t i = 0; i < n; ++i) name[i] = shell::fold_upper(p[i]);
    name[n] = 0;
    char value[shell::line_size];
    shell::copy_bounded(value, sizeof value, equals + 1);
    if (std::strcmp(name, "PATH") == 0) fold_upper_in_place(value);
    env_set(name, value);
}

// set NAME deletes; set NAME ' defines the empty value; set NAME WORDS...
// defines the words joined by single blanks. A value longer than its store is
// refused and the old definition kept; a full table loses the definition
// without a word.
void set_cmd(int count, char** words) {
    if (count < 2) {
        builtin::complain();
        return;
    }
    if (count == 2) {
        lname_define(words[1], nullptr);
        return;
    }
    char value[value_size];
    if (words[2][0] == '\'') {
        value[0] = 0;
    } else {
        // The words from the name on, as a macro's name and arguments; the
        // vector keeps all its slots, the last one empty.
        static char empty[] = "";
        char* shifted[shell::word_slots];
        for (int i = 0; i < shell::word_slots; ++i) {
            shifted[i] = i + 1 < shell::word_slots ? words[i + 1] : empty;
        }
        if (!shell::subst_args_into(value, sizeof value, "%*", shifted)) {
            console::con_printf("HOB Error:  value of logical '%s' longer than %d characters\n",
                                words[1], static_cast<int>(value_size - 1));
            shell::raise_status(code_value_too_long);
            return;
        }
    }
    lname_define(words[1], value);
}

void showl_cmd(int count, char** words) {
    if (count < 2) {
        lname_next(0);
        console::con_puts("logical names:\n");
        while (shell::status_word() == 0) {
            const char* entry = lname_next(1);
            if (entry == nullptr) break;
            console::con_printf("'%s' = '%s'\n", entry, value_of(entry));
        }
        return;
    }
    for (int i = 1; i < count && shell::status_word() == 0; ++i) {
        if (const char* entry = lname_find(words[i])) {
            console::con_printf("'%s' = '%s'\n", entry, value_of(entry));
        } else {
            console::con_printf("hob:  undefined logical '%s'\n", words[i]);
        }
    }
}

} // namespace names
