// The simulated conventional memory, seen as a DOS program sees it: the
// control block chain from the list of lists, the program segment prefix,
// the parent environment, the near heap by far pointer, and the fault seams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/dos_internal.h"
#include "support/dos_memory.h"

namespace {

using dos::far_peek16;
using dos::far_peek8;
using dos::make_far;

// Runs memory_init with the given arguments and environment.
void start(std::vector<std::string> args, std::vector<std::string> env) {
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    dos::internal::memory_init(static_cast<int>(args.size()), argv.data(), envp.data());
}

struct Block {
    uint16_t segment; // of the control block
    char signature;
    uint16_t owner;
    uint16_t size;
};

// Walks the chain as the arena command does, with a bound.
std::vector<Block> walk_chain() {
    uint32_t lol = dos::list_of_lists();
    uint16_t s = far_peek16(lol - 2);
    std::vector<Block> chain;
    for (int guard = 0; guard < 64; ++guard) {
        Block b{s, static_cast<char>(far_peek8(make_far(0, s))), far_peek16(make_far(1, s)),
                far_peek16(make_far(3, s))};
        chain.push_back(b);
        if (b.signature != 'M') break;
        s = static_cast<uint16_t>(s + b.size + 1);
    }
    return chain;
}

uint16_t env_segment() {
    return far_peek16(make_far(0x2C, dos::psp_segment()));
}

// The parent environment's entries, in order, up to its empty string.
std::vector<std::string> env_entries(size_t* block_length = nullptr) {
    std::vector<char> block(32768);
    dos::far_copy_in(make_far(0, env_segment()), block.size(), block.data());
    std::vector<std::string> entries;
    size_t at = 0;
    while (at < block.size() && block[at] != '\0') {
        size_t length = strnlen(block.data() + at, block.size() - at);
        entries.emplace_back(block.data() + at, length);
        at += length + 1;
    }
    EXPECT_LT(at, block.size()) << "the block must end inside 32,768 bytes";
    if (block_length) *block_length = at + 1;
    return entries;
}

TEST(Memory, ChainRunsFromListOfListsToZBlock) {
    start({"hob"}, {"PATH=/bin"});
    std::vector<Block> chain = walk_chain();
    ASSERT_GE(chain.size(), 4u);
    EXPECT_EQ(chain.back().signature, 'Z');
    EXPECT_EQ(chain.back().owner, 0);
    EXPECT_EQ(chain.back().segment + chain.back().size + 1, 0xA000) << "ends at 640 KiB";
    EXPECT_EQ(chain.front().owner, 0x0008);
    for (size_t i = 0; i + 1 < chain.size(); ++i) EXPECT_EQ(chain[i].signature, 'M');

    // The shell's PSP and data segment lie in a block the PSP owns, and the
    // environment block is another block of the shell's.
    uint16_t psp = dos::psp_segment();
    bool program_found = false, env_found = false;
    for (const Block& b : chain) {
        if (b.segment + 1 == psp) {
            program_found = true;
            EXPECT_EQ(b.owner, psp);
            EXPECT_GE(dos::data_segment(), psp);
            EXPECT_LE(dos::data_segment() + 0x1000u, b.segment + 1u + b.size);
        }
        if (b.segment + 1 == env_segment()) {
            env_found = true;
            EXPECT_EQ(b.owner, psp);
        }
    }
    EXPECT_TRUE(program_found);
    EXPECT_TRUE(env_found);
}

TEST(Memory, ProgramSegmentPrefix) {
    start({"hob", "-p", "b:foo.txt"}, {});
    uint16_t psp = dos::psp_segment();
    EXPECT_EQ(far_peek16(make_far(0, psp)), 0x20CD) << "INT 20h";
    // Command tail: count, the arguments each behind a blank, CR.
    std::string tail = " -p b:foo.txt";
    EXPECT_EQ(far_peek8(make_far(0x80, psp)), tail.size());
    for (size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(far_peek8(make_far(0x81 + i, psp)), tail[i]);
    EXPECT_EQ(far_peek8(make_far(0x81 + tail.size(), psp)), '\r');
    // Second FCB from the second argument: drive B, name and extension.
    char fcb[12];
    dos::far_copy_in(make_far(0x6C, psp), sizeof fcb, fcb);
    EXPECT_EQ(fcb[0], 2);
    EXPECT_EQ(std::string(fcb + 1, 11), "FOO     TXT");
}

TEST(Memory, CommandTailIsCutToFit) {
    start({"hob", std::string(200, 'x')}, {});
    uint16_t psp = dos::psp_segment();
    EXPECT_EQ(far_peek8(make_far(0x80, psp)), 126);
    EXPECT_EQ(far_peek8(make_far(0x81 + 126, psp)), '\r');
}

TEST(Memory, ParentEnvironmentOrderAndComspec) {
    start({"/usr/bin/hob"}, {"ZED=1", "PATH=/bin", "LC_ALL=C", "HOME=/h", "HOB_TEST_X=1",
                             "SHELL=/bin/zsh", "noequals", "A=2", "LC_CTYPE=x", "TERM=vt100"});
    std::vector<std::string> expected = {"COMSPEC=/bin/zsh", "PATH=/bin",      "HOME=/h",
                                         "TERM=vt100",       "SHELL=/bin/zsh", "LC_ALL=C",
                                         "LC_CTYPE=x",       "ZED=1",          "A=2"};
    size_t length = 0;
    EXPECT_EQ(env_entries(&length), expected);
    // As DOS 3 leaves it: a word 1 and the program's path behind the block.
    uint16_t seg = env_segment();
    EXPECT_EQ(far_peek16(make_far(static_cast<uint16_t>(length), seg)), 1);
    char path[16] = {};
    dos::far_copy_in(make_far(static_cast<uint16_t>(length + 2), seg), sizeof path - 1, path);
    EXPECT_STREQ(path, "/usr/bin/hob");
}

TEST(Memory, HostComspecKeptAndShellFallback) {
    start({"hob"}, {"X=1", "COMSPEC=/bin/dash"});
    EXPECT_EQ(env_entries(), (std::vector<std::string>{"COMSPEC=/bin/dash", "X=1"}));
    start({"hob"}, {"X=1"});
    EXPECT_EQ(env_entries(), (std::vector<std::string>{"COMSPEC=/bin/sh", "X=1"}));
}

TEST(Memory, LongEnvironmentLosesWholeEntriesOnly) {
    // 1,200 entries of 30 bytes: about 1,090 fit in DOS's 32,768. A 600-byte
    // entry near the end does not fit and is left out, while short ones after
    // it still fit.
    std::vector<std::string> env;
    for (int i = 0; i < 1200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "V%04d=", i);
        env.push_back(name + std::string(23, 'a' + i % 26));
    }
    env.insert(env.begin() + 1080, "BIG=" + std::string(600, 'b'));
    start({"hob"}, env);
    size_t length = 0;
    std::vector<std::string> entries = env_entries(&length);
    EXPECT_LE(length, 32768u);
    ASSERT_GT(entries.size(), 1000u);
    EXPECT_EQ(entries[0], "COMSPEC=/bin/sh");
    size_t next = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        // Each entry is a whole host entry, in host order.
        while (next < env.size() && env[next] != entries[i]) ++next;
        ASSERT_LT(next, env.size()) << "cut or foreign entry: " << entries[i];
    }
    bool big = false, after_big = false;
    for (const std::string& e : entries) {
        big |= e.substr(0, 4) == "BIG=";
        after_big |= e == env[1081];
    }
    EXPECT_FALSE(big) << "an entry that does not fit is left out whole";
    EXPECT_TRUE(after_big) << "shorter entries after it still fit";
    // Every host entry takes 30 bytes: had there been room for one more, it
    // would be there.
    EXPECT_GT(length + 30, 32768u);

