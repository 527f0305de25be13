// Files the shell writes: never another user's file, nor one behind a
// symbolic link, reached by a name that differs only in letter case.
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "shell_run.h"

namespace hard {
namespace {

constexpr uid_t another_user = 65534; // nobody

void give_away(const std::string& path) {
    HARD_CHECK(lchown(path.c_str(), another_user, another_user) == 0, "lchown %s: %s", path.c_str(),
               std::strerror(errno));
}

bool exists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

void expect_content(const std::string& path, const std::string& text) {
    HARD_CHECK(exists(path), "%s is missing", path.c_str());
    std::string now = read_file(path);
    HARD_CHECK(now == text, "%s holds '%s', not '%s'", path.c_str(), now.c_str(), text.c_str());
}

} // namespace

// In a directory that others write into too, ">", ">>", the editor's save
// and the history kept by HOB_HISTORY take a name that differs only in
// letter case from an existing one only when that is a regular file of the
// user's own and no symbolic link was found on the way; otherwise they make
// the file exactly as named. Reading and cd still find names whatever
// their letter case.
HARD_CASE(write_opens_never_fold_into_others_files, 60) {
    std::string dir = temp_dir();
    chmod(dir.c_str(), 0777);
    bool others = geteuid() == 0; // only root can give files to another user
    auto theirs = [&](const std::string& name, const std::string& text) {
        write_file(dir + "/" + name, text, 0666);
        if (others) give_away(dir + "/" + name);
    };
    theirs("REPORT.TXT", "theirs\n");
    theirs("LOG.TXT", "their log\n");
    theirs("HIST.TXT", "their save\n");
    theirs("HISTORY.TXT", "their history\n");
    write_file(dir + "/victim.txt", "victim\n");
    HARD_CHECK(symlink("victim.txt", (dir + "/Notes.txt").c_str()) == 0, "symlink");
    write_file(dir + "/MINE.TXT", "old\n");
    HARD_CHECK(mkdir((dir + "/Own").c_str(), 0755) == 0, "mkdir");
    HARD_CHECK(symlink("Own", (dir + "/Link").c_str()) == 0, "symlink");
    HARD_CHECK(mkdir((dir + "/OTHER").c_str(), 0777) == 0, "mkdir");
    if (others) {
        give_away(dir + "/Notes.txt");
        give_away(dir + "/OTHER");
    } else {
        note("not root: the files of another user are not tried, only the links");
    }

    Terminal t = controlling_terminal();
    StartSpec spec;
    spec.args = {"-mnothing"};
    spec.cwd = dir;
    spec.env = {"HOB_HISTORY=" + dir + "/history.txt", "PROMPT=[$p]"};
    Shell sh(spec, &t);
    sh.wait_idle();
    sh.run_line("writeln mine >report.txt");
    sh.run_line("writeln more >>log.txt");
    sh.run_line("writeln linked >notes.txt");
    sh.run_line("writeln own >mine.txt");
    sh.run_line("writeln through >link/x.txt");
    sh.run_line("writeln new >other/new.txt");
    sh.run_line("writeln made >own/new.txt");
    // The editor's save of the line typed: End, Enter, the file's name.
    sh.type("\x1b[F\rhist.txt\r\r");
    sh.wait_idle();
    size_t from = sh.output().size();
    sh.run_line("?input A <Log.Txt");
    sh.run_line("writeln [%A%]");
    sh.run_line("cd other");
    sh.wait_output("[their log]\r\n", from);
    sh.wait_output("\\OTHER]", from);
    sh.type("exit\r");
    HARD_CHECK(sh.wait_exit() == 0, "exit");

    const std::string& out = sh.output();
    expect_content(dir + "/victim.txt", "victim\n");
    expect_content(dir + "/notes.txt", "linked \r\n");
    expect_content(dir + "/MINE.TXT", "own \r\n");
    HARD_CHECK(!exists(dir + "/Own/x.txt"), "written through the link Link");
    HARD_CHECK(out.find("HOB Error:  can't open 'link/x.txt' for output") != std::string::npos,
               "no refusal of link/x.txt: %s", out.c_str());
    expect_content(dir + "/Own/new.txt", "made \r\n");
    if (others) {
        expect_content(dir + "/REPORT.TXT", "theirs\n");
        expect_content(dir + "/report.txt", "mine \r\n");
        expect_content(dir + "/LOG.TXT", "their log\n");
        expect_content(dir + "/log.txt", "more \r\n");
        HARD_CHECK(!exists(dir + "/OTHER/new.txt"), "written into another user's directory");
        expect_content(dir + "/HIST.TXT", "their save\n");
        HARD_CHECK(exists(dir + "/hist.txt"), "the editor's save made no hist.txt");
        expect_content(dir + "/HISTORY.TXT", "their history\n");
        HARD_CHECK(exists(dir + "/history.txt"), "the history was not kept in history.txt");
    }
    remove_tree(dir);
}

} // namespace hard
