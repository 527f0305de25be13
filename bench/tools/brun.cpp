// brun: runs a few commands side by side, many times, and prints for each
// its median wall time, median peak resident set and median CPU time.
//
//   brun [-n RUNS] [-w WARMUP] CMD [:: CMD ...]
//   CMD = LABEL [-i FILE | -p FILE] [-o null|pipe] [-E] [-e NAME=VALUE]... [-C DIR]
//         -- PROGRAM ARG...
//
// -i gives the file as standard input, -p writes it into a pipe instead (the
// default is /dev/null); -o null sends standard output to /dev/null (the
// default), -o pipe into a pipe that brun drains. The command gets brun's own
// environment, or none with -E; -e adds an entry to it (or replaces one of
// the same name). -C runs the command in DIR. Standard
// error goes to /dev/null unless BRUN_STDERR is set.
//
// Runs are interleaved (one of each command per round, the order rotating
// from round to round), so that a drift of the machine's speed touches every
// command alike. The first WARMUP rounds are not counted. A command that
// exits with a status other than 0, or is killed, stops brun with an error.
//
// Output, one line per command, tab separated:
//   LABEL  median_ms  min_ms  q1_ms  q3_ms  median_maxrss_kb  output_bytes  median_cpu_ms
// output_bytes is what the last run wrote to the pipe (0 with -o null);
// the CPU time is user and system time together, the command's children's
// included.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::string label;
    std::string input_file;
    bool input_pipe = false;
    bool output_pipe = false;
    bool empty_env = false;
    std::string dir;
    std::vector<std::string> env;
    std::vector<std::string> argv;
    std::string input; // the piped input, read once
    std::vector<double> ms;
    std::vector<long> rss_kb;
    std::vector<double> cpu_ms;
    long output_bytes = 0;
};

[[noreturn]] void die(const char* what, const std::string& detail) {
    std::fprintf(stderr, "brun: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::exit(2);
}

std::string read_file(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) die("cannot read", path);
    std::string text;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    std::fclose(f);
    return text;
}

// brun's environment with the command's own entries put in place.
std::vector<std::string> environment_for(const Command& c) {
    std::vector<std::string> env;
    for (char** e = environ; !c.empty_env && *e != nullptr; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& mine : c.env) {
            if (mine.substr(0, mine.find('=')) == name) replaced = true;
        }
        if (!replaced) env.push_back(entry);
    }
    for (const std::string& mine : c.env) env.push_back(mine);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// A pipe whose ends a child does not inherit (pipe2 is not on every host).
bool open_pipe(int fds[2]) {
    if (pipe(fds) != 0) return false;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
}

