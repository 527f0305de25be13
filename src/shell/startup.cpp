// Start-up: the sign-on banner, the control-C trap, the options, the
// environment, IBM mode, the logical-name table, the macro file, the start-up
// macro, and then the interactive loop.
#include "shell/startup.h"

#include <cstring>
#include <string>

#include "console/con_output.h"
#include "console/lasting_history.h"
#include "console/screen.h"
#include "macro/macro_commands.h"
#include "names/environment.h"
#include "names/logical_names.h"
#include "shell/execute_line.h"
#include "shell/keyword.h"
#include "shell/settings.h"
#include "shell/status.h"
#include "support/dos_break.h"
#include "support/dos_console.h"
#include "support/dos_files.h"

namespace shell {
namespace {

constexpr const char banner[] = "HOB version 1.1";

// Halves the requested size until the table can be had; at 0 it goes on
// without one.
void allocate_logical_names() {
    while (names::lname_init(lname_space()) != 0) {
        console::con_printf("Unable to allocate %u bytes for logical names\n", lname_space());
        if (lname_space() == 0) return;
        set_lname_space(static_cast<uint16_t>(lname_space() >> 1));
    }
}

void run_startup_line(const char* text) {
    char line[line_size];
    copy_bounded(line, sizeof line, text);
    execute_line(line);
}

} // namespace

// "[Break]" (and the question a macro asks) go to the console, also while
// a line's output goes into a file or pipe.
int on_break() {
    install_break_trap();
    dos::console_output_begin();
    console::con_puts("[Break]\n");
    raise_status(256);
    dos::console_output_end();
    return 0;
}

void install_break_trap() {
    int failure = dos::set_break_trap(on_break);
    if (failure != 0) {
        std::string text = "HOB Error setting control-c trap: ";
        text += dos::system_error_text(failure);
        text += "\n";
        dos::error_write(text);
    }
}

int start(int argc, char** argv) {
    console::con_puts(banner);
    dos::report_start_directory();
    install_break_trap();
    parse_settings(argc, argv);
    names::env_init();
    if (ibm_option()) console::set_ibm_mode();
    allocate_logical_names();

    char mfile_word[] = "mfile";
    char* words[20];
    for (char*& word : words) word = mfile_word + std::strlen(mfile_word);
    words[0] = mfile_word;
    macro::mfile_cmd(1, words);

    console::lasting_history_start();
    if (macro_file()[0] != 0) {
        run_startup_line("hobinit");
        set_status_word(0);
        run_startup_line("undef hobinit");
    }
    execute_line(nullptr);
    // The interactive loop returns only when the command processor could
    // not be started.
    return 1;
}

} // namespace shell
