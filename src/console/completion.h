// Name completion: the names that can finish the word before the cursor.
// It reads directory listings and the macro file's names, and runs and
// changes nothing.
//
// A quote (' or ") at the start of a word holds blanks in it, as the command
// line takes it. A name holding blanks, or characters the command line or
// the host shell would take for syntax, is completed inside quotes.
//
// The first word of a command line (and a word after "|", or after "com")
// is a command: a macro in memory or in the macro file, a built-in command,
// a statement, a computation ("?ex" gives "?exist"), an installed name, a
// DOS command name or a program on PATH. A first word holding "\" or "/",
// every later word, a word after "<" or ">", and every word of a ?input
// value are file names, in DOS form (d:\src\ma, ..\do) or host form
// (/usr/lo, ~/).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// What the line being edited is for.
enum class CompleteFor {
    Command, // a command line at the prompt
    Files,   // a value read by ?input: every word is a file name
};

struct Candidate {
    std::string name; // as listed: the name found (of a file, its last part)
    std::string text; // the word as this candidate completes it
    bool directory = false;
};

struct Completion {
    size_t start = 0;     // where the word begins in the line (after its opening quote)
    char quote = 0;       // the quote (' or ") the word opened and has not closed
    std::string word;     // the word as typed, up to the cursor, without quotes
    char separator = '/'; // what follows a completed directory
    std::string after;    // the line after the cursor
    std::vector<Candidate> candidates; // sorted by name, each once
    bool unreadable = false;           // the directory to look in could not be read
    // The line gets "%" substitution (a command line): word holds "%%" as
    // the one "%" it stands for, and a "%" completed is inserted as "%%".
    bool percent_doubled = false;
};

// The candidates for the word that ends at cursor in line.
Completion find_completions(std::string_view line, size_t cursor, CompleteFor purpose);

// What completing inserts: text at the cursor (on a command line each "%"
// of it doubled) and, when quote_at is not npos, a quote at that position
// first: a double quote, or a single one for a name the host shell would
// expand inside double quotes ($, `, "). One candidate is completed whole,
// followed by a blank (after the closing quote, for a quoted word) or by the
// separator for a directory; several give their longest common beginning.
// No candidate inserts nothing. Where the line after the cursor already
// holds what ends the completed word (the blank, the closing quote, the
// separator), the ending takes the place of those characters and the cursor
// goes past them: "e fi rest" completed after "fi" keeps one blank before
// "rest".
struct Insertion {
    size_t quote_at = std::string::npos;
    char quote = '"';
    std::string text;
    size_t replaced = 0; // characters after the cursor that text takes the place of
};
Insertion completion_insertion(const Completion& completion);

// The candidates as a listing in columns for a screen of the given width:
// sorted down the columns, each name padded to the widest plus two blanks,
// a directory marked with the separator. One text per row, without line
// ends.
std::vector<std::string> completion_rows(const Completion& completion, int width);

} // namespace console
