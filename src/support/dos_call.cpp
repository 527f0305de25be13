// doscall: marshals one register block to the typed service functions.
#include "support/dos_regs.h"

#include "support/dos_console.h"

namespace dos {

int doscall(Regs* r) {
    if (r->fn != 0x02) flush_output();
    switch (r->fn) {
    case 0x02:
        display_output(static_cast<uint8_t>(r->dx & 0xFF));
        r->al = static_cast<uint8_t>(r->dx & 0xFF);
        return 0;
    case 0x07:
        r->al = static_cast<uint8_t>(direct_input());
        return 0;
    case 0x0B:
        check_input_status();
        r->al = 0;
        return 0;
    case 0x0C:
        r->al = static_cast<uint8_t>(flush_and_input());
        return 0;
    default:
        r->ax = 1; // invalid function
        return 1;
    }
}

} // namespace dos
