// The macro line runner over a fuzzed macro file: labels, goto, return,
// abort, computations, nesting and recursion, argument references and their
// shift, all reached through execute_line as a typed calling line reaches
// them.
//
// Input: one mode byte (see session.h; the macro file is always there), a
// key count k, the calling line up to the first line feed, then the macro
// file C:\macros.hob, whose last k bytes are instead the keys that ?input
// and the break question read. The session starts each input from the same
// state (no macro in memory, so the first use of a name reads the file).
// Every "/" of the input becomes "\" (see fuzz::confine_paths), so that no
// file a line names lies outside the scratch directory.
//
// Loops that goto makes are broken the way a person breaks them: the
// session raises a control-C every so many lines and the fed keys answer
// the "Terminate Macro?" question (session.h). Checked as for the pipeline:
// the status word's bits, the execution level back at 1, no macro open and
// every record closed, handles 0 and 1 back at the console, the environment
// and the logical names within their bounds, every start the recorder sees,
// the same result when the input runs a second time; overruns by
// AddressSanitizer, an endless run by libFuzzer's timeout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/harness.h"
#include "common/session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_layer();
    fuzz::session::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    fuzz::session::Setup setup = fuzz::session::from_mode(input.byte());
    setup.no_macro_file = false;
    size_t key_count = input.byte();
    std::string call(input.part('\n'));
    std::string file(input.rest());
    fuzz::confine_paths(call);
    fuzz::confine_paths(file);
    if (key_count > file.size()) key_count = file.size();
    std::string_view whole = file;
    setup.keys = whole.substr(file.size() - key_count);
    setup.macro_file = whole.substr(0, file.size() - key_count);

    fuzz::session::run_input(setup, {call});
    return 0;
}
