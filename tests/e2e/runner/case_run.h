// Running one transcript case against the shell.
#pragma once

#include <string>

#include "case_file.h"

namespace e2e {

struct RunOptions {
    bool keep = false; // leave the case directory behind
};

struct CaseResult {
    bool passed = false;
    std::string report; // for a failing case: what went wrong, readably
    std::string output; // every byte the pty produced
};

// Prepares the case directory, starts the shell on a pty, types the steps
// in step with the shell's sync bytes, ends the shell, and checks the output,
// the exit status and the files. Nothing the case started is left running.
CaseResult run_case(const Case& test, const RunOptions& options);

} // namespace e2e
