// The macro file index: the headers of one state of one macro file, found
// by scanning the file in blocks, and a hash of their folded names.
//
// The scan keeps the reader's rules without reading line by line. While the
// reader searches, it takes the text in pieces of at most 999 characters
// (a CR before a LF dropped, the text ended at the first control-Z), so the
// pieces of a line start at the line's start and every 999 characters after
// it, the CR of a line's final CR LF counting as nothing. A header is a piece
// that begins with 01h; the scan finds the 01h bytes with memchr, keeps the
// start of the line each lies in, and takes one for a header only where a
// piece starts. A header that is 01h alone on its line has its name on the
// next piece, which is then no header itself. The first header of a name
// wins; names of more than 8 characters, or holding a NUL, are never looked
// for, and are not kept.
//
// The records and the hash come from the C library, outside the heap seams
// that count the shell's own records; without memory for them the plain
// reader does the lookup.
#include "macro/macro_index.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "macro/macro_file.h"
#include "macro/macro_key.h"
#include "macro/macro_store.h"
#include "shell/keyword.h"

namespace macro {
namespace {

constexpr char header_mark = 0x01;
constexpr char control_z = 0x1A;
// The reader's pieces while it searches: its buffer less the terminator.
constexpr size_t piece_max = buffer_size - 1;
constexpr size_t block_size = 64 * 1024;
// What a header needs in the block: its piece and its name's, each at most
// 999 characters and a CR before the LF, and the byte looked at after a CR.
constexpr size_t header_reach = 2 * (piece_max + 1) + 1;
static_assert(block_size > 2 * header_reach);

using Key = NameKey;
static_assert(name_size - 1 == sizeof(Key));

// The bytes of a name inside the block, which has room behind its end: the
// eight bytes are taken whole and those past the name cleared. False when
// the name holds a NUL (no such name is ever looked for).
bool name_in_block(const char* name, size_t length, uint64_t* raw) {
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t high = 0x8080808080808080u;
    uint64_t x;
    std::memcpy(&x, name, sizeof x);
    uint64_t mask = length < sizeof x ? (uint64_t{1} << (8 * length)) - 1 : ~uint64_t{0};
    // The lowest flag of a zero byte is always a true one.
    if (((x - ones) & ~x & high & mask) != 0) return false;
    *raw = x & mask;
    return true;
}

// Whether the name with these bytes has key: bytes that differ in more than
// the bit that tells a letter's case rule it out at once.
inline bool same_key(uint64_t raw, Key key) {
    constexpr uint64_t case_bits = 0x2020202020202020u;
    return ((raw ^ key) & ~case_bits) == 0 && fold_key(raw) == key;
}

// Files up to 4 GiB are indexed: an entry keeps the offset of the body in
// 32 bits. The name is kept as the file writes it (its key is folded from
// it when needed), so that an entry takes 12 bytes: the entries of a large
// file are the most memory a lookup touches.
constexpr uint64_t largest_file = UINT32_MAX;

struct Entry {
    uint32_t low;  // the name's first four bytes
    uint32_t high; // and its last four
    uint32_t body;
};
static_assert(sizeof(Entry) == 12);

inline uint64_t raw_of(const Entry& entry) { return uint64_t{entry.high} << 32 | entry.low; }

// The name as the file writes it.
std::string name_of(const Entry& entry) {
    char name[sizeof(Key)];
    uint64_t raw = raw_of(entry);
    std::memcpy(name, &raw, sizeof name);
    return std::string(name, strnlen(name, sizeof name));
}

struct Index {
    bool in_use = false;
    bool trusted = false; // the stamp was settled when the scan began
    dos::FileStamp stamp;
    // The scan so far: every byte before next is scanned, line_start is
    // where the line holding next begins, complete says the text has ended.
    uint64_t next = 0;
    uint64_t line_start = 0;
    bool complete = false;
    // The headers in the order of the file; those from hashed on are not in
    // the slots yet (a scan only collects them: a start-up that looks for
    // one name need not hash them all).
    Entry* entries = nullptr;
    size_t count = 0;
    size_t room = 0;
    size_t hashed = 0;
    // A slot: the entry's number + 1; 0 for a free slot.
    uint32_t* slots = nullptr;
    size_t slot_count = 0; // a power of two
};

Index index;
// With room behind its end for the bytes that a search for a line feed or
// a key reads at once.
char block[block_size + 16];

inline uint32_t hash_of(Key key) {
    return static_cast<uint32_t>(((key ^ (key >> 29)) * 0x9E3779B97F4A7C15u) >> 32);
}

// The slot of key, or the free slot where it would go.
uint32_t* probe(Key key, uint32_t hash) {
    size_t mask = index.slot_count - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        uint32_t slot = index.slots[i];
        if (slot == 0 || same_key(raw_of(index.entries[slot - 1]), key)) return &index.slots[i];
    }
}

// Slots for every entry, twice as many as entries at least; false without
// memory.
bool grow_slots(size_t entries) {
    if (2 * entries <= index.slot_count) return true;
    size_t count = index.slot_count == 0 ? 1024 : index.slot_count;
    while (count < 2 * entries) count *= 2;
    auto* slots = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
    if (slots == nullptr) return false;
    std::free(index.slots);
    index.slots = slots;
    index.slot_count = count;
    index.hashed = 0;
    return true;
}

// Puts the entries collected since the last time into the slots, where a
// later entry of a key already there is not put. The slot of an entry a
// few places on is fetched ahead, since the slots are visited at random.
bool hash_pending() {
    if (index.hashed == index.count) return true;
    if (!grow_slots(index.count)) return false;
    constexpr size_t ahead = 8;
    size_t mask = index.slot_count - 1;
    for (; index.hashed < index.count; ++index.hashed) {
        if (index.hashed + ahead < index.count) {
            Key later = fold_key(raw_of(index.entries[index.hashed + ahead]));
            __builtin_prefetch(&index.slots[hash_of(later) & mask]);
        }
        Key key = fold_key(raw_of(index.entries[index.hashed]));
        uint32_t* slot = probe(key, hash_of(key));
        if (*slot == 0) *slot = static_cast<uint32_t>(index.hashed + 1);
    }
    return true;
}

// The first entry of key, or null.
const Entry* find_entry(Key key) {
    if (index.slot_count == 0) return nullptr;
    uint32_t slot = *probe(key, hash_of(key));
    return slot != 0 ? &index.entries[slot - 1] : nullptr;
}

// A header's name (its bytes), in the order of the file, and where its body
// begins. False without memory.
bool add_entry(uint64_t raw, uint64_t body) {
    if (index.count == index.room) {
        if (index.room >= UINT32_MAX / 2) return false; // a slot holds a 32-bit number
        // Room at first for a header every 128 bytes of the file: one
        // block of memory for most files, whose pages are touched only as
        // far as the entries go.
        size_t first_room = index.stamp.size / 128 > 1024 ? index.stamp.size / 128 : 1024;
        if (first_room > UINT32_MAX / 4) first_room = UINT32_MAX / 4;
        size_t room = index.room == 0 ? first_room : 2 * index.room;
        auto* grown = static_cast<Entry*>(std::realloc(index.entries, room * sizeof(Entry)));
        if (grown == nullptr) return false;
        index.entries = grown;
        index.room = room;
    }
    Entry& entry = index.entries[index.count++];
    entry.low = static_cast<uint32_t>(raw);
    entry.high = static_cast<uint32_t>(raw >> 32);
    entry.body = static_cast<uint32_t>(body);
    return true;
}

void start_index(const dos::FileStamp& stamp) {
    index.in_use = true;
    index.stamp = stamp;
    index.trusted = stamp.settled;
    index.next = 0;
    index.line_start = 0;
    index.complete = false;
    index.count = 0;
    index.hashed = 0;
    if (index.slots != nullptr) std::memset(index.slots, 0, index.slot_count * sizeof(uint32_t));
}

// Header and name lines are short: a look at the first 16 bytes, eight at
// a time, finds most line ends sooner than a call would. The first line
// feed among the n bytes at p, if it lies in the first 16; the block has
// room to read them.
constexpr size_t near_bytes = 16;
static_assert(sizeof block - block_size >= near_bytes && near_bytes >= sizeof(Key));

inline __attribute__((always_inline)) const char* near_line_feed(const char* p, size_t n) {
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t high = 0x8080808080808080u;
    for (size_t at = 0; at < near_bytes && at < n; at += 8) {
        uint64_t x;
        std::memcpy(&x, p + at, sizeof x);
        uint64_t v = x ^ ('\n' * ones);
        uint64_t zero = (v - ones) & ~v & high; // the lowest flag is the first line feed
        if (zero != 0) {
            size_t i = at + static_cast<size_t>(__builtin_ctzll(zero)) / 8;
            return i < n ? p + i : nullptr;
        }
    }
    return nullptr;
}

// A piece the reader takes while it searches: at most 999 characters, up to
// and with a line feed (a CR before it dropped with it). Its characters but
// that line feed are the bytes from start on as the file has them.
struct Piece {
    size_t size = 0;        // its characters without the line feed
    bool line_end = false;  // it ends its line
    size_t next = 0;        // where the next piece starts
};

// The piece at text[from], of the length bytes of the text.
inline __attribute__((always_inline)) Piece piece_at(const char* text, size_t length, size_t from) {
    size_t window = length - from < piece_max + 1 ? length - from : piece_max + 1;
    Piece piece;
    const char* start = text + from;
    const char* found = near_line_feed(start, window);
    if (found == nullptr && window > near_bytes) {
        found = static_cast<const char*>(std::memchr(start + near_bytes, '\n', window - near_bytes));
    }
    if (found != nullptr) {
        size_t lf = static_cast<size_t>(found - start);
        size_t cr = lf > 0 && text[from + lf - 1] == '\r' ? 1 : 0;
        if (lf + 1 - cr <= piece_max) {
            piece.size = lf - cr;
            piece.line_end = true;
            piece.next = from + lf + 1;
            return piece;
        }
    }
    // No line end within 999 characters: the piece is cut there, or the
    // text ends first.
    piece.size = window < piece_max ? window : piece_max;
    piece.next = from + piece.size;
    return piece;
}

// Header and name lines are short: a line whose line feed comes within its
// first 16 bytes is taken at once. Its length with the line feed, its
// characters without the line feed (and a CR before it) in size; 0 when the
// line feed is not among the first 16 of the n bytes at p. The block has
// room to read 16 bytes from any place in it.
inline __attribute__((always_inline)) size_t short_line(const char* p, size_t n, size_t* size) {
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t high = 0x8080808080808080u;
    uint64_t a, b;
    std::memcpy(&a, p, sizeof a);
    std::memcpy(&b, p + sizeof a, sizeof b);
    a ^= '\n' * ones;
    b ^= '\n' * ones;
    // The lowest flag of each is a true line feed.
    uint64_t in_a = (a - ones) & ~a & high;
    uint64_t in_b = (b - ones) & ~b & high;
    size_t k; // the line feed is at p + k
    if (in_a != 0) {
        k = static_cast<size_t>(__builtin_ctzll(in_a)) / 8;
    } else if (in_b != 0) {
        k = 8 + static_cast<size_t>(__builtin_ctzll(in_b)) / 8;
    } else {
        return 0;
    }
    if (k >= n) return 0; // past the text in the block
    *size = k - (k > 0 && p[k - 1] == '\r' ? 1 : 0);
    return k + 1;
}

// The last line feed among the n bytes at text, or null. Lines are short,
// so the search from the back ends soon.
const char* last_line_feed(const char* text, size_t n) {
    while (n > 0) {
        if (text[--n] == '\n') return text + n;
    }
    return nullptr;
}

enum class Scan { Found, Missing, Stopped, Failed };

// Scans the file on from where the index stands, until the header of key
// (all of it for a null key) or the end of the text. Found gives the offset
// of the body. poll: control-C may end the scan (Stopped).
class Scanner {
  public:
    // reads: the control-C poll of the lookup, or null (no poll).
    Scanner(dos::TextFile* file, ReadPoll* reads) : file_(file), reads_(reads) {}