double now_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Feeds the piped input and drains the piped output until both are done.
long pump(int in_fd, const std::string& input, int out_fd) {
    size_t sent = 0;
    long received = 0;
    char sink[65536];
    if (in_fd >= 0 && input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    while (in_fd >= 0 || out_fd >= 0) {
        pollfd p[2];
        int n = 0;
        int in_slot = -1, out_slot = -1;
        if (in_fd >= 0) {
            p[n] = {in_fd, POLLOUT, 0};
            in_slot = n++;
        }
        if (out_fd >= 0) {
            p[n] = {out_fd, POLLIN, 0};
            out_slot = n++;
        }
        if (poll(p, n, -1) < 0) {
            if (errno == EINTR) continue;
            die("poll", std::strerror(errno));
        }
        if (in_slot >= 0 && p[in_slot].revents != 0) {
            ssize_t w = write(in_fd, input.data() + sent, input.size() - sent);
            if (w > 0) sent += static_cast<size_t>(w);
            if (w < 0 && errno != EINTR && errno != EAGAIN) sent = input.size(); // reader gone
            if (sent == input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
        if (out_slot >= 0 && p[out_slot].revents != 0) {
            ssize_t r = read(out_fd, sink, sizeof sink);
            if (r > 0) {
                received += r;
            } else if (r == 0 || errno != EINTR) {
                close(out_fd);
                out_fd = -1;
            }
        }
    }
    return received;
}

void run_once(Command& c, bool counted) {
    std::vector<std::string> env = environment_for(c);
    std::vector<char*> envp = pointers(env);
    std::vector<char*> argv = pointers(c.argv);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1};
    if (c.input_pipe) {
        if (!open_pipe(in_pipe)) die("pipe", std::strerror(errno));
        fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_adddup2(&fa, in_pipe[0], 0);
    } else {
        const char* in = c.input_file.empty() ? "/dev/null" : c.input_file.c_str();
        posix_spawn_file_actions_addopen(&fa, 0, in, O_RDONLY, 0);
    }
    if (c.output_pipe) {
        if (!open_pipe(out_pipe)) die("pipe", std::strerror(errno));
        posix_spawn_file_actions_adddup2(&fa, out_pipe[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    }
    if (std::getenv("BRUN_STDERR") == nullptr) {
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    }
    std::string old_dir;
    if (!c.dir.empty()) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) == nullptr) die("getcwd", std::strerror(errno));
        old_dir = cwd;
        if (chdir(c.dir.c_str()) != 0) die("cannot enter", c.dir);
    }

    double start = now_ms();
    pid_t pid;
    int err = posix_spawn(&pid, c.argv[0].c_str(), &fa, nullptr, argv.data(), envp.data());
    if (!old_dir.empty() && chdir(old_dir.c_str()) != 0) die("cannot return to", old_dir);
    posix_spawn_file_actions_destroy(&fa);
    if (err != 0) die("cannot start", c.argv[0] + ": " + std::strerror(err));
    if (in_pipe[0] >= 0) close(in_pipe[0]);
    if (out_pipe[1] >= 0) close(out_pipe[1]);
    long bytes = pump(in_pipe[1], c.input, out_pipe[0]);
    int status = 0;
    rusage ru{};
    while (wait4(pid, &status, 0, &ru) < 0) {
        if (errno != EINTR) die("wait4", std::strerror(errno));
    }
    double elapsed = now_ms() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        die("command failed", c.label + " (status " + std::to_string(status) + ")");
    }
    if (!counted) return;
    c.ms.push_back(elapsed);
    c.rss_kb.push_back(ru.ru_maxrss);
    c.cpu_ms.push_back((ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
                       (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3);
    c.output_bytes = bytes;
}

template <typename T> T quantile(std::vector<T> v, double q) {
    std::sort(v.begin(), v.end());
    double pos = q * static_cast<double>(v.size() - 1);
    size_t lo = static_cast<size_t>(pos);
    size_t hi = std::min(lo + 1, v.size() - 1);
    double frac = pos - static_cast<double>(lo);
    return static_cast<T>(v[lo] + (v[hi] - v[lo]) * frac);
}

// Parses one CMD up to "::" or the end; returns the index after it.
int parse_command(int argc, char** argv, int i, Command& c) {
    if (i >= argc) die("missing label", "");
    c.label = argv[i++];
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        std::string opt = argv[i];
        if (opt == "-E") {
            c.empty_env = true;
            continue;
        }
        if (i + 1 >= argc) die("option needs a value", opt);
        std::string value = argv[++i];
        if (opt == "-i") {
            c.input_file = value;
        } else if (opt == "-p") {
            c.input_pipe = true;
            c.input = read_file(value);
        } else if (opt == "-o") {
            if (value != "null" && value != "pipe") die("-o takes null or pipe", value);
            c.output_pipe = value == "pipe";
        } else if (opt == "-e") {
            c.env.push_back(value);
        } else if (opt == "-C") {
            c.dir = value;
        } else {
            die("unknown option", opt);
        }
    }
    if (i >= argc) die("missing -- before the program of", c.label);
    for (++i; i < argc && std::strcmp(argv[i], "::") != 0; ++i) c.argv.push_back(argv[i]);
    if (c.argv.empty()) die("no program for", c.label);
    return i < argc ? i + 1 : i;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 21, warmup = 2;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (std::strcmp(argv[i], "-n") == 0) {
            runs = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "-w") == 0) {
            warmup = std::atoi(argv[i + 1]);
        } else {
            die("unknown option", argv[i]);
        }
    }
    if (runs < 1) die("-n must be at least 1", "");
    std::vector<Command> commands;
    while (i < argc) {
        commands.emplace_back();
        i = parse_command(argc, argv, i, commands.back());
    }
    if (commands.empty()) die("nothing to run", "");
    signal(SIGPIPE, SIG_IGN);

    for (int round = 0; round < warmup + runs; ++round) {
        for (size_t k = 0; k < commands.size(); ++k) {
            run_once(commands[(k + round) % commands.size()], round >= warmup);
        }
    }
    for (const Command& c : commands) {
        std::printf("%s\t%.4f\t%.4f\t%.4f\t%.4f\t%ld\t%ld\t%.4f\n", c.label.c_str(),
                    quantile(c.ms, 0.5), quantile(c.ms, 0.0), quantile(c.ms, 0.25),
                    quantile(c.ms, 0.75), quantile(c.rss_kb, 0.5), c.output_bytes,
                    quantile(c.cpu_ms, 0.5));
    }
    return 0;
}
