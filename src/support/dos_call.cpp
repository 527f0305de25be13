// doscall: one table row per INT 21h function; each row marshals the
// registers to the typed service function of its header.
//
//   02h display output      DL char; AL = DL
//   07h direct input        AL key
//   0Bh input status        AL FFh when a key waits, else 0 (control-C check)
//   0Ch flush and input     type-ahead discarded; AL 07h/08h: AL key
//   0Eh select disk         DL drive (0 = A); AL number of drive letters
//   19h current disk        AL drive
//   25h set vector          AL vector, CX:DX handler; nothing stored back
//   2Ah get date            CX year, DH month, DL day, AL weekday
//   2Ch get time            CH hour, CL minute, DH second, DL hundredths
//   30h version             AL major, AH minor; BX = CX = 0
//   35h get vector          AL vector; ES:BX handler
//   3Bh change directory    ds_dx path
//   3Fh read handle         BX handle, CX count, ds_dx buffer; AX count read
//                           (handle 0 is the console: what 07h would give, a
//                           line at most)
//   40h write handle        BX handle, CX count, ds_dx data; AX count written
//                           (handle 1 is the console: as 02h for each byte)
//   43h attributes          AL 0: ds_dx name; CX attributes
//   47h current directory   DL drive, ds_si 64-byte buffer
//   4Bh exec                AL 0: ds_dx path, es_bx parameter block
//   4Ch terminate           AL code
//   4Dh child return code   AX
//   52h list of lists       ES:BX
//   56h rename              ds_dx old name, es_bx new name
//
// A failure sets carry (result 1) with the DOS error code in AX; a function
// not in the table fails with AX 1. Every function first flushes buffered
// output, but 02h and 40h to the console's handle 1 (which add to it), 07h
// and 3Fh from the console's handle 0 (which flush when they must wait) and
// 0Bh (which flushes when handle 1 is a terminal). fn is never written back.
#include "support/dos_regs.h"

#include <array>

#include "support/dos_break.h"
#include "support/dos_clock.h"
#include "support/dos_console.h"
#include "support/dos_exec.h"
#include "support/dos_files.h"
#include "support/dos_input.h"
#include "support/dos_memory.h"
#include "support/dos_rename.h"

