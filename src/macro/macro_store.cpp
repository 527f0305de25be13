// The macro store: the list of macros in memory, the shared cursor stack of
// the active opens, and the reading of an open macro line by line.
//
// Opens nest strictly (last opened, first closed), so one stack of saved
// cursors serves every macro, also a macro that is open several times at
// once: each open starts reading at the top of the body, and its close puts
// back the cursor the open before it was using.
//
// Beside the list (newest first, the order showm lists) the records are
// kept in hash slots by their folded names, each slot newest first too, so
// that finding a name, making a record and deleting one take the same time
// however many macros are in memory. The list is linked both ways for the
// deletion.
#include "macro/macro_store.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console/con_output.h"
#include "macro/macro_file.h"
#include "macro/macro_index.h"
#include "macro/macro_key.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "support/dos_files.h"
#include "support/dos_memory.h"

namespace macro {
namespace {

MacroRecord* list_head = nullptr;
MacroRecord* list_tail = nullptr;
int depth = 0;
uint16_t open_counter = 0;
char* cursor_stack[max_depth] = {};
// Shared by loading and by label comparison; never both at once.
char macro_buffer[buffer_size];
bool file_broken = false;

// ---- Hash slots ----
// A power of two of slots; the first ones are static, so that a shell with
// a few macros allocates nothing for them. The slots grow with the records
// (from the C library, outside the heap seams that count the records and
// bodies); when they cannot grow, the chains only get longer.
constexpr unsigned initial_slot_bits = 6;
MacroRecord* initial_slots[size_t{1} << initial_slot_bits];
MacroRecord** slots = initial_slots;
unsigned slot_bits = initial_slot_bits;
size_t record_count = 0;

size_t slot_of(NameKey key) {
    return key_slot(key, slot_bits);
}

// In front of its slot's chain: the newest of its slot.
void slot_link(MacroRecord* record) {
    MacroRecord*& head = slots[slot_of(record->key)];
    record->slot_prev = nullptr;
    record->slot_next = head;
    if (head != nullptr) head->slot_prev = record;
    head = record;
}

void slot_unlink(MacroRecord* record) {
    if (record->slot_prev != nullptr) {
        record->slot_prev->slot_next = record->slot_next;
    } else {
        slots[slot_of(record->key)] = record->slot_next;
    }
    if (record->slot_next != nullptr) record->slot_next->slot_prev = record->slot_prev;
}

// Four times the slots once there are more records than slots. The records
// go in oldest first, so every chain stays newest first.
void grow_slots() {
    if (record_count <= (size_t{1} << slot_bits) || slot_bits >= 28) return;
    unsigned bits = slot_bits + 2;
    auto* grown = static_cast<MacroRecord**>(std::calloc(size_t{1} << bits, sizeof(MacroRecord*)));
    if (grown == nullptr) return;
    if (slots != initial_slots) std::free(slots);
    slots = grown;
    slot_bits = bits;
    for (MacroRecord* record = list_tail; record != nullptr; record = record->prev) {
        slot_link(record);
    }
}

void clear_slots() {
    if (slots != initial_slots) std::free(slots);
    slots = initial_slots;
    slot_bits = initial_slot_bits;
    std::memset(initial_slots, 0, sizeof initial_slots);
    record_count = 0;
}

// The newest record of the name (at most 8 characters), as a walk of the
// list from its front would find it: names equal with A-Z folded are those
// of equal keys.
MacroRecord* find_in_memory(const char* name, size_t length) {
    NameKey key = name_key(name, length);
    for (MacroRecord* record = slots[slot_of(key)]; record != nullptr;
         record = record->slot_next) {
        if (record->key == key) return record;
    }
    return nullptr;
}

// Reads name from the macro file into a new record; null when the file
// cannot be opened (reported), holds no such macro, or no record can be had.
// A reading that control-C broke gives no macro either (the break is all
// that is said): a macro cut short must never run.
MacroRecord* load_from_file(const char* name, const char* file, const char* shown) {
    dos::TextFile* text = open_macro_file(file);
    file_broken = text == nullptr && errno == EINTR;
    if (file_broken) return nullptr;
    if (text == nullptr) {
        shell::raise_status(2002);
        console::con_printf("\nHOB Error: can't open macro file %s\n", shown);
        return nullptr;
    }
    ReadPoll poll;
    int size = mfind(text, name, macro_buffer, static_cast<int>(buffer_size), poll);
    file_broken = dos::text_close(text) == EINTR || poll.stopped();
    if (size == 0 || file_broken) return nullptr;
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

bool macro_file_broken() { return file_broken; }

dos::TextFile* open_macro_file(const char* file) {
    return dos::text_open(file, false);
}

MacroRecord* mopen(const char* name, const char* file, const char* shown) {
    file_broken = false;
    size_t length = 0;
    while (length < name_size && name[length] != 0) ++length;
    if (length > name_size - 1) {
        shell::raise_status(2002);
        console::con_printf("\nHOB Error:  macro name too long '%s'\n", name);
        return nullptr;
    }
    if (depth == max_depth) {
        shell::raise_status(2001);
        console::con_printf("\nHOB Error:  too many nested macros\n");
        return nullptr;
    }
    MacroRecord* record = find_in_memory(name, length);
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
    const char* feed = std::strchr(p, '\n');
    size_t length = feed != nullptr ? static_cast<size_t>(feed - p) : std::strlen(p);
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
    record->key = name_key(record->name, std::strlen(record->name));
    record->body = body;
    record->cursor = nullptr;
    record->size = size;
    record->opens = 0;
    record->stamp = open_counter;
    record->next = list_head;
    record->prev = nullptr;
    if (list_head != nullptr) {
        list_head->prev = record;
    } else {
        list_tail = record;
    }
    list_head = record;
    slot_link(record);
    ++record_count;
    grow_slots();
    return record;
}

int mdelete(MacroRecord* macro) {
    if (macro->opens != 0) {
        shell::raise_status(2004);
        console::con_puts("hob:  can't undef an open macro");
        return 0;
    }
    if (macro->prev == nullptr && macro != list_head) return 0; // not in the list
    if (macro->prev != nullptr) {
        macro->prev->next = macro->next;
    } else {
        list_head = macro->next;
    }
    if (macro->next != nullptr) {
        macro->next->prev = macro->prev;
    } else {
        list_tail = macro->prev;
    }
    slot_unlink(macro);
    --record_count;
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
    list_tail = nullptr;
    clear_slots();
    mindex_reset();
    depth = 0;
    open_counter = 0;
    file_broken = false;
    for (char*& saved : cursor_stack) saved = nullptr;
}

} // namespace macro
