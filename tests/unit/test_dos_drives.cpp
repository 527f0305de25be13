// Drives and paths in a temporary tree: C: and D: mapped to two host
// directories, translation, the current directory of each drive, the host
// working directory following the current drive, attributes and errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/dos_files.h"

namespace {

// Builds a small tree under /tmp for each fixture test, maps C: and D: to two of its directories
// and compares what the dos functions answer with the host paths expected. drives_reset starts the
// mapping afresh; change_dir and select_disk then alter each drive's directory, the current drive
// and the host working directory, all shared by the whole process. TearDown therefore leaves the
// tree before deleting it and maps C: to the host root. Refusals are DOS error codes: 2 for a
// file, 3 for a path, 15 for a drive.
std::string host_cwd() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// Where a fixture goes back to: the test's directory, or the root when an
// earlier test removed it.
std::string return_directory() {
    std::string here = host_cwd();
    return here.empty() ? "/" : here;
}

// A failed ASSERT returns from this function alone, which is why it must be void; the caller
// carries on with the failure recorded.
void make_file(const std::string& path) {
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    close(fd);
}

class Drives : public ::testing::Test {
  protected:
    std::string saved_cwd, base, c, d;

    void SetUp() override {
        // Must be read before drives_reset, which moves the host working directory into C:.
        saved_cwd = return_directory();
        char pattern[] = "/tmp/hob-drives-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        c = base + "/c";
        d = base + "/d";
        // Parents stand before their children, since mkdir makes one level at a time. The pair ab
        // and AB needs a host file system that tells case apart.
        for (const std::string& dir :
             {c, d, c + "/Docs", c + "/src", d + "/sub", c + "/ab", c + "/AB"}) {
            ASSERT_EQ(mkdir(dir.c_str(), 0755), 0) << dir;
        }
        make_file(c + "/Docs/Notes.TXT");
        make_file(c + "/file.txt");
        // C: is given as a bare path, further drives as a list of letter=path entries.
        dos::drives_reset(c.c_str(), ("D=" + d).c_str());
    }
    void TearDown() override {
        // Goes first: deleting the tree while standing in it would leave the process in a
        // directory that no longer exists, where getcwd fails.
        EXPECT_EQ(chdir(saved_cwd.c_str()), 0);
        dos::drives_reset("/", nullptr);
        std::string command = "rm -rf '" + base + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Gives "" for a refused name, so a test that expects a refusal reads the code through error.
    std::string translated(const char* name, int* error = nullptr) {
        std::string host;
        int result = dos::translate_path(name, host);
        if (error) *error = result;
        return result == 0 ? host : "";
    }
};

TEST_F(Drives, TranslatesNames) {
    // Gives relative names a base below the root: "..\Docs" climbs out of src and finds Docs,
    // while "c:docs/" finds nothing in src and keeps its own spelling, less the final slash.
    ASSERT_EQ(dos::change_dir("src"), 0);
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"x.txt", c + "/src/x.txt"},
        {"\\docs\\notes.txt", c + "/Docs/Notes.TXT"},
        {"\\DOCS/NOTES.TXT", c + "/Docs/Notes.TXT"},
        {"..\\Docs", c + "/Docs"},
        {"c:docs/", c + "/src/docs"},
        {"C:\\docs", c + "/Docs"},
        {"c:\\a\\..\\..\\..\\file.txt", c + "/file.txt"},
        {"\\.\\docs\\.\\new.txt", c + "/Docs/new.txt"},
        {"\\\\docs//notes.txt", c + "/Docs/Notes.TXT"},
        {"\\nope\\docs", c + "/nope/docs"},
        {"\\Ab", c + "/AB"}, // of two that differ only in case, the first in byte order
        {"\\ab", c + "/ab"}, // an exact name wins
        {"d:f", d + "/f"},
        {"D:\\SUB/./f", d + "/sub/f"},
        {"d:..\\..", d},
        {"nul", "/dev/null"},
        {"\\docs\\NUL", "/dev/null"},
    };
    for (const Case& test : cases) {
        int error = -1;
        EXPECT_EQ(translated(test.name, &error), test.expected) << test.name;
        EXPECT_EQ(error, 0) << test.name;
    }
    // A name that begins with "/" is a host path, wherever C: is mapped; its
    // components are still found without regard to case.
    EXPECT_EQ(translated((c + "/DOCS/NOTES.TXT").c_str()), c + "/Docs/Notes.TXT");
    EXPECT_EQ(translated("/bin/sh"), "/bin/sh");
    struct Refusal {
        const char* name;
        int error;
    } refusals[] = {{"q:x", 15}, {"Q:", 15}, {"", 3}, {"d:", 3}};
    // An unmapped letter is 15 whether or not a name follows; an empty name is 3, also after a
    // mapped drive.
    for (const Refusal& test : refusals) {
        int error = -1;
        translated(test.name, &error);
        EXPECT_EQ(error, test.error) << test.name;
    }
}

