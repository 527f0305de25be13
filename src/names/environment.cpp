// The shell's environment block. It lives in the data segment (an area of
// the simulated memory), paragraph-aligned, so that its segment can be
// handed to a child in the EXEC parameter block. A copy of the parent's
// block is sized to it: a host environment of any length reaches the
// children whole, with the room of a fresh block left for eset.
#include "names/environment.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "console/con_output.h"
#include "shell/keyword.h"
#include "shell/settings.h"
#include "shell/status.h"
#include "support/dos_console.h"
#include "support/dos_exec.h"
#include "support/dos_memory.h"

namespace names {
namespace {

char* area = nullptr;
char* base = nullptr;
char* end = nullptr; // the NUL that ends the block
uint16_t segment = 0;
size_t room = env_room; // of the block, its final NUL included

// Where each entry starts, in block order, so that a lookup need not measure
// every entry in front of the one it wants. The smallest entry takes two
// bytes, so the block holds at most env_room_max / 2 of them.
uint16_t entry_offsets[env_room_max / 2];
size_t entry_count = 0;
// A hash of the entries by name (the text before an entry's first "="), so
// that a lookup reads one entry, not all those in front of it. A slot holds
// an entry's offset + 1, 0 when free, or `gone` where an entry was removed;
// the first entry of a name in block order is the one it finds. A block in
// which some name stands twice (as a parent may hand it) is rebuilt at
// every change instead of changed in place.
constexpr uint16_t gone = 0xFFFF;
constexpr size_t max_slots = env_room_max; // twice the most entries a block holds
uint16_t slots[max_slots];
size_t slot_count = 0; // a power of two, or 0: no hash (the walk serves)
size_t slots_used = 0; // entries and gone marks
bool twice = false;    // some name stands twice

size_t name_length_of(const char* entry) {
    const char* equals = std::strchr(entry, '=');
    return equals != nullptr ? static_cast<size_t>(equals - entry) : SIZE_MAX;
}

size_t hash_of(const char* name, size_t length) {
    uint64_t h = 0xCBF29CE484222325u;
    for (size_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(name[i])) * 0x100000001B3u;
    return static_cast<size_t>(h ^ (h >> 29));
}

// The slot of the entry named name (of length characters), or a free slot
// where it would go: the first gone one on the way, else the free one that
// ended the search.
uint16_t* probe(const char* name, size_t length) {
    size_t mask = slot_count - 1;
    uint16_t* reusable = nullptr;
    for (size_t i = hash_of(name, length) & mask;; i = (i + 1) & mask) {
        uint16_t slot = slots[i];
        if (slot == 0) return reusable != nullptr ? reusable : &slots[i];
        if (slot == gone) {
            if (reusable == nullptr) reusable = &slots[i];
            continue;
        }
        const char* entry = base + (slot - 1);
        size_t k = 0;
        while (k < length && entry[k] == name[k]) ++k;
        if (k == length && entry[length] == '=') return &slots[i];
    }
}

bool holds_entry(uint16_t slot) { return slot != 0 && slot != gone; }

void hash_entry(uint16_t offset) {
    const char* entry = base + offset;
    size_t length = name_length_of(entry);
    if (length == SIZE_MAX) return; // no name: never found
    uint16_t* slot = probe(entry, length);
    if (holds_entry(*slot)) {
        twice = true; // the first stays
        return;
    }
    if (*slot == 0) ++slots_used;
    *slot = static_cast<uint16_t>(offset + 1);
}

void rehash() {
    slot_count = 64;
    while (slot_count < 4 * (entry_count + 1) && slot_count < max_slots) slot_count *= 2;
    std::memset(slots, 0, slot_count * sizeof slots[0]);
    slots_used = 0;
    twice = false;
    for (size_t i = 0; i < entry_count; ++i) hash_entry(entry_offsets[i]);
}

void index_entries() {
    entry_count = 0;
    for (char* p = base; *p != 0; p += std::strlen(p) + 1) {
        entry_offsets[entry_count++] = static_cast<uint16_t>(p - base);
    }
    rehash();
}

// The first empty string from p. The last two bytes of the room are made
// NUL first, so that a parent entry cut by the copy ends inside the room and
// the block's end never passes it.
char* find_end(char* p) {
    base[room - 2] = 0;
    base[room - 1] = 0;
    while (*p != 0) p += std::strlen(p) + 1;
    return p;
}

void build_fresh() {
    char* p = base;
    std::memcpy(p, "MFILE=", 6);
    p += 6;
    shell::copy_bounded(p, env_room - 8, shell::macro_file());
    p += std::strlen(p) + 1;
    *p = 0;
}

// The bytes of the entries of the block at segment, without its final NUL;
// env_room_max when it has no end within that many.
size_t entries_size(uint16_t segment_of_block) {
    auto byte_at = [segment_of_block](size_t at) {
        return dos::far_peek8(dos::make_far(static_cast<uint16_t>(at), segment_of_block));
    };
    size_t at = 0;
    while (at < env_room_max && byte_at(at) != 0) {
        while (at < env_room_max && byte_at(at) != 0) ++at;
        ++at; // the entry's NUL
    }
    return at < env_room_max ? at : env_room_max;
}

// Names the variables the parent's block had no room for.
void report_left_out() {
    const std::vector<std::string>& names = dos::parent_env_left_out();
    if (names.empty()) return;
    std::string text = "hob:  no room in the environment for ";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ", ";
        text += names[i];
    }
    text += "\n";
    dos::error_write(text);
}

} // namespace