    // What was left out is named, in host order, each once.
    const std::vector<std::string>& left_out = dos::parent_env_left_out();
    ASSERT_FALSE(left_out.empty());
    EXPECT_EQ(left_out[0], "BIG");
    EXPECT_EQ(left_out.size(), env.size() + 1 - entries.size());
    EXPECT_EQ(left_out.back(), "V1199");

    start({"hob"}, {"PATH=/bin"});
    EXPECT_TRUE(dos::parent_env_left_out().empty());
}

// An environment longer than the block below the program gets a block of its
// own size above it; the chain stays sound and the program does not move.
TEST(Memory, LongEnvironmentTakesABlockOfItsSize) {
    start({"/usr/bin/hob"}, {"PATH=/bin"});
    EXPECT_EQ(env_segment(), 0x0701) << "a short environment below the program";

    std::vector<std::string> env = {"PATH=/bin", "LS_COLORS=" + std::string(1753, 'c')};
    for (int i = 0; i < 8; ++i)
        env.push_back("V" + std::to_string(i) + "=" + std::string(900, 'v'));
    start({"/usr/bin/hob"}, env);
    size_t length = 0;
    std::vector<std::string> entries = env_entries(&length);
    EXPECT_EQ(entries.size(), env.size() + 1) << "every variable, and COMSPEC";
    EXPECT_GT(length, 9000u);

    std::vector<Block> chain = walk_chain();
    ASSERT_GE(chain.size(), 5u);
    EXPECT_EQ(chain.back().signature, 'Z');
    EXPECT_EQ(chain.back().segment + chain.back().size + 1, 0xA000) << "ends at 640 KiB";
    bool program_found = false, env_found = false;
    for (const Block& b : chain) {
        if (b.segment == 0x0700) {
            EXPECT_EQ(b.owner, 0) << "the short block is free";
        }
        if (b.segment + 1 == dos::psp_segment()) program_found = true;
        if (b.segment + 1 == env_segment()) {
            env_found = true;
            EXPECT_EQ(b.owner, dos::psp_segment());
            EXPECT_GT(b.segment, dos::psp_segment()) << "above the program";
            // The block holds the strings, the word 1 and the program's path.
            EXPECT_GE(b.size * 16u, length + 2 + std::strlen("/usr/bin/hob") + 1);
            EXPECT_LT(b.size * 16u, length + 2 + std::strlen("/usr/bin/hob") + 1 + 16);
        }
    }
    EXPECT_TRUE(program_found);
    EXPECT_TRUE(env_found);
    EXPECT_EQ(dos::psp_segment(), 0x0792) << "the program stays where it was";
    uint16_t seg = env_segment();
    EXPECT_EQ(far_peek16(make_far(static_cast<uint16_t>(length), seg)), 1);
    char path[16] = {};
    dos::far_copy_in(make_far(static_cast<uint16_t>(length + 2), seg), sizeof path - 1, path);
    EXPECT_STREQ(path, "/usr/bin/hob");
}