TEST_F(Drives, EachDriveKeepsItsDirectoryAndTheHostFollowsTheCurrentOne) {
    char buffer[64];
    // Two numberings meet in this test. current_disk and select_disk count from 0, so C: is 2 and
    // D: is 3; get_current_dir counts from 1, with 0 for the current drive, so C: is 3 and D: is
    // 4.
    EXPECT_EQ(dos::current_disk(), 2);
    EXPECT_EQ(dos::get_current_dir(0, buffer), 0);
    EXPECT_STREQ(buffer, "") << "C: starts at its root";
    EXPECT_EQ(host_cwd(), c);

    EXPECT_EQ(dos::change_dir("docs"), 0);
    EXPECT_EQ(dos::get_current_dir(0, buffer), 0);
    EXPECT_STREQ(buffer, "Docs") << "the name as it is on the host";
    EXPECT_EQ(host_cwd(), c + "/Docs");

    // Another drive's directory changes without making it current.
    EXPECT_EQ(dos::change_dir("d:sub"), 0);
    EXPECT_EQ(dos::current_disk(), 2);
    EXPECT_EQ(host_cwd(), c + "/Docs");
    EXPECT_EQ(dos::get_current_dir(4, buffer), 0);
    EXPECT_STREQ(buffer, "sub");

    dos::select_disk(3);
    EXPECT_EQ(dos::current_disk(), 3);
    EXPECT_EQ(host_cwd(), d + "/sub");
    EXPECT_EQ(dos::get_current_dir(3, buffer), 0);
    EXPECT_STREQ(buffer, "Docs") << "C: kept its directory";

    dos::select_disk(16); // Q: is not mapped: nothing happens
    // The numbers just outside A: to Z:, which are 0 to 25.
    dos::select_disk(-1);
    dos::select_disk(26);
    EXPECT_EQ(dos::current_disk(), 3);

    dos::select_disk(2);
    EXPECT_EQ(host_cwd(), c + "/Docs");
    EXPECT_EQ(dos::change_dir("\\"), 0);
    EXPECT_EQ(dos::change_dir(".."), 0) << ".. at the root stays there";
    EXPECT_EQ(dos::get_current_dir(0, buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(host_cwd(), c);
}

// A full name names the same file after the current drive and directory
// have changed.
TEST_F(Drives, FullNamesHoldAcrossDirectoryChanges) {
    ASSERT_EQ(dos::change_dir("src"), 0);
    // Gives D: a directory of its own while C: stays current, so "m.hob" builds on C:\src and
    // "d:m.hob" on D:\sub.
    ASSERT_EQ(dos::change_dir("d:sub"), 0);
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"m.hob", "C:\\src\\m.hob"},
        {"Tools\\m.hob", "C:\\src\\Tools\\m.hob"},
        {"..\\docs\\.\\m.hob", "C:\\docs\\m.hob"},
        {"\\m.hob", "C:\\m.hob"},
        {"d:m.hob", "D:\\sub\\m.hob"},
        {"D:\\m.hob", "D:\\m.hob"},
        {"c:x//y/", "C:\\src\\x\\y"},
        {"c:/x", "C:\\x"},
        {"/tmp/m.hob", "/tmp/m.hob"},
    };
    // full_name works on the text: it settles dots, slashes and the drive, but keeps the spelling
    // it was given. "..\docs\.\m.hob" becomes C:\docs\m.hob although the host directory is Docs.
    for (const Case& test : cases) {
        std::string full;
        EXPECT_EQ(dos::full_name(test.name, full), 0) << test.name;
        EXPECT_EQ(full, test.expected) << test.name;
    }
    struct Refusal {
        const char* name;
        int error;
    } refusals[] = {{"q:m.hob", 15}, {"", 3}, {"d:", 3}};
    for (const Refusal& test : refusals) {
        std::string full;
        EXPECT_EQ(dos::full_name(test.name, full), test.error) << test.name;
    }

    // Opened after the directory moved on, the full name still finds the file.
    std::string full;
    // Yields C:\docs\notes.txt. The two moves after it change both C:'s directory and the current
    // drive, so the relative name would no longer lead there; the case is matched when the full
    // name is translated.
    ASSERT_EQ(dos::full_name("..\\docs\\notes.txt", full), 0);
    ASSERT_EQ(dos::change_dir("\\"), 0);
    dos::select_disk(3);
    EXPECT_EQ(translated(full.c_str()), c + "/Docs/Notes.TXT");
}

