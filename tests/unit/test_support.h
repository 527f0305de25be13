// What the unit tests share: the console captured, and how long a test may
// wait for another thread or process.
#pragma once

#include <string>

#include "support/dos_console.h"

namespace test_support {

// The longest a test waits for something another thread or process does
// (a key to arrive, a sync byte, a child to end). Only a hang reaches it: no
// test measures how quickly something happens, so a machine busy with other
// work never makes one fail.
constexpr int hang_guard_ms = 30000;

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