TEST(Memory, NoParentEnvironmentSeam) {
    start({"hob"}, {"HOB_TEST_NO_ENV=1", "PATH=/bin"});
    EXPECT_EQ(env_segment(), 0);
    // The chain is still sound.
    EXPECT_EQ(walk_chain().back().signature, 'Z');
}

TEST(Memory, FarCopyAndPeekPastTheImageGiveZeros) {
    start({"hob"}, {});
    dos::far_poke8(make_far(0xFFFF, 0xF000), 0x5A); // the image's last byte
    EXPECT_EQ(far_peek8(make_far(0xFFFF, 0xF000)), 0x5A);
    EXPECT_EQ(far_peek16(make_far(0xFFFF, 0xF000)), 0x005A);
    char out[4] = {1, 1, 1, 1};
    dos::far_copy_in(make_far(0xFFFF, 0xF000), sizeof out, out);
    EXPECT_EQ(out[0], 0x5A);
    EXPECT_EQ(out[1] | out[2] | out[3], 0);
    EXPECT_EQ(far_peek8(make_far(0x0100, 0xFFFF)), 0) << "above 1 MiB";
    dos::far_poke16(make_far(0x0100, 0xFFFF), 0x1234); // ignored, never written
}

TEST(Memory, MoveBytesOverlapsBothWays) {
    char up[] = "abcdef";
    dos::move_bytes(up, up + 2, 4);
    EXPECT_STREQ(up, "ababcd");
    char down[] = "abcdef";
    dos::move_bytes(down + 2, down, 4);
    EXPECT_STREQ(down, "cdefef");
}

