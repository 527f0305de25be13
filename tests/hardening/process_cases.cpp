// No zombie, no leaked descriptor, no growing memory, however children end.
#include <cstring>
#include <string>
#include <sys/wait.h>

#include "harness.h"
#include "shell_run.h"

namespace hard {
namespace {

// Between two lines the shell has no child, and the descriptors it had at
// its first prompt.
void expect_clean(const Shell& sh, const std::vector<int>& fds, const std::string& after) {
    std::vector<pid_t> children = children_of(sh.pid());
    HARD_CHECK(children.empty(), "after '%s' the shell still has %zu child(ren), pid %d",
               after.c_str(), children.size(), int(children.empty() ? 0 : children[0]));
    std::vector<int> now = open_fds(sh.pid());
    HARD_CHECK(now == fds, "after '%s' the shell holds descriptors %s, not %s", after.c_str(),
               fd_list(now).c_str(), fd_list(fds).c_str());
}

// The descriptors a hard_child reported, from position from of text on.
std::string reported_fds(const std::string& text, size_t from) {
    size_t at = text.find("fds=", from);
    if (at == std::string::npos) return "(no report)";
    size_t end = text.find_first_of("\r\n", at);
    return text.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4);
}

StartSpec in_dir(const std::string& dir, std::vector<std::string> args) {
    StartSpec spec;
    spec.args = std::move(args);
    spec.cwd = dir;
    return spec;
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

// A child sees only 0, 1 and 2, whether started through an installed name or
// the command processor, with the shell's redirection or from a macro; the
// shell keeps the descriptors it had and no child between lines.
HARD_CASE(processes_descriptors_and_zombies, 60) {
    std::string dir = temp_dir();
    write_file(dir + "/m.hob", "macros\n\x01mf\nkl fds\nzfds\n");
    write_file(dir + "/in.txt", "input\n");
    Terminal t = controlling_terminal();
    Shell sh(in_dir(dir, {"-m" + dir + "/m.hob"}), &t);
    sh.wait_idle();
    std::vector<int> fds = open_fds(sh.pid());
    note("the shell's own descriptors at its prompt: " + fd_list(fds));
    sh.run_line("install kl " + options().child);
    sh.run_line("install nf " + dir + "/missing");
    expect_clean(sh, fds, "install");

    struct Line {
        const char* text;
        const char* report_file; // where the child's report goes, null: the terminal
        int reports;             // reports the line makes
    };
    const Line lines[] = {
        {"kl fds", nullptr, 1},
        {"zfds", nullptr, 1},
        {"kl fds >out1.txt", "out1.txt", 1},
        {"zfds >out2.txt", "out2.txt", 1},
        {"kl fds <in.txt", nullptr, 1},
        {"zfds >>out2.txt", "out2.txt", 2},
        {"mf", nullptr, 2},
        {"kl kill 9", nullptr, 0},
        {"zkill 15", nullptr, 0},
        {"kl kill 2", nullptr, 0},
        {"nothere", nullptr, 0},
        {"nf", nullptr, 0},
        {"kl exit 3", nullptr, 0},
        {"kl fds >nodir/x.txt", nullptr, 0},
        {"kl fds <missing.txt", nullptr, 0},
        {"zfds", nullptr, 1},
    };
    for (const Line& line : lines) {
        size_t from = sh.output().size();
        sh.run_line(line.text);
        expect_clean(sh, fds, line.text);
        std::string text =
            line.report_file ? read_file(dir + "/" + line.report_file) : sh.output().substr(from);
        HARD_CHECK(count_of(text, "fds=") == size_t(line.reports), "'%s' made %zu reports: %s",
                   line.text, count_of(text, "fds="), text.c_str());
        for (size_t at = text.find("fds="); at != std::string::npos; at = text.find("fds=", at + 1))
            HARD_CHECK(reported_fds(text, at) == "0,1,2", "after '%s' a child held %s", line.text,
                       reported_fds(text, at).c_str());
    }
    sh.type("exit\r");
    HARD_CHECK(sh.wait_exit() == 0, "exit");
    remove_tree(dir);
}

// Many launches of every kind: programs, programs that are missing or not
// executable, children killed by signals, through installed names and the
// command processor. The shell's descriptors and children are checked as
// it goes, its peak memory at the end. The shell and its children share one
// CPU: a child started by vfork runs in the shell's memory until its
// exec, and the kernel's per-CPU counts of resident pages, read while a
// child on another CPU has not yet folded its own in, would add pages
// to VmHWM that the shell never held.
HARD_CASE(processes_soak, 300) {
    std::string dir = temp_dir();
    write_file(dir + "/noexec", "#!/bin/sh\nexit 0\n", 0644);
    Terminal t = controlling_terminal();
    StartSpec spec = in_dir(dir, {"-mnothing"});
    spec.one_cpu = true;
    Shell sh(spec, &t);
    sh.wait_idle();
    const std::string installs[] = {
        "install pq " + options().probe,  "install tr /bin/true",
        "install nf " + dir + "/missing", "install nx " + dir + "/noexec",
        "install kl " + options().child,
    };
    for (const std::string& line : installs) sh.run_line(line);
    const char* const launches[] = {
        "pq",        "tr",      "nf",        "nx",        "kl kill 9",  "zkill 15",
        "nothere a", "noexec",  "kl kill 2", "ztrue",     "kl kill 11", "zkill 6",
        "kl exit 7", "zexit 1", "pq a b",    "kl kill 1",
    };
    constexpr size_t kinds = sizeof launches / sizeof launches[0];

    // Warm-up: every kind a few times, so that the figures below see the
    // shell's steady state.
    for (size_t i = 0; i < 4 * kinds; ++i) sh.run_line(launches[i % kinds]);
    std::vector<int> fds = open_fds(sh.pid());
    expect_clean(sh, fds, "the warm-up");
    long hwm_before = status_kib(sh.pid(), "VmHWM");
    long rss_before = status_kib(sh.pid(), "VmRSS");

    long total = options().soak;
    double start = now_seconds();
    for (long n = 0; n < total; ++n) {
        sh.run_line(launches[n % kinds]);
        if (n % 500 == 499) expect_clean(sh, fds, launches[n % kinds]);
    }
    double seconds = now_seconds() - start;
    expect_clean(sh, fds, "the soak");
    long hwm_after = status_kib(sh.pid(), "VmHWM");
    long rss_after = status_kib(sh.pid(), "VmRSS");

    const std::string& out = sh.output();
    HARD_CHECK(out.find("ERROR: installed function nf = ") != std::string::npos,
               "no missing-program report");
    HARD_CHECK(out.find("ERROR: installed function nx = ") != std::string::npos,
               "no no-execute report");
    HARD_CHECK(out.find("hard_child: nothere: No such file or directory") != std::string::npos,
               "the command processor found a missing program");
    HARD_CHECK(out.find("hard_child: noexec: Permission denied") != std::string::npos,
               "the command processor ran a file without the execute bit");
    note(format("soak: %ld launches in %.1f s (%.2f ms each)", total, seconds,
                seconds * 1000 / double(total)));
    note(format("soak: VmHWM %ld KiB before, %ld KiB after; VmRSS %ld KiB before, %ld KiB after",
                hwm_before, hwm_after, rss_before, rss_after));
    if (!options().sanitized) {
        HARD_CHECK(hwm_before > 0 && hwm_after - hwm_before <= 64,
                   "peak memory grew from %ld KiB to %ld KiB", hwm_before, hwm_after);
    }
    sh.type("exit\r");
    HARD_CHECK(sh.wait_exit() == 0, "exit after the soak");
    remove_tree(dir);
}

} // namespace hard
