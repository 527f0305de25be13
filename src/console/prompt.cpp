// The prompt and its "$" codes (also the `pwrite` statement).
//
//   $_ newline   $b |   $e ESC   $g >   $h backspace   $l <   $s blank
//   $d date (2Ah)   $t time (2Ch)   $v DOS version (30h)
//   $n current drive (19h)   $p drive and directory (19h, 47h)
//   any other character after "$" stands for itself.
#include "console/prompt.h"

#include <cstdio>

#include "console/con_output.h"
#include "names/environment.h"
#include "shell/status.h"
#include "support/dos_regs.h"

namespace console {
namespace {

dos::Regs call(uint8_t function) {
    dos::Regs r;
    r.fn = function;
    dos::doscall(&r);
    return r;
}

void current_drive_letter() {
    dos::Regs r = call(0x19);
    con_putc('A' + r.al);
}

void write_code(char code) {
    char work[64];
    switch (code) {
    case '_': con_putc('\n'); break;
    case 'b': con_putc('|'); break;
    case 'e': con_putc(27); break;
    case 'g': con_putc('>'); break;
    case 'h': con_putc(8); break;
    case 'l': con_putc('<'); break;
    case 's': con_putc(' '); break;
    case 'd': {
        dos::Regs r = call(0x2A);
        std::snprintf(work, sizeof work, "%2d-%2d-%2d", r.dx >> 8, r.dx & 0xFF, r.cx);
        fill_zeros(work);
        con_printf("%s", work);
        break;
    }
    case 't': {
        dos::Regs r = call(0x2C);
        std::snprintf(work, sizeof work, "%2d:%2d:%2d", r.cx >> 8, r.cx & 0xFF, r.dx >> 8);
        fill_zeros(work);
        con_printf("%s", work);
        break;
    }
    case 'v': {
        dos::Regs r = call(0x30);
        std::snprintf(work, sizeof work, "%d.%2d", r.al, r.ax >> 8);
        fill_zeros(work);
        con_printf("Ver. %s", work);
        break;
    }
    case 'n': current_drive_letter(); break;
    case 'p': {
        current_drive_letter();
        dos::Regs r;
        r.fn = 0x47;
        r.dx = 0;
        r.ds_si = work;
        work[0] = 0;
        dos::doscall(&r);
        con_printf(":\\%s", work);
        break;
    }
    default: con_putc(static_cast<unsigned char>(code)); break;
    }
}

} // namespace

void show_prompt() {
    const char* prompt = names::env_lookup("PROMPT");
    if (prompt == nullptr) {
        con_printf("\nhob>");
        return;
    }
    con_printf("\n");
    prompt_expand(prompt);
}

void prompt_expand(const char* text) {
    for (const char* p = text; *p != 0; ++p) {
        if (shell::status_word() != 0) return;
        if (*p != '$') {
            con_putc(static_cast<unsigned char>(*p));
            continue;
        }
        if (*++p == 0) return;
        write_code(*p);
    }
}

void fill_zeros(char* text) {
    for (; *text != 0; ++text) {
        if (*text == ' ') *text = '0';
    }
}

} // namespace console