void env_init() {
    uint16_t parent = 0;
    dos::far_copy_in(dos::make_far(0x2C, dos::psp_segment()), 2, &parent);
    bool fresh = parent == 0 || shell::permanent_mode();
    size_t parent_size = fresh ? 0 : entries_size(parent);
    room = parent_size < env_room_max - env_room ? env_room + parent_size : env_room_max;

    area = static_cast<char*>(dos::near_alloc(room + 15));
    if (area == nullptr) {
        console::con_puts("HOB Internal Error:  no room for the environment");
        dos::terminate(1);
    }
    uint16_t offset = dos::near_offset(area);
    size_t skip = (16 - offset % 16) % 16;
    base = area + skip;
    segment = static_cast<uint16_t>(dos::data_segment() + dos::near_offset(base) / 16);

    if (fresh) {
        build_fresh();
    } else {
        size_t copied = parent_size < room ? parent_size + 1 : room;
        dos::far_copy_in(dos::make_far(0, parent), copied, base);
        report_left_out();
    }
    end = find_end(base);
    index_entries();
}

size_t env_capacity() {
    return room;
}

namespace {

// The value of the folded name of n characters; equals: the name holds a
// "=", and then it can match an entry past that entry's own name, which only
// a walk finds.
char* find_folded(const char* name, size_t n, bool equals) {
    if (n == 0 || base == nullptr) return nullptr;
    if (equals) {
        for (size_t i = 0; i < entry_count; ++i) {
            char* entry = base + entry_offsets[i];
            if (std::strncmp(entry, name, n) == 0 && entry[n] == '=') return entry + n + 1;
        }
        return nullptr;
    }
    uint16_t slot = *probe(name, n);
    return holds_entry(slot) ? base + (slot - 1) + n + 1 : nullptr;
}

} // namespace

char* env_get(char* name) {
    size_t n = 0;
    bool equals = false;
    for (; name[n] != 0; ++n) {
        name[n] = shell::fold_upper(name[n]);
        equals |= name[n] == '=';
    }
    return find_folded(name, n, equals);
}

const char* env_find(const char* name, size_t length) {
    char folded[shell::line_size];
    if (length >= sizeof folded) return nullptr;
    bool equals = false;
    for (size_t i = 0; i < length; ++i) {
        folded[i] = shell::fold_upper(name[i]);
        equals |= folded[i] == '=';
    }
    folded[length] = 0;
    return find_folded(folded, length, equals);
}

const char* env_lookup(const char* name) {
    char copy[shell::line_size];
    if (!shell::copy_bounded(copy, sizeof copy, name)) return nullptr;
    return env_get(copy);
}

int env_set(char* name, const char* value) {
    // A name holding "=" would make an entry that reads back as another
    // variable (the text before its "=").
    size_t name_length = 0;
    for (; name[name_length] != 0; ++name_length) {
        if (name[name_length] == '=') {
            shell::raise_status(1018);
            console::con_printf("HOB Error:  invalid variable name '%s'\n", name);
            return 1;
        }
    }
    for (size_t i = 0; i < name_length; ++i) name[i] = shell::fold_upper(name[i]);
    // The name's slot: its entry (found as env_get finds it), or free.
    uint16_t* slot = nullptr;
    char* old = nullptr;
    if (name_length > 0 && base != nullptr) {
        slot = probe(name, name_length);
        if (holds_entry(*slot)) old = base + (*slot - 1) + name_length + 1;
    }
    size_t old_size = old ? name_length + 1 + std::strlen(old) + 1 : 0;
    bool deleting = value == nullptr || value[0] == 0;
    size_t value_length = deleting ? 0 : std::strlen(value);
    if (!deleting) {
        size_t used = static_cast<size_t>(end - base) - old_size;
        size_t entry = name_length + 1 + value_length + 1;
        if (used + entry + 1 > room) {
            shell::raise_status(1012);
            console::con_printf("HOB Error:  no room in the environment for '%s'\n", name);
            return 1;
        }
    }
    if (old != nullptr) {
        char* start = old - name_length - 1;
        if (!twice) *slot = gone;
        dos::move_bytes(start + old_size, start, static_cast<size_t>(end - start) - old_size + 1);
        end -= old_size;
        // The entries behind the removed one moved down by its size.
        auto removed = static_cast<uint16_t>(start - base);
        if (start == end) {
            --entry_count; // the last entry: nothing behind it moved
        } else {
            size_t kept = 0;
            for (size_t i = 0; i < entry_count; ++i) {
                uint16_t offset = entry_offsets[i];
                if (offset == removed) continue;
                entry_offsets[kept++] =
                    offset > removed ? static_cast<uint16_t>(offset - old_size) : offset;
            }
            entry_count = kept;
        }
        if (twice) {
            rehash(); // another entry of the name may now be the first
        } else if (start != end) {
            // Its slot is marked gone; those of the entries behind it (when
            // it was not the last) follow them down.
            for (size_t i = 0; i < slot_count; ++i) {
                uint16_t held = slots[i];
                if (holds_entry(held) && held - 1 > removed) {
                    slots[i] = static_cast<uint16_t>(held - old_size);
                }
            }
        }
    }
    if (deleting) return 0;
    char* p = end;
    auto offset = static_cast<uint16_t>(p - base);
    entry_offsets[entry_count++] = offset;
    std::memcpy(p, name, name_length);
    p += name_length;
    *p++ = '=';
    std::memcpy(p, value, value_length + 1);
    p += value_length + 1;
    *p = 0;
    end = p;
    if (twice || 2 * (slots_used + 1) > slot_count) {
        rehash();
    } else {
        uint16_t* free_slot = probe(base + offset, name_length);
        if (holds_entry(*free_slot)) {
            twice = true; // an earlier entry of the name stays the first
        } else {
            if (*free_slot == 0) ++slots_used;
            *free_slot = static_cast<uint16_t>(offset + 1);
        }
    }
    return 0;
}

uint16_t env_segment() { return segment; }

const char* env_first() { return base; }

} // namespace names
