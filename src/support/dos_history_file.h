// The file that keeps the line editor's history from one session to the
// next, named by HOB_HISTORY. Without that variable nothing is read, and
// nothing is ever written (nor when the shell reads a script: the console
// begins the file only for keys typed at a terminal).
//
// At start the last lines of the file are read. The history as the editor
// holds it is given to the layer after every change, and written back when
// the program ends: at exit, at the end of input and on SIGTERM and SIGHUP
// (not on a crash or SIGQUIT), one line each ended by CR LF, as the save
// mode writes them. The text goes to a new file beside the old one, written
// out to the disk, which then replaces it: a crash or a full disk leaves the
// old file whole, and of two sessions ending at once one whole history is
// left. A file that cannot be read or written is said once on standard
// error ("hob: can't read history file NAME: reason", "hob: can't write
// history file NAME: reason"); then it is neither read nor written, and the
// session goes on.
#pragma once

#include <string>
#include <vector>

namespace dos {

// Reads the file HOB_HISTORY names (a DOS or host name, taken in the
// directory current at start, "~/" the home directory): its last max_lines
// lines that are not empty, oldest first. A line holding a control byte
// (below 20h, or 7Fh) is left out; a longer one is cut to at most
// max_length bytes, between two characters. Returns false when there is no
// file to keep (no HOB_HISTORY, an empty one, or one that was refused).
bool history_file_begin(std::vector<std::string>& lines, size_t max_lines, size_t max_length);

// The history as it stands now (oldest first); what the end will write.
// At most history_file_lines lines of at most history_file_line_bytes bytes
// each are kept (the first ones given are dropped).
constexpr size_t history_file_lines = 16;
constexpr size_t history_file_line_bytes = 132;
void history_file_keep(const std::vector<std::string>& lines);

// ---- Test seams ---------------------------------------------------------
// Writes what history_file_keep holds now, as the end does (once: later
// calls and the end itself do nothing). 0, or the host errno of the failure,
// which has been said on standard error.
int history_file_write();
// Forgets the file (as if HOB_HISTORY were unset), for the next begin.
void history_file_reset();

} // namespace dos
