// Simulated conventional memory: the 1 MiB image, far access, the layout DOS
// leaves for a program it has just started, and the near heap of the shell's
// data segment.
//
//   52h list_of_lists
//
// Layout (segments, paragraphs of 16 bytes):
//   0100:0024  word: first control block's segment (list of lists at 0100:0026)
//   0600       'M' owner 0008  DOS's system data
//   06C0       'M' owner 0008  DOS's device and buffer area
//   0700       'M' owner PSP   parent environment (free when there is none)
//   0791       'M' owner PSP   the shell's program: PSP, code, data segment
//   1FA2       'Z' owner 0     free up to A000 (640 KiB)
// A parent environment longer than the 2,304 bytes at 0700 (up to DOS's
// 32,768 and the program's path) takes a block of its size at 1FA2 instead,
// above the program, and the block at 0700 is free; the free rest follows it.
// The segments of the program never move, so data_segment() and near_alloc
// work before memory_init has run (a unit test that needs no parent
// environment).
#include "support/dos_memory.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "support/dos_internal.h"
#include "support/dos_parent_env.h"

namespace dos {
namespace {

constexpr uint32_t image_size = 0x100000;
alignas(4096) uint8_t image[image_size]; // zero at start; untouched pages cost nothing
bool image_written = false;

constexpr uint16_t dos_owner = 0x0008;
constexpr uint16_t kernel_segment = 0x0100;
constexpr uint16_t lol_offset = 0x0026;
constexpr uint16_t first_mcb = 0x0600;
constexpr uint16_t system_paras = 0x00BF;
constexpr uint16_t devices_mcb = first_mcb + system_paras + 1;
constexpr uint16_t devices_paras = 0x003F;
constexpr uint16_t env_mcb = devices_mcb + devices_paras + 1;
constexpr uint16_t env_paras = 0x0090; // 2,304 bytes: the environment, a word, the path
constexpr uint16_t program_mcb = env_mcb + env_paras + 1;
constexpr uint16_t psp = program_mcb + 1;
constexpr uint16_t code_paras = 0x0800;
constexpr uint16_t data_paras = 0x1000; // a full 64 KiB segment
constexpr uint16_t code_segment = psp + 0x10;
constexpr uint16_t data_seg = code_segment + code_paras;
constexpr uint16_t program_paras = 0x10 + code_paras + data_paras;
constexpr uint16_t last_mcb = psp + program_paras;
constexpr uint16_t memory_top = 0xA000;
static_assert(env_mcb == 0x0700 && program_mcb == 0x0791 && last_mcb == 0x1FA2);
static_assert(last_mcb < memory_top);
// A program path longer than this is not stored behind the environment.
constexpr size_t max_program_path = 255;
// The largest environment block: DOS's limit, the word and the path.
static_assert(last_mcb + 1 + (parent_env_limit + 2 + max_program_path + 1 + 15) / 16 + 1 <
              memory_top);

// The host variables left out of the parent environment for want of room.
std::vector<std::string> left_out_names;

constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
    return static_cast<uint32_t>(segment) * 16 + offset;
}
uint32_t linear(uint32_t far_address) {
    return linear(static_cast<uint16_t>(far_address >> 16), static_cast<uint16_t>(far_address));
}

void poke(uint32_t at, uint8_t value) {
    if (at < image_size) image[at] = value;
}
void poke16(uint32_t at, uint16_t value) {
    poke(at, static_cast<uint8_t>(value));
    poke(at + 1, static_cast<uint8_t>(value >> 8));
}
void poke_text(uint32_t at, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) poke(at + static_cast<uint32_t>(i), text[i]);
}

void write_mcb(uint16_t segment, char signature, uint16_t owner, uint16_t size_paras) {
    uint32_t at = linear(segment, 0);
    poke(at, static_cast<uint8_t>(signature));
    poke16(at + 1, owner);
    poke16(at + 3, size_paras);
}

// The list of lists with the fields a program may look at: the first control
// block in front of it, and the NUL device header at offset 22h.
void write_list_of_lists() {
    uint32_t lol = linear(kernel_segment, lol_offset);
    poke16(lol - 2, first_mcb);
    poke16(lol + 0x22, 0xFFFF); // next device: none
    poke16(lol + 0x24, 0xFFFF);
    poke16(lol + 0x26, 0x8004); // character device, NUL
    poke_text(lol + 0x2C, "NUL     ");
}

