// The transcript case format: one file holds the cases of one behaviour
// group; a case begins at a "####" line naming it. See tests/e2e/README.md.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text_escape.h"

namespace e2e {

// Something created in the case directory before the shell starts, in the
// order the case gives.
struct SetupItem {
    enum class Kind { Dir, File, Chmod };
    Kind kind = Kind::File;
    int line = 0;
    std::string path;    // relative to the case directory
    std::string content; // File
    unsigned mode = 0;   // Chmod
};

// A file looked at after the run.
struct FileCheck {
    enum class Kind { Exact, Absent };
    Kind kind = Kind::Exact;
    int line = 0;
    std::string path;
    std::string content;
};

// One keys: or keys-nowait: line, as actions.
struct Step {
    int line = 0;
    std::string source; // the line as written, for reports
    std::vector<Action> actions;
};

struct Case {
    std::string file; // as named on the command line
    int line = 0;     // of the #### line
    std::string name;
    int index = 0; // numbers the case directory
    std::string casedir;
    Substitutions subs;

    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> unset;
    bool stdin_pipe = false;
    bool raw_mode = false;
    bool sized = false; // size: given; the screen is then shown row by row
    int columns = 80;   // of the pty at start
    int rows = 25;
    double timeout_s = 20; // a hang guard: no case comes near it
    std::vector<SetupItem> setup;
    std::vector<Step> steps;

    bool has_out = false;
    int out_line = 0;
    std::string out; // joined for the mode: "\r\n" (raw) or "\n" (screen)
    int bells = -1;  // expected number of BEL bytes; -1 when not checked
    std::vector<FileCheck> checks;
    bool has_exit = false;
    bool exit_by_signal = false;
    int exit_value = 0;

    std::vector<std::string> errors; // "line N: ..." for a malformed case
};

// What every case of a run shares.
struct CaseContext {
    std::string run_dir; // the cases' directories are run_dir/c<index>
    std::string hob;
    std::string probe;
    std::string hob_test; // the shell's test build, for "build: test"
};

// Parses one case file. Cases are numbered from first_index on. Malformed
// lines are recorded in the errors of the case they belong to (a case of its
// own for lines before the first "####" that are not comments or blank).
std::vector<Case> parse_cases(std::string_view file_name, std::string_view text,
                              const CaseContext& context, int first_index);

} // namespace e2e