TEST(NearHeap, BlocksAreReachableByFarPointerAndZeroFilled) {
    start({"hob"}, {});
    auto* block = static_cast<char*>(dos::near_alloc(2016));
    ASSERT_NE(block, nullptr);
    std::strcpy(block, "PATH=/bin");
    uint32_t far = make_far(dos::near_offset(block), dos::data_segment());
    char back[10];
    dos::far_copy_in(far, sizeof back, back);
    EXPECT_STREQ(back, "PATH=/bin");
    dos::far_poke8(far, 'X');
    EXPECT_EQ(block[0], 'X');

    dos::near_free(block);
    auto* again = static_cast<char*>(dos::near_alloc(2016));
    EXPECT_EQ(again, block) << "first fit reuses the freed block";
    EXPECT_EQ(again[0], 0);
    EXPECT_EQ(again[5], 0);
}

TEST(NearHeap, FullHeapGivesNullAndFreedNeighboursMerge) {
    dos::near_reset();
    void* a = dos::near_alloc(20000);
    void* b = dos::near_alloc(20000);
    void* c = dos::near_alloc(20000);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(dos::near_alloc(8000), nullptr) << "the 64 KiB segment is full";
    EXPECT_EQ(dos::near_alloc(70000), nullptr);
    dos::near_free(a);
    dos::near_free(b);
    void* big = dos::near_alloc(40000);
    EXPECT_EQ(big, a) << "two freed neighbours make one block";
    dos::near_free(nullptr);
    dos::near_free(c);
    dos::near_free(c); // a second free of the same block changes nothing
    EXPECT_EQ(dos::near_alloc(20000), c);
    dos::near_reset();
}

TEST(Faults, NthCallOfAKindFailsOnce) {
    dos::near_reset();
    dos::fail_nth(dos::Fault::NearAlloc, 2);
    EXPECT_NE(dos::near_alloc(16), nullptr);
    EXPECT_EQ(dos::near_alloc(16), nullptr);
    EXPECT_NE(dos::near_alloc(16), nullptr);
    dos::fail_nth(dos::Fault::HeapAlloc, 1);
    EXPECT_NE(dos::near_alloc(16), nullptr) << "kinds count apart";
    EXPECT_EQ(dos::heap_alloc(16), nullptr);
    void* p = dos::heap_alloc(16);
    EXPECT_NE(p, nullptr);
    dos::heap_free(p);
    dos::fail_nth(dos::Fault::HeapAlloc, 1);
    dos::fail_nth(dos::Fault::HeapAlloc, 0); // disarmed
    p = dos::heap_alloc(16);
    EXPECT_NE(p, nullptr);
    dos::heap_free(p);
}

TEST(Faults, ArmedFromTheEnvironmentAtStart) {
    start({"hob"}, {"HOB_TEST_FAULT=heap:1,near:3,bogus,open:x", "HOB_TEST_HEAP_LIMIT=100"});
    EXPECT_EQ(dos::heap_alloc(10), nullptr);
    void* p = dos::heap_alloc(100);
    EXPECT_NE(p, nullptr) << "at the limit";
    dos::heap_free(p);
    EXPECT_EQ(dos::heap_alloc(101), nullptr) << "above the limit";
    EXPECT_NE(dos::near_alloc(16), nullptr);
    EXPECT_NE(dos::near_alloc(16), nullptr);
    EXPECT_EQ(dos::near_alloc(16), nullptr);
    // A fresh start disarms everything.
    start({"hob"}, {});
    p = dos::heap_alloc(1000);
    EXPECT_NE(p, nullptr);
    dos::heap_free(p);
    auto* zeroed = static_cast<unsigned char*>(dos::heap_alloc(64));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(zeroed[i], 0);
    dos::heap_free(zeroed);
}

} // namespace
