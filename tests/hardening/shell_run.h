// Starting the shell the way people do, and watching it from outside.
//
// A Terminal is a pty that is the controlling terminal of the case's driver
// (a session leader), in the settings a user's terminal has. The shell runs
// on it as a foreground job in a process group of its own, as from a login
// shell; or, as from a terminal emulator, as the leader of a new session on
// a pty of its own. Either way it gets the sync pipe (HOB_TEST_SYNC_FD) on
// descriptor 3 and no other descriptor than 0, 1 and 2.
#pragma once

#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace hard {

// The full state of a terminal that the shell must give back.
struct TermState {
    struct termios settings;
    int flags = 0; // file status flags of its open file description
};
TermState term_state(int fd);
bool same_state(const TermState& a, const TermState& b);
std::string describe(const TermState& s);

struct Terminal {
    int master = -1;
    int slave = -1; // the driver's own descriptor: same open file as the shell's
    TermState user; // the settings before any shell ran
};
// Opens a pty and makes it the driver's controlling terminal.
Terminal controlling_terminal();

enum class Input { Terminal, Pipe, Closed };

// How long any one wait of a case may take before the case fails. It only
// ever ends a hang: no case measures how quickly the shell does something,
// and a machine busy with other work must never make a case fail.
constexpr int hang_guard_ms = 30000;

struct StartSpec {
    std::vector<std::string> args; // after argv[0]
    std::vector<std::string> env;  // NAME=VALUE, besides the suite's defaults
    std::string cwd;               // empty: the driver's; may be longer than PATH_MAX
    bool remove_cwd = false;       // cwd is removed once the shell is in it
    Input input = Input::Terminal; // standard input
    bool leader = false;           // a session of its own on a fresh pty
    bool ignore_hangup = false;    // started with SIGHUP ignored (nohup)
    rlim_t stack_bytes = 0;        // RLIMIT_STACK; 0 keeps the driver's
    rlim_t descriptors = 0;        // RLIMIT_NOFILE; 0 keeps the driver's
    bool one_cpu = false;          // the shell and its children on one CPU
    bool test_build = false;       // the shell's test build, with the seams that crash it
};

class Shell {
  public:
    // Starts the shell on term (a job of the driver's session), or on a
    // fresh pty of its own when spec.leader is set (term is then unused).
    Shell(const StartSpec& spec, Terminal* term);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    pid_t pid() const { return pid_; }
    int master() const { return master_; }
    // The write end of the shell's standard input, with Input::Pipe.
    int input_pipe() const { return input_write_; }
    // Everything the shell wrote to the terminal so far.
    const std::string& output() const { return output_; }

    // Keys, as a terminal sends them.
    void type(std::string_view keys);
    // Waits until the shell waits for a key; reads its output meanwhile and
    // answers its cursor-position requests. Fails the case after timeout_ms.
    void wait_idle(int timeout_ms = hang_guard_ms);
    // Types a line and its Enter in one write and waits until the shell
    // waits again.
    void run_line(std::string_view line);
    // Waits until the output from position from on contains text; returns
    // the position just after it.
    size_t wait_output(std::string_view text, size_t from = 0, int timeout_ms = hang_guard_ms);
    // Reads the output for up to wait_ms, until it holds text from position
    // from on: the position just after it, or 0 when it has not come (the
    // case goes on either way).
    size_t look_for(std::string_view text, size_t from, int wait_ms);
    // Waits for the shell's end (reading its output meanwhile); its wait
    // status, with the resources it used in *usage. Fails the case after
    // timeout_ms.
    int wait_exit(int timeout_ms = hang_guard_ms, struct rusage* usage = nullptr);
    // Waits for a stop (or continue) report of the shell; false on timeout.
    bool wait_stopped(int timeout_ms = hang_guard_ms);
    bool wait_continued(int timeout_ms = hang_guard_ms);
    // Waits until the shell's terminal holds at least this many keys that
    // nobody has read yet (a job on the driver's terminal only).
    void wait_typed(size_t bytes);
    // Waits until the shell has read every key typed and is busy: out of
    // its read mode, so that a control-C typed now is a signal, not a key
    // (a job on the driver's terminal only).
    void wait_keys_taken();
    // Waits until the shell sleeps in the kernel (blocked, not running or
    // waiting for a CPU), as a shell that waits for input without spinning
    // does; fails the case when it never does.
    void wait_sleeping();
    // Closes the pty master of a session leader: the terminal hangs up.
    void hang_up();

  private:
    void pump(int timeout_ms);
    void settle();
    void answer_requests();

    Terminal* term_ = nullptr;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int master_ = -1;
    bool own_master_ = false;
    int sync_read_ = -1;
    int input_write_ = -1;
    std::string output_;
    size_t answered_ = 0;
    size_t idle_marks_ = 0;
};

// "exit 0", "signal 15", ... for messages.
std::string status_text(int status);
double now_seconds();
void sleep_ms(int ms);

// ---- /proc ----
// The descriptors a process holds, sorted.
std::vector<int> open_fds(pid_t pid);
std::string fd_list(const std::vector<int>& fds);
// The pids of a process's children (running or zombie).
std::vector<pid_t> children_of(pid_t pid);
// A field of /proc/<pid>/status in KiB (VmHWM, VmRSS); -1 when missing.
long status_kib(pid_t pid, const char* field);
// The state letter of /proc/<pid>/stat (R running or runnable, S asleep,
// Z a zombie, ...); 0 when there is no such process.
char process_state(pid_t pid);
// True while the process exists and is not a zombie.
bool alive(pid_t pid);

// A fresh directory under the system's temporary directory.
std::string temp_dir();
void remove_tree(const std::string& path);
void write_file(const std::string& path, std::string_view text, int mode = 0644);
std::string read_file(const std::string& path);

} // namespace hard
