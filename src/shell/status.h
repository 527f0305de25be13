// The status word, the echo flag, the break question and the break poll.
//
// Codes of 1000 and below are or-ed into the status word as bits; a code
// above 1000 sets only ST_ERROR (its number shows only in the echo trace).
// A non-zero status word stops the work in hand; the interactive loop clears
// it before each prompt.
#pragma once

#include <cstdint>

namespace shell {

constexpr uint16_t ST_ERROR = 0x0001;
constexpr uint16_t ST_GOTO = 0x0002;
constexpr uint16_t ST_RETURN = 0x0004;
constexpr uint16_t ST_TERMINATE = 0x0080;
constexpr uint16_t ST_BREAK = 0x0100;

uint16_t status_word();
void set_status_word(uint16_t value);

// Records code in the status word and returns the new word. With echo on, a
// code above 256 is traced as "[code:word]"; a break inside a macro asks
// "Terminate Macro?".
uint16_t raise_status(int code);

bool echo_on();
void set_echo(bool on);

// 1 from the start of a macro body until the next prompt.
bool in_macro();
void set_in_macro(bool on);

// How many breaks (code 256) have been raised since the start: whoever
// must count one control-C once tells from it whether it was counted.
unsigned breaks_raised();

// Asks "\n<question>?  " and waits for y or n (bell for any other key);
// returns 1 for yes. The question is erased afterwards.
int ask_yn(const char* question);

// Every twentieth call gives DOS a chance to notice control-C (0Bh).
uint16_t break_poll();

// Back to the start-up state (for tests).
void status_reset();

} // namespace shell
