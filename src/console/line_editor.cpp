// The line editor: in-line editing of one line, a history of the last 16
// lines, and the save mode that writes a range of history lines to a file.
//
// The history changes only on Enter and F1; moving through it (up, down,
// page up, page down) and the save mode redraw the line from its slot, so
// edits that were not stored are dropped.
#include "console/line_editor.h"

#include <cstdio>
#include <cstring>

#include "console/con_output.h"
#include "console/key_decode.h"
#include "console/lasting_history.h"
#include "console/line_display.h"
#include "console/line_text.h"
#include "console/screen.h"
#include "console/tab_key.h"
#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/utf8_text.h"

namespace console {
namespace {

constexpr size_t slot_size = max_line + 1;
constexpr size_t reply_size = 82;

char history[history_slots][slot_size];
// Slots in use; the slot of the line being edited (hist_count is the new line).
int hist_count = 0;
int hist_index = 0;

// The save mode's question, then the file name typed.
char reply[reply_size];

// What Tab completes in the line being edited.
CompleteFor editing_for = CompleteFor::Command;

// Copies at most size - 1 characters of source and terminates.
void copy_text(char* destination, const char* source, size_t size) {
    const void* end = std::memchr(source, '\0', size - 1);
    size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - source) : size - 1;
    std::memcpy(destination, source, n);
    destination[n] = '\0';
}

int length(const char* text) {
    return static_cast<int>(std::strlen(text));
}

// The current slot's text replaces the line and is shown from the line's
// start; the cursor ends after it.
void redraw(char* line, int* pos) {
    copy_text(line, history[hist_index], slot_size);
    display_text(line, length(line), Redraw::Show);
    dos::stream_flush();
    *pos = length(line);
}

void store_line(const char* line) {
    copy_text(history[hist_index], line, slot_size);
}

// Enter: a recalled line that is not the newest leaves its place (the later
// lines close up) and the text becomes the newest line.
void accept_line(const char* line) {
    if (hist_index + 1 < hist_count) {
        for (int i = hist_index + 1; i < hist_count; ++i)
            std::memcpy(history[i - 1], history[i], slot_size);
        hist_index = hist_count - 1;
    }
    store_line(line);
}

// Reads the file name after the question: printable characters (and with
// UTF-8 text every character) are stored and echoed, any other key takes
// back the last one. Enter ends it. A full reply refuses further characters
// with the bell, and so does an empty one a mark of no width.
void read_reply(char* buffer, const char* question) {
    char shown[2 * reply_size];
    size_t asked = std::strlen(question);
    std::memcpy(shown, question, asked + 1);
    size_t used = 0;
    for (;;) {
        int key = get_key();
        if (key == KeyEnter) {
            buffer[used] = '\0';
            return;
        }
        if ((key >= 32 && key <= 126) || key >= KeyText) {
            char bytes[4];
            size_t size = key_text(key, bytes);
            // A mark first would join the question's last character.
            if (used + size >= reply_size ||
                (used == 0 && joins_before(bytes, static_cast<int>(size)))) {
                con_bell();
                continue;
            }
            std::memcpy(buffer + used, bytes, size);
            used += size;
        } else if (used > 0) {
            buffer[used] = '\0';
            used = static_cast<size_t>(previous_place(buffer, static_cast<int>(used)));
        } else {
            continue;
        }
        buffer[used] = '\0';
        std::memcpy(shown + asked, buffer, used + 1);
        display_text(shown, static_cast<int>(asked + used), Redraw::Echo);
        dos::stream_flush();
    }
}

bool only_blanks(const char* text) {
    while (*text == ' ') ++text;
    return *text == '\0';
}

// "ERROR" at the start of the line until a key is pressed.
void show_error() {
    display_text("ERROR", 5, Redraw::Echo);
    display_move(0);
    dos::stream_flush();
    get_key();
    display_text("", 0, Redraw::Show);
}

// Writes the history lines first to last into the file. A file that cannot
// be opened, or that cannot take every line (a full disk), shows "ERROR":
// a save that lost lines must not look like one that worked.
void write_range(const char* name, int first, int last) {
    dos::TextFile* file = dos::text_open(name, true);
    if (file == nullptr) {
        show_error();
        return;
    }
    int failed = 0;
    for (int i = first; i <= last; ++i) {
        failed |= dos::text_write(file, history[i], std::strlen(history[i]));
        failed |= dos::text_write(file, "\n", 1);
    }
    failed |= dos::text_close(file);
    if (failed != 0) show_error();
}

// The save mode: up and down move one end of a range that starts at the
// current slot; Enter or F1 asks for a file name, any other key leaves.
void save_lines() {
    if (hist_count == 0) {
        con_bell();
        return;
    }
    int anchor = hist_index;
    int moving = hist_index;
    for (bool choosing = true; choosing;) {
        display_text(history[moving], 0, Redraw::Show);
        dos::stream_flush();
        int key = get_key();
        display_move(0);
        switch (key) {
        case KeyEnter:
        case KeyF1:
            choosing = false;
            break;
        case KeyUp:
            if (--moving < 0) {
                moving = 0;
                con_bell();
            }
            break;
        case KeyDown:
            if (moving + 1 < hist_count) {
                ++moving;
            } else {
                con_bell();
            }
            break;
        default:
            return;
        }
    }
    display_text("", 0, Redraw::Show);
    int first = anchor < moving ? anchor : moving;
    int last = anchor < moving ? moving : anchor;
    int lines = last - first + 1;
    char question[reply_size];
    std::snprintf(question, sizeof question, "Save %d line%s to file: ", lines,
                  lines == 1 ? "" : "s");
    display_text(question, 0, Redraw::Echo);
    dos::stream_flush();
    read_reply(reply, question);
    display_text("", 0, Redraw::Show);
    if (only_blanks(reply)) return;
    write_range(reply, first, last);
}

// Puts the text of a character key at pos: the line changes from there.
// The cursor goes after the character, or after the one it has joined.
void type_key(int key, char* line, int* pos) {
    char bytes[4];
    int size = static_cast<int>(key_text(key, bytes));
    if (!put_text(line, *pos, bytes, size, insert_mode() != 0)) {
        con_bell(); // the line is full
        return;
    }
    int from = *pos;
    *pos = place_end(line, *pos + size);
    display_text(line, *pos, Redraw::Edit, from);
}

// A silent editor with the cursor at the end of the line takes the
// character keys held already at once, with the result of typing them one
// by one there: a blank that would be the first character is dropped, a
// run of one-byte characters is added as far as the line has room (the
// bell for each of the others), any other character as typing puts it
// (the bell when it is refused). False when no such key is held.
bool add_held_text(char* line, int* pos) {
    size_t size = 0;
    const char* run = text_run(&size);
    if (size == 0) return false;
    int len = *pos;
    bool insert = insert_mode() != 0;
    for (size_t i = 0; i < size;) {
        if (len == 0 && run[i] == ' ') {
            ++i; // dropped, as a blank typed at position 0 is
            continue;
        }
        size_t ascii = i + support::printable_ascii_run(run + i, size - i);
        if (ascii > i) {
            // Printable ASCII joins nothing before or after it.
            size_t room = static_cast<size_t>(max_line - len);
            size_t added = ascii - i < room ? ascii - i : room;
            std::memcpy(line + len, run + i, added);
            len += static_cast<int>(added);
            line[len] = '\0';
            for (size_t refused = added; refused < ascii - i; ++refused) con_bell();
            i = ascii;
            continue;
        }
        int n = static_cast<int>(text_key_size(static_cast<unsigned char>(run[i])));
        if (put_text(line, len, run + i, n, insert)) {
            len += n;
        } else {
            con_bell();
        }
        i += static_cast<size_t>(n);
    }
    take_text_run(size);
    int from = *pos;
    *pos = len;
    display_text(line, len, Redraw::Edit, from);
    return true;
}

// Removes from..to; the cursor goes to from, or to the start of the
// character the bytes on both sides have joined into.
void remove_text(char* line, int* pos, int from, int to) {
    if (!cut_text(line, from, to)) {
        con_bell();
        return;
    }
    *pos = place_start(line, from);
    display_text(line, *pos, Redraw::Edit, *pos);
}

// Edits line until Enter or F1; the slot of hist_index is shown first.
void edit_loop(char* line) {
    int pos = 0;
    redraw(line, &pos);
    bool silent = !editor_shows_input();
    for (int previous = 0;;) {
        if (silent && line[pos] == '\0' && add_held_text(line, &pos)) {
            previous = 0;
            continue;
        }
        int key = get_edit_key();
        switch (key) {
        case KeyTab:
            // A Tab after one that changed nothing lists the candidates.
            if (tab_key(line, &pos, previous == KeyTab, editing_for)) {
                key = 0;
                int at = place_end(line, pos);
                if (at != pos) display_move(pos = at);
            }
            break;
        case KeyEnter:
            accept_line(line);
            return;
        case KeyF1:
            store_line(line);
            return;
        case KeyInsertToggle:
            set_insert_mode(!insert_mode());
            break;
        case KeyUp:
            if (hist_index == 0) {
                con_bell();
                break;
            }
            --hist_index;
            redraw(line, &pos);
            break;
        case KeyDown:
            if (hist_index == hist_count) {
                con_bell();
                break;
            }
            ++hist_index;
            redraw(line, &pos);
            break;
        case KeyPageUp:
            hist_index = 0;
            redraw(line, &pos);
            break;
        case KeyPageDown:
            hist_index = hist_count;
            redraw(line, &pos);
            break;
        case KeyLeft:
        case KeyRight:
        case KeyWordLeft:
        case KeyWordRight: {
            int to = key == KeyLeft       ? previous_place(line, pos)
                     : key == KeyRight    ? next_place(line, pos)
                     : key == KeyWordLeft ? word_left(line, pos)
                                          : word_right(line, pos);
            if (to == pos) {
                con_bell();
                break;
            }
            pos = to;
            display_move(pos);
            break;
        }
        case KeyHome:
            con_bell();
            break;
        case KeyEnd:
            display_move(0);
            save_lines();
            redraw(line, &pos);
            break;
        case KeyKill:
            // At position 0 nothing happens, even with text to the right.
            if (pos == 0) break;
            line[0] = '\0';
            pos = 0;
            display_text(line, 0, Redraw::Show);
            break;
        case KeyDeleteLeft:
            if (pos == 0) {
                con_bell();
                break;
            }
            remove_text(line, &pos, previous_place(line, pos), pos);
            break;
        case KeyDelete:
            if (line[pos] != '\0') remove_text(line, &pos, pos, next_place(line, pos));
            break;
        default:
            // A blank is never the first character of a line.
            if (key == ' ' && pos == 0) break;
            type_key(key, line, &pos);
            break;
        }
        dos::stream_flush();
        previous = key;
    }
}

} // namespace

