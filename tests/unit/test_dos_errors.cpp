// DOS error messages: the text of every code, the numbers outside the
// table, the tail form, and the code each raises ahead of its message.
#include <gtest/gtest.h>

#include <string>

#include "launch/dos_errors.h"
#include "shell/status.h"
#include "support/dos_console.h"
#include "test_support.h"

namespace {

using test_support::Capture;

TEST(DosError, TextOfEveryCode) {
    // The position in the array is code - 1, so the order of the texts is the numbering: code 3
    // reads texts[2], "path not found". Inserting an entry would shift those after it.
    const char* const texts[] = {
        "invalid function", "file not found",      "path not found", "too many open files",
        "access denied",    "invalid handle",      "arena trashed",  "not enough memory",
        "invalid block",    "bad environment",     "bad format",     "invalid access",
        "invalid data",     "not used error # 14", "invalid drive",  "current directory",
        "not same device",  "no more files",
    };
    Capture capture;
    for (int code = 1; code <= 18; ++code) {
        shell::status_reset();
        launch::dos_error(code);
        EXPECT_EQ(capture.take(), std::string("MSDOS error:  ") + texts[code - 1] + "\r\n") << code;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR) << code;

        // The plain form already left ST_ERROR behind; without this reset the second status check
        // would pass even if dos_error_tail raised nothing.
        shell::status_reset();
        launch::dos_error_tail(code, " while invoking command.com");
        EXPECT_EQ(capture.take(), std::string("MSDOS error:  ") + texts[code - 1] +
                                      " while invoking command.com\r\n")
            << code;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR) << code;
    }
    shell::status_reset();
}

TEST(DosError, CodesOutsideTheTableShowTheNumber) {
    Capture capture;
    // The table covers 1 to 18, so 0 and 19 are its nearest neighbours on either side; 255 and
    // 1000 lie well beyond it.
    for (int code : {0, 19, 255, 1000}) {
        shell::status_reset();
        launch::dos_error(code);
        EXPECT_EQ(capture.take(),
                  "MSDOS error:  unknown error code " + std::to_string(code) + "\r\n");
        launch::dos_error_tail(code, " while invoking command.com");
        EXPECT_EQ(capture.take(), "MSDOS error:  unknown error code " + std::to_string(code) +
                                      " while invoking command.com\r\n");
    }
    shell::status_reset();
}

TEST(DosError, CodeIsRaisedBeforeTheMessage) {
    Capture capture;
    shell::status_reset();
    // With echo on, the raised code appears in the captured output as a bracketed prefix, which
    // makes the order visible: the bracket must come before "MSDOS error:". The plain form shows
    // 1006, the tail form 1007.
    shell::set_echo(true);
    launch::dos_error(3);
    EXPECT_EQ(capture.take(), "[1006:1]MSDOS error:  path not found\r\n");
    launch::dos_error_tail(8, " while invoking command.com");
    EXPECT_EQ(capture.take(),
              "[1007:1]MSDOS error:  not enough memory while invoking command.com\r\n");
    shell::status_reset();
}

} // namespace
