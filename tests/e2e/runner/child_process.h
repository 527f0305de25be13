// Starting the shell under a pseudo terminal, and reaping what it leaves.
//
// Every descriptor the runner makes is close-on-exec, and every child is
// started with only its own descriptors open, so that cases running side by
// side never hold each other's terminals or pipes.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// The descriptor number the shell finds its sync pipe on.
constexpr int sync_fd_number = 3;

struct SpawnSpec {
    std::string path;
    std::vector<std::string> argv; // argv[0] included
    std::vector<std::string> envp; // NAME=VALUE
    std::string cwd;
    bool stdin_pipe = false; // standard input from a pipe instead of the pty
    int columns = 80;
    int rows = 25;
};

// The runner's ends of one started shell. Descriptors are -1 when closed.
struct Child {
    int pid = -1;
    int master = -1;      // the pty master, non-blocking
    int sync_read = -1;   // the read end of the sync pipe, non-blocking
    int stdin_write = -1; // with stdin_pipe: the write end, non-blocking
};

// Once per run, before any thread starts: the runner adopts orphaned
// descendants (where the host allows it) so that nothing becomes a zombie,
// and writes to closed pipes fail instead of raising SIGPIPE.
void process_setup();

// Starts the shell: a new session whose controlling terminal is a fresh pty
// of the given size, in the mode cfmakeraw gives with ISIG on again. Standard
// output and error are the pty; standard input is the pty or a pipe; the
// sync pipe's write end is descriptor sync_fd_number. False, with a message,
// when the program could not be started.
bool spawn_on_pty(const SpawnSpec& spec, Child& child, std::string& error);

// Reaps every child of the runner that has ended. When a started shell
// (a session leader) has ended, its process group is killed before it is
// reaped, so that nothing it left running survives it. Returns true, with
// the wait status, once pid has ended; the status is then forgotten.
bool child_ended(int pid, int& status);

// Kills the process group of a started shell that has not been reaped yet.
void kill_group(int pid);

// At the end of a run: reaps the children (adopted orphans) that end within
// a short while, so none is left a zombie.
void reap_orphans();

// True when the runner has no child at all, running or ended.
bool no_children();

// Closes a descriptor and sets it to -1.
void close_fd(int& fd);

} // namespace e2e
