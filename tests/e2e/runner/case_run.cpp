// One case from start to verdict.
//
// The shell writes one 'R' on its sync pipe each time it waits for a key.
// Every keys: step first takes one such 'R' (a <wait> inside a step takes
// another); keys-nowait: steps take none. Keys written to the terminal make
// every 'R' seen before them void. After the last step the runner
// <until:TEXT> waits until the output that came after the keys before it
// holds TEXT; <taken> until the shell has read every key sent and is out of
// its read mode (its terminal signals again). After the last step the runner
// takes one more 'R', or the shell's end, drains the pty, closes the master
// (the shell sees a hang-up) and reaps the shell, killing its process group
// after a grace period. With stdin: pipe the keys go down a pipe that is then
// closed, and the runner waits for the shell to end.
#include "case_run.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "child_process.h"
#include "host_files.h"
#include "report.h"
#include "screen_model.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t output_limit = 1 << 20; // bytes of pty output kept per case
constexpr size_t file_check_limit = 1 << 20;
constexpr int poll_tick_ms = 5; // how often the shell's end is looked for
// Hang guards: only a shell or process that hangs ever reaches them, so they
// are long enough for a machine busy with other work.
constexpr int hangup_grace_ms = 10000; // time the shell has to end after the hang-up
constexpr int reap_limit_ms = 10000;   // time a killed group has to be reaped
constexpr int quiet_running_ms = 20;   // drain: silence that ends it (shell running)
constexpr int quiet_ended_ms = 100;    // drain: the same once the shell has ended
constexpr int idle_settle_ms = 200;    // an 'R' at the end of a case expected to exit

int ms_until(Clock::time_point when) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

std::string describe_status(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        return "signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
    }
    return "wait status " + std::to_string(status);
}

bool is_crash_signal(int sig) {
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE || sig == SIGABRT;
}

// One action of the flattened steps, with the step it came from.
struct Planned {
    const Action* action;
    const Step* step;
};

class Session {
  public:
    Session(const Case& test) : test_(test) {
        for (const Step& step : test.steps)
            for (const Action& action : step.actions) plan_.push_back(Planned{&action, &step});
    }

    void run() {
        if (!prepare()) return;
        SpawnSpec spec{test_.subs.hob,   arguments(),   environment(), test_.casedir,
                       test_.stdin_pipe, test_.columns, test_.rows};
        std::string error;
        if (!spawn_on_pty(spec, child_, error)) {
            problem(error);
            if (child_.pid > 0) finish();
            return;
        }
        deadline_ = Clock::now() +
                    std::chrono::milliseconds(static_cast<long long>(test_.timeout_s * 1000));
        drive();
        finish();
        check();
    }

    CaseResult result() {
        CaseResult out;
        out.passed = problems_.empty();
        out.output = output_;
        if (!out.passed) out.report = problems_;
        return out;
    }

  private:
    void problem(const std::string& text) {
        problems_ += text;
        if (text.empty() || text.back() != '\n') problems_ += '\n';
    }

    std::string at(int line) const { return test_.file + ":" + std::to_string(line); }

    bool prepare() {
        for (const std::string& e : test_.errors) problem("  " + e);
        if (!problems_.empty()) return false;
        std::string error;
        if (!make_dirs(test_.casedir, error)) {
            problem("  cannot make the case directory: " + error);
            return false;
        }
        for (const SetupItem& item : test_.setup) {
            std::string path = test_.casedir + "/" + item.path;
            bool ok = true;
            switch (item.kind) {
            case SetupItem::Kind::Dir:
                ok = make_dirs(path, error);
                break;
            case SetupItem::Kind::File:
                ok = write_file(path, item.content, error);
                break;
            case SetupItem::Kind::Chmod:
                ok = chmod(path.c_str(), item.mode) == 0;
                if (!ok) error = path + ": " + std::strerror(errno);
                break;
            }
            if (!ok) {
                problem("  " + at(item.line) + ": " + error);
                return false;
            }
        }
        return true;
    }

    std::vector<std::string> arguments() const {
        std::vector<std::string> argv{test_.subs.hob};
        argv.insert(argv.end(), test_.args.begin(), test_.args.end());
        return argv;
    }

