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
#include "support/dos_pipe.h"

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

void launch_reset() {
    rcl = 0;
    rch = 0;
    saved_break_vector = 0;
    exec_recorder = nullptr;
}

namespace {

// One start through 4B00h: the counted command tail in the shell's memory,
// the parameter block and the register block.
struct ExecCall {
    uint8_t* tail = nullptr;
    dos::ExecParams params;
    dos::Regs r;
};

// 0, or the DOS error code when the tail cannot be made.
int exec_call_init(ExecCall& call, const char* path, const char* text) {
    size_t n = std::strlen(text);
    if (n > tail_max) return dos::ErrBadFormat;
    call.tail = static_cast<uint8_t*>(dos::near_alloc(n + 3));
    if (call.tail == nullptr) return dos::ErrNotEnoughMemory;
    call.tail[0] = static_cast<uint8_t>(n & 0xFF);
    std::memcpy(call.tail + 1, text, n + 1);

    call.params.env_segment = names::env_segment();
    call.params.command_tail = dos::make_far(dos::near_offset(call.tail), dos::data_segment());
    call.params.first_fcb = dos::make_far(0x5C, dos::psp_segment());
    call.params.second_fcb = dos::make_far(0x6C, dos::psp_segment());

    call.r.fn = 0x4B;
    call.r.al = 0;
    call.r.ds_dx = path;
    call.r.es_bx = &call.params;
    call.r.es = dos::data_segment();
    return 0;
}

// 4Dh after a child that DOS started: its code for ?errl, a control-C end
// as a break (unless that break is counted already), and the echo trace.
void keep_child_code(bool break_counted = false) {
    dos::Regs r;
    r.fn = 0x4D;
    dos::doscall(&r);
    rcl = static_cast<uint8_t>(r.ax & 0xFF);
    rch = static_cast<uint8_t>(r.ax >> 8);
    if (rch == 1 && !break_counted) shell::raise_status(256);
    if (shell::echo_on()) console::con_printf("\nRCL = %d   RCH = %d\n", rcl, rch);
}

// COMSPEC when it names a file; otherwise the complaint (1004 or 1005) and
// null.
const char* usable_comspec() {
    const char* comspec = names::env_lookup("COMSPEC");
    if (comspec == nullptr) {
        shell::raise_status(1004);
        console::con_puts("Missing environment string 'COMSPEC='");
        return nullptr;
    }
    dos::Regs query;
    query.fn = 0x43;
    query.al = 0;
    query.ds_dx = comspec;
    if (comspec[0] == 0 || dos::doscall(&query) != 0) {
        shell::raise_status(1005);
        console::con_puts("Invalid filespec for COMMAND.COM");
        return nullptr;
    }
    return comspec;
}

// "/C", the line, a carriage return: 'dir a:' becomes '/Cdir a:' CR.
void comspec_tail(char* tail, const char* line) {
    std::memcpy(tail, "/C", 2);
    shell::copy_bounded(tail + 2, shell::line_size, line);
    std::strcat(tail, "\r");
}

} // namespace

int run_program(const char* path, const char* text) {
    ExecCall call;
    if (int error = exec_call_init(call, path, text)) return error;
    int result = 0;
    if (exec_child(&call.r) != 0) {
        result = call.r.ax;
    } else {
        keep_child_code();
    }
    dos::near_free(call.tail);
    return result;
}

int run_comspec(const char* line) {
    const char* comspec = usable_comspec();
    if (comspec == nullptr) return 0;
    char tail[shell::line_size + 3];
    comspec_tail(tail, line);
    return run_program(comspec, tail);
}

int start_piped_comspec(const char* line, int* handle, int* child) {
    *handle = -1;
    *child = 0;
    const char* comspec = usable_comspec();
    if (comspec == nullptr) return 0;
    char tail[shell::line_size + 3];
    comspec_tail(tail, line);
    ExecCall call;
    if (int error = exec_call_init(call, comspec, tail)) return error;
    int result = 0;
    if (exec_recorder != nullptr) {
        // A recorded start has ended at once: nothing reads a pipe.
        if (exec_recorder(&call.r) != 0) {
            result = call.r.ax;
        } else {
            keep_child_code();
        }
    } else if (dos::exec_piped(&call.r, handle, child) != 0) {
        result = call.r.ax;
    }
    dos::near_free(call.tail);
    return result;
}

void wait_piped_comspec(int child, bool break_counted) {
    dos::wait_piped(child);
    keep_child_code(break_counted);
}

} // namespace launch
