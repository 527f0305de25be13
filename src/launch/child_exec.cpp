// Starting programs through DOS EXEC, directly or through the command
// processor, and keeping the last child's return code.
#include "launch/child_exec.h"

#include <cstring>

#include "console/con_output.h"
#include "names/environment.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "support/dos_break.h"
#include "support/dos_exec.h"
#include "support/dos_files.h"
#include "support/dos_memory.h"

namespace launch {
namespace {

uint8_t rcl = 0;
uint8_t rch = 0;
uint32_t saved_break_vector = 0;
ExecRecorder exec_recorder = nullptr;

// The count byte of a command tail holds the text's length.
constexpr size_t tail_max = 255;

} // namespace

int break_stub() { return 1; }

uint8_t last_rcl() { return rcl; }
uint8_t last_rch() { return rch; }

int exec_child(dos::Regs* block) {
    saved_break_vector = dos::get_break_vector();
    dos::set_break_vector(dos::handler_address(break_stub));
    block->al = 0;
    int failed = exec_recorder != nullptr ? exec_recorder(block) : dos::exec(block);
    dos::set_break_vector(saved_break_vector);
    return failed;
}

void set_exec_recorder(ExecRecorder recorder) { exec_recorder = recorder; }

int run_program(const char* path, const char* text) {
    size_t n = std::strlen(text);
    if (n > tail_max) return dos::ErrBadFormat;
    auto* tail = static_cast<uint8_t*>(dos::near_alloc(n + 3));
    if (tail == nullptr) return dos::ErrNotEnoughMemory;
    tail[0] = static_cast<uint8_t>(n & 0xFF);
    std::memcpy(tail + 1, text, n + 1);

    dos::ExecParams params;
    params.env_segment = names::env_segment();
    params.command_tail = dos::make_far(dos::near_offset(tail), dos::data_segment());
    params.first_fcb = dos::make_far(0x5C, dos::psp_segment());
    params.second_fcb = dos::make_far(0x6C, dos::psp_segment());

    dos::Regs r;
    r.fn = 0x4B;
    r.al = 0;
    r.ds_dx = path;
    r.es_bx = &params;
    r.es = dos::data_segment();
    int result = 0;
    if (exec_child(&r) != 0) {
        result = r.ax;
    } else {
        r.fn = 0x4D;
        dos::doscall(&r);
        rcl = static_cast<uint8_t>(r.ax & 0xFF);
        rch = static_cast<uint8_t>(r.ax >> 8);
        if (rch == 1) shell::raise_status(256);
        if (shell::echo_on()) console::con_printf("\nRCL = %d   RCH = %d\n", rcl, rch);
    }
    dos::near_free(tail);
    return result;
}

int run_comspec(const char* line) {
    const char* comspec = names::env_lookup("COMSPEC");
    if (comspec == nullptr) {
        shell::raise_status(1004);
        console::con_puts("Missing environment string 'COMSPEC='");
        return 0;
    }
    dos::Regs query;
    query.fn = 0x43;
    query.al = 0;
    query.ds_dx = comspec;
    if (comspec[0] == 0 || dos::doscall(&query) != 0) {
        shell::raise_status(1005);
        console::con_puts("Invalid filespec for COMMAND.COM");
        return 0;
    }
    // "/C", the line, a carriage return: 'dir a:' becomes '/Cdir a:' CR.
    char tail[shell::line_size + 3];
    std::memcpy(tail, "/C", 2);
    shell::copy_bounded(tail + 2, shell::line_size, line);
    std::strcat(tail, "\r");
    return run_program(comspec, tail);
}

} // namespace launch
