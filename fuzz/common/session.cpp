// The shell session of the line-running targets; see session.h. A test
// tool: it uses the host's interfaces where the layer has no seam (the
// identity of handles 0 and 1, the host working directory, the interrupt).
#include "common/session.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "builtin/installed_names.h"
#include "builtin/simple_commands.h"
#include "common/harness.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "launch/child_exec.h"
#include "macro/macro_store.h"
#include "names/environment.h"
#include "names/logical_names.h"
#include "names/names_commands.h"
#include "shell/execute_line.h"
#include "shell/keyword.h"
#include "shell/redirection.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/status.h"
#include "shell/words.h"
#include "support/dos_break.h"
#include "support/dos_clock.h"
#include "support/dos_console.h"
#include "support/dos_exec.h"
#include "support/dos_files.h"
#include "support/dos_memory.h"
#include "support/dos_regs.h"
#include "support/dos_video.h"

// shell::execute_line(char*) under the linker's --wrap: every call made from
// another object file comes to the wrapper, which calls the real one.
extern "C" void __real__ZN5shell12execute_lineEPc(char* line);
extern "C" void __wrap__ZN5shell12execute_lineEPc(char* line);

namespace fuzz::session {
namespace {

constexpr uint16_t defined_bits =
    shell::ST_ERROR | shell::ST_GOTO | shell::ST_RETURN | shell::ST_TERMINATE | shell::ST_BREAK;

// Lines one input may run before the session ends it: far more than a
// macro that does not loop runs, and few enough that a loop, a recursion
// that fans out or a run of "n" answers costs an input milliseconds.
constexpr long line_limit = 2048;
constexpr int fewest_lines_between_breaks = 7;

// The fed keys end in blocks of 40 Enters and a "y": 40 Enters end any wait
// of the line editor (see line_editor.cpp) and the "y" answers the break
// question. From the tail, a ?input takes at most 2 keys and a question at
// most 41; there is at most one ?input per line and one question per break.
constexpr size_t enters_per_block = 40;
constexpr long tail_keys =
    2 * line_limit + 41 * (line_limit / fewest_lines_between_breaks + 2) + 81;
constexpr size_t tail_blocks = tail_keys / (enters_per_block + 1) + 1;

constexpr char comspec[] = "C:\\COMMAND.COM";
constexpr char macro_file_name[] = "C:\\macros.hob";
constexpr size_t logical_name_space = 2048;
// A directory path longer than the 64 characters DOS gives for a current
// directory, for cd, savdir, the prompt's $p and the file-spec splitter.
constexpr char deep_directory[] =
    "sub/directory_level_one/directory_level_two/directory_level_three/level_four";

bool counting = false;
long lines = 0;
int break_every = 256;

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
};
FileId console_files[2];
std::string home;

std::string out;
std::string err;
std::string video;
std::string keys;
// What the input did, line by line, for the comparison of run_input.
std::string record;
std::string last_transcript;

int fail_pattern = 0;
uint16_t fail_code = 2;
long starts = 0;

FileId file_of(int fd) {
    struct stat status;
    if (::fstat(fd, &status) != 0) return {};
    return {status.st_dev, status.st_ino};
}

// The environment block at block is well formed: entries ended by NUL, then
// the empty entry, all within the room of the block.
bool environment_sound(const char* block) {
    size_t at = 0;
    size_t room = names::env_capacity();
    while (at < room) {
        size_t length = strnlen(block + at, room - at);
        if (length == 0) return true;
        at += length + 1;
    }
    return false;
}

bool fails_now() {
    switch (fail_pattern) {
    case 1:
        return starts == 1;
    case 2:
        return starts % 2 == 0;
    case 3:
        return true;
    default:
        return false;
    }
}

// The stand-in for EXEC: checks what the shell hands DOS, then reports a
// start or a failure.
int record_start(dos::Regs* block) {
    ++starts;
    FUZZ_CHECK(block->fn == 0x4B && block->al == 0, "EXEC called as another function");
    const auto* path = static_cast<const char*>(block->ds_dx);
    FUZZ_CHECK(path != nullptr && strnlen(path, names::env_room) < names::env_room,
               "EXEC without a terminated program path");
    const auto* params = static_cast<const dos::ExecParams*>(block->es_bx);
    FUZZ_CHECK(params != nullptr, "EXEC without a parameter block");
    FUZZ_CHECK(params->env_segment == names::env_segment(),
               "the child is not handed the shell's environment block");
    static char environment[names::env_room_max];
    dos::far_copy_in(dos::make_far(0, params->env_segment), sizeof environment, environment);
    FUZZ_CHECK(environment_sound(environment), "the child's environment block has no end");
    FUZZ_CHECK(params->first_fcb == dos::make_far(0x5C, dos::psp_segment()) &&
                   params->second_fcb == dos::make_far(0x6C, dos::psp_segment()),
               "the FCB pointers miss the shell's program segment prefix");

    uint8_t count = dos::far_peek8(params->command_tail);
    unsigned char tail[256 + 2];
    dos::far_copy_in(params->command_tail, count + 3u, tail);
    FUZZ_CHECK(std::memchr(tail + 1, 0, count) == nullptr,
               "the command tail's count byte covers a NUL (the text was longer than 255?)");
    FUZZ_CHECK(tail[count + 1] == 0 && tail[count + 2] == 0,
               "the command tail does not end in two zero bytes");
    // The command processor's start: its path is COMSPEC's value itself.
    if (path == names::env_lookup("COMSPEC")) {
        FUZZ_CHECK(count >= 3 && tail[1] == '/' && tail[2] == 'C' && tail[count] == '\r',
                   "the command processor's tail is not \"/C\", the line and a CR");
    }
    if (!fails_now()) return 0;
    block->ax = fail_code;
    return 1;
}

// Start-up's interactive loop ends when the command processor cannot start
// (a missing one: a lack of memory would let the session go on).
int refuse_start(dos::Regs* block) {
    block->ax = dos::ErrFileNotFound;
    return 1;
}

void set_variable(const char* name, const char* value) {
    char copy[names::eset_name_size];
    shell::copy_bounded(copy, sizeof copy, name);
    FUZZ_CHECK(names::env_set(copy, value) == 0, "the session's environment does not fit");
}

void write_scratch_files(std::string_view macro_text) {
    fuzz::write_scratch("macros.hob", macro_text);
    fuzz::write_scratch("COMMAND.COM", "stands for the command processor\n");
    fuzz::write_scratch("in.txt", "first line\r\nsecond line\r\n");
    fuzz::make_scratch_directory(deep_directory);
    fuzz::write_scratch("sub/a.txt", "a file\r\n");
}

// Every entry of the scratch directory with its kind, size and time of last
// change, in path order.
struct Entry {
    std::string path;
    bool directory;
    uintmax_t size;
    std::filesystem::file_time_type changed;
    bool operator==(const Entry&) const = default;
};
std::vector<Entry> scratch_listing() {
    std::vector<Entry> entries;
    std::error_code error;
    for (const auto& item :
         std::filesystem::recursive_directory_iterator(fuzz::scratch_directory(), error)) {
        std::error_code ignored;
        bool directory = item.is_directory(ignored);
        entries.push_back({item.path().string(), directory, directory ? 0 : item.file_size(ignored),
                           item.last_write_time(ignored)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return entries;
}

std::vector<Entry> left_as_written;
std::string macro_text_written;

// The scratch directory as begin() wants it. Making and removing files is
// most of an input's time, so when the directory is still exactly as the
// session left it (no entry new, gone, resized or written since), only the
// macro file is written, and only when its text changes.
void prepare_scratch(std::string_view macro_text) {
    if (!left_as_written.empty() && scratch_listing() == left_as_written) {
        if (macro_text == macro_text_written) return;
        fuzz::write_scratch("macros.hob", macro_text);
    } else {
        fuzz::clear_scratch();
        write_scratch_files(macro_text);
    }
    macro_text_written.assign(macro_text);
    left_as_written = scratch_listing();
}

void check_logical_names() {
    size_t used = 0;
    int entries = 0;
    names::lname_next(0);
    while (const char* entry = names::lname_next(1)) {
        FUZZ_CHECK(++entries <= static_cast<int>(logical_name_space / 2),
                   "the logical-name walk does not end");
        const char* value = entry + std::strlen(entry) + 1;
        used += static_cast<size_t>(value - entry) + std::strlen(value) + 1;
        FUZZ_CHECK(used <= logical_name_space, "the logical names overran their table");
        FUZZ_CHECK(entry[0] != 0, "a logical name without a name");
    }
}

// What holds after every typed line, once the loop's End of line has given
// the console back.
void check_after_line() {
    dos::flush_output();
    uint16_t status = shell::status_word();
    FUZZ_CHECK((status & ~defined_bits) == 0, "the status word holds a bit that means nothing");
    FUZZ_CHECK(shell::exec_level() == 1, "the execution level is not back at 1");
    FUZZ_CHECK(macro::macro_depth() == 0, "a macro open is still active");
    for (const macro::MacroRecord* r = macro::macro_list(); r != nullptr; r = r->next) {
        FUZZ_CHECK(r->opens == 0, "a macro record is still open");
        FUZZ_CHECK(fuzz::terminated_within(r->name, macro::name_size), "a macro name overran");
    }
    shell::restore_console();
    FUZZ_CHECK(shell::output_redirected() == 0, "output still redirected after End of line");
    for (int fd = 0; fd < 2; ++fd) {
        FileId now = file_of(fd);
        FUZZ_CHECK(now.device == console_files[fd].device && now.inode == console_files[fd].inode,
                   "handle 0 or 1 did not come back to the console");
    }
    FUZZ_CHECK(environment_sound(names::env_first()), "the environment block lost its end");
    check_logical_names();
    FUZZ_CHECK(fuzz::terminated_within(shell::macro_file(), shell::macro_file_size),
               "the macro file name overran its store");
}

// Back to the root of C: (the scratch directory may be emptied next), and
// the host working directory back where libFuzzer keeps its relative paths.
void back_home() {
    dos::change_dir("C:\\");
    if (!home.empty() && ::chdir(home.c_str()) != 0) {
        fuzz::fail(__FILE__, __LINE__, "chdir", "the host working directory cannot come back");
    }
}

} // namespace

Setup from_mode(uint8_t mode) {
    static constexpr uint16_t codes[] = {dos::ErrFileNotFound, dos::ErrNotEnoughMemory,
                                         dos::ErrBadFormat, 19};
    Setup setup;
    setup.fail_pattern = mode & 3;
    setup.fail_code = codes[(mode >> 2) & 3];
    setup.echo = (mode & 0x10) != 0;
    setup.no_macro_file = (mode & 0x20) != 0;
    setup.break_every = (mode & 0x40) != 0 ? fewest_lines_between_breaks : 256;
    setup.ibm = (mode & 0x80) != 0;
    return setup;
}

void start() {
    // The prompt's $d and $t and ?time read the DOS clock: a fixed one makes
    // every run of an input the same.
    FUZZ_CHECK(dos::fix_clock("2026-01-02 03:04:05") == 0, "the clock cannot be fixed");
    char here[4096];
    if (::getcwd(here, sizeof here) != nullptr) home = here;
    for (int fd = 0; fd < 2; ++fd) console_files[fd] = file_of(fd);
    prepare_scratch("");

    // Start-up as the program does it, in permanent mode and without a
    // macro file; the loop reads two lines and ends when the command
    // processor cannot be started.
    launch::set_exec_recorder(refuse_start);
    dos::capture_output(&out);
    dos::capture_error(&err);
    dos::feed_input(std::string("eset COMSPEC=") + comspec + "\rcom exit\r");
    char program[] = "hob", permanent[] = "-p", no_file[] = "-mnothing";
    char* argv[] = {program, permanent, no_file, nullptr};
    shell::start(3, argv);
    FUZZ_CHECK(shell::permanent_mode(), "start-up did not take -p");
    FUZZ_CHECK(dos::fed_input_left() == 0, "start-up's loop did not end where it should");
    dos::feed_input({});
    dos::capture_output(nullptr);
    dos::capture_error(nullptr);
    launch::set_exec_recorder(record_start);
}

void begin(const Setup& setup) {
    back_home();
    prepare_scratch(setup.macro_file);

    shell::status_reset();
    shell::set_echo(setup.echo);
    shell::set_exec_level(1);
    shell::redirection_reset();
    macro::macro_reset();
    names::lname_reset();
    FUZZ_CHECK(names::lname_init(logical_name_space) == 0, "no logical-name table");
    builtin::installed_reset();
    builtin::simple_commands_reset();
    console::editor_reset();
    console::screen_reset();
    // Every input starts on a fresh bottom row of the same screen: what an
    // earlier input wrote on its last row must not move this one's prompt.
    dos::set_screen_size(console::screen_rows, console::screen_columns);
    dos::set_cursor_model(console::screen_rows - 1, 0);
    if (setup.ibm) console::set_ibm_mode();
    shell::set_macro_file(setup.no_macro_file ? "" : macro_file_name);
    dos::near_reset();
    names::env_init();
    set_variable("COMSPEC", comspec);
    set_variable("PATH", "C:\\BIN;C:\\DOS");
    set_variable("PROMPT", "$p$g");
    set_variable("LONG", "0123456789012345678901234567890123456789012345678901234567890123456789"
                         "0123456789012345678901234567890123456789");
    dos::clear_pending_break();
    shell::install_break_trap();

    fail_pattern = setup.fail_pattern;
    fail_code = setup.fail_code;
    starts = 0;
    out.clear();
    err.clear();
    video.clear();
    dos::capture_output(&out);
    dos::capture_error(&err);
    dos::capture_video(&video);
    keys.assign(setup.keys);
    for (size_t i = 0; i < tail_blocks; ++i) {
        keys.append(enters_per_block, '\r');
        keys.push_back('y');
    }
    dos::feed_input(keys);
    record.clear();
    lines = 0;
    break_every = setup.break_every;
    counting = true;
}

void run_typed(std::string_view text) {
    fuzz::Store line(shell::line_size);
    line.assign(text.substr(0, console::max_line));
    // The loop clears the status word and in_macro before it reads a line.
    shell::set_in_macro(false);
    shell::set_status_word(0);
    if (line.data()[0] != 0) {
        shell::subst_env(line.data());
        shell::subst_names(line.data());
        std::string given(line.data());
        shell::execute_line(line.data());
        FUZZ_CHECK(fuzz::terminated_within(line.data(), line.size()),
                   "the line store lost its end");
        // Only a goto writes the caller's store (its prepared line).
        FUZZ_CHECK((shell::status_word() & shell::ST_GOTO) != 0 || given == line.data(),
                   "execute_line changed its caller's line without a goto");
    }
    check_after_line();
    char note[64];
    std::snprintf(note, sizeof note, "\n[status %04X, %ld lines, %ld starts] ",
                  shell::status_word(), lines, starts);
    record += note;
    record += line.data();
}

void finish() {
    counting = false;
    dos::feed_input({});
    dos::capture_output(nullptr);
    dos::capture_error(nullptr);
    dos::capture_video(nullptr);
    // HOB_FUZZ_SHOW=1 shows what an input did (for a reproducer).
    if (const char* show = std::getenv("HOB_FUZZ_SHOW"); show != nullptr && *show == '1') {
        std::fprintf(stderr, "--- console (%ld lines run, %ld starts) ---\n%s\n", lines, starts,
                     out.c_str());
        if (!err.empty()) std::fprintf(stderr, "--- standard error ---\n%s\n", err.c_str());
    }
    last_transcript = out + "\n--- error ---\n" + err + "\n--- screen ---\n" + video +
                      "\n--- lines ---" + record + "\n--- environment ---\n";
    for (const char* entry = names::env_first(); *entry != 0; entry += std::strlen(entry) + 1) {
        (last_transcript += entry) += '\n';
    }
    last_transcript += "--- logical names ---\n";
    names::lname_next(0);
    while (const char* entry = names::lname_next(1)) {
        ((last_transcript += entry) += '=') += entry + std::strlen(entry) + 1;
        last_transcript += '\n';
    }
    dos::clear_pending_break();
    shell::status_reset();
    // What the input made on the heap goes with it, so that libFuzzer does
    // not take it for a leak and run the input again to find one.
    macro::macro_reset();
    names::lname_reset();
    builtin::installed_reset();
    back_home();
}

long lines_run() {
    return lines;
}

void run_input(const Setup& setup, const std::vector<std::string_view>& typed) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        begin(setup);
        for (std::string_view line : typed) run_typed(line);
        finish();
        if (run == 0) first.swap(last_transcript);
    }
    if (first == last_transcript) return;
    size_t at = 0;
    while (at < first.size() && at < last_transcript.size() && first[at] == last_transcript[at]) {
        ++at;
    }
    size_t from = at > 60 ? at - 60 : 0;
    std::fprintf(stderr, "first run:  ...%s\nsecond run: ...%s\n", first.substr(from, 120).c_str(),
                 last_transcript.substr(from, 120).c_str());
    fuzz::fail(__FILE__, __LINE__, "first == last_transcript",
               "the same input ran differently the second time");
}

} // namespace fuzz::session

extern "C" void __wrap__ZN5shell12execute_lineEPc(char* line) {
    using namespace fuzz::session;
    if (line != nullptr && counting) {
        ++lines;
        if (lines > line_limit) {
            shell::set_status_word(shell::status_word() | shell::ST_TERMINATE);
        } else if (lines % break_every == 0) {
            std::raise(SIGINT); // the layer marks a control-C; the shell notices it
        }
    }
    __real__ZN5shell12execute_lineEPc(line);
}
