// The lasting history: the editor's history given to the layer's history
// file, which reads it at start and writes it at the end.
#include "console/lasting_history.h"

#include <string>
#include <vector>

#include "console/line_editor.h"
#include "support/dos_console.h"
#include "support/dos_history_file.h"

namespace console {
namespace {

bool lasting = false;

static_assert(dos::history_file_lines == history_slots);
static_assert(dos::history_file_line_bytes == max_line);

} // namespace

void lasting_history_start() {
    // A script read from a file or pipe neither takes the user's history nor
    // leaves its own lines in place of it.
    if (!dos::input_is_terminal()) return;
    std::vector<std::string> lines;
    lasting = dos::history_file_begin(lines, history_slots, max_line);
    if (lasting) history_load(lines);
}

void lasting_history_note() {
    if (!lasting) return;
    std::vector<std::string> lines;
    for (int i = 0; i < history_count(); ++i) lines.emplace_back(history_slot(i));
    dos::history_file_keep(lines);
}

} // namespace console
