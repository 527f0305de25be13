// A macro file without end, or far too big to read through: control-C ends
// the search for a macro with the break, at start-up, for a typed keyword
// and inside a macro, and the shell goes on.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "shell_run.h"

namespace hard {
namespace {

size_t count_of(const std::string& text, const std::string& part, size_t from = 0) {
    size_t n = 0;
    for (size_t at = text.find(part, from); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Types control-C while the shell searches the file (once it has taken
// every key typed before: a control-C read as a key would break nothing),
// and waits for the prompt that the break must bring back (the search alone
// would take hours, or never end). Returns where the output after the key
// begins.
size_t break_the_search(Shell& sh, const std::string& what) {
    sh.wait_keys_taken();
    HARD_CHECK(alive(sh.pid()), "%s: the shell ended", what.c_str());
    size_t from = sh.output().size();
    sh.type("\x03");
    sh.wait_idle(10000);
    HARD_CHECK(sh.output().find("[Break]", from) != std::string::npos,
               "%s: no break was reported: %s", what.c_str(), sh.output().c_str() + from);
    return from;
}

void search_and_break(const std::string& file, const std::string& what) {
    Terminal t = controlling_terminal();
    StartSpec spec;
    spec.args = {"-m" + file};
    Shell sh(spec, &t);
    sh.wait_output("macro file is");
    // At start-up, the search for hobinit.
    break_the_search(sh, what + ", at start-up");
    size_t from = sh.output().size();
    sh.run_line("writeln still here");
    sh.wait_output("still here\r\n", from);

    // A typed keyword: after the break it is not handed to the command
    // processor (which would leave a return code of 127).
    sh.run_line("com zexit 0");
    sh.type("qqq\r");
    break_the_search(sh, what + ", a typed keyword");
    from = sh.output().size();
    sh.run_line("?errl 1 writeln ran");
    sh.run_line("writeln checked");
    sh.wait_output("checked\r\n", from);
    HARD_CHECK(sh.output().find("ran\r\n", from) == std::string::npos,
               "%s: the broken keyword went to the command processor", what.c_str());

    // Inside a macro: the break asks, as in a looping macro, and y ends it.
    sh.run_line("def m qqq");
    sh.type("m\r");
    sh.wait_keys_taken();
    from = sh.output().size();
    sh.type("\x03");
    sh.wait_output("Terminate Macro?", from, 10000);
    sh.wait_idle(10000);
    sh.type("y");
    sh.wait_idle(10000);
    from = sh.output().size();
    sh.run_line("writeln after the macro");
    sh.wait_output("after the macro\r\n", from);
    HARD_CHECK(count_of(sh.output(), "[Break]") == 3, "%s: %zu breaks reported, not 3",
               what.c_str(), count_of(sh.output(), "[Break]"));
    sh.type("exit\r");
    int status = sh.wait_exit(10000);
    HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "%s: %s", what.c_str(),
               status_text(status).c_str());
}

} // namespace

HARD_CASE(macro_file_endless, 60) {
    search_and_break("/dev/zero", "-m/dev/zero");
}

// A regular file of 64 GiB, sparse (no header in it): read in blocks it
// would still take minutes.
HARD_CASE(macro_file_huge, 60) {
    std::string dir = temp_dir();
    std::string file = dir + "/huge.hob";
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    HARD_CHECK(fd >= 0, "%s: %s", file.c_str(), std::strerror(errno));
    HARD_CHECK(ftruncate(fd, off_t{64} << 30) == 0, "a sparse file of 64 GiB: %s",
               std::strerror(errno));
    close(fd);
    search_and_break(file, "a 64 GiB macro file");
    remove_tree(dir);
}

} // namespace hard
