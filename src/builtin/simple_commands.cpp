// The simple built-in commands: exit, echo, cd, savdir, restdir, showdir,
// cls, help, hfile, ascii, arena.
//
// Terminal sequences: cls writes ESC [ H ESC [ J (home, erase to the end of
// the screen); ascii writes ESC ) B (ASCII as the G1 character set).
#include "builtin/simple_commands.h"

#include "builtin/command_table.h"
#include "console/con_output.h"
#include "console/screen.h"
#include "launch/dos_errors.h"
#include "shell/host_syntax.h"
#include "shell/keyword.h"
#include "shell/redirection.h"
#include "shell/settings.h"
#include "shell/status.h"
#include "support/dos_memory.h"
#include "support/dos_regs.h"

namespace builtin {
namespace {

char saved_directory[66] = {};
constexpr size_t help_file_size = 65;
char help_file[help_file_size] = "help.hob";

void change_directory(const char* path) {
    dos::Regs r;
    r.fn = 0x3B;
    r.ds_dx = path;
    if (dos::doscall(&r) != 0) launch::dos_error(r.ax);
}

} // namespace

void exit_cmd(int, char**) {
    if (shell::permanent_mode()) {
        console::con_puts("HOB Error:  can't exit from startup level");
        return;
    }
    // Output still redirected by a caller is finished first, so that what
    // could not be written is reported.
    shell::restore_console_all();
    dos::Regs r;
    r.fn = 0x4C;
    r.al = 0;
    dos::doscall(&r);
}

void echo_cmd(int count, char** words) {
    if (count == 1) {
        console::con_printf("hob: echo is %s\n", shell::echo_on() ? "on" : "off");
    } else if (shell::same_folded(words[1], "on")) {
        shell::set_echo(true);
    } else if (shell::same_folded(words[1], "off")) {
        shell::set_echo(false);
    } else {
        complain();
    }
}

// One argument, or one quoted name that may hold blanks: cd "/tmp/my dir".
void cd_cmd(int count, char** words) {
    char name[shell::line_size];
    if (shell::quoted_name(words, 1, count, name, sizeof name)) {
        change_directory(name);
    } else if (count == 2) {
        change_directory(words[1]);
    }
}

void savdir_cmd(int, char**) {
    saved_directory[0] = '\\';
    dos::Regs r;
    r.fn = 0x47;
    r.dx = 0;
    r.ds_si = saved_directory + 1;
    dos::doscall(&r);
}

void restdir_cmd(int, char**) { change_directory(saved_directory); }

void showdir_cmd(int, char**) {
    console::con_printf("saved directory is %s\n", saved_directory);
}

void cls_cmd(int, char**) {
    if (shell::ibm_option()) {
        console::bios_clear_screen();
    } else {
        console::con_printf("\x1b[H\x1b[J");
    }
}

void help_cmd(int, char**) { console::con_puts("Help is not available yet"); }

// A name longer than the store's 64 characters is cut to them: the help
// file is only shown, never opened.
void hfile_cmd(int count, char** words) {
    if (count == 1) {
        console::con_printf("help file is %s\n", help_file);
    } else {
        shell::copy_bounded(help_file, sizeof help_file, words[1]);
    }
}

void ascii_cmd(int, char**) { console::con_puts("\x1b)B"); }

// Walks the memory control block chain from the list of lists. Segments only
// grow along a sound chain, so a block that would reach past 1 MiB ends the
// walk as a broken chain.
void arena_cmd(int, char**) {
    dos::Regs r;
    r.fn = 0x52;
    dos::doscall(&r);
    uint32_t segment = dos::far_peek16(dos::make_far(static_cast<uint16_t>(r.bx - 2), r.es));
    while (shell::status_word() == 0) {
        auto s = static_cast<uint16_t>(segment);
        console::con_printf("\nBlock %04X", static_cast<uint16_t>(s + 1));
        uint16_t owner = dos::far_peek16(dos::make_far(1, s));
        if (owner != 0) {
            console::con_printf(" owner %04X", owner);
        } else {
            console::con_printf("    free   ");
        }
        uint16_t size = dos::far_peek16(dos::make_far(3, s));
        console::con_printf(" size %04X", size);
        uint8_t signature = dos::far_peek8(dos::make_far(0, s));
        if (signature == 'Z') return;
        segment += size + 1u;
        if (signature != 'M' || segment > 0xFFFF) {
            console::con_printf("\nMemory arena is trashed");
            return;
        }
    }
}

void simple_commands_reset() {
    saved_directory[0] = 0;
    shell::copy_bounded(help_file, sizeof help_file, "help.hob");
}

} // namespace builtin
