// The macro store: macros in memory, loaded on demand from the macro file,
// opened, read line by line, searched for labels and closed. At most ten
// opens are active at once; one macro may be open several times (a macro
// that calls itself), and opens and closes nest strictly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/dos_files.h"

namespace macro {

constexpr size_t name_size = 9;      // 8 characters and a terminator
constexpr int max_depth = 10;        // active opens over all macros
constexpr size_t buffer_size = 1000; // the shared load and label buffer
constexpr size_t body_max = 998;     // kept body text of a file macro

struct MacroRecord {
    char name[name_size]; // as the caller wrote it when the record was made
    char* body;           // lines each ended by a line feed, then a zero
    char* cursor;         // next character to read
    uint16_t size;        // bytes allocated for body
    uint16_t stamp;       // open_counter when made or last opened
    int16_t opens;        // active opens; 0 = closed
    MacroRecord* next;
    // The store's own links: the record before this one in the list, and
    // the neighbours among the records whose names share a hash slot.
    MacroRecord* prev;
    MacroRecord* slot_next;
    MacroRecord* slot_prev;
    uint64_t key; // the name folded, as a number (see macro_key.h)
};

// Finds name (A-Z folded) in memory, else in the macro file when file is
// given and not empty, and opens it. Null when not found or refused (the
// refusals print their message and raise their code). file is the name the
// file is opened by; shown, when given, is the name a message gives for it
// (the macro file name as the user wrote it).
MacroRecord* mopen(const char* name, const char* file, const char* shown = nullptr);
// Opens the macro file (file: the name as it is to be opened) for reading:
// the one open that lookups and the listing of its names share. Null when it
// cannot be opened (errno tells why; EINTR: control-C broke the open).
dos::TextFile* open_macro_file(const char* file);
// True when control-C broke the last reading of the macro file (a FIFO that
// nobody writes): mopen gave null, and the break has been delivered.
bool macro_file_broken();
// Ends one open; the cursor goes back to where it was at the open.
void mclose(MacroRecord* macro);
// Next character 0..255 of an open macro, or -1.
int mgetc(MacroRecord* macro);
// Next line (at most n - 1 characters, no line feed) into buffer; the
// number stored, or -1 at the end of the text or when the macro is closed.
int mgets(char* buffer, int n, MacroRecord* macro);
// Moves the cursor behind the label (":label" line); 0 found, 1 not found.
int mlabel(const char* label, MacroRecord* macro);
// A new record in front of the list; null when no memory or a name longer
// than 8 characters.
MacroRecord* mcreate(const char* name, uint16_t size, const char* text);
// Removes a closed record (1); refuses an open one (0, code 2004).
int mdelete(MacroRecord* macro);

// The newest record; records link through next.
MacroRecord* macro_list();
int macro_depth();

// Frees every record and clears the store (for tests).
void macro_reset();

} // namespace macro
