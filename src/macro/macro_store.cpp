// The macro store: the list of macros in memory, the shared cursor stack of
// the active opens, and the reading of an open macro line by line.
//
// Opens nest strictly (last opened, first closed), so one stack of saved
// cursors serves every macro, also a macro that is open several times at
// once: each open starts reading at the top of the body, and its close puts
// back the cursor the open before it was using.
#include "macro/macro_store.h"

#include <cstring>

#include "console/con_output.h"
#include "macro/macro_file.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "support/dos_files.h"
#include "support/dos_memory.h"

namespace macro {
namespace {

MacroRecord* list_head = nullptr;
int depth = 0;
uint16_t open_counter = 0;
char* cursor_stack[max_depth] = {};
// Shared by loading and by label comparison; never both at once.
char macro_buffer[buffer_size];

MacroRecord* find_in_memory(const char* name) {
    for (MacroRecord* record = list_head; record != nullptr; record = record->next) {
        if (shell::same_folded(record->name, name)) return record;
    }
    return nullptr;
}

// Reads name from the macro file into a new record; null when the file
// cannot be opened (reported), holds no such macro, or no record can be had.
MacroRecord* load_from_file(const char* name, const char* file, const char* shown) {
    dos::TextFile* text = dos::text_open(file, false);
    if (text == nullptr) {
        shell::raise_status(2002);
        console::con_printf("\nHOB Error: can't open macro file %s\n", shown);
        return nullptr;
    }
    int size = mload(text, name, macro_buffer, static_cast<int>(buffer_size));
    dos::text_close(text);
    if (size == 0) return nullptr;
    return mcreate(name, static_cast<uint16_t>(size), macro_buffer);
}

void open_record(MacroRecord* record) {
    cursor_stack[depth] = record->cursor;
    ++depth;
    ++record->opens;
    record->cursor = record->body;
    ++open_counter;
    record->stamp = open_counter;
}

} // namespace

MacroRecord* mopen(const char* name, const char* file, const char* shown) {
    if (std::strlen(name) > name_size - 1) {
        shell::raise_status(2002);
        console::con_printf("\nHOB Error:  macro name too long '%s'\n", name);
        return nullptr;
    }
    if (depth == max_depth) {
        shell::raise_status(2001);
        console::con_printf("\nHOB Error:  too many nested macros\n");
        return nullptr;
    }
    MacroRecord* record = find_in_memory(name);
    if (record == nullptr) {
        if (file == nullptr || file[0] == 0) return nullptr;
        record = load_from_file(name, file, shown != nullptr ? shown : file);
        if (record == nullptr) return nullptr;
    }
    open_record(record);
    return record;
}

void mclose(MacroRecord* macro) {
    if (macro->opens == 0 || depth == 0) {
        shell::raise_status(2003);
        console::con_puts("HOB Internal Error:  mclose called on closed macro");
        return;
    }
    --depth;
    macro->cursor = cursor_stack[depth];
    --macro->opens;
}

int mgetc(MacroRecord* macro) {
    if (macro->opens == 0 || macro->cursor == nullptr) return -1;
    if (*macro->cursor == 0) return -1;
    return static_cast<unsigned char>(*macro->cursor++);
}

// A line longer than the store is cut, and the rest of it, up to and
// including its line feed, is dropped; the next call reads the next line.
int mgets(char* buffer, int n, MacroRecord* macro) {
    if (macro->opens == 0 || n < 1) return -1;
    const char* p = macro->cursor;
    if (p == nullptr) return -1;
    // What mgetc would give one by one: the line up to its line feed or the
    // end of the text, taken at once.
    size_t length = std::strcspn(p, "\n");
    size_t room = static_cast<size_t>(n - 1);
    size_t stored = length < room ? length : room;
    std::memcpy(buffer, p, stored);
    buffer[stored] = 0;
    bool used_up = p[length] == 0;
    macro->cursor = const_cast<char*>(p) + length + (used_up ? 0 : 1);
    if (stored == 0 && used_up) return -1;
    return static_cast<int>(stored);
}

// Labels are compared exactly (letter case counts) and found anywhere in the
// body; the cursor stops right behind the label word, so the next mgets
// gives the rest of the label line.
int mlabel(const char* label, MacroRecord* macro) {
    if (macro->opens == 0 || macro->body == nullptr) return 1;
    char* line = macro->body;
    while (*line != 0) {
        if (*line == ':') {
            char* end = line + 1;
            size_t n = 0;
            while (*end != 0 && *end != ' ' && *end != '\t' && *end != '\n') {
                if (n < buffer_size - 1) macro_buffer[n++] = *end;
                ++end;
            }
            macro_buffer[n] = 0;
            if (std::strcmp(macro_buffer, label) == 0) {
                macro->cursor = end;
                return 0;
            }
        }
        char* feed = std::strchr(line, '\n');
        if (feed == nullptr) return 1;
        line = feed + 1;
    }
    return 1;
}

// No message on failure: a caller that cannot have its record carries on.
MacroRecord* mcreate(const char* name, uint16_t size, const char* text) {
    if (std::strlen(name) > name_size - 1 || size == 0) return nullptr;
    auto* record = static_cast<MacroRecord*>(dos::heap_alloc(sizeof(MacroRecord)));
    if (record == nullptr) return nullptr;
    auto* body = static_cast<char*>(dos::heap_alloc(size));
    if (body == nullptr) {
        dos::heap_free(record);
        return nullptr;
    }
    shell::copy_bounded(body, size, text);
    shell::copy_bounded(record->name, name_size, name);
    record->body = body;
    record->cursor = nullptr;
    record->size = size;
    record->opens = 0;
    record->stamp = open_counter;
    record->next = list_head;
    list_head = record;
    return record;
}

int mdelete(MacroRecord* macro) {
    if (macro->opens != 0) {
        shell::raise_status(2004);
        console::con_puts("hob:  can't undef an open macro");
        return 0;
    }
    MacroRecord** link = &list_head;
    while (*link != nullptr && *link != macro) link = &(*link)->next;
    if (*link == nullptr) return 0;
    *link = macro->next;
    dos::heap_free(macro->body);
    dos::heap_free(macro);
    return 1;
}

MacroRecord* macro_list() {
    return list_head;
}
int macro_depth() {
    return depth;
}

void macro_reset() {
    while (list_head != nullptr) {
        MacroRecord* next = list_head->next;
        dos::heap_free(list_head->body);
        dos::heap_free(list_head);
        list_head = next;
    }
    depth = 0;
    open_counter = 0;
    for (char*& saved : cursor_stack) saved = nullptr;
}

} // namespace macro