// An unopened FCB as DOS fills it from one command-line argument: drive byte
// (0 = default), name and extension upper-cased and blank-padded, '*' filling
// its field with '?'. Parsing stops at the first character DOS does not allow.
void write_fcb(uint32_t at, const char* argument) {
    char field[11];
    std::memset(field, ' ', sizeof field);
    uint8_t drive = 0;
    const char* p = argument ? argument : "";
    if (std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        drive = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(p[0])) - 'A' + 1);
        p += 2;
    }
    auto ends_name = [](char ch) {
        return static_cast<unsigned char>(ch) <= ' ' || std::strchr(".\"/\\[]:|<>+=;,", ch);
    };
    auto fill = [&](size_t start, size_t width) {
        size_t i = 0;
        for (; !ends_name(*p); ++p) {
            if (*p == '*') {
                for (; i < width; ++i) field[start + i] = '?';
            } else if (i < width) {
                field[start + i++] =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
            }
        }
    };
    fill(0, 8);
    if (*p == '.') {
        ++p;
        fill(8, 3);
    }
    poke(at, drive);
    poke_text(at + 1, std::string_view(field, sizeof field));
}

// The command tail at 80h as DOS builds it from the command line: a count,
// the arguments each behind one blank, a CR; at most 126 characters.
void write_command_tail(uint32_t at, int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        tail.push_back(' ');
        tail.append(argv[i]);
    }
    if (tail.size() > 126) tail.resize(126);
    poke(at, static_cast<uint8_t>(tail.size()));
    poke_text(at + 1, tail);
    poke(at + 1 + static_cast<uint32_t>(tail.size()), '\r');
}

void write_psp(int argc, char** argv, uint16_t environment) {
    uint32_t at = linear(psp, 0);
    poke(at + 0x00, 0xCD); // INT 20h
    poke(at + 0x01, 0x20);
    poke16(at + 0x02, memory_top);
    poke16(at + 0x16, psp); // parent: the shell is its own root
    const uint8_t handles[5] = {1, 1, 1, 0, 2};
    for (uint32_t i = 0; i < 20; ++i) poke(at + 0x18 + i, i < 5 ? handles[i] : 0xFF);
    poke16(at + 0x2C, environment);
    poke16(at + 0x32, 20);
    poke16(at + 0x34, 0x0018);
    poke16(at + 0x36, psp);
    poke(at + 0x50, 0xCD); // INT 21h, RETF
    poke(at + 0x51, 0x21);
    poke(at + 0x52, 0xCB);
    write_fcb(at + 0x5C, argc > 1 && argv ? argv[1] : nullptr);
    write_fcb(at + 0x6C, argc > 2 && argv ? argv[2] : nullptr);
    write_command_tail(at + 0x80, argc, argv);
}

// The parent environment, then as DOS 3 does a word 1 and the program's path
// when they fit in the block. A block that fits at 0700 goes there, as
// before; a longer one gets a block of its own size above the program.
// Returns the segment of the environment.
uint16_t write_environment(const char* const* envp, const char* program_path) {
    std::string block = build_parent_environment(envp, parent_env_limit, &left_out_names);
    std::string_view path = program_path ? program_path : "";
    if (path.size() > max_program_path) path = {};
    size_t low_room = static_cast<size_t>(env_paras) * 16;
    uint16_t mcb = env_mcb;
    size_t room = low_room;
    if (block.size() > low_room) {
        size_t need = block.size() + (path.empty() ? 0 : 2 + path.size() + 1);
        auto paras = static_cast<uint16_t>((need + 15) / 16);
        mcb = last_mcb;
        room = static_cast<size_t>(paras) * 16;
        write_mcb(env_mcb, 'M', 0, env_paras);
        write_mcb(last_mcb, 'M', psp, paras);
        uint16_t rest = last_mcb + paras + 1;
        write_mcb(rest, 'Z', 0, static_cast<uint16_t>(memory_top - rest - 1));
    }
    uint32_t at = linear(mcb + 1, 0);
    poke_text(at, block);
    if (!path.empty() && block.size() + 2 + path.size() + 1 <= room) {
        poke16(at + static_cast<uint32_t>(block.size()), 1);
        poke_text(at + static_cast<uint32_t>(block.size()) + 2, path);
    }
    return static_cast<uint16_t>(mcb + 1);
}

// ---- Near heap ----------------------------------------------------------
// Blocks of the data segment, kept in a table beside the image (so that a
// block written past its end cannot damage the bookkeeping). The table covers
// the heap area without gaps, in address order; sizes are whole paragraphs.
constexpr uint32_t heap_start = 0x0100; // offsets below it stay the segment's own
constexpr uint32_t heap_end = 0x10000;
constexpr size_t max_blocks = 256;

struct NearBlock {
    uint32_t offset;
    uint32_t size;
    bool used;
};
NearBlock blocks[max_blocks];
size_t block_count = 0;

void near_heap_reset() {
    blocks[0] = {heap_start, heap_end - heap_start, false};
    block_count = 1;
}

uint8_t* data_base() {
    return image + linear(data_seg, 0);
}

void remove_block(size_t index) {
    std::memmove(&blocks[index], &blocks[index + 1], (block_count - index - 1) * sizeof blocks[0]);
    --block_count;
}

} // namespace

