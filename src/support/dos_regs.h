// The register block and doscall: the shell's one door into DOS.
//
// INT 21h functions reached through doscall (the typed functions of the other
// dos_*.h headers are what the services do; doscall marshals registers to them):
//   02h display output        07h direct input         0Bh input status
//   0Ch flush and input       0Eh select disk          19h current disk
//   25h set vector            2Ah get date             2Ch get time
//   30h version               35h get vector           3Bh change directory
//   3Fh read handle           40h write handle         4300h get attributes
//   47h current directory     4Bh exec                 4Ch terminate
//   4Dh child return code     52h list of lists
#pragma once

#include <cstdint>

namespace dos {

// One INT 21h call's registers. A 64-bit host address does not fit a 16-bit
// register, so addresses of the shell's own data travel in the pointer fields:
// DS:DX in ds_dx, DS:SI in ds_si, ES:BX in es_bx.
struct Regs {
    uint8_t fn = 0;   // AH on entry; never written back
    uint16_t dx = 0;  // DX
    uint8_t al = 0;   // AL
    uint16_t cx = 0;  // CX (SI for 29h, 47h and 56h; DS for 25h)
    uint16_t bx = 0;  // BX (DI for 29h, 47h and 56h)
    uint16_t es = 0;  // ES
    uint16_t ax = 0;  // AX after the call (the DOS error code on failure)
    const void* ds_dx = nullptr;
    void* ds_si = nullptr;
    const void* es_bx = nullptr;
};

// Issues one DOS call. Returns 1 when DOS set the carry flag (failure), else 0.
// Keeps no state of its own, so it may be re-entered from the break handler.
int doscall(Regs* r);

} // namespace dos