// HOME as it was, put back however the test ends.
struct HomeGuard {
    std::string saved;
    // Tells an unset HOME from an empty one, which saved alone cannot; the destructor then removes
    // the variable instead of setting it to "".
    bool had = false;
    HomeGuard() {
        const char* home = std::getenv("HOME");
        had = home != nullptr;
        if (had) saved = home;
    }
    ~HomeGuard() {
        if (had)
            setenv("HOME", saved.c_str(), 1);
        else
            unsetenv("HOME");
    }
};

// "~" alone and "~/" first are the home directory of the environment at
// start, for every use of a name; any other "~" is part of the name.
TEST_F(Drives, TildeIsTheHomeDirectory) {
    HomeGuard guard;
    ASSERT_EQ(setenv("HOME", (c + "/Docs").c_str(), 1), 0);
    // SetUp's reset saw the HOME the tests were started with, so the drives are set up again to
    // take in the new one.
    dos::drives_reset(c.c_str(), ("D=" + d).c_str());
    ASSERT_EQ(setenv("HOME", "/elsewhere", 1), 0); // read at start only
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"~", c + "/Docs"},
        {"~/", c + "/Docs"},
        {"~/notes.txt", c + "/Docs/Notes.TXT"},
        {"~/../file.txt", c + "/file.txt"},
        {"~x", c + "/~x"},
        {"PROGRA~1", c + "/PROGRA~1"},
        {"~\\x", c + "/~/x"},
        {"d:~/x", d + "/~/x"},
        {"\\~/x", c + "/~/x"},
    };
    // Only a forward slash makes the tilde special: "~/notes.txt" goes to Docs, while "~\x" is a
    // directory named ~ in the current one. After a drive or a leading backslash it is an ordinary
    // name too.
    for (const Case& test : cases) EXPECT_EQ(translated(test.name), test.expected) << test.name;
    std::string full;
    EXPECT_EQ(dos::full_name("~/m.hob", full), 0);
    EXPECT_EQ(full, c + "/Docs/m.hob");
    uint16_t attributes = 0;
    EXPECT_EQ(dos::get_attributes("~/notes.txt", &attributes), 0);
    char buffer[64];
    ASSERT_EQ(dos::change_dir("~"), 0);
    EXPECT_EQ(dos::get_current_dir(0, buffer), 0);
    EXPECT_STREQ(buffer, "Docs");
    EXPECT_EQ(host_cwd(), c + "/Docs");
    // A reset starts C: in the host working directory when that lies inside C:. Staying in Docs
    // would make the names below come out under Docs.
    ASSERT_EQ(dos::change_dir("\\"), 0);

    // Without an absolute HOME such a name is an ordinary one, as before.
    for (const char* home : {"relative/home", ""}) {
        ASSERT_EQ(setenv("HOME", home, 1), 0);
        dos::drives_reset(c.c_str(), nullptr);
        EXPECT_EQ(translated("~/x"), c + "/~/x") << home;
        EXPECT_EQ(translated("~"), c + "/~") << home;
    }
    ASSERT_EQ(unsetenv("HOME"), 0);
    dos::drives_reset(c.c_str(), nullptr);
    EXPECT_EQ(translated("~/x"), c + "/~/x");
    // Now an ordinary name, and the tree has no directory called ~.
    EXPECT_EQ(dos::change_dir("~"), 3);
}

