// File specifications: split into parts with the DOS limits, build from
// parts, the bounds of every store, and the directory test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "compute/fspec.h"

using compute::fspec_build;
using compute::fspec_split;
using compute::PartStore;

namespace {

// Four caller stores, each followed by a canary that no split may touch.
struct Parts {
    // Both arrays are char, so no padding lies between them: a write to text[80] lands on the
    // first canary byte.
    struct Guarded {
        char text[80];
        char canary[8];
    };
    Guarded drive, directory, name, extension;

    // The X filling gives every store a text that no case expects. A part the split leaves unset
    // then reads as 79 X characters instead of passing for an empty one.
    Parts() {
        for (Guarded* g : {&drive, &directory, &name, &extension}) {
            std::memset(g->text, 'X', sizeof g->text);
            g->text[sizeof g->text - 1] = '\0';
            std::memcpy(g->canary, "canary!", 8);
        }
    }
    static PartStore store(Guarded& g, size_t size) { return {g.text, size}; }
    int split(const char* spec, size_t size = sizeof(Guarded::text)) {
        return fspec_split(spec, store(drive, size), store(directory, size), store(name, size),
                           store(extension, size));
    }
    bool canaries_intact() const {
        for (const Guarded* g : {&drive, &directory, &name, &extension}) {
            if (std::memcmp(g->canary, "canary!", 8) != 0) return false;
        }
        return true;
    }
};

TEST(FspecSplit, Table) {
    struct Case {
        const char* spec;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
        // A sum of bits: 8 for a drive, 4 for a directory, 2 for a name, 1 for an extension; -1
        // for a fault. So "a:main" gives 8 + 2 = 10, and "d:dir/x.c" gives 8 + 2 + 1 = 11, since a
        // forward slash does not end a directory.
        int result;
    };
    // The name ends at the first dot after the last backslash; the rest is the extension, at most
    // four characters with its dot: ".b.c" fits, ".b.cd" does not. Eight characters bound a name
    // when a dot follows it; without one, "averylongname" passes whole. A last part of "." or one
    // that starts with ".." counts as a directory and gains a backslash, while ".txt" is an
    // extension without a name. A colon makes a drive as the second character; in ":x" and "abc:x"
    // it is a fault.
    const Case cases[] = {
        {"d:\\src\\main.txt", "d:", "\\src\\", "main", ".txt", 15},
        {"a:", "a:", "", "", "", 8},
        {"readme.txt", "", "", "readme", ".txt", 3},
        {"cd..", "", "", "cd", "..", 3},
        {"\\", "", "\\", "", "", 4},
        {"..", "", "..\\", "", "", 4},
        {"d:\\src\\..", "d:", "\\src\\..\\", "", "", 12},
        {"main", "", "", "main", "", 2},
        {"averylongname", "", "", "averylongname", "", 2},
        {"averylongname.txt", "", "", "", "", -1},
        {"main.text", "", "", "main", "", -1},
        {"main.", "", "", "main", ".", 3},
        {".profile", "", "", "", "", -1},
        {".txt", "", "", "", ".txt", 1},
        {"abc:x", "", "", "", "", -1},
        {"", "", "", "", "", 0},
        // Further forms that show each rule.
        {".", "", ".\\", "", "", 4},
        {"a:.", "a:", ".\\", "", "", 12},
        {"...x", "", "...x\\", "", "", 4},
        {"\\src\\.", "", "\\src\\.\\", "", "", 4},
        {"a:\\", "a:", "\\", "", "", 12},
        {"a:main", "a:", "", "main", "", 10},
        {"a:b:c", "a:", "", "b:c", "", 10},
        {":x", "", "", "", "", -1},
        {"12345678.abc", "", "", "12345678", ".abc", 3},
        {"123456789.a", "", "", "", "", -1},
        {"a.b.c", "", "", "a", ".b.c", 3},
        {"a.b.cd", "", "", "a", "", -1},
        {"dir\\sub\\file", "", "dir\\sub\\", "file", "", 6},
        {"d:dir/x.c", "d:", "", "dir/x", ".c", 11},
    };
    for (const Case& c : cases) {
        Parts p;
        EXPECT_EQ(p.split(c.spec), c.result) << c.spec;
        EXPECT_STREQ(p.drive.text, c.drive) << c.spec;
        EXPECT_STREQ(p.directory.text, c.directory) << c.spec;
        EXPECT_STREQ(p.name.text, c.name) << c.spec;
        EXPECT_STREQ(p.extension.text, c.extension) << c.spec;
    }
}

TEST(FspecSplit, DirectoryLimitCountsAfterTheDrive) {
    std::string sixty = "\\" + std::string(59, 'd'); // 60 characters before the last backslash
    Parts p;
    EXPECT_EQ(p.split(("c:" + sixty + "\\f.c").c_str()), 15);
    EXPECT_EQ(std::string(p.directory.text), sixty + "\\");
    Parts q;
    // One more d makes 61 characters before the last backslash, which is a fault. The directory is
    // then left empty, not cut to the limit.
    EXPECT_EQ(q.split(("c:" + sixty + "d\\f.c").c_str()), -1);
    EXPECT_STREQ(q.drive.text, "c:"); // kept from before the fault
    EXPECT_STREQ(q.directory.text, "");
    EXPECT_STREQ(q.name.text, "");
}

TEST(FspecSplit, FaultsKeepThePartsBeforeThem) {
    Parts p;
    EXPECT_EQ(p.split("d:\\src\\toolongname.c"), -1);
    EXPECT_STREQ(p.drive.text, "d:");
    EXPECT_STREQ(p.directory.text, "\\src\\");
    EXPECT_STREQ(p.name.text, "");
    Parts q;
    EXPECT_EQ(q.split("d:\\src\\main.text"), -1);
    EXPECT_STREQ(q.name.text, "main");
    EXPECT_STREQ(q.extension.text, "");
}

TEST(FspecSplit, OmittedPartsAndTheResultStayTheSame) {
    char name[16] = "old";
    // An empty {} stands for a part the caller does not want. The result still tells what the
    // specification holds, so it is 15 with one store given.
    EXPECT_EQ(fspec_split("d:\\src\\main.txt", {}, {}, {name, sizeof name}, {}), 15);
    EXPECT_STREQ(name, "main");
    EXPECT_EQ(fspec_split("readme.txt", {}, {}, {}, {}), 3);
    EXPECT_EQ(fspec_split(nullptr, {}, {}, {name, sizeof name}, {}), 0);
    EXPECT_STREQ(name, "");
}

TEST(FspecSplit, PartsLongerThanTheirStoresAreCut) {
    std::string long_name(300, 'n');
    Parts p;
    // No dot follows, so the eight-character limit does not apply and 300 characters are no fault.
    // The store of 9 takes 8 and a terminator, and the result stays 2.
    EXPECT_EQ(p.split(long_name.c_str(), 9), 2);
    EXPECT_EQ(std::string(p.name.text), std::string(8, 'n'));
    EXPECT_TRUE(p.canaries_intact());

    // A dot directory has no length limit; its backslash is the first to go.
    std::string dots = ".." + std::string(100, 'x');
    Parts q;
    EXPECT_EQ(q.split(dots.c_str(), 80), 4);
    EXPECT_EQ(std::string(q.directory.text), dots.substr(0, 79));
    EXPECT_TRUE(q.canaries_intact());
    Parts r;
    // With its added backslash the directory has 8 characters and needs 9 bytes. A store of 8
    // loses just that backslash.
    EXPECT_EQ(r.split("d:\\src\\..", 8), 12);
    EXPECT_STREQ(r.directory.text, "\\src\\..");

    // Stores of one byte hold the empty text; stores of none are not touched.
    Parts s;
    EXPECT_EQ(s.split("d:\\src\\main.txt", 1), 15);
    EXPECT_STREQ(s.drive.text, "");
    EXPECT_STREQ(s.extension.text, "");
    Parts t;
    EXPECT_EQ(t.split("d:\\src\\main.txt", 0), 15);
    // The first X is still there, so not even a terminator was written to a store of size 0.
    EXPECT_EQ(t.drive.text[0], 'X');
    EXPECT_TRUE(t.canaries_intact());
}

TEST(FspecBuild, Table) {
    struct Case {
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
        const char* result;
    };
    // A drive of "d" or "d:" gives "d:". A backslash is put after the directory when a name or
    // extension follows and none is there yet, so "\src" alone stays as it is. An extension gets a
    // dot unless it starts with one. Null parts count as empty.
    const Case cases[] = {
        {"d", "\\src", "main", "txt", "d:\\src\\main.txt"},
        {"", "d:\\tools", "macros", ".hob", "d:\\tools\\macros.hob"},
        {"d:", "\\", "", "", "d:\\"},
        {"", "", "main", "", "main"},
        {"", "\\src", "", "txt", "\\src\\.txt"},
        // Further forms that show each rule.
        {"", "", "", "", ""},
        {"d", "", "", "", "d:"},
        {"", "\\src", "", "", "\\src"},
        {"", "\\src\\", "main", "", "\\src\\main"},
        {"", "", "", ".c", ".c"},
        {"", "", "a", ".", "a."},
        {nullptr, nullptr, "main", nullptr, "main"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(fspec_build(c.drive, c.directory, c.name, c.extension), c.result)
            << (c.name ? c.name : "") << " in " << (c.directory ? c.directory : "");
        EXPECT_EQ(compute::fspec_build_fits(), 1);
    }
}

TEST(FspecBuild, ResultThatDoesNotFitIsCutAndSaysSo) {
    std::string directory = "\\" + std::string(60, 'd');
    // "c:", 61 characters of directory, a backslash and "macros.hob": 74.
    const char* built = fspec_build("c", directory.c_str(), "macros", ".hob");
    std::string expected = "c:" + directory + "\\macros.hob";
    // With 65 characters as the most that fit, 9 of the 74 are lost: the drive, directory and
    // backslash take 64, so the text ends in the "m" of "macros".
    EXPECT_EQ(std::string(built), expected.substr(0, compute::fspec_result_size - 1));
    EXPECT_EQ(compute::fspec_build_fits(), 0);

    // Exactly 65 characters fit.
    std::string name(65, 'n');
    EXPECT_EQ(std::string(fspec_build("", "", name.c_str(), "")), name);
    EXPECT_EQ(compute::fspec_build_fits(), 1);

    std::string huge(1000, 'x');
    built = fspec_build(huge.c_str(), huge.c_str(), huge.c_str(), huge.c_str());
    EXPECT_EQ(std::strlen(built), compute::fspec_result_size - 1);
    EXPECT_EQ(compute::fspec_build_fits(), 0);
    // The next call starts afresh.
    EXPECT_STREQ(fspec_build("a", "", "", ""), "a:");
    EXPECT_EQ(compute::fspec_build_fits(), 1);
}

// A scratch directory holding one file, removed afterwards.
class IsDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array, and directory is set after the call.
        char pattern[] = "/tmp/hob_fspec_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        file = directory + "/plain.txt";
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("text\n", f);
        std::fclose(f);
    }
    void TearDown() override {
        // The file goes first because rmdir removes only an empty directory.
        std::remove(file.c_str());
        rmdir(directory.c_str());
    }
    std::string directory, file;
};

TEST_F(IsDirectory, OnlyAnExistingDirectoryIs) {
    EXPECT_EQ(compute::is_directory(directory.c_str()), 1);
    EXPECT_EQ(compute::is_directory(file.c_str()), 0);
    EXPECT_EQ(compute::is_directory((directory + "/missing").c_str()), 0);
    EXPECT_EQ(compute::is_directory((file + "/below").c_str()), 0);
    EXPECT_EQ(compute::is_directory(""), 0);
    EXPECT_EQ(compute::is_directory(nullptr), 0);
}

} // namespace
