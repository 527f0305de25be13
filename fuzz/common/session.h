// A shell session for the targets that run whole command lines.
//
// start() brings the shell up once the way the program does (shell::start
// with "-p", so that `exit` refuses instead of ending the process), with EXEC
// replaced by a recorder. begin() then puts back, before every input, all
// that a line can change: the status word and echo flag, the execution
// level, the macros, the logical names, the installed names, the saved and
// current directories, the macro file name, the environment (COMSPEC names
// C:\COMMAND.COM, a file of the scratch directory), the history, the
// redirection bookkeeping and the control-C trap; it writes the scratch
// directory afresh (the macro file, COMMAND.COM, an input file, a directory
// "sub" with a file and a path below it longer than 64 characters) and feeds
// the keys that ?input and the break question read. run_typed() runs one
// line as the interactive loop runs a typed line, and checks afterwards what
// must hold after every line: only defined bits in the status word, the
// execution level back at 1, no macro open, handles 0 and 1 back on the
// files they had at start, an environment block and a logical-name table
// inside their bounds, the caller's line changed only by a goto. finish()
// ends the input and frees what it left on the heap.
//
// The recorder checks every start it is handed: function 4Bh with AL 0, a
// program path, the parameter block's environment segment (the shell's
// block, well formed within its room) and FCB pointers, and the command
// tail read back through its far pointer: a count byte, that many
// characters without a NUL, two zero bytes. It reports a start or, as the
// mode byte says, a failure with a DOS error code.
//
// Loops: every line execute_line is given is counted (the targets that use
// this file are linked with the linker's --wrap of shell::execute_line).
// Every so many lines a control-C is raised, as a person at the keyboard
// would press it; it is delivered where the shell looks for one (output, the
// break poll of eset and goto) and a macro asks "Terminate Macro?", which the
// fed keys answer. A session that runs more lines than any input needs
// without a loop (a macro that keeps answering "n", or recursion without any
// output) is ended by setting ST_TERMINATE, as a "y" answer would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz::session {

// Switches of one input, read from its mode byte:
//   bits 0-1  EXEC failures: 0 none, 1 the first start, 2 every second, 3 all
//   bits 2-3  the DOS error code of a failure: 2, 8, 11 or 19 (no text)
//   bit 4     echo on
//   bit 5     no macro file (the store empty, as after "mfile nothing")
//   bit 6     a control-C every 7 lines instead of every 256
//   bit 7     IBM mode for the line editor (?input)
struct Setup {
    int fail_pattern = 0;
    uint16_t fail_code = 2;
    bool echo = false;
    bool no_macro_file = false;
    int break_every = 256;
    bool ibm = false;
    std::string_view macro_file; // the text of C:\macros.hob
    std::string_view keys;       // fuzzed keys; a tail that ends every wait follows
};
Setup from_mode(uint8_t mode);

// Once per process, from LLVMFuzzerInitialize (after fuzz::start_layer).
void start();

void begin(const Setup& setup);
// Runs text (cut to 132 characters, as the editor gives a line) as a typed
// line: subst_env, subst_names, execute_line on a 134-byte store, then the
// console back as the loop's End of line gives it. Checks the invariants.
void run_typed(std::string_view text);
// Ends the input: output capture and key feed stopped, a pending control-C
// dropped.
void finish();

// Lines execute_line was given during this input.
long lines_run();

// One whole input, run twice: begin, run_typed for each line, finish, and
// again. The second run must do exactly what the first did (the console and
// error output, the screen, every line's status word and store, the starts,
// the environment and logical names left): the session puts back all that a
// line can change and the clock is fixed, so a difference is either a read
// of a store's stale bytes or state that outlives an input, and the latter
// would keep a reproducer from replaying alone.
void run_input(const Setup& setup, const std::vector<std::string_view>& lines);

} // namespace fuzz::session
