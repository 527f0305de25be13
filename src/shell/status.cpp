// The status word, the echo flag, the break question and the break poll.
#include "shell/status.h"

#include <cstring>

#include "console/con_output.h"
#include "support/dos_console.h"
#include "support/dos_regs.h"

namespace shell {
namespace {

uint16_t status = 0;
bool echo = false;
bool macro_running = false;
uint16_t poll_counter = 20;
// Only status_reset clears this count; set_status_word leaves it alone, so a caller can compare
// values from before and after a call.
unsigned breaks = 0;

void bell() {
    dos::Regs r;
    r.fn = 0x02;
    r.dx = 7;
    dos::doscall(&r);
}

// 0Ch with 07h: type-ahead discarded, then one key without echo.
int fresh_key() {
    dos::Regs r;
    r.fn = 0x0C;
    r.al = 0x07;
    dos::doscall(&r);
    return r.al;
}

} // namespace

uint16_t status_word() { return status; }
void set_status_word(uint16_t value) { status = value; }

uint16_t raise_status(int code) {
    if (code == 256) ++breaks;
    // Codes above 1000 are not bit masks: 1014 is 3F6h, and or-ing it in would also set ST_GOTO,
    // ST_RETURN, ST_TERMINATE and ST_BREAK.
    if (code > 1000) {
        status |= ST_ERROR;
    } else {
        status |= static_cast<uint16_t>(code);
    }
    if (echo && code > 256) console::con_printf("[%d:%d]", code, status);
    if (macro_running && (status & ST_BREAK) != 0) {
        // Cleared before asking, so that after an "n" the break leaves no bit behind to stop the
        // macro; "y" puts ST_TERMINATE in its place.
        status &= static_cast<uint16_t>(~ST_BREAK);
        if (ask_yn("Terminate Macro")) status |= ST_TERMINATE;
    }
    return status;
}

unsigned breaks_raised() { return breaks; }

bool echo_on() { return echo; }
void set_echo(bool on) { echo = on; }

bool in_macro() { return macro_running; }
void set_in_macro(bool on) { macro_running = on; }

// The question, its bells and its erasure are the console's, wherever
// handle 1 goes now.
int ask_yn(const char* question) {
    dos::console_output_begin();
    console::con_printf("\n%s?  ", question);
    dos::stream_flush();
    int key;
    do {
        // Rings before every read, the first included.
        bell();
        key = fresh_key();
        if (key >= 'A' && key <= 'Z') key += 32;
    } while (key != 'y' && key != 'n');
    // The 3 covers "?" and two blanks: "Terminate Macro" has 15 characters, so 18 are erased. The
    // leading newline stays.
    size_t erase = std::strlen(question) + 3;
    for (size_t i = 0; i < erase; ++i) {
        console::con_putc('\b');
        console::con_putc(' ');
        console::con_putc('\b');
    }
    dos::console_output_end();
    return key == 'y' ? 1 : 0;
}

uint16_t break_poll() {
    if (--poll_counter == 0) {
        poll_counter = 20;
        dos::Regs r;
        r.fn = 0x0B;
        // The returned AL is ignored. A control-C delivered here can reach raise_status through
        // on_break, so status is read only afterwards.
        dos::doscall(&r);
    }
    return status;
}

void status_reset() {
    status = 0;
    echo = false;
    macro_running = false;
    poll_counter = 20;
    breaks = 0;
}

} // namespace shell
