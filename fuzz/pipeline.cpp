// The line pipeline over fuzzed typed lines: environment references and
// logical names substituted, then preparation, the keyword, classification
// and the whole dispatch (macros, DOS commands, statements, computations,
// built-in commands, installed names, the command processor), with EXEC
// replaced by the session's recorder.
//
// Input: one mode byte (see session.h: EXEC failures, echo, no macro file,
// how often a control-C comes, IBM mode), then up to 8 lines separated by
// line feeds, run one after another as typed at the prompt, so a line can
// use what an earlier one defined; then a NUL and the keys that ?input and
// the break question read. The session starts each input from the same
// state, with the macro file below in C:\macros.hob. Every "/" of the input
// becomes "\" (see fuzz::confine_paths), so that no file a line names lies
// outside the scratch directory.
//
// Checked after every line (session.cpp): the status word's bits, the
// execution level, no macro left open, handles 0 and 1 back at the console,
// the environment block and the logical-name table inside their bounds;
// during the line, every start the recorder is handed. Each input runs
// twice, and the second run must do exactly what the first did. Every store the
// pipeline writes is a fixed one of its own, so AddressSanitizer sees an
// overrun at once; a line that never ends is libFuzzer's timeout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/harness.h"
#include "common/session.h"

namespace {

constexpr size_t max_lines = 8;

// Macros the lines can call: arguments and their shift, a goto loop, a
// recursion that ends, the extension trap, ?input, redirection in a macro,
// a macro that calls itself without end (the nesting limit), one that ends
// with return and abort, and a comment line.
constexpr char macro_file_text[] = "{ the macros of the pipeline target\n"
                                   "\x01m\n"
                                   "writeln m: %0 %1 %2 %*\n"
                                   "?equ %1 loop goto top\n"
                                   "?equ %1 shift writeln %< %1 %2\n"
                                   "return\n"
                                   ":top writeni .\n"
                                   "goto top\n"
                                   "\x01\n"
                                   "r\n"
                                   "?equ %1 3 return\n"
                                   "writeln r %1\n"
                                   "?equ %1 2 r 3\n"
                                   "?equ %1 1 r 2\n"
                                   "\x01"
                                   "exttrap\n"
                                   "writeln trap %1 %2 %3\n"
                                   "\x01"
                                   "ask\n"
                                   "writeni name? \n"
                                   "?input N goto got\n"
                                   "writeln none\n"
                                   "return\n"
                                   ":got writeln got %N%\n"
                                   "\x01out\n"
                                   "writeln to %1 >%1\n"
                                   "writeln more >>%1 { appended\n"
                                   "\x01"
                                   "deep\n"
                                   "write +\n"
                                   "deep\n"
                                   "\x01stop\n"
                                   "?equ %1 a abort\n"
                                   "eset STOPPED=%1\n"
                                   "return\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_layer();
    fuzz::session::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    fuzz::session::Setup setup = fuzz::session::from_mode(input.byte());
    std::string text(input.part('\0'));
    std::string keys(input.rest());
    fuzz::confine_paths(text);
    fuzz::confine_paths(keys);
    setup.keys = keys;
    setup.macro_file = {macro_file_text, sizeof macro_file_text - 1};

    fuzz::Input split(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::vector<std::string_view> lines;
    while (lines.size() < max_lines && !split.empty()) lines.push_back(split.part('\n'));
    fuzz::session::run_input(setup, lines);
    return 0;
}