void edit_line(char* line, CompleteFor purpose) {
    editing_for = purpose;
    if (hist_index >= history_slots) {
        std::memmove(history[0], history[1], (history_slots - 1) * slot_size);
        hist_count = hist_index = history_slots - 1;
    }
    if (hist_index == hist_count) history[hist_index][0] = '\0';
    display_begin();
    edit_loop(line);
    display_end();
    if (editor_shows_input()) dos::stream_putc('\n');
    if (line[0] != '\0') {
        ++hist_index;
        if (hist_index > hist_count) hist_count = hist_index;
    }
    lasting_history_note();
}

bool editor_shows_input() {
    return dos::input_is_terminal();
}

void history_load(const std::vector<std::string>& lines) {
    size_t first = lines.size() > history_slots ? lines.size() - history_slots : 0;
    for (size_t i = first; i < lines.size(); ++i) {
        if (lines[i].empty() || hist_count >= history_slots) continue;
        copy_text(history[hist_count], lines[i].c_str(), slot_size);
        hist_index = ++hist_count;
    }
}

void editor_reset() {
    keys_reset();
    std::memset(history, 0, sizeof history);
    hist_count = 0;
    hist_index = 0;
    set_insert_mode(0);
}

const char* history_slot(int slot) {
    if (slot < 0 || slot >= history_slots) return "";
    return history[slot];
}

int history_count() {
    return hist_count;
}
int history_index() {
    return hist_index;
}

} // namespace console