    std::vector<std::string> environment() const {
        std::vector<std::pair<std::string, std::string>> vars{
            {"PATH", "/usr/local/bin:/usr/bin:/bin"},
            {"HOME", test_.casedir},
            {"TERM", "xterm"},
            {"HOB_TEST_CLOCK", "2026-03-07 09:05:03"},
        };
        auto set = [&vars](const std::string& name, const std::string& value) {
            for (auto& var : vars)
                if (var.first == name) {
                    var.second = value;
                    return;
                }
            vars.emplace_back(name, value);
        };
        for (const auto& var : test_.env) set(var.first, var.second);
        for (const std::string& name : test_.unset)
            std::erase_if(vars, [&name](const auto& var) { return var.first == name; });
        set("HOB_TEST_SYNC_FD", std::to_string(sync_fd_number));
        std::vector<std::string> envp;
        for (const auto& var : vars) envp.push_back(var.first + "=" + var.second);
        return envp;
    }

    // ---- the conversation ------------------------------------------------

    void read_master() {
        char buffer[4096];
        while (child_.master >= 0 && master_readable_) {
            ssize_t got = read(child_.master, buffer, sizeof buffer);
            if (got > 0) {
                size_t take = std::min(static_cast<size_t>(got), output_limit - output_.size());
                output_.append(buffer, take);
                if (take < static_cast<size_t>(got)) output_cut_ = true;
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            master_readable_ = false; // EIO: no one holds the terminal any more
        }
    }

    void read_sync() {
        char buffer[256];
        while (child_.sync_read >= 0 && sync_readable_) {
            ssize_t got = read(child_.sync_read, buffer, sizeof buffer);
            if (got > 0) {
                tokens_ += static_cast<int>(std::count(buffer, buffer + got, 'R'));
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            sync_readable_ = false;
        }
    }

    void write_pending() {
        int fd = test_.stdin_pipe ? child_.stdin_write : child_.master;
        while (!pending_.empty() && fd >= 0) {
            ssize_t wrote = write(fd, pending_.data(), pending_.size());
            if (wrote > 0) {
                pending_.erase(0, static_cast<size_t>(wrote));
                // An 'R' the shell wrote before these keys reached it says
                // nothing of them (one written during a <pause>, say): a
                // later step, or the end, waits for one written after.
                // pump() took every 'R' there was just before this write.
                if (!test_.stdin_pipe) tokens_ = 0;
                // What the shell wrote in answer to these keys comes after this.
                sent_at_ = output_.size();
                continue;
            }
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            // The reader is gone (the shell ended): what is left cannot be typed.
            pending_.clear();
        }
    }

    void pump() {
        read_master();
        read_sync();
        write_pending();
        if (!ended_ && child_ended(child_.pid, status_)) ended_ = true;
    }

    // A descriptor of the shell's terminal of the runner's own (the cases
    // run side by side: ptsname's own store is shared by all of them).
    int open_terminal(int flags) {
        char name[128];
        if (child_.master < 0 || ptsname_r(child_.master, name, sizeof name) != 0) return -1;
        return open(name, flags | O_NOCTTY | O_CLOEXEC);
    }

    // The shell has read every key sent, and its terminal is out of the
    // shell's read mode (signal keys on again): a control-C sent now is a
    // signal, not a key. The terminal is looked at through a descriptor of
    // its own, opened for the look.
    bool keys_taken() {
        int fd = open_terminal(O_RDWR);
        if (fd < 0) return false;
        int held = 0;
        termios mode{};
        bool taken = ioctl(fd, FIONREAD, &held) == 0 && held == 0 && tcgetattr(fd, &mode) == 0 &&
                     (mode.c_lflag & ISIG) != 0;
        close(fd);
        return taken;
    }

    void wait_for_events(int timeout_ms) {
        pollfd fds[3];
        nfds_t count = 0;
        if (child_.master >= 0 && master_readable_) {
            short events = POLLIN;
            if (!pending_.empty() && !test_.stdin_pipe) events |= POLLOUT;
            fds[count++] = pollfd{child_.master, events, 0};
        }
        if (child_.sync_read >= 0 && sync_readable_)
            fds[count++] = pollfd{child_.sync_read, POLLIN, 0};
        if (child_.stdin_write >= 0 && !pending_.empty())
            fds[count++] = pollfd{child_.stdin_write, POLLOUT, 0};
        poll(fds, count, std::min(timeout_ms, poll_tick_ms));
    }

    // <resize:CxR>: once the shell waits for a key (an 'R'), everything it
    // wrote is read (a read of the master takes what the kernel still
    // passes on), the size is set (the shell gets SIGWINCH) and the point in
    // the output noted for the screen model; then the 'R' of the shell
    // waiting again after it has drawn is taken. True when done.
    bool resize(const Action& action) {
        if (test_.stdin_pipe) return true;
        if (!resized_) {
            if (!pending_.empty() || tokens_ == 0) return false;
            --tokens_;
            read_master();
            resizes_.push_back(Resize{output_.size(), action.columns, action.rows});
            struct winsize size {};
            size.ws_col = static_cast<unsigned short>(action.columns);
            size.ws_row = static_cast<unsigned short>(action.rows);
            if (ioctl(child_.master, TIOCSWINSZ, &size) != 0) {
                problem(std::string("  cannot set the terminal's size: ") + std::strerror(errno));
                return true;
            }
            resized_ = true;
        }
        if (tokens_ == 0) return false;
        --tokens_;
        resized_ = false;
        return true;
    }

    // What the runner is waiting for, for the timeout message.
    std::string waiting_for(size_t index) const {
        if (index < plan_.size()) {
            const Planned& planned = plan_[index];
            std::string where = " (" + at(planned.step->line) + ": " + planned.step->source + ")";
            if (planned.action->kind == Action::Kind::Wait)
                return "waiting for the shell to wait for a key (no 'R' came)" + where;
            if (planned.action->kind == Action::Kind::Resize)
                return "waiting for the shell to wait for a key before and after a resize" + where;
            if (planned.action->kind == Action::Kind::Until && pending_.empty())
                return "waiting for the output to show " + visible(planned.action->bytes) + where;
            if (planned.action->kind == Action::Kind::Taken && pending_.empty())
                return "waiting for the shell to read every key and leave its read mode" + where;
            return "waiting for the shell to take the keys" + where;
        }
        if (test_.stdin_pipe) return "waiting for the shell to end after its input was closed";
        return "waiting, after the last step, for the shell to end or wait for a key again";
    }

    void drive() {
        size_t index = 0;
        bool pausing = false;
        Clock::time_point pause_end{};
        while (true) {
            pump();
            int wait_ms = ms_until(deadline_);
            if (index < plan_.size()) {
                const Planned& planned = plan_[index];
                const Action& action = *planned.action;
                if (ended_) {
                    // A script piped in may well end the shell before its
                    // last lines are written; they are simply never read.
                    if (test_.stdin_pipe) return;
                    problem("  the shell ended (" + describe_status(status_) + ") before " +
                            at(planned.step->line) + ": " + planned.step->source);
                    return;
                }
                if (action.kind == Action::Kind::Send) {
                    pending_ += action.bytes;
                    ++index;
                    continue;
                }
                if (action.kind == Action::Kind::Wait) {
                    if (test_.stdin_pipe) {
                        ++index;
                        continue;
                    }
                    if (pending_.empty() && tokens_ > 0) {
                        --tokens_;
                        ++index;
                        continue;
                    }
                }
                if (action.kind == Action::Kind::Until && pending_.empty() &&
                    output_.find(action.bytes, sent_at_) != std::string::npos) {
                    ++index;
                    continue;
                }
                if (action.kind == Action::Kind::Taken && pending_.empty() && keys_taken()) {
                    ++index;
                    continue;
                }
                if (action.kind == Action::Kind::Resize && resize(action)) {
                    ++index;
                    continue;
                }
                if (action.kind == Action::Kind::Pause) {
                    if (!pausing) {
                        pausing = true;
                        pause_end = Clock::now() + std::chrono::milliseconds(action.pause_ms);
                    }
                    if (Clock::now() >= pause_end) {
                        pausing = false;
                        ++index;
                        continue;
                    }
                    wait_ms = std::min(wait_ms, ms_until(pause_end));
                }
            } else if (test_.stdin_pipe) {
                if (pending_.empty()) close_fd(child_.stdin_write);
                if (ended_) return;
            } else if (pending_.empty()) {
                if (ended_) return;
                if (tokens_ > 0) {
                    // A shell expected to end gets a moment more: an 'R'
                    // written while the last keys were still arriving must
                    // not pass for the shell waiting at the end.
                    --tokens_;
                    if (!test_.has_exit) return;
                    if (!idle_seen_)
                        idle_end_ = Clock::now() + std::chrono::milliseconds(idle_settle_ms);
                    idle_seen_ = true;
                }
                if (idle_seen_) {
                    if (Clock::now() >= idle_end_) return;
                    wait_ms = std::min(wait_ms, ms_until(idle_end_));
                }
            }
            if (Clock::now() >= deadline_) {
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%g", test_.timeout_s);
                problem(std::string("  timed out after ") + seconds + " s " + waiting_for(index));
                timed_out_ = true;
                return;
            }
            wait_for_events(std::max(1, wait_ms));
        }
    }

    // What the shell wrote reaches the master a little after the write (the
    // kernel passes it on in a worker of its own), so the last 'R', written
    // after the output, can come first. A marker written to the terminal
    // behind that output shows when all of it has come; it is taken out
    // again. False when no marker could be written (a terminal whose output
    // is stopped) or seen (output past the store).
    bool drain_to_marker() {
        if (child_.master < 0 || !master_readable_ || output_cut_) return false;
        int fd = open_terminal(O_WRONLY | O_NONBLOCK);
        if (fd < 0) return false;
        static const std::string marker = "{e2e-runner:all-output-in}";
        bool sent = write(fd, marker.data(), marker.size()) == ssize_t(marker.size());
        close(fd);
        if (!sent) return false;
        size_t from = output_.size();
        Clock::time_point limit = Clock::now() + std::chrono::milliseconds(hangup_grace_ms);
        while (master_readable_ && !output_cut_ && Clock::now() < limit) {
            read_master();
            read_sync();
            size_t at = output_.find(marker, from);
            if (at != std::string::npos) {
                output_.erase(at, marker.size());
                return true;
            }
            pollfd fds[1] = {{child_.master, POLLIN, 0}};
            poll(fds, 1, poll_tick_ms);
        }
        return false;
    }

    // Reads what the pty still holds: up to the marker, or else until the
    // pty reports that no one holds the terminal or has been silent for a
    // moment.
    void drain() {
        if (drain_to_marker()) return;
        int quiet_ms = ended_ ? quiet_ended_ms : quiet_running_ms;
        Clock::time_point quiet_end = Clock::now() + std::chrono::milliseconds(quiet_ms);
        while (child_.master >= 0 && master_readable_) {
            size_t before = output_.size();
            int tokens_before = tokens_;
            read_master();
            read_sync();
            // New output, or a further 'R', shows the shell was still busy.
            if (output_.size() != before || tokens_ != tokens_before)
                quiet_end = Clock::now() + std::chrono::milliseconds(quiet_ms);
            if (!master_readable_ || Clock::now() >= quiet_end) return;
            pollfd fds[2] = {{child_.master, POLLIN, 0}, {child_.sync_read, POLLIN, 0}};
            poll(fds, sync_readable_ && child_.sync_read >= 0 ? 2 : 1,
                 std::max(1, ms_until(quiet_end)));
        }
    }

    bool wait_for_end(int limit_ms) {
        Clock::time_point limit = Clock::now() + std::chrono::milliseconds(limit_ms);
        while (!ended_) {
            if (child_ended(child_.pid, status_))
                ended_ = true;
            else if (Clock::now() >= limit)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(poll_tick_ms));
        }
        return true;
    }

    void finish() {
        ended_by_itself_ = ended_;
        drain();
        close_fd(child_.master); // the hang-up
        close_fd(child_.stdin_write);
        if (timed_out_) kill_group(child_.pid);
        if (!wait_for_end(timed_out_ ? reap_limit_ms : hangup_grace_ms)) {
            problem("  the shell did not end within " + std::to_string(hangup_grace_ms / 1000) +
                    " s of the hang-up; its process group "
                    "was killed");
            kill_group(child_.pid);
            if (!wait_for_end(reap_limit_ms))
                problem("  the shell could not be reaped after it was killed");
        }
        close_fd(child_.sync_read);
    }

    // ---- the verdict -----------------------------------------------------

    void check_exit() {
        if (test_.has_exit) {
            std::string wanted = test_.exit_by_signal
                                     ? "signal " + std::to_string(test_.exit_value)
                                     : "exit status " + std::to_string(test_.exit_value);
            if (!ended_by_itself_) {
                if (!timed_out_)
                    problem("  expected the shell to end with " + wanted +
                            ", but it was waiting for a key after the last step");
                return;
            }
            bool same = test_.exit_by_signal
                            ? WIFSIGNALED(status_) && WTERMSIG(status_) == test_.exit_value
                            : WIFEXITED(status_) && WEXITSTATUS(status_) == test_.exit_value;
            if (!same) problem("  expected " + wanted + ", got " + describe_status(status_));
            return;
        }
        if (!ended_) return;
        if (ended_by_itself_ && WIFSIGNALED(status_))
            problem("  the shell was ended by " + describe_status(status_));
        else if (!ended_by_itself_ && WIFSIGNALED(status_) && is_crash_signal(WTERMSIG(status_)))
            problem("  after the hang-up the shell was ended by " + describe_status(status_));
    }

    void check_output() {
        if (output_cut_)
            problem("  the shell wrote more than " + std::to_string(output_limit) +
                    " bytes; the rest was dropped");
        if (test_.has_out) {
            ScreenOptions screen;
            screen.columns = test_.columns;
            screen.rows = test_.rows;
            screen.physical_rows = test_.sized;
            screen.utf8 = utf8_locale();
            screen.resizes = resizes_;
            std::string actual = test_.raw_mode ? output_ : render_screen(output_, screen);
            if (actual != test_.out) {
                output_listed_ = true;
                if (test_.raw_mode) {
                    problem(describe_difference("output (raw, " + at(test_.out_line) + ")",
                                                test_.out, actual, true));
                } else {
                    problem(describe_difference("screen (" + at(test_.out_line) + ")", test_.out,
                                                actual, false));
                    problem("    raw output:\n" +
                            show_lines(output_, true, std::string_view::npos, "    "));
                }
            }
        }
        if (test_.bells >= 0) {
            long bells = std::count(output_.begin(), output_.end(), '\a');
            if (bells != test_.bells)
                problem("  expected " + std::to_string(test_.bells) + " bell(s), got " +
                        std::to_string(bells));
        }
    }

    // The shell's locale names UTF-8 (as it decides): the terminal shows
    // UTF-8 text then.
    bool utf8_locale() const {
        std::vector<std::string> env = environment();
        for (const char* name : {"LC_ALL=", "LC_CTYPE=", "LANG="}) {
            for (const std::string& var : env) {
                if (var.rfind(name, 0) != 0 || var.size() == std::strlen(name)) continue;
                std::string value = var.substr(std::strlen(name));
                for (char& c : value)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return value.ends_with("utf-8") || value.ends_with("utf8");
            }
        }
        return false;
    }

    void check_files() {
        for (const FileCheck& item : test_.checks) {
            std::string path = test_.casedir + "/" + item.path;
            if (item.kind == FileCheck::Kind::Absent) {
                if (path_exists(path))
                    problem("  " + at(item.line) + ": " + item.path + " exists, but should not");
                continue;
            }
            std::string content, error;
            bool cut = false;
            if (!read_file(path, content, file_check_limit, cut, error)) {
                problem("  " + at(item.line) + ": " + error);
                continue;
            }
            if (content != item.content)
                problem(describe_difference("file " + item.path + " (" + at(item.line) + ")",
                                            item.content, content, true));
        }
    }

    void check() {
        check_exit();
        check_output();
        check_files();
        if (!problems_.empty() && !output_listed_ && !output_.empty())
            problem("    output:\n" + show_lines(output_, true, std::string_view::npos, "    "));
    }

    const Case& test_;
    std::vector<Planned> plan_;
    Child child_;
    Clock::time_point deadline_{};
    std::string pending_;
    std::string output_;
    size_t sent_at_ = 0; // the size of output_ when keys were last written
    std::string problems_;
    int tokens_ = 0;
    int status_ = 0;
    bool ended_ = false;
    bool ended_by_itself_ = false;
    bool timed_out_ = false;
    bool idle_seen_ = false;
    Clock::time_point idle_end_{};
    bool output_cut_ = false;
    bool resized_ = false;
    std::vector<Resize> resizes_;
    bool output_listed_ = false;
    bool master_readable_ = true;
    bool sync_readable_ = true;
};

} // namespace

CaseResult run_case(const Case& test, const RunOptions& options) {
    Session session(test);
    session.run();
    CaseResult result = session.result();
    if (options.keep) {
        if (!result.passed) result.report += "  case directory kept: " + test.casedir + "\n";
    } else if (!remove_tree(test.casedir)) {
        result.passed = false;
        result.report += "  the case directory " + test.casedir + " could not be removed\n";
    }
    return result;
}

} // namespace e2e
