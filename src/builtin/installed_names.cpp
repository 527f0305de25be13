// Installed names: keywords bound to program files, started directly
// through DOS EXEC. Entries keep the order of their first installation; a
// name can be bound to another path but never removed.
#include "builtin/installed_names.h"

#include <cstring>

#include "builtin/command_table.h"
#include "console/con_output.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "support/dos_memory.h"

namespace builtin {
namespace {

// Keeps two parallel arrays of heap strings, names and paths, whose used part ends at the slot
// pointing to this empty string. Lookup, listing and reset walk up to that marker, so it must stay
// in place through each change. install_cmd either rebinds the path of a name that find locates or
// appends a pair at the marker's slot.
char end_entry[] = "";
char* names[installed_slots] = {end_entry};
char* paths[installed_slots] = {};

char* heap_copy(const char* text) {
    size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(dos::heap_alloc(n + 1));
    if (copy != nullptr) std::memcpy(copy, text, n + 1);
    return copy;
}

// Without a match the result is the marker's index, so callers test names[k][0], and install_cmd
// uses k as the slot to fill.
int find(const char* name) {
    int k = 0;
    while (names[k][0] != 0 && !shell::same_folded(names[k], name)) ++k;
    return k;
}

void no_memory(const char* name) {
    shell::raise_status(3003);
    console::con_printf("HOB Error:  no memory to install '%s'\n", name);
}

} // namespace

int installed_lookup(const char* line) {
    for (int k = 0; names[k][0] != 0; ++k) {
        if (shell::kwmatch(line, names[k])) return k + 1;
    }
    return 0;
}

// Not range-checked: position must be at least 1. One past the last name gives the empty marker,
// which ends a caller's loop.
const char* installed_name(int position) { return names[position - 1]; }
const char* installed_path(int position) { return paths[position - 1]; }

void install_cmd(int count, char** words) {
    if (count < 3) {
        complain();
        return;
    }
    int k = find(words[1]);
    if (names[k][0] != 0) {
        // A path no longer than the current one reuses its block: 5 characters over 12 need no
        // allocation.
        if (std::strlen(paths[k]) >= std::strlen(words[2])) {
            std::strcpy(paths[k], words[2]);
            return;
        }
        // Copied before the old path is freed, so a failed allocation leaves the binding intact.
        char* path = heap_copy(words[2]);
        if (path == nullptr) {
            no_memory(words[1]);
            return;
        }
        dos::heap_free(paths[k]);
        paths[k] = path;
        return;
    }
    // The last slot holds the end entry, so 99 names fit.
    if (k == installed_slots - 1) {
        shell::raise_status(3002);
        console::con_printf("HOB Error:  no room to install '%s'\n", words[1]);
        return;
    }
    char* name = heap_copy(words[1]);
    char* path = heap_copy(words[2]);
    if (name == nullptr || path == nullptr) {
        dos::heap_free(name);
        dos::heap_free(path);
        no_memory(words[1]);
        return;
    }
    // The marker moves up first; overwriting names[k] before this would leave the list without an
    // end.
    names[k + 1] = names[k];
    names[k] = name;
    paths[k] = path;
}

void showi_cmd(int count, char** words) {
    if (count == 1) {
        console::con_puts("installed names:\n");
        for (int k = 0; names[k][0] != 0 && shell::status_word() == 0; ++k) {
            console::con_printf("'%s' = '%s'\n", names[k], paths[k]);
        }
        return;
    }
    for (int i = 1; i < count && shell::status_word() == 0; ++i) {
        int k = find(words[i]);
        if (names[k][0] != 0) {
            console::con_printf("'%s' = '%s'\n", names[k], paths[k]);
        } else {
            console::con_printf("hob:  undefined name '%s'\n", words[i]);
        }
    }
    console::con_putc('\n');
}

void installed_reset() {
    for (int k = 0; names[k][0] != 0; ++k) {
        dos::heap_free(names[k]);
        dos::heap_free(paths[k]);
        paths[k] = nullptr;
    }
    // Set after the loop, since a marker in slot 0 would stop it before anything was freed.
    names[0] = end_entry;
}

} // namespace builtin