uint32_t make_far(uint16_t offset, uint16_t segment) {
    return static_cast<uint32_t>(segment) << 16 | offset;
}

uint8_t far_peek8(uint32_t far_address) {
    uint32_t at = linear(far_address);
    return at < image_size ? image[at] : 0;
}

uint16_t far_peek16(uint32_t far_address) {
    uint32_t at = linear(far_address);
    uint8_t low = at < image_size ? image[at] : 0;
    uint8_t high = at + 1 < image_size ? image[at + 1] : 0;
    return static_cast<uint16_t>(low | high << 8);
}

void far_poke8(uint32_t far_address, uint8_t value) {
    poke(linear(far_address), value);
}
void far_poke16(uint32_t far_address, uint16_t value) {
    poke16(linear(far_address), value);
}

void far_copy_in(uint32_t far_source, size_t count, void* destination) {
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t at = linear(far_source);
    size_t inside = at < image_size ? image_size - at : 0;
    size_t copied = count < inside ? count : inside;
    // memmove: the destination may itself lie in the image (the near heap).
    if (copied > 0) std::memmove(out, image + at, copied);
    if (count > copied) std::memset(out + copied, 0, count - copied);
}

void move_bytes(const void* source, void* destination, size_t count) {
    std::memmove(destination, source, count);
}

uint16_t data_segment() {
    return data_seg;
}
uint16_t psp_segment() {
    return psp;
}
uint32_t list_of_lists() {
    return make_far(lol_offset, kernel_segment);
}

void* near_alloc(size_t size) {
    if (block_count == 0) near_heap_reset();
    if (internal::fault_hit(Fault::NearAlloc)) return nullptr;
    if (size > heap_end - heap_start) return nullptr;
    uint32_t need = static_cast<uint32_t>((size + 15) / 16 * 16);
    if (need == 0) need = 16;
    for (size_t i = 0; i < block_count; ++i) {
        NearBlock& block = blocks[i];
        if (block.used || block.size < need) continue;
        if (block.size > need && block_count < max_blocks) {
            std::memmove(&blocks[i + 2], &blocks[i + 1], (block_count - i - 1) * sizeof blocks[0]);
            blocks[i + 1] = {block.offset + need, block.size - need, false};
            ++block_count;
            block.size = need;
        }
        block.used = true;
        uint8_t* start = data_base() + block.offset;
        std::memset(start, 0, block.size);
        return start;
    }
    return nullptr;
}

void near_free(void* block) {
    if (!block) return;
    auto* at = static_cast<uint8_t*>(block);
    if (at < data_base() || at >= data_base() + heap_end) return;
    uint32_t offset = static_cast<uint32_t>(at - data_base());
    for (size_t i = 0; i < block_count; ++i) {
        if (blocks[i].offset != offset || !blocks[i].used) continue;
        blocks[i].used = false;
        if (i + 1 < block_count && !blocks[i + 1].used) {
            blocks[i].size += blocks[i + 1].size;
            remove_block(i + 1);
        }
        if (i > 0 && !blocks[i - 1].used) {
            blocks[i - 1].size += blocks[i].size;
            remove_block(i);
        }
        return;
    }
}

const std::vector<std::string>& parent_env_left_out() {
    return left_out_names;
}

uint16_t near_offset(const void* block) {
    auto* at = static_cast<const uint8_t*>(block);
    if (!at || at < data_base() || at >= data_base() + heap_end) return 0;
    return static_cast<uint16_t>(at - data_base());
}

void near_reset() {
    near_heap_reset();
}

namespace internal {

// Lays the image out afresh from the program's arguments and environment and,
// in a build made for testing, arms the test seams found there. A second
// call (a test fixture) first clears what the first one wrote.
void memory_init(int argc, char** argv, char** envp) {
    if (image_written) std::memset(image, 0, image_size);
    image_written = true;
    near_heap_reset();
    fail_nth(Fault::NearAlloc, 0);
    fail_nth(Fault::HeapAlloc, 0);
    fail_nth(Fault::Open, 0);
    set_heap_limit(0);
    bool without_parent_env = false;
    arm_test_seams(envp, &without_parent_env);
    bool with_environment = !without_parent_env;

    write_list_of_lists();
    write_mcb(first_mcb, 'M', dos_owner, system_paras);
    write_mcb(devices_mcb, 'M', dos_owner, devices_paras);
    write_mcb(env_mcb, 'M', with_environment ? psp : 0, env_paras);
    write_mcb(program_mcb, 'M', psp, program_paras);
    write_mcb(last_mcb, 'Z', 0, static_cast<uint16_t>(memory_top - last_mcb - 1));
    left_out_names.clear();
    uint16_t environment = 0;
    if (with_environment) {
        environment = write_environment(envp, argc > 0 && argv ? argv[0] : nullptr);
    }
    write_psp(argc, argv, environment);
}

} // namespace internal

} // namespace dos
