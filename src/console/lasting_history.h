// The history that lasts from one session to the next when HOB_HISTORY
// names a file and standard input at start is a terminal: the file's last
// lines are the history at start, and the history is written back when the
// shell ends. A script read from a file or pipe leaves the file alone.
#pragma once

namespace console {

// At start, before the first line is edited: the file's last 16 lines
// become the history, as if they had been typed.
void lasting_history_start();
// After every line edited: the history as the end is to write it.
void lasting_history_note();

} // namespace console
