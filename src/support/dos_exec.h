// Program execution (4B00h), the child's return code (4Dh) and program end
// (4Ch).
//
// 4B00h starts the host program named by the translated path in the current
// directory, with the environment read back from the segment in the
// parameter block (DOS format to envp) and the command tail read back from
// its far pointer, and waits for it. The tail becomes the arguments: split at
// blanks and tabs, double quotes group words and are removed, the final CR
// belongs to no word. When the program is the command processor (its path is
// the COMSPEC of the environment handed to it) and the tail begins with "/C",
// it gets the two arguments "-c" and the rest of the tail as one text.
#pragma once

#include <cstdint>

#include "support/dos_regs.h"

namespace dos {

// The EXEC parameter block, as DOS service 4Bh takes it.
struct ExecParams {
    uint16_t env_segment = 0;
    uint32_t command_tail = 0; // far pointer: count byte, text, CR
    uint32_t first_fcb = 0;    // far pointer
    uint32_t second_fcb = 0;   // far pointer
};

// 4B00h, direct: r->ds_dx is the program path, r->es_bx the parameter block.
// Returns the carry flag; AL and AX are stored back (AX = DOS error code on
// failure). The terminal is in the user's own mode while the child runs; a
// control-C during the run belongs to the child, and its pending mark is
// dropped when it has ended (a mark made before the start stays).
int exec(Regs* r);

// 4Dh: the last child's code: AL its exit status, AH 0 for a normal end, 1
// when SIGINT ended it, 2 for any other signal (AL then the signal number).
uint16_t child_return_code();

// 4Ch: ends the program with the code: flushes output and gives the terminal
// back in the state it had when the program started. Code 0 becomes 1 when
// output to the console could not all be written.
[[noreturn]] void terminate(int code);

} // namespace dos
