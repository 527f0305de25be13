// reset_all: after a session's worth of state in every module, each starts
// again as it does in a fresh program.
#include <gtest/gtest.h>

#include <string>

#include "builtin/installed_names.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "launch/child_exec.h"
#include "macro/macro_store.h"
#include "names/environment.h"
#include "names/logical_names.h"
#include "shell/execute_line.h"
#include "shell/keyword.h"
#include "shell/settings.h"
#include "shell/status.h"
#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_memory.h"
#include "test_support.h"

namespace {

// Puts state into the settings, macros, names, history, launch results and fault injection, resets
// once, then reads each back through its module's own getters. The ASSERT lines before the second
// reset prove that a state really was changed; without them a setup step that did nothing would
// let the later checks pass.
TEST(ResetAll, EveryModuleIsAsAtStart) {
    // Starts from a known state, so that what earlier tests left behind cannot affect the setup.
    test_support::reset_all();
    test_support::Capture capture;
    char program[] = "hob", switches[] = "-pri", file[] = "-mtools.hob";
    char* argv[] = {program, switches, file, nullptr};
    shell::parse_settings(3, argv);
    shell::set_exec_level(4);
    shell::set_echo(true);
    shell::set_status_word(shell::ST_ERROR | shell::ST_GOTO);
    macro::mcreate("m", 2, "x");
    ASSERT_EQ(names::lname_init(256), 0);
    ASSERT_EQ(names::lname_define("ls", "dir"), 0);
    char install[] = "install", name[] = "tr", path[] = "/bin/true";
    char* words[] = {install, name, path, nullptr};
    builtin::install_cmd(3, words);
    ASSERT_NE(builtin::installed_lookup("tr"), 0);
    console::set_insert_mode(1);
    // The "\r" ends the line, so edit_line returns and leaves one history entry.
    dos::feed_input("typed\r");
    char line[shell::line_size];
    console::edit_line(line);
    ASSERT_EQ(console::history_count(), 1);
    char exit_name[] = "PROBE_EXIT", quiet_name[] = "PROBE_QUIET";
    // The probe program takes its exit code from this variable, which gives last_rcl the 3 that
    // the reset must turn back into 0.
    names::env_set(exit_name, "3");
    names::env_set(quiet_name, "1");
    dos::drives_reset("/", nullptr);
    ASSERT_EQ(launch::run_program(HOB_PROBE_PATH, ""), 0);
    ASSERT_EQ(launch::last_rcl(), 3);
    // Armed last, because an open made by a setup step, such as running the probe, could use the
    // fault up before the reset.
    dos::fail_nth(dos::Fault::Open, 1);

    test_support::reset_all();
    EXPECT_FALSE(shell::permanent_mode());
    EXPECT_FALSE(shell::no_redirection());
    EXPECT_FALSE(shell::ibm_option());
    EXPECT_STREQ(shell::macro_file(), "macros.hob");
    EXPECT_EQ(shell::exec_level(), 1);
    EXPECT_FALSE(shell::echo_on());
    EXPECT_EQ(shell::status_word(), 0);
    EXPECT_EQ(macro::macro_list(), nullptr);
    EXPECT_EQ(names::lname_find("ls"), nullptr);
    EXPECT_EQ(builtin::installed_lookup("tr"), 0);
    EXPECT_EQ(console::insert_mode(), 0);
    EXPECT_EQ(console::history_count(), 0);
    EXPECT_EQ(launch::last_rcl(), 0);
    EXPECT_EQ(launch::last_rch(), 0);
    EXPECT_EQ(names::env_get(exit_name), nullptr);
    // A fault that outlived the reset would make this first open fail and return null.
    dos::TextFile* text = dos::text_open("/dev/null", true);
    EXPECT_NE(text, nullptr) << "the open fault is still armed";
    if (text != nullptr) dos::text_close(text);
}

} // namespace