    Scan run(const Key* key, uint64_t* body);

  private:
    bool fill();
    bool ensure_header(uint64_t at);
    void save(uint64_t at, uint64_t line_start) {
        index.next = at;
        index.line_start = line_start;
    }
    Scan ended() {
        index.complete = true;
        return Scan::Missing;
    }

    dos::TextFile* file_;
    ReadPoll* reads_;
    uint64_t pos_ = 0; // the file offset of block[0]
    size_t used_ = 0;  // bytes in the block
    bool ended_ = false; // the block holds the end of the text
    bool failed_ = false;
};

// Reads on into the block until it is full or the text ends (the file's
// end, or its first control-Z). False on a read error or a break.
bool Scanner::fill() {
    while (!ended_ && used_ < block_size) {
        long n = dos::text_read_raw(file_, block + used_, block_size - used_);
        if (n < 0) {
            failed_ = true;
            return false;
        }
        if (n == 0) {
            ended_ = true;
            break;
        }
        auto got = static_cast<size_t>(n);
        if (const void* z = std::memchr(block + used_, control_z, got)) {
            used_ = static_cast<size_t>(static_cast<const char*>(z) - block);
            ended_ = true;
        } else {
            used_ += got;
        }
        if (reads_ != nullptr && reads_->read(got)) return false;
    }
    return true;
}

// Makes the block hold the header at offset at and its name line.
bool Scanner::ensure_header(uint64_t at) {
    if (ended_ || at + header_reach <= pos_ + used_) return true;
    size_t keep = static_cast<size_t>(pos_ + used_ - at);
    std::memmove(block, block + (at - pos_), keep);
    pos_ = at;
    used_ = keep;
    return fill();
}

Scan Scanner::run(const Key* key, uint64_t* body) {
    if (index.complete) return Scan::Missing;
    uint64_t at = index.next;
    uint64_t line_start = index.line_start;
    if (dos::text_seek(file_, at) != 0) return Scan::Failed;
    pos_ = at;
    used_ = 0;
    if (!fill()) return failed_ ? Scan::Failed : Scan::Stopped;
    uint64_t lf_from = at; // line feeds before it are counted in line_start
    for (;;) {
        size_t offset = static_cast<size_t>(at - pos_);
        const char* mark =
            static_cast<const char*>(std::memchr(block + offset, header_mark, used_ - offset));
        size_t from = static_cast<size_t>(lf_from - pos_);
        if (mark == nullptr) {
            // The line the next block goes on with starts behind the last
            // line feed of this one.
            if (const char* lf = last_line_feed(block + from, used_ - from)) {
                line_start = pos_ + static_cast<size_t>(lf - block) + 1;
            }
            at = pos_ + used_;
            save(at, line_start);
            if (ended_) return ended();
            pos_ = at;
            used_ = 0;
            lf_from = at;
            if (!fill()) return failed_ ? Scan::Failed : Scan::Stopped;
            continue;
        }
        size_t m = static_cast<size_t>(mark - block);
        at = pos_ + m;
        // The start of the 01h's line: mostly right there, behind a line
        // feed; else behind the last line feed before it, if any.
        if (m > from && block[m - 1] == '\n') {
            line_start = at;
        } else if (const char* lf = last_line_feed(block + from, m - from)) {
            line_start = pos_ + static_cast<size_t>(lf - block) + 1;
        }
        lf_from = at;
        if (at != line_start && (at - line_start) % piece_max != 0) {
            ++at; // an 01h inside a piece
            continue;
        }
        if (!ensure_header(at)) {
            save(at, line_start);
            return failed_ ? Scan::Failed : Scan::Stopped;
        }
        size_t offset_in_block = static_cast<size_t>(at - pos_);
        const char* header = block + offset_in_block;
        const char* name = header + 1;
        size_t name_length = 0;
        size_t rest = used_ - offset_in_block;
        size_t size = 0;
        size_t line = short_line(header, rest, &size);
        size_t name_line = 0;
        if (line != 0 && size == 1) {
            // 01h alone on its line: the name on the next.
            name = header + line;
            name_line = short_line(name, rest - line, &name_length);
        }
        if (line != 0 && size > 1) {
            // Most headers: the name on the header's own short line.
            name_length = size - 1;
            at += line;
            line_start = at;
        } else if (name_line != 0) {
            at += line + name_line;
            line_start = at;
        } else {
            Piece first = piece_at(block, used_, offset_in_block);
            name = header + 1;
            name_length = first.size - 1;
            Piece last = first;
            if (first.size == 1 && first.line_end) {
                // The name stands alone on the next line; the text may end
                // first.
                if (first.next == used_ && ended_) {
                    save(pos_ + first.next, pos_ + first.next);
                    return ended();
                }
                line_start = pos_ + first.next;
                last = piece_at(block, used_, first.next);
                name = block + first.next;
                name_length = last.size;
            }
            at = pos_ + last.next;
            if (last.line_end) line_start = at;
        }
        lf_from = at;
        save(at, line_start);
        if (name_length > name_size - 1) continue;
        uint64_t raw;
        if (!name_in_block(name, name_length, &raw)) continue;
        if (!add_entry(raw, at)) return Scan::Failed;
        // No header before this scan has the key, so this one is its first.
        if (key != nullptr && same_key(raw, *key)) {
            *body = at;
            return Scan::Found;
        }
    }
}

// The index for the open file, afresh unless it is of this very state of
// it and was made when that state had settled; false for a pipe or device.
bool index_for(dos::TextFile* file) {
    dos::FileStamp stamp;
    if (dos::text_stamp(file, &stamp) != 0 || !stamp.regular) return false;
    if (stamp.size > largest_file) return false;
    if (!index.in_use || !index.trusted || !dos::same_stamp(index.stamp, stamp)) {
        start_index(stamp);
    }
    return true;
}

bool callable(const char* name) {
    if (name[0] == 0) return false;
    for (const char* p = name; *p != 0; ++p) {
        if (std::strchr(shell::keyword_delims, *p) != nullptr) return false;
        if (static_cast<unsigned char>(*p) < ' ') return false;
    }
    return true;
}

} // namespace

