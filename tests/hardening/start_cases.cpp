// The directory of the start: kept, whatever the host can say of it.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "shell_run.h"

namespace hard {
namespace {

const char* const unknown_notice = "hob:  cannot find the name of the directory HOB was started in";

std::string ino_of(const struct stat& st) {
    return "ino=" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The directory a child of the shell starts in, as hard_child reports it.
std::string child_directory(Shell& sh) {
    size_t from = sh.output().size();
    sh.run_line("zino");
    size_t at = sh.output().find("ino=", from);
    HARD_CHECK(at != std::string::npos, "no report of the child: %s", sh.output().c_str() + from);
    return sh.output().substr(at, sh.output().find_first_of("\r\n", at) - at);
}

// The shell's own working directory, from outside.
std::string shell_directory(const Shell& sh) {
    struct stat st;
    HARD_CHECK(stat(format("/proc/%d/cwd", int(sh.pid())).c_str(), &st) == 0, "/proc cwd: %s",
               std::strerror(errno));
    return ino_of(st);
}

} // namespace

// Started in a directory that has since been removed, the shell stays in it
// and its children start there; the prompt shows the directory as "...",
// and the shell says once on standard error that it cannot name it.
// Started in one whose path is longer than the host takes whole, it stays
// there too, shows the end of the path as for any deep directory, says
// nothing, and names relative to it reach it.
HARD_CASE(start_directory_removed_or_too_deep, 60) {
    std::string top = temp_dir();
    Terminal t = controlling_terminal();
    {
        std::string gone = top + "/gone";
        HARD_CHECK(mkdir(gone.c_str(), 0755) == 0, "mkdir: %s", std::strerror(errno));
        struct stat st;
        HARD_CHECK(stat(gone.c_str(), &st) == 0, "stat: %s", std::strerror(errno));
        StartSpec spec;
        spec.args = {"-mnothing"};
        spec.env = {"PROMPT=[$p]"};
        spec.cwd = gone;
        spec.remove_cwd = true;
        Shell sh(spec, &t);
        sh.wait_idle();
        HARD_CHECK(sh.output().find("[C:\\...]") != std::string::npos, "the prompt: %s",
                   sh.output().c_str());
        HARD_CHECK(shell_directory(sh) == ino_of(st), "the shell left the removed directory");
        HARD_CHECK(child_directory(sh) == ino_of(st), "a child started elsewhere: %s",
                   child_directory(sh).c_str());
        sh.run_line("writeln again");
        HARD_CHECK(count_of(sh.output(), unknown_notice) == 1, "the notice, once: %s",
                   sh.output().c_str());
        sh.type("exit\r");
        HARD_CHECK(sh.wait_exit() == 0, "exit");
    }
    {
        // 25 directories of 200 characters: a path of more than 5,000 bytes.
        std::string part(200, 'd');
        std::string deep = top;
        int dir = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < 25; ++i) {
            HARD_CHECK(mkdirat(dir, part.c_str(), 0755) == 0, "mkdirat: %s", std::strerror(errno));
            int next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(dir);
            dir = next;
            deep += "/" + part;
        }
        HARD_CHECK(mkdirat(dir, "Sub", 0755) == 0, "mkdirat: %s", std::strerror(errno));
        struct stat st;
        HARD_CHECK(fstat(dir, &st) == 0, "fstat: %s", std::strerror(errno));
        StartSpec spec;
        spec.args = {"-mnothing"};
        spec.env = {"PROMPT=[$p]"};
        spec.cwd = deep;
        Shell sh(spec, &t);
        sh.wait_idle();
        std::string tail = "[C:\\...\\" + std::string(59, 'd') + "]";
        HARD_CHECK(sh.output().find(tail) != std::string::npos, "the prompt: %s",
                   sh.output().c_str());
        HARD_CHECK(shell_directory(sh) == ino_of(st), "the shell left the deep directory");
        HARD_CHECK(child_directory(sh) == ino_of(st), "a child started elsewhere");
        sh.run_line("writeln here >out.txt");
        sh.run_line("cd sub");
        sh.run_line("writeln below >in.txt");
        sh.run_line("cd ..");
        sh.run_line("writeln again >>OUT.TXT");
        HARD_CHECK(child_directory(sh) == ino_of(st), "cd .. did not come back");
        HARD_CHECK(sh.output().find(unknown_notice) == std::string::npos, "a notice: %s",
                   sh.output().c_str());
        sh.type("exit\r");
        HARD_CHECK(sh.wait_exit() == 0, "exit");
        auto content = [&](const char* name) {
            std::string text;
            int fd = openat(dir, name, O_RDONLY | O_CLOEXEC);
            char buffer[64];
            ssize_t n = fd >= 0 ? read(fd, buffer, sizeof buffer) : -1;
            if (n > 0) text.assign(buffer, size_t(n));
            if (fd >= 0) close(fd);
            return text;
        };
        HARD_CHECK(content("out.txt") == "here \r\nagain \r\n", "out.txt: %s",
                   content("out.txt").c_str());
        HARD_CHECK(content("Sub/in.txt") == "below \r\n", "Sub/in.txt: %s",
                   content("Sub/in.txt").c_str());
        close(dir);
    }
    remove_tree(top);
}

} // namespace hard
