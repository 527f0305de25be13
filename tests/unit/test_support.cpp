// The unit tests' clean start: each module's reset, named here once.
#include "test_support.h"

#include "builtin/installed_names.h"
#include "builtin/simple_commands.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "launch/child_exec.h"
#include "macro/macro_store.h"
#include "names/environment.h"
#include "names/logical_names.h"
#include "shell/execute_line.h"
#include "shell/redirection.h"
#include "shell/settings.h"
#include "shell/status.h"
#include "support/dos_break.h"
#include "support/dos_clock.h"
#include "support/dos_console.h"
#include "support/dos_history_file.h"
#include "support/dos_memory.h"
#include "support/dos_video.h"
#include "support/utf8_text.h"

namespace test_support {

void reset_all() {
    shell::settings_reset();
    shell::status_reset();
    shell::execution_reset();
    shell::redirection_reset();
    macro::macro_reset();
    names::lname_reset();
    builtin::installed_reset();
    builtin::simple_commands_reset();
    console::editor_reset();
    console::screen_reset();
    launch::launch_reset();
    dos::history_file_reset();

    dos::fail_nth(dos::Fault::NearAlloc, 0);
    dos::fail_nth(dos::Fault::HeapAlloc, 0);
    dos::fail_nth(dos::Fault::Open, 0);
    dos::set_heap_limit(0);
    dos::fix_clock(nullptr);
    dos::feed_input("");
    dos::set_screen_size(0, 0);
    support::set_utf8_text(false);
    dos::clear_pending_break();
    dos::set_break_vector(dos::default_break);

    // The environment block lives in the near heap (the macro store and the
    // tables above have given back what they held in the other heap). It is
    // laid out afresh, as at a start without a parent environment: a parent
    // block a test wrote into the simulated memory is not the next one's.
    dos::near_reset();
    dos::far_poke16(dos::make_far(0x2C, dos::psp_segment()), 0);
    names::env_init();
}

} // namespace test_support
