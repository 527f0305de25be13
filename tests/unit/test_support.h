// What the unit tests share: every module back to its state at start, the
// console captured, and how long a test may wait for another thread or
// process.
#pragma once

#include <string>

#include "support/dos_console.h"

namespace test_support {

// The longest a test waits for something another thread or process does
// (a key to arrive, a sync byte, a child to end). Only a hang reaches it: no
// test measures how quickly something happens, so a machine busy with other
// work never makes one fail.
constexpr int hang_guard_ms = 30000;

// Every module of the shell back to the state a fresh start finds it in,
// one reset per module, so that a test begins where the program would
// whatever the tests before it did: the settings, the status word, the
// execution level, the redirection levels, the macro store, the logical
// names, the installed names, the saved directory and help file, the line
// editor's history, the screen's flags, the last return code, the history
// file. The layer's test seams are disarmed (faults, the heap limit, the
// fixed clock, fed keys, the screen size), no control-C is pending and the
// vector is the DOS default; the near heap is emptied and the environment
// block laid out fresh, as without a parent block. What a test has captured
// stays captured, and the host's side (the drive map, the current
// directory, the terminal) is the test's own to set.
void reset_all();

// Everything written to handle 1 while it lives.
class Capture {
  public:
    Capture() { dos::capture_output(&out_); }
    ~Capture() { dos::capture_output(nullptr); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // What was written since the last call.
    std::string take() {
        dos::flush_output();
        std::string text = out_;
        out_.clear();
        return text;
    }

  private:
    std::string out_;
};

} // namespace test_support
