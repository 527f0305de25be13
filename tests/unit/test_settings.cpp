// The start-up settings: each option letter reaches its own store, and the
// reset brings every store back to the value the program starts with.
#include <gtest/gtest.h>

#include "shell/settings.h"

namespace {

TEST(Settings, OptionsFillTheirStoresAndResetRestoresTheDefaults) {
    shell::settings_reset();
    EXPECT_FALSE(shell::permanent_mode());
    EXPECT_EQ(shell::lname_space(), 2048);
    EXPECT_FALSE(shell::ibm_option());
    EXPECT_STREQ(shell::macro_file(), "macros.hob");
    EXPECT_FALSE(shell::no_redirection());

    char program[] = "hob", switches[] = "-pl4096i", file[] = "-mtools.hob", last[] = "-r";
    char* argv[] = {program, switches, file, last, nullptr};
    shell::parse_settings(4, argv);
    EXPECT_TRUE(shell::permanent_mode());
    EXPECT_EQ(shell::lname_space(), 4096);
    EXPECT_TRUE(shell::ibm_option());
    EXPECT_STREQ(shell::macro_file(), "tools.hob");
    EXPECT_TRUE(shell::no_redirection());

    shell::settings_reset();
    EXPECT_FALSE(shell::permanent_mode());
    EXPECT_EQ(shell::lname_space(), 2048);
    EXPECT_FALSE(shell::ibm_option());
    EXPECT_STREQ(shell::macro_file(), "macros.hob");
    EXPECT_FALSE(shell::no_redirection());
}

} // namespace
