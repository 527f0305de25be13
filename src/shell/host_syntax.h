// How a Linux command line typed as it is meets the shell's own syntax.
//
// Inside a pair of quotes that opens at the start of a word (or right after
// "=") and closes at the end of one, "{", ">", "<" and "|" are plain
// characters. On a line that goes to the command processor, a ">" or "<"
// right after a word of digits or next to "&" (2>err, 2>&1, &>log, <&3) is
// the command processor's; a line the shell runs itself keeps its own
// reading (writeln a 2>x writes "a 2" into x). A line whose first
// word names an existing host file from "/", "./", "../" or "~/" goes to the
// command processor. An apostrophe inside a word (it's) is never a quote.
#pragma once

namespace shell {

// The first c at or after from (a position in line) outside every quote
// pair of line, or nullptr.
const char* find_plain(const char* line, const char* from, char c);
char* find_plain(char* line, char* from, char c);
inline char* find_plain(char* line, char c) {
    return find_plain(line, line, c);
}

// The first ">" (c '>') or "<" (c '<') of line that the shell performs
// itself: outside quote pairs, and, when the line goes to the command
// processor (host_line), not the command processor's own; or nullptr.
char* find_redirection(char* line, char c, bool host_line);

// True when the shell's redirection of line depends on where the line goes:
// its first ">" or first "<" outside quote pairs is one the command
// processor would take.
bool redirection_needs_route(const char* line);

// True when the first word of line (up to a blank or tab) names an existing
// host file by a path beginning with "/", "./", "../" or "~/" ("~" is the
// environment's HOME).
bool host_path_first(const char* line);

// The text of words from..to-1 of a split line as typed (each split point
// back to one blank), when it is one quote pair, or a quote that opens it
// and is never closed (the name runs to the end); "~/" may stand before the
// quote. Then the name (with its "~/") is copied into name (of name_size
// bytes) and true returned.
bool quoted_name(char** words, int from, int to, char* name, unsigned name_size);

} // namespace shell
