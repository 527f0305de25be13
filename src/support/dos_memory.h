// Simulated conventional memory: a 1 MiB byte image laid out as DOS leaves
// it for a program it has just started.
//
//   - the memory control block chain ('M' blocks, a final 'Z' block; owner
//     word at offset 1, size in paragraphs at offset 3);
//   - the DOS list of lists (52h), whose word at offset -2 holds the first
//     control block's segment;
//   - the parent's environment in DOS format (NAME=VALUE strings, each ended
//     by NUL, then one more NUL), at most 32,768 bytes with its final NUL, in
//     a block of its own size;
//   - the shell's program segment prefix (environment segment word at 2Ch,
//     FCB areas at 5Ch and 6Ch, command tail at 80h);
//   - the shell's data segment, from which near_alloc hands out blocks (the
//     environment block and the EXEC command tails live there, so that a
//     child's environment and tail can be read back by segment).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dos {

// A far address: offset in the low word, segment in the high word.
uint32_t make_far(uint16_t offset, uint16_t segment);

uint8_t far_peek8(uint32_t far_address);
uint16_t far_peek16(uint32_t far_address);

// Copies count bytes from any segment into the shell's own memory
// (16-bit words first, then a last odd byte). Reads past the end of the
// 1 MiB image give zero bytes.
void far_copy_in(uint32_t far_source, size_t count, void* destination);

// Copies count bytes within the shell's memory; correct for overlapping ranges.
void move_bytes(const void* source, void* destination, size_t count);

// The shell's data segment and its program segment prefix.
uint16_t data_segment();
uint16_t psp_segment();

// A zero-filled block of the data segment, or nullptr when it has no room
// (or the test fault seam says so). near_offset gives the block's offset in
// the data segment, so make_far(near_offset(p), data_segment()) reaches it.
void* near_alloc(size_t size);
void near_free(void* block);
uint16_t near_offset(const void* block);

// The C library's heap (calloc and free) for the shell's records: macro
// records and texts, installed names, the logical-name table. Zero-filled;
// nullptr when the heap refuses (or the test fault seam says so).
void* heap_alloc(size_t size);
void heap_free(void* block);

// The names of the host's variables that did not fit in the parent
// environment (DOS's 32,768 bytes), in the order they were met; empty when
// every one fitted.
const std::vector<std::string>& parent_env_left_out();

// 52h: far pointer into DOS's tables; the word at -2 is the first control
// block's segment.
uint32_t list_of_lists();

// ---- Test seams ---------------------------------------------------------
// Fault injection: the nth call from now (1 = the next) of the kind fails;
// 0 disarms. In a build made for testing also armed at start from
// HOB_TEST_FAULT, e.g. "open:2,heap:1". A heap limit (HOB_TEST_HEAP_LIMIT in
// such a build) refuses every heap_alloc above it.
enum class Fault { NearAlloc, HeapAlloc, Open };
void fail_nth(Fault kind, int n);
// Arms faults from a HOB_TEST_FAULT text: items "kind:n" ("open", "heap",
// "near") separated by commas; malformed items are ignored; nullptr arms none.
void arm_faults(const char* text);
void set_heap_limit(size_t bytes); // 0 = no limit
// Frees every near_alloc block at once (a test's clean start).
void near_reset();
void far_poke8(uint32_t far_address, uint8_t value);
void far_poke16(uint32_t far_address, uint16_t value);

} // namespace dos
