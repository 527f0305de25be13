// The shell's own redirection: ">" and ">>" on handle 1, "<" on handle 0,
// performed around any command and undone at the execution level that made
// it. "%>" and "%<" escape the first ">" or "<" of a line that the shell
// would perform; those in quote pairs, and on a line for the command
// processor its own (2>, >&), are no redirection of the shell's.
#include "shell/redirection.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "console/con_output.h"
#include "shell/execute_line.h"
#include "shell/host_syntax.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "support/dos_console.h"
#include "support/dos_files.h"

namespace shell {
namespace {

constexpr size_t redir_name_size = 66;

int out_redir_level = 0;
int in_redir_level = 0;
char redir_name[redir_name_size];
// The output file's name, kept for the write-failure notice.
char out_name[redir_name_size];

// Takes the name that starts at start and runs to the first character of
// stops (or the end) into redir_name; removes from from through the name.
// Returns 0, or ENAMETOOLONG when the name does not fit the store (the
// start of the name is then in redir_name, for the message).
int take_name(char* from, char* start, const char* stops) {
    char* end = start + std::strcspn(start, stops);
    size_t n = static_cast<size_t>(end - start);
    int result = 0;
    if (n >= redir_name_size) {
        n = redir_name_size - 1;
        result = ENAMETOOLONG;
    }
    std::memcpy(redir_name, start, n);
    redir_name[n] = 0;
    std::memmove(from, end, std::strlen(end) + 1);
    return result;
}

// Removes the "%" before position p.
void unescape(char* p) { std::memmove(p - 1, p, std::strlen(p) + 1); }

// A redirection of handle that could not be undone (no copy of the console
// to give back) is refused: the prompt would go on into the file.
bool refused_for_good(int handle) {
    if (dos::console_restorable(handle)) return false;
    raise_status(1019);
    console::con_printf("HOB Error:  '%s' not redirected: no handle left to restore the console\n",
                        redir_name);
    return true;
}

int redirect_output(char* line, bool host_line) {
    char* gt = find_redirection(line, '>', host_line);
    if (gt == nullptr) return 0;
    if (gt > line && gt[-1] == '%') {
        unescape(gt);
        return 0;
    }
    bool append = gt[1] == '>';
    int failure = take_name(gt, gt + (append ? 2 : 1), " \t<");
    if (failure == 0 && refused_for_good(1)) return 1;
    int handle = -1;
    if (failure == 0) {
        failure = dos::open_handle(redir_name, append ? dos::OpenMode::AppendCreate
                                                      : dos::OpenMode::WriteCreate,
                                   &handle);
    }
    if (failure == EINTR) return 1; // control-C broke the open: the break is all
    if (failure != 0) {
        raise_status(1010);
        console::con_printf("HOB Error:  can't open '%s' for output (%d)\n", redir_name, failure);
        return 1;
    }
    if (append) dos::seek_end(handle);
    dos::flush_output();
    dos::take_output_fault(); // what failed on the console before is no concern here
    dos::force_duplicate(handle, 1);
    dos::close_handle(handle);
    copy_bounded(out_name, sizeof out_name, redir_name);
    out_redir_level = exec_level();
    return 0;
}

int redirect_input(char* line, bool host_line) {
    char* lt = find_redirection(line, '<', host_line);
    if (lt == nullptr) return 0;
    if (lt > line && lt[-1] == '%') {
        unescape(lt);
        return 0;
    }
    int failure = take_name(lt, lt + 1, " \t");
    if (failure == 0 && refused_for_good(0)) return 1;
    int handle = -1;
    if (failure == 0) failure = dos::open_handle(redir_name, dos::OpenMode::Read, &handle);
    if (failure == EINTR) return 1;
    if (failure != 0) {
        raise_status(1011);
        console::con_printf("HOB Error:  can't open '%s' for input", redir_name);
        return 1;
    }
    dos::force_duplicate(handle, 0);
    dos::close_handle(handle);
    in_redir_level = exec_level();
    return 0;
}

// Opens the console device for the handle; when that fails (no handle
// left), the console is put back without a new handle, so that the prompt
// never keeps going into a file.
void back_to_console(int handle_number) {
    int handle = -1;
    if (dos::open_console(handle_number, &handle) != 0) {
        dos::return_to_console(handle_number);
        return;
    }
    dos::force_duplicate(handle, handle_number);
    dos::close_handle(handle);
}

} // namespace

int redirect_line(char* line, bool host_line) {
    if (redirect_output(line, host_line) != 0) return 1;
    if (in_redir_level == 0 && redirect_input(line, host_line) != 0) return 1;
    return 0;
}

namespace {

// Gives back the handles redirected at level floor or deeper.
void restore_from(int floor) {
    if (out_redir_level != 0 && out_redir_level >= floor) {
        dos::flush_output();
        bool lost = dos::take_output_fault() != 0;
        back_to_console(1);
        out_redir_level = 0;
        if (lost) {
            std::string text = "hob:  output to '";
            text += out_name;
            text += "' could not all be written\n";
            dos::error_write(text);
        }
    }
    if (in_redir_level != 0 && in_redir_level >= floor) {
        back_to_console(0);
        in_redir_level = 0;
    }
}

} // namespace

void restore_console() { restore_from(exec_level()); }

void restore_console_all() { restore_from(1); }

int output_redirected() { return out_redir_level != 0 ? 1 : 0; }

void redirection_reset() {
    out_redir_level = 0;
    in_redir_level = 0;
}

} // namespace shell