namespace dos {
namespace {

// Interrupt vectors other than 23h: kept so that 35h reads what 25h wrote.
uint32_t vectors[256];

uint8_t low(unsigned value) {
    return static_cast<uint8_t>(value & 0xFF);
}
uint16_t pair(unsigned high, unsigned low_byte) {
    return static_cast<uint16_t>((high & 0xFF) << 8 | (low_byte & 0xFF));
}

int failed(Regs* r, int dos_error) {
    r->ax = static_cast<uint16_t>(dos_error);
    return 1;
}

int result(Regs* r, int dos_error) {
    return dos_error == 0 ? 0 : failed(r, dos_error);
}

int svc_display_output(Regs* r) {
    display_output(low(r->dx));
    r->al = low(r->dx);
    return 0;
}

int svc_direct_input(Regs* r) {
    r->al = low(static_cast<unsigned>(direct_input()));
    return 0;
}

int svc_input_status(Regs* r) {
    check_input_status();
    r->al = input::ready() ? 0xFF : 0x00;
    return 0;
}

int svc_flush_and_input(Regs* r) {
    if (r->al == 0x07 || r->al == 0x08) {
        r->al = low(static_cast<unsigned>(flush_and_input()));
    } else {
        input::discard_typeahead();
        r->al = 0;
    }
    return 0;
}

int svc_select_disk(Regs* r) {
    select_disk(low(r->dx));
    r->al = 26;
    return 0;
}

int svc_current_disk(Regs* r) {
    r->al = low(static_cast<unsigned>(current_disk()));
    return 0;
}

int svc_set_vector(Regs* r) {
    uint32_t address = uint32_t{r->cx} << 16 | r->dx;
    if (r->al == 0x23) {
        set_break_vector(address);
    } else {
        vectors[r->al] = address;
    }
    return 0;
}

int svc_get_date(Regs* r) {
    Date d = get_date();
    r->cx = static_cast<uint16_t>(d.year);
    r->dx = pair(d.month, d.day);
    r->al = low(d.weekday);
    return 0;
}

int svc_get_time(Regs* r) {
    Time t = get_time();
    r->cx = pair(t.hour, t.minute);
    r->dx = pair(t.second, t.hundredths);
    return 0;
}

int svc_version(Regs* r) {
    int version = get_version();
    r->ax = static_cast<uint16_t>(version);
    r->al = low(version);
    r->bx = 0;
    r->cx = 0;
    return 0;
}

int svc_get_vector(Regs* r) {
    uint32_t address = r->al == 0x23 ? get_break_vector() : vectors[r->al];
    r->es = static_cast<uint16_t>(address >> 16);
    r->bx = static_cast<uint16_t>(address & 0xFFFF);
    return 0;
}

int svc_change_dir(Regs* r) {
    if (r->ds_dx == nullptr) return failed(r, ErrPathNotFound);
    return result(r, change_dir(static_cast<const char*>(r->ds_dx)));
}

int svc_read_handle(Regs* r) {
    // The block carries DS:DX as a pointer to constant data; 3Fh is the one
    // service that writes through it, as DOS does.
    char* buffer = static_cast<char*>(const_cast<void*>(r->ds_dx));
    if (buffer == nullptr && r->cx != 0) return failed(r, ErrInvalidData);
    if (r->bx == 0) {
        r->ax = static_cast<uint16_t>(direct_input_run(buffer, r->cx));
        return 0;
    }
    size_t count = 0;
    if (int error = read_handle(r->bx, buffer, r->cx, &count)) {
        return failed(r, dos_error_from_host(error));
    }
    r->ax = static_cast<uint16_t>(count);
    return 0;
}

int svc_write_handle(Regs* r) {
    const char* data = static_cast<const char*>(r->ds_dx);
    if (data == nullptr && r->cx != 0) return failed(r, ErrInvalidData);
    if (r->bx == 1) {
        r->ax = static_cast<uint16_t>(display_run(data, r->cx));
        return 0;
    }
    size_t written = 0;
    if (int error = write_handle(r->bx, data, r->cx, &written)) {
        return failed(r, dos_error_from_host(error));
    }
    r->ax = static_cast<uint16_t>(written);
    return 0;
}

int svc_attributes(Regs* r) {
    if (r->al != 0) return failed(r, ErrInvalidFunction);
    if (r->ds_dx == nullptr) return failed(r, ErrFileNotFound);
    uint16_t attributes = 0;
    int error = get_attributes(static_cast<const char*>(r->ds_dx), &attributes);
    if (error != 0) return failed(r, error);
    r->cx = attributes;
    return 0;
}

int svc_current_dir(Regs* r) {
    if (r->ds_si == nullptr) return failed(r, ErrInvalidData);
    return result(r, get_current_dir(low(r->dx), static_cast<char*>(r->ds_si)));
}

int svc_exec(Regs* r) {
    if (r->al != 0) return failed(r, ErrInvalidFunction);
    return exec(r);
}

int svc_terminate(Regs* r) {
    terminate(r->al);
}

int svc_child_code(Regs* r) {
    r->ax = child_return_code();
    r->al = low(r->ax);
    return 0;
}

int svc_list_of_lists(Regs* r) {
    uint32_t address = list_of_lists();
    r->es = static_cast<uint16_t>(address >> 16);
    r->bx = static_cast<uint16_t>(address & 0xFFFF);
    return 0;
}

int svc_rename(Regs* r) {
    return result(
        r, rename_file(static_cast<const char*>(r->ds_dx), static_cast<const char*>(r->es_bx)));
}

using Service = int (*)(Regs*);

struct ServiceRow {
    uint8_t fn;
    Service run;
};

constexpr ServiceRow service_rows[] = {
    {0x02, svc_display_output},  {0x07, svc_direct_input}, {0x0B, svc_input_status},
    {0x0C, svc_flush_and_input}, {0x0E, svc_select_disk},  {0x19, svc_current_disk},
    {0x25, svc_set_vector},      {0x2A, svc_get_date},     {0x2C, svc_get_time},
    {0x30, svc_version},         {0x35, svc_get_vector},   {0x3B, svc_change_dir},
    {0x3F, svc_read_handle},     {0x40, svc_write_handle},    {0x43, svc_attributes},      {0x47, svc_current_dir},  {0x4B, svc_exec},
    {0x4C, svc_terminate},       {0x4D, svc_child_code},   {0x52, svc_list_of_lists},
    {0x56, svc_rename},
};

constexpr std::array<Service, 256> service_table = [] {
    std::array<Service, 256> table{};
    for (const ServiceRow& row : service_rows) table[row.fn] = row.run;
    return table;
}();

} // namespace

int doscall(Regs* r) {
    // 07h and 3Fh from handle 0 write what is waiting themselves, when they
    // must wait for a key; 40h to another handle than 1 writes it before its
    // own bytes.
    if (r->fn != 0x02 && r->fn != 0x07 && r->fn != 0x0B && r->fn != 0x40 &&
        !(r->fn == 0x3F && r->bx == 0)) {
        flush_output();
    }
    Service run = service_table[r->fn];
    if (run == nullptr) return failed(r, ErrInvalidFunction);
    return run(r);
}

} // namespace dos