int mfind(dos::TextFile* file, const char* name, char* buffer, int limit, ReadPoll& poll) {
    size_t length = std::strlen(name);
    // The index knows the pieces of the reader's own buffer; another size
    // cuts lines elsewhere.
    if (length > name_size - 1 || limit != static_cast<int>(buffer_size) || !index_for(file)) {
        return mload(file, name, buffer, limit, poll);
    }
    Key key = name_key(name, length);
    uint64_t body = 0;
    Scan found = Scan::Failed;
    if (!hash_pending()) {
        found = Scan::Failed;
    } else if (const Entry* entry = find_entry(key)) {
        body = entry->body;
        found = Scan::Found;
    } else {
        found = Scanner(file, &poll).run(&key, &body);
    }
    switch (found) {
    case Scan::Found: break;
    case Scan::Missing:
    case Scan::Stopped: return 0;
    case Scan::Failed:
        // A read error or no memory: the plain reader from the start.
        mindex_reset();
        return dos::text_seek(file, 0) == 0 ? mload(file, name, buffer, limit, poll) : 0;
    }
    if (dos::text_seek(file, body) != 0) return 0;
    return mload_body(file, name, buffer, limit, poll);
}

void mindex_names(dos::TextFile* file, std::vector<std::string>& names) {
    if (!index_for(file)) return;
    uint64_t body = 0;
    if (Scanner(file, nullptr).run(nullptr, &body) == Scan::Failed || !hash_pending()) {
        mindex_reset();
        return;
    }
    for (size_t i = 0; i < index.count; ++i) {
        const Entry& entry = index.entries[i];
        Key key = fold_key(raw_of(entry));
        if (*probe(key, hash_of(key)) != i + 1) continue; // not the first of its name
        std::string name = name_of(entry);
        if (callable(name.c_str())) names.push_back(name);
    }
}

void mindex_reset() {
    std::free(index.entries);
    std::free(index.slots);
    index = Index();
}

} // namespace macro
