// The built-in command table and the common complaint.
#include "builtin/command_table.h"

#include <cstring>

#include "builtin/installed_names.h"
#include "builtin/simple_commands.h"
#include "console/con_output.h"
#include "macro/macro_commands.h"
#include "names/logical_names.h"
#include "names/names_commands.h"
#include "shell/keyword.h"
#include "shell/status.h"

namespace builtin {
namespace {

// Maps a command word to its handler through a 1-based position: builtin_lookup turns the start of
// a line into a position, and run_builtin calls the handler stored there. Position 0 means no
// match, and run_builtin does nothing for it or for one past the end. Handlers that reject their
// arguments call complain, which raises the status before it prints.
struct Command {
    const char* name;
    Handler handler;
};

// In this order; a lookup takes the first match.
constexpr Command commands[] = {
    {"exit", exit_cmd},           {"echo", echo_cmd},
    {"def", macro::def_cmd},      {"redef", macro::redef_cmd},
    {"undef", macro::undef_cmd},  {"loadm", macro::loadm_cmd},
    {"showm", macro::showm_cmd},  {"savdir", savdir_cmd},
    {"restdir", restdir_cmd},     {"showdir", showdir_cmd},
    {"cd", cd_cmd},               {"mfile", macro::mfile_cmd},
    {"cls", cls_cmd},             {"set", names::set_cmd},
    {"showl", names::showl_cmd},  {"help", help_cmd},
    {"hfile", hfile_cmd},         {"ascii", ascii_cmd},
    {"install", install_cmd},     {"showi", showi_cmd},
    {"arena", arena_cmd},
};
constexpr int command_count = sizeof commands / sizeof commands[0];
static_assert(command_count == 21);

} // namespace

int builtin_lookup(const char* line) {
    char first = shell::fold_lower(line[0]);
    for (int i = 0; i < command_count; ++i) {
        // Only the line's letter is folded here, so a table name must begin in lower case to be
        // found. Adding 1 keeps 0 free for no match: exit, at index 0, gives 1.
        if (commands[i].name[0] == first && shell::kwmatch(line, commands[i].name)) return i + 1;
    }
    return 0;
}

void run_builtin(int position, int count, char** words) {
    if (position >= 1 && position <= command_count) commands[position - 1].handler(count, words);
}

const char* builtin_name(int position) {
    return position >= 1 && position <= command_count ? commands[position - 1].name : nullptr;
}

void complain() {
    shell::raise_status(3001);
    if (const char* entry = names::lname_find("e$$")) {
        // The entry is a name, its NUL, then the value: with the 3-character e$$ the value starts
        // at entry + 4.
        console::con_puts(entry + std::strlen(entry) + 1);
    } else {
        console::con_puts("I beg your pardon.");
    }
}

} // namespace builtin
