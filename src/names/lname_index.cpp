// The index of the logical-name table: open addressing over the keys of the
// entries (each whole name, each text before a "!" of a name), every key
// pointing at the first entry of the table that has it.
//
// A slot holds the key's hash, and the key as the entry's offset from the
// table's start and the key's length: the key's text is the first length
// bytes of the entry's name, and the byte behind it tells the kind (the
// name's NUL for a whole name, its "!" for a wildcard start). The slots come
// from the C library, apart from the heap seams that count the shell's
// records; when they cannot be had, the table is walked as before.
#include "names/lname_index.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace names::lname_index {
namespace {

struct Slot {
    uint32_t hash;
    uint16_t offset;
    uint16_t length; // empty_length: a free slot
};
constexpr uint16_t empty_length = 0xFFFF;

Slot* slots = nullptr;
size_t capacity = 0; // a power of two, or 0
size_t keys = 0;
bool built = false;
// wild_starts[k]: some name has a "!" at position k.
bool wild_starts[max_word + 1];

constexpr uint64_t fnv_offset = 0xCBF29CE484222325u;
constexpr uint64_t fnv_prime = 0x100000001B3u;

inline uint64_t step(uint64_t h, char c) {
    return (h ^ static_cast<unsigned char>(c)) * fnv_prime;
}

// The key's hash from the running hash of its text, its length and kind.
inline uint32_t key_hash(uint64_t running, size_t length, char kind) {
    uint64_t h = running ^ (uint64_t{length} << 8 | static_cast<unsigned char>(kind));
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
}

// The slot of the key, or the free slot where it would go.
Slot* probe(const char* base, uint32_t hash, const char* text, size_t length, char kind) {
    size_t mask = capacity - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (slot.length == empty_length) return &slot;
        if (slot.hash == hash && slot.length == length) {
            const char* name = base + slot.offset;
            if (name[length] == kind && std::memcmp(name, text, length) == 0) return &slot;
        }
    }
}

// Keeps the first entry of a key: an entry met later never replaces it.
void insert(const char* base, const char* entry, uint64_t running, size_t length, char kind) {
    uint32_t hash = key_hash(running, length, kind);
    Slot* slot = probe(base, hash, entry, length, kind);
    if (slot->length != empty_length) return;
    slot->hash = hash;
    slot->offset = static_cast<uint16_t>(entry - base);
    slot->length = static_cast<uint16_t>(length);
    ++keys;
}

// The keys of one entry: each "!" of its name within the longest word, and
// the whole name.
void insert_entry(const char* base, const char* entry) {
    uint64_t h = fnv_offset;
    size_t k = 0;
    for (; entry[k] != 0; ++k) {
        if (entry[k] == '!' && k <= max_word) {
            insert(base, entry, h, k, '!');
            wild_starts[k] = true;
        }
        h = step(h, entry[k]);
    }
    insert(base, entry, h, k, '\0');
}

size_t keys_of(const char* entry) {
    size_t n = 1;
    for (size_t k = 0; entry[k] != 0; ++k) n += entry[k] == '!' && k <= max_word;
    return n;
}

const char* next_entry(const char* entry) {
    const char* value = entry + std::strlen(entry) + 1;
    return value + std::strlen(value) + 1;
}

} // namespace

void clear() {
    std::free(slots);
    slots = nullptr;
    capacity = 0;
    keys = 0;
    built = false;
    std::memset(wild_starts, 0, sizeof wild_starts);
}

void rebuild(const char* base, const char* end) {
    size_t wanted = 0;
    for (const char* entry = base; entry < end; entry = next_entry(entry)) wanted += keys_of(entry);
    size_t size = 64;
    while (size < 2 * wanted) size *= 2;
    keys = 0;
    built = false;
    std::memset(wild_starts, 0, sizeof wild_starts);
    if (size != capacity) {
        std::free(slots);
        slots = static_cast<Slot*>(std::malloc(size * sizeof(Slot)));
        capacity = slots != nullptr ? size : 0;
        if (slots == nullptr) return;
    }
    for (size_t i = 0; i < capacity; ++i) slots[i].length = empty_length;
    for (const char* entry = base; entry < end; entry = next_entry(entry)) insert_entry(base, entry);
    built = true;
}

void add(const char* base, const char* end, const char* entry) {
    if (!built || 2 * (keys + keys_of(entry)) > capacity) {
        rebuild(base, end);
        return;
    }
    insert_entry(base, entry);
}

bool ready() { return built; }

Match lookup(const char* base, const char* word, size_t length) {
    Match best;
    size_t best_offset = SIZE_MAX;
    uint64_t h = fnv_offset;
    for (size_t k = 0;; ++k) {
        // A wildcard start: the word's character there is not a "!" itself
        // (where it is, the walk goes on comparing that name).
        if (wild_starts[k] && (k == length || word[k] != '!')) {
            Slot* slot = probe(base, key_hash(h, k, '!'), word, k, '!');
            if (slot->length != empty_length && slot->offset < best_offset) {
                best_offset = slot->offset;
                best.tail = k;
                best.wildcard = true;
            }
        }
        if (k == length) break;
        h = step(h, word[k]);
    }
    Slot* slot = probe(base, key_hash(h, length, '\0'), word, length, '\0');
    if (slot->length != empty_length && slot->offset < best_offset) {
        best_offset = slot->offset;
        best.wildcard = false;
    }
    if (best_offset != SIZE_MAX) best.entry = base + best_offset;
    return best;
}

const char* find(const char* base, const char* name, size_t length) {
    uint64_t h = fnv_offset;
    for (size_t k = 0; k < length; ++k) h = step(h, name[k]);
    Slot* slot = probe(base, key_hash(h, length, '\0'), name, length, '\0');
    return slot->length != empty_length ? base + slot->offset : nullptr;
}

} // namespace names::lname_index
