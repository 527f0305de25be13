// The shell's environment block. It lives in the data segment (an area of
// the simulated memory), paragraph-aligned, so that its segment can be
// handed to a child in the EXEC parameter block.
#include "names/environment.h"

#include <cstring>

#include "console/con_output.h"
#include "shell/keyword.h"
#include "shell/settings.h"
#include "shell/status.h"
#include "support/dos_exec.h"
#include "support/dos_memory.h"

namespace names {
namespace {

char* area = nullptr;
char* base = nullptr;
char* end = nullptr; // the NUL that ends the block
uint16_t segment = 0;

// Where each entry starts, in block order, so that a lookup need not measure
// every entry in front of the one it wants. The smallest entry takes two
// bytes, so the block holds at most env_room / 2 of them.
uint16_t entry_offsets[env_room / 2];
size_t entry_count = 0;

void index_entries() {
    entry_count = 0;
    for (char* p = base; *p != 0; p += std::strlen(p) + 1) {
        entry_offsets[entry_count++] = static_cast<uint16_t>(p - base);
    }
}

void fold_upper_in_place(char* text) {
    for (; *text != 0; ++text) *text = shell::fold_upper(*text);
}

// The first empty string from p. The last two bytes of the room are made
// NUL first, so that a parent entry cut by the copy ends inside the room and
// the block's end never passes it.
char* find_end(char* p) {
    base[env_room - 2] = 0;
    base[env_room - 1] = 0;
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

} // namespace

void env_init() {
    area = static_cast<char*>(dos::near_alloc(env_area_size));
    if (area == nullptr) {
        console::con_puts("HOB Internal Error:  no room for the environment");
        dos::terminate(1);
    }
    uint16_t offset = dos::near_offset(area);
    size_t skip = (16 - offset % 16) % 16;
    base = area + skip;
    segment = static_cast<uint16_t>(dos::data_segment() + dos::near_offset(base) / 16);

    uint16_t parent = 0;
    dos::far_copy_in(dos::make_far(0x2C, dos::psp_segment()), 2, &parent);
    if (parent == 0 || shell::permanent_mode()) {
        build_fresh();
    } else {
        dos::far_copy_in(dos::make_far(0, parent), env_room, base);
    }
    end = find_end(base);
    index_entries();
}

char* env_get(char* name) {
    fold_upper_in_place(name);
    size_t n = std::strlen(name);
    if (n == 0 || base == nullptr) return nullptr;
    for (size_t i = 0; i < entry_count; ++i) {
        char* entry = base + entry_offsets[i];
        if (entry[0] == name[0] && std::strncmp(entry, name, n) == 0 && entry[n] == '=') {
            return entry + n + 1;
        }
    }
    return nullptr;
}

const char* env_lookup(const char* name) {
    char copy[shell::line_size];
    if (!shell::copy_bounded(copy, sizeof copy, name)) return nullptr;
    return env_get(copy);
}

int env_set(char* name, const char* value) {
    // A name holding "=" would make an entry that reads back as another
    // variable (the text before its "=").
    if (std::strchr(name, '=') != nullptr) {
        shell::raise_status(1018);
        console::con_printf("HOB Error:  invalid variable name '%s'\n", name);
        return 1;
    }
    char* old = env_get(name);
    size_t name_length = std::strlen(name);
    size_t old_size = old ? name_length + 1 + std::strlen(old) + 1 : 0;
    bool deleting = value == nullptr || value[0] == 0;
    if (!deleting) {
        size_t used = static_cast<size_t>(end - base) - old_size;
        size_t entry = name_length + 1 + std::strlen(value) + 1;
        if (used + entry + 1 > env_room) {
            shell::raise_status(1012);
            console::con_printf("HOB Error:  no room in the environment for '%s'\n", name);
            return 1;
        }
    }
    if (old != nullptr) {
        char* start = old - name_length - 1;
        dos::move_bytes(start + old_size, start, static_cast<size_t>(end - start) - old_size + 1);
        end -= old_size;
        // The entries behind the removed one moved down by its size.
        auto removed = static_cast<uint16_t>(start - base);
        size_t kept = 0;
        for (size_t i = 0; i < entry_count; ++i) {
            uint16_t offset = entry_offsets[i];
            if (offset == removed) continue;
            entry_offsets[kept++] = offset > removed ? static_cast<uint16_t>(offset - old_size) : offset;
        }
        entry_count = kept;
    }
    if (deleting) return 0;
    char* p = end;
    entry_offsets[entry_count++] = static_cast<uint16_t>(p - base);
    std::memcpy(p, name, name_length);
    p += name_length;
    *p++ = '=';
    size_t value_length = std::strlen(value);
    std::memcpy(p, value, value_length + 1);
    p += value_length + 1;
    *p = 0;
    end = p;
    return 0;
}

uint16_t env_segment() { return segment; }

const char* env_first() { return base; }

} // namespace names