TEST_F(Drives, ChangeDirRefusals) {
    struct Case {
        const char* path;
        int error;
    } cases[] = {
        {"", 3},      {"missing", 3},         {"file.txt", 3}, {"docs\\notes.txt", 3},
        {"q:\\", 15}, {"missing\\deeper", 3},
    };
    // A file that exists is refused with the same 3 as a missing directory.
    for (const Case& test : cases) EXPECT_EQ(dos::change_dir(test.path), test.error) << test.path;
    EXPECT_EQ(dos::change_dir(nullptr), 3);
    char buffer[64];
    EXPECT_EQ(dos::get_current_dir(0, buffer), 0);
    EXPECT_STREQ(buffer, "") << "nothing changed";
    // 17 is Q:, which is not mapped, and 27 lies past Z:; both give the drive error.
    EXPECT_EQ(dos::get_current_dir(17, buffer), 15);
    EXPECT_EQ(dos::get_current_dir(27, buffer), 15);
}

// A directory deeper than 63 characters is shown as "..." and its last
// whole components, never written past the 64-byte buffer.
TEST_F(Drives, LongCurrentDirectoryShowsItsEnd) {
    // Eight names of 10 characters and seven separators make 87, well over the 63 that fit beside
    // the final zero.
    std::string path = c;
    std::string dos_form;
    for (int i = 0; i < 8; ++i) {
        std::string part = "component" + std::to_string(i);
        path += "/" + part;
        dos_form += (i ? "\\" : "") + part;
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    ASSERT_GT(dos_form.size(), 63u);
    ASSERT_EQ(dos::change_dir(path.c_str()), 0); // a host path inside C:
    // Sixteen bytes more than the call may use, filled with X so that a write past 64 is seen.
    char buffer[80];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(dos::get_current_dir(0, buffer), 0);
    // Five names and four separators are 54, and "...\" makes 58. Taking in component2 as well
    // would need 69, so component3 is the earliest name that fits.
    std::string tail = dos_form.substr(dos_form.find("component3"));
    ASSERT_LE(tail.size() + 4, 63u);
    EXPECT_EQ(std::string(buffer), "...\\" + tail);
    for (size_t i = 64; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'X') << "written past 64";
}

TEST_F(Drives, DriveListParsing) {
    // Skipped entries are mixed with usable ones: bogus and G have no equals sign, 1 is not a
    // letter and E has no path. They must not stop the entries after them from being read.
    std::string more = "d=" + d + ";bogus;1=/x;E=;G" + ";F=/nonexistent/dir;H=relative";
    dos::drives_reset(c.c_str(), more.c_str());
    int error = 0;
    EXPECT_EQ(translated("D:x"), d + "/x") << "the letter in either case";
    EXPECT_EQ(translated("f:x"), "/nonexistent/dir/x") << "mapped though missing";
    // SetUp's reset had already moved the process to C:'s root, so that is where "relative"
    // starts.
    EXPECT_EQ(translated("h:x"), c + "/relative/x") << "relative to the working directory";
    translated("e:x", &error);
    EXPECT_EQ(error, 15);
    translated("g:x", &error);
    EXPECT_EQ(error, 15);
    // Mapping and entering are separate: names on F: translate, but selecting it fails and leaves
    // both the current drive and the host directory alone.
    dos::select_disk(5); // F: has no directory to be in
    EXPECT_EQ(dos::current_disk(), 2);
    EXPECT_EQ(host_cwd(), c);
}

TEST_F(Drives, StartsInTheHostDirectoryWhenItLiesInsideC) {
    // Has to come before the reset, which looks at the host directory once to choose where C:
    // starts.
    ASSERT_EQ(chdir((c + "/src").c_str()), 0);
    dos::drives_reset(c.c_str(), nullptr);
    char buffer[64];
    EXPECT_EQ(dos::get_current_dir(0, buffer), 0);
    EXPECT_STREQ(buffer, "src");
    EXPECT_EQ(translated("x"), c + "/src/x");
}

TEST_F(Drives, AttributesAndModes) {
    uint16_t attributes = 0;
    EXPECT_EQ(dos::get_attributes("docs", &attributes), 0);
    // The bits are 10h for a directory, 20h for archive and 01h for read-only; taking away write
    // permission below turns 20h into 21h.
    EXPECT_EQ(attributes, 0x10);
    EXPECT_EQ(dos::get_attributes("FILE.TXT", &attributes), 0);
    EXPECT_EQ(attributes, 0x20);
    ASSERT_EQ(chmod((c + "/file.txt").c_str(), 0444), 0);
    EXPECT_EQ(dos::get_attributes("file.txt", &attributes), 0);
    EXPECT_EQ(attributes, 0x21);
    EXPECT_EQ(dos::get_attributes("missing", &attributes), 2);
    // A missing directory on the way counts as file not found, 2, but a path that runs through an
    // ordinary file is 3.
    EXPECT_EQ(dos::get_attributes("missing\\x", &attributes), 2);
    EXPECT_EQ(dos::get_attributes("file.txt\\x", &attributes), 3);
    EXPECT_EQ(dos::get_attributes("q:x", &attributes), 15);

    unsigned mode = 0;
    EXPECT_EQ(dos::file_mode("docs", &mode), 0);
    // 4000h is the directory bit of the host's mode and 0777 masks the permissions, still 0444
    // from the chmod above.
    EXPECT_EQ(mode & 0x4000, 0x4000u);
    EXPECT_EQ(dos::file_mode("file.txt", &mode), 0);
    EXPECT_EQ(mode & 0x4000, 0u);
    EXPECT_EQ(mode & 0777, 0444u);
    EXPECT_EQ(dos::file_mode("nothing", &mode), 2);
}

// Several host errors share one DOS code, so the mapping cannot be turned back: EACCES, EPERM,
// EISDIR and EROFS all become 5, as does EDOM, which is an arithmetic error.
TEST(HostErrors, MapToDosCodes) {
    struct Case {
        int host, dos;
    } cases[] = {
        {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},       {ENFILE, 4},      {EACCES, 5}, {EPERM, 5},
        {EBADF, 6},  {ENOMEM, 8},  {E2BIG, 10},       {ENOEXEC, 11},    {EISDIR, 5}, {EROFS, 5},
        {ELOOP, 3},  {ENXIO, 15},  {ENAMETOOLONG, 3}, {EAGAIN, 8},      {EDOM, 5},
    };
    for (const Case& test : cases)
        EXPECT_EQ(dos::dos_error_from_host(test.host), test.dos) << test.host;
}

} // namespace
