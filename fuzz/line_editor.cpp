// The key decoder and the line editor over a fuzzed key stream.
//
// Input: two mode bytes, then the raw key bytes (as DOS function 07h
// delivers them). Mode bit 0 turns IBM mode on (the video BIOS instead of
// control sequences), bit 1 starts in insert mode, bits 2 to 7 place the
// cursor's column at start (IBM mode reads it back). In the second byte,
// bit 0 makes the text UTF-8 and bits 1 to 7 give the screen's width, 4 to
// 131 columns, so that lines go across rows, wide characters wrap and
// prompts fill rows. The keys are fed to edit_line,
// call after call, until they are used up; the history lives on from one
// call to the next within an input and is emptied between inputs.
//
// Checked after every call: the line holds at most 132 characters, every
// history slot is terminated within its 133 bytes, count and index stay in
// range, and the history is the one the call began with, changed as Enter
// (the line moves to the newest slot, the later lines close up) or F1 (the
// line stays in its slot) changes it, with the index just past it. The save
// mode writes its files into the scratch directory (C:), emptied after each
// input; every "/" of the keys becomes "\" (fuzz::confine_paths), so that a
// file name cannot leave it. The caller's line is an exact 134-byte heap
// store, so a byte written past it is caught at once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/harness.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "support/dos_console.h"
#include "support/dos_video.h"
#include "support/utf8_text.h"

namespace {

// Enter keys fed behind the fuzzed bytes. Running out of fed keys aborts,
// so the tail must end any state the stream can leave: an ESC or 0 prefix
// nests the decoder at most 8 deep, and each Enter unwinds one level (none
// of the decoders accepts it), so 9 Enters finish one key; the deepest wait
// is the save mode's choice, then its file name, then the key after
// "ERROR", then the edit itself: 4 keys, 36 Enters. A stream that still runs
// out is a fault: the editor did not end on Enter.
constexpr size_t enter_tail = 40;

std::string out;
std::string video;

std::vector<std::string> slots_in_use() {
    std::vector<std::string> slots;
    for (int i = 0; i < console::history_count(); ++i) slots.emplace_back(console::history_slot(i));
    return slots;
}

// The history the call started from: the slots in use once edit_line has
// made room (after a 16th line the oldest is dropped).
std::vector<std::string> history_at_start() {
    std::vector<std::string> slots = slots_in_use();
    if (console::history_index() >= console::history_slots) slots.erase(slots.begin());
    return slots;
}

// Whether the history after the call is what Enter (or F1) on some slot k
// of the start (k = its size: the new line) makes of it: Enter takes slot k
// out and stores the line as the newest, F1 stores it in place; a non-empty
// line then moves the index one past its slot.
bool history_follows(const std::vector<std::string>& start, const std::string& line, bool enter) {
    std::vector<std::string> now = slots_in_use();
    int index = console::history_index();
    int count = static_cast<int>(start.size());
    bool empty = line.empty();
    for (int k = 0; k <= count; ++k) {
        std::vector<std::string> expected = start;
        int stored = k;
        if (k == count) {
            if (!empty) expected.push_back(line);
        } else if (enter) {
            expected.erase(expected.begin() + k);
            expected.push_back(line);
            stored = count - 1;
        } else {
            expected[static_cast<size_t>(k)] = line;
        }
        if (expected == now && index == stored + (empty ? 0 : 1)) return true;
    }
    return false;
}

void check_call(const char* line, const std::vector<std::string>& start, bool enter) {
    FUZZ_CHECK(fuzz::terminated_within(line, console::max_line + 1),
               "edit_line returned a line longer than 132 characters");
    int count = console::history_count();
    int index = console::history_index();
    FUZZ_CHECK(count >= 0 && count <= console::history_slots, "history count out of range");
    FUZZ_CHECK(index >= 0 && index <= count, "history index outside 0..count");
    for (int slot = 0; slot < console::history_slots; ++slot) {
        FUZZ_CHECK(fuzz::terminated_within(console::history_slot(slot), console::max_line + 1),
                   "a history slot holds more than 132 characters");
    }
    FUZZ_CHECK(history_follows(start, line, enter),
               enter ? "Enter left the history other than by moving one line to the newest"
                     : "F1 changed the history other than in its own slot");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_layer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    uint8_t mode = input.byte();
    uint8_t text = input.byte();
    console::editor_reset();
    console::screen_reset();
    support::set_utf8_text(text & 1);
    int columns = 4 + (text >> 1);
    dos::set_screen_size(console::screen_rows, columns);
    dos::set_cursor_model(console::screen_rows - 1, (mode >> 2) % columns);
    if (mode & 1) console::set_ibm_mode();
    if (mode & 2) console::set_insert_mode(1);

    std::string keys(input.rest());
    fuzz::confine_paths(keys); // the save mode's file names stay in the scratch directory
    keys.append(enter_tail, '\r');
    out.clear();
    video.clear();
    dos::capture_output(&out);
    dos::capture_video(&video);
    dos::feed_input(keys);

    fuzz::Store line(console::max_line + 2);
    while (dos::fed_input_left() > enter_tail) {
        std::memset(line.data(), 'Z', line.size());
        std::vector<std::string> start = history_at_start();
        console::edit_line(line.data());
        dos::flush_output();
        // Only Enter ends a call on a CR; F1 ends on the last byte of its
        // sequence, and a CR taken by a decoder is refused, never the end.
        bool enter = keys[keys.size() - dos::fed_input_left() - 1] == '\r';
        check_call(line.data(), start, enter);
        out.clear();
        video.clear();
    }

    dos::feed_input("");
    dos::capture_output(nullptr);
    dos::capture_video(nullptr);
    support::set_utf8_text(false);
    fuzz::clear_scratch();
    return 0;
}
