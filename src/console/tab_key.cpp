// The Tab key: completion applied to the line being edited, and the listing
// of the candidates.
//
// The completion is inserted at the cursor (and a quote in front of the word
// when the name needs one), whatever the insert mode; the blank, quote or
// separator ending it takes the place of the same ones right after the
// cursor. A line that would grow past 132 characters is left as it is, with
// the bell. The
// listing goes below the line, in columns as wide as the screen; when it
// would fill more than the screen the question
//   Display all N possibilities? (y or n)
// comes first (y, Y or a blank shows them; any other key does not). Then the
// prompt's row (what was written on it before the line began) and the line
// are drawn again, with the cursor where it was.
#include "console/tab_key.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "console/con_output.h"
#include "console/key_decode.h"
#include "console/line_display.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "support/dos_console.h"
#include "support/dos_video.h"

namespace console {
namespace {

int length(const char* text) {
    return static_cast<int>(std::strlen(text));
}

// Puts the insertion into the line and redraws from the first changed
// character; false (nothing changed) when the line would be too long.
bool insert(char* line, int* pos, const Insertion& insertion) {
    int len = length(line);
    bool quote = insertion.quote_at != std::string::npos;
    int replaced = static_cast<int>(insertion.replaced);
    int added = static_cast<int>(insertion.text.size()) + (quote ? 1 : 0) - replaced;
    if (len + added > max_line) return false;
    std::string text(line, static_cast<size_t>(*pos));
    std::string tail(line + *pos + replaced);
    int first = *pos;
    if (quote) {
        first = static_cast<int>(insertion.quote_at);
        text.insert(insertion.quote_at, 1, insertion.quote);
    }
    text += insertion.text;
    int new_pos = static_cast<int>(text.size());
    text += tail;
    std::memcpy(line, text.c_str(), text.size() + 1);
    display_text(line, new_pos, Redraw::Edit, first);
    *pos = new_pos;
    return true;
}

bool answer_is_yes() {
    int key = get_key();
    return key == 'y' || key == 'Y' || key == ' ';
}

// The candidates below the line, then the prompt's row and the line again
// (at the command prompt after an empty row, as every prompt comes).
void list(const Completion& completion, CompleteFor purpose) {
    int rows = 0, columns = 0;
    dos::screen_size(&rows, &columns);
    std::vector<std::string> listing = completion_rows(completion, columns);
    display_move_below();
    bool show = true;
    if (static_cast<int>(listing.size()) >= rows) {
        char question[64];
        std::snprintf(question, sizeof question, "Display all %zu possibilities? (y or n)",
                      completion.candidates.size());
        dos::stream_write(question);
        dos::stream_flush();
        show = answer_is_yes();
        dos::stream_putc('\n');
    }
    if (show) {
        for (const std::string& row : listing) {
            dos::stream_write(row);
            dos::stream_putc('\n');
        }
    }
    if (purpose == CompleteFor::Command) dos::stream_putc('\n');
    dos::stream_flush();
    display_redraw();
    dos::stream_flush();
}

} // namespace

bool tab_key(char* line, int* pos, bool again, CompleteFor purpose) {
    // A tab in a script read from a file or pipe is refused as any other
    // control byte: completing there would change the script's line.
    if (!dos::keys_from_terminal()) {
        con_bell();
        return false;
    }
    Completion completion = find_completions(line, static_cast<size_t>(*pos), purpose);
    if (completion.candidates.empty()) {
        con_bell();
        return false;
    }
    Insertion insertion = completion_insertion(completion);
    if (!insertion.text.empty() || insertion.quote_at != std::string::npos) {
        if (insert(line, pos, insertion)) return true;
        con_bell();
        return false;
    }
    if (again) {
        list(completion, purpose);
    } else {
        con_bell();
    }
    return false;
}

} // namespace console
