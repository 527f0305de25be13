// The macro commands def, redef, undef, loadm, showm and mfile, and the
// macro file name they and the pipeline search.
//
// def makes a one-line macro from its words joined by single blanks; it does
// not look for an older macro of the name, which the new one hides until it
// is deleted. undef deletes the newest macro of each name; loadm and showm
// read macros from the macro file ahead of use; mfile shows or sets the file.
#include "macro/macro_commands.h"

#include <cstring>
#include <string>

#include "builtin/command_table.h"
#include "compute/fspec.h"
#include "console/con_output.h"
#include "macro/macro_store.h"
#include "shell/keyword.h"
#include "shell/settings.h"
#include "shell/status.h"

namespace macro {
namespace {

// The text of a def, like every command line: 133 characters and a zero.
constexpr size_t def_text_size = 134;

// Joins words[first..count-1] with single blanks into text. A text that
// does not fit is refused whole (0) rather than cut: a macro that silently
// lost its tail would run something else than what was typed.
int join_words(int first, int count, char** words, char* text, size_t size) {
    size_t used = 0;
    for (int i = first; i < count; ++i) {
        size_t n = std::strlen(words[i]);
        size_t need = n + (i > first ? 1 : 0);
        if (used + need > size - 1) return 0;
        if (i > first) text[used++] = ' ';
        std::memcpy(text + used, words[i], n);
        used += n;
    }
    text[used] = 0;
    return 1;
}

// A macro file name that would not fit its store: nothing changes.
void refuse_file_name(const char* name) {
    shell::raise_status(2006);
    console::con_printf("\nHOB Error:  macro file name too long '%s'\n", name);
}

} // namespace

void def_cmd(int count, char** words) {
    if (count < 3) {
        builtin::complain();
        return;
    }
    // A record holds 8 characters of name; a longer one could never be
    // found again, so no record is made.
    if (std::strlen(words[1]) > name_size - 1) {
        shell::raise_status(2002);
        console::con_printf("\nHOB Error:  macro name too long '%s'\n", words[1]);
        return;
    }
    char text[def_text_size];
    if (!join_words(2, count, words, text, sizeof text)) {
        console::con_printf("\nHOB Error: macro '%s' too long\n", words[1]);
        shell::raise_status(2005);
        return;
    }
    // No memory for the record: nothing made and nothing said.
    mcreate(words[1], static_cast<uint16_t>(std::strlen(text) + 1), text);
    if (shell::echo_on()) console::con_printf("macro %s defined\n", words[1]);
}

// The deletion may be refused (the macro is running); the new definition is
// made all the same and hides the running one for later calls.
void redef_cmd(int count, char** words) {
    if (count < 3) {
        builtin::complain();
        return;
    }
    undef_cmd(2, words);
    def_cmd(count, words);
}

void undef_cmd(int count, char** words) {
    if (count < 2) {
        builtin::complain();
        return;
    }
    for (int i = 1; i < count && shell::status_word() == 0; ++i) {
        MacroRecord* record = mopen(words[i], nullptr);
        if (record == nullptr) continue;
        mclose(record);
        if (mdelete(record) && shell::echo_on()) {
            console::con_printf("macro %s deleted\n", words[i]);
        }
    }
}

void loadm_cmd(int count, char** words) {
    if (count == 1) {
        builtin::complain();
        return;
    }
    for (int i = 1; i < count && shell::status_word() == 0; ++i) {
        if (MacroRecord* record = mopen(words[i], shell::macro_file_path(), shell::macro_file())) {
            mclose(record);
        } else {
            console::con_printf("hob:  undefined macro '%s'\n", words[i]);
        }
    }
}

// Without arguments, the names in memory, newest first, eight to a line;
// with arguments, the text of each named macro (loaded if need be). Both
// stop early when the status word is set (a break).
void showm_cmd(int count, char** words) {
    if (count == 1) {
        console::con_puts("loaded macros:\n");
        int shown = 0;
        for (MacroRecord* record = macro_list(); record != nullptr; record = record->next) {
            if (shell::status_word() != 0) break;
            ++shown;
            console::con_printf(shown % 8 == 0 ? "%s\n" : "%s\t", record->name);
        }
        if (shown % 8 != 0) console::con_putc('\n');
        console::con_putc('\n');
        return;
    }
    for (int i = 1; i < count && shell::status_word() == 0; ++i) {
        if (MacroRecord* record = mopen(words[i], shell::macro_file_path(), shell::macro_file())) {
            console::con_printf("macro:\t%s\n", words[i]);
            int c;
            while (shell::status_word() == 0 && (c = mgetc(record)) != -1) console::con_putc(c);
            mclose(record);
        } else {
            console::con_printf("hob:  undefined macro '%s'\n", words[i]);
        }
        console::con_puts("");
    }
}

// "nothing" (any letter case) means no macro file; a directory means the
// file macros.hob in it. A name that would not fit the 65 characters of the
// store is refused and the old name kept, since a cut name is another file.
// A new name is fixed to the directory current now; without a name, the file
// stays the one fixed when it was set, also when it turns out a directory.
void mfile_cmd(int count, char** words) {
    char wanted[shell::macro_file_size];
    std::string path;
    if (count == 1) {
        console::con_printf("macro file is %s\n", shell::macro_file());
        shell::copy_bounded(wanted, sizeof wanted, shell::macro_file());
        path = shell::macro_file_path();
    } else if (!shell::copy_bounded(wanted, sizeof wanted, words[1])) {
        refuse_file_name(words[1]);
        return;
    } else {
        path = shell::fixed_file_name(wanted);
    }
    if (shell::same_folded(wanted, "nothing")) {
        shell::set_macro_file("", "");
        return;
    }
    if (wanted[0] != 0 && compute::is_directory(path.c_str())) {
        const char* file = compute::fspec_build("", wanted, "macros", ".hob");
        if (!compute::fspec_build_fits() || std::strlen(file) >= sizeof wanted) {
            refuse_file_name(wanted);
            return;
        }
        shell::copy_bounded(wanted, sizeof wanted, file);
        char last = path.empty() ? 0 : path.back();
        if (last != '\\' && last != '/') path += '\\';
        path += "macros.hob";
    }
    shell::set_macro_file(wanted, path);
}

} // namespace macro
