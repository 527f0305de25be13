// doscall: register marshalling of the INT 21h functions.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/dos_break.h"
#include "support/dos_clock.h"
#include "support/dos_console.h"
#include "support/dos_memory.h"
#include "support/dos_regs.h"

namespace {

// Fills register blocks, hands them to dos::doscall and checks what comes back. The return value
// is the carry: 0 for success, 1 for failure with the DOS error code in ax; other results land in
// the block's own registers, so one block can be passed again. Captured output, fed keys and the
// break vector outlive a call, so a test that sets one puts it back before it ends. same_block
// compares blocks field by field.
bool same_block(const dos::Regs& a, const dos::Regs& b) {
    return a.fn == b.fn && a.dx == b.dx && a.al == b.al && a.cx == b.cx && a.bx == b.bx &&
           a.es == b.es && a.ax == b.ax && a.ds_dx == b.ds_dx && a.ds_si == b.ds_si &&
           a.es_bx == b.es_bx;
}

TEST(DosCall, SetVectorLeavesTheBlockAsItWasAndGetVectorReadsItBack) {
    const char marker[] = "x";
    for (uint8_t vector : {uint8_t{0x23}, uint8_t{0x1C}}) {
        dos::Regs r;
        r.fn = 0x25;
        r.al = vector;
        r.cx = 0x1234;
        r.dx = 0x5678;
        r.bx = 0x9ABC;
        r.es = 0xDEF0;
        r.ax = 0x4321;
        r.ds_dx = marker;
        // The registers set above hold nonzero values, so one that the call clears or overwrites
        // shows up in the comparison.
        dos::Regs before = r;
        EXPECT_EQ(dos::doscall(&r), 0);
        EXPECT_TRUE(same_block(r, before)) << "vector " << int(vector);

        dos::Regs get;
        get.fn = 0x35;
        get.al = vector;
        EXPECT_EQ(dos::doscall(&get), 0);
        EXPECT_EQ(get.es, 0x1234);
        EXPECT_EQ(get.bx, 0x5678);
        EXPECT_EQ(get.fn, 0x35);
    }
    // The vector is segment:offset packed in 32 bits: cx 1234h went in as the high half and dx
    // 5678h as the low half. Vector 23h is the break vector.
    EXPECT_EQ(dos::get_break_vector(), 0x12345678u);
    // The break vector belongs to the whole process; left at 1234:5678 it would still be in force
    // for later tests.
    dos::set_break_vector(dos::default_break);
}

TEST(DosCall, DisplayOutputBlockKeepsItsFunctionNumber) {
    std::string out;
    dos::capture_output(&out);
    // Built once and used for both characters: only dx changes between the calls, so the second
    // works only if the first left fn at 02h.
    static dos::Regs putc_block = [] {
        dos::Regs r;
        r.fn = 0x02;
        return r;
    }();
    for (char ch : {'A', 'B'}) {
        putc_block.dx = static_cast<uint8_t>(ch);
        EXPECT_EQ(dos::doscall(&putc_block), 0);
        EXPECT_EQ(putc_block.fn, 0x02);
        EXPECT_EQ(putc_block.al, static_cast<uint8_t>(ch));
    }
    // 02h output waits in a buffer, so it must be flushed while the capture is still in place; out
    // would otherwise lack AB.
    dos::flush_output();
    dos::capture_output(nullptr);
    EXPECT_EQ(out, "AB");
}

TEST(DosCall, EveryCallButDisplayOutputFlushesFirst) {
    std::string out;
    dos::capture_output(&out);
    dos::Regs r;
    r.fn = 0x02;
    r.dx = 'x';
    dos::doscall(&r);
    EXPECT_EQ(out, "") << "02h output is buffered";
    dos::Regs disk;
    // 19h writes nothing itself, so the x that appears can only come from the buffer.
    disk.fn = 0x19;
    dos::doscall(&disk);
    EXPECT_EQ(out, "x");
    dos::capture_output(nullptr);
}

// 40h on handle 1 adds to the console's buffer, in order with 02h; on any
// other handle the buffer is written first and then the bytes go to that
// handle at once.
TEST(DosCall, WriteHandleOnTheConsoleAndOnAFile) {
    std::string out;
    dos::capture_output(&out);
    dos::Regs putc;
    putc.fn = 0x02;
    putc.dx = 'x';
    dos::doscall(&putc);
    dos::Regs run;
    run.fn = 0x40;
    run.bx = 1;
    run.cx = 2;
    // Three characters with a count of 2: cx decides the length, not the terminating zero, so the
    // '!' must not turn up in "xyz" below.
    run.ds_dx = "yz!";
    EXPECT_EQ(dos::doscall(&run), 0);
    EXPECT_EQ(run.ax, 2);
    EXPECT_EQ(out, "") << "40h on handle 1 is buffered like 02h";

    char name[] = "/tmp/hob-write-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // The open descriptor keeps the file usable after its name is gone, and nothing stays in /tmp
    // even when an assertion ends the test early.
    unlink(name);
    dos::Regs file;
    file.fn = 0x40;
    file.bx = static_cast<uint16_t>(fd);
    file.cx = 3;
    file.ds_dx = "abc";
    EXPECT_EQ(dos::doscall(&file), 0);
    EXPECT_EQ(file.ax, 3);
    EXPECT_EQ(out, "xyz") << "the console's buffer goes first";
    char back[4] = {};
    // The write left the file position at 3, so a plain read would find the end; pread looks at
    // offset 0 whatever the position.
    EXPECT_EQ(pread(fd, back, 3, 0), 3);
    EXPECT_STREQ(back, "abc");
    close(fd);

    // bx still holds the number just closed. Nothing may open a file between the close and this
    // call, since the host would give out that number again.
    file.cx = 1;
    EXPECT_EQ(dos::doscall(&file), 1) << "a closed handle";
    EXPECT_EQ(file.ax, 6);
    dos::capture_output(nullptr);
}

// 3Fh on handle 0 reads the console as 07h does (fed keys one at a time);
// on another handle it reads the file.
TEST(DosCall, ReadHandleOnTheConsoleAndOnAFile) {
    dos::feed_input("ab");
    char buffer[8] = {};
    dos::Regs console;
    console.fn = 0x3F;
    console.bx = 0;
    // Room for eight with two keys fed, yet one call gives back one key.
    console.cx = sizeof buffer;
    console.ds_dx = buffer;
    EXPECT_EQ(dos::doscall(&console), 0);
    EXPECT_EQ(console.ax, 1);
    EXPECT_EQ(buffer[0], 'a');
    // Drops the 'b' that is still waiting; a later console read would take it first.
    dos::feed_input({});

    char name[] = "/tmp/hob-read-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    unlink(name);
    ASSERT_EQ(write(fd, "xyz", 3), 3);
    lseek(fd, 0, SEEK_SET);
    dos::Regs file;
    file.fn = 0x3F;
    file.bx = static_cast<uint16_t>(fd);
    file.cx = 2;
    file.ds_dx = buffer;
    EXPECT_EQ(dos::doscall(&file), 0);
    EXPECT_EQ(file.ax, 2);
    EXPECT_EQ(std::string(buffer, 2), "xy");
    // The same block again, cx still 2: three bytes come as 2, then 1, then 0. The end of the file
    // is a success with ax 0, not a carry.
    EXPECT_EQ(dos::doscall(&file), 0);
    EXPECT_EQ(file.ax, 1);
    EXPECT_EQ(dos::doscall(&file), 0);
    EXPECT_EQ(file.ax, 0) << "the end of the file";
    close(fd);
    EXPECT_EQ(dos::doscall(&file), 1) << "a closed handle";
    EXPECT_EQ(file.ax, 6);
}

TEST(DosCall, ChangeDirectoryReportsFailureByCarryAndAx) {
    dos::Regs r;
    r.fn = 0x3B;
    r.ds_dx = "/no-such-hob-dir/below";
    EXPECT_EQ(dos::doscall(&r), 1);
    EXPECT_EQ(r.ax, 3);
    EXPECT_EQ(r.fn, 0x3B);

    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    dos::Regs ok;
    ok.fn = 0x3B;
    ok.ds_dx = cwd;
    EXPECT_EQ(dos::doscall(&ok), 0);
}

TEST(DosCall, UnknownFunctionsFailWithInvalidFunction) {
    struct Case {
        uint8_t fn;
        uint8_t al;
    };
    // The last two are refused for their al, not their fn: 43h with al 0 succeeds in a test
    // further down.
    for (Case c : {Case{0x01, 0}, Case{0x3D, 0}, Case{0x99, 0}, Case{0x4B, 3}, Case{0x43, 1}}) {
        dos::Regs r;
        r.fn = c.fn;
        r.al = c.al;
        r.ds_dx = "x";
        EXPECT_EQ(dos::doscall(&r), 1) << std::hex << int(c.fn);
        EXPECT_EQ(r.ax, 1) << std::hex << int(c.fn);
        EXPECT_EQ(r.fn, c.fn);
    }
}

TEST(DosCall, DateTimeAndVersionRegisters) {
    dos::Regs v;
    v.fn = 0x30;
    EXPECT_EQ(dos::doscall(&v), 0);
    EXPECT_EQ(v.al, dos::dos_version_major);
    // ah is the high byte of ax, so the minor version is read by shifting; version 3.30 makes ax
    // 1E03h.
    EXPECT_EQ(v.ax >> 8, dos::dos_version_minor);

    dos::Date d = dos::get_date();
    dos::Regs date;
    date.fn = 0x2A;
    dos::doscall(&date);
    EXPECT_EQ(date.cx, d.year);
    // Month and day share dx, month in the high byte: 29 February is 021Dh.
    EXPECT_EQ(date.dx >> 8, d.month);
    EXPECT_EQ(date.dx & 0xFF, d.day);
    EXPECT_EQ(date.al, d.weekday);

    dos::Time t = dos::get_time();
    dos::Regs time;
    time.fn = 0x2C;
    dos::doscall(&time);
    EXPECT_EQ(time.cx >> 8, t.hour);
    EXPECT_EQ(time.cx & 0xFF, t.minute);
    // Seconds and hundredths move on between get_time and the call, so just their ranges are
    // checked.
    EXPECT_LE(time.dx >> 8, 59);
    EXPECT_LE(time.dx & 0xFF, 99);
}

TEST(DosCall, CurrentDirectoryFillsTheCallersBuffer) {
    char buffer[64];
    // With no zero in the buffer beforehand, the one found below must have been written by the
    // call.
    std::memset(buffer, 'Z', sizeof buffer);
    dos::Regs r;
    r.fn = 0x47;
    r.dx = 0;
    r.ds_si = buffer;
    EXPECT_EQ(dos::doscall(&r), 0);
    EXPECT_NE(std::memchr(buffer, 0, sizeof buffer), nullptr);
    EXPECT_NE(buffer[0], '\\');
}

TEST(DosCall, RenameAttributesAndListOfLists) {
    char dir[] = "/tmp/hob-call-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string a = std::string(dir) + "/a.txt", b = std::string(dir) + "/b.txt";
    close(open(a.c_str(), O_CREAT | O_WRONLY, 0644));

    // Folds carry and ax into one number, 0 for success or the DOS error. The block holds bare
    // pointers into both strings, which live until the call returns.
    auto rename = [](const std::string& from, const std::string& to) {
        dos::Regs r;
        r.fn = 0x56;
        r.ds_dx = from.c_str();
        r.es_bx = to.c_str();
        int carry = dos::doscall(&r);
        return carry ? int(r.ax) : 0;
    };
    EXPECT_EQ(rename(a, b), 0);
    struct stat st;
    EXPECT_NE(stat(a.c_str(), &st), 0);
    EXPECT_EQ(stat(b.c_str(), &st), 0);
    EXPECT_EQ(rename(a, b), 2) << "no such file";
    // The first rename took a.txt away; both names must exist for the refusal to be about the
    // target.
    close(open(a.c_str(), O_CREAT | O_WRONLY, 0644));
    EXPECT_EQ(rename(a, b), 5) << "an existing file is never replaced";

    dos::Regs attr;
    attr.fn = 0x43;
    attr.al = 0;
    attr.ds_dx = dir;
    EXPECT_EQ(dos::doscall(&attr), 0);
    EXPECT_NE(attr.cx & 0x10, 0) << "a directory";
    attr.ds_dx = "/no-such-hob-file";
    EXPECT_EQ(dos::doscall(&attr), 1);
    EXPECT_EQ(attr.ax, 2);

    dos::Regs lists;
    lists.fn = 0x52;
    EXPECT_EQ(dos::doscall(&lists), 0);
    // The address comes back in es:bx and is packed with the segment in the high half, as for the
    // break vector.
    EXPECT_EQ(uint32_t{lists.es} << 16 | lists.bx, dos::list_of_lists());

    // rmdir removes only an empty directory, so both files go first.
    unlink(a.c_str());
    unlink(b.c_str());
    rmdir(dir);
}

} // namespace
