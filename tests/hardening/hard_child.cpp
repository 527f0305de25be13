// The hardening suite's child program, and its tiny command processor.
//
//   hard_child fds          prints "fds=0,1,2" with the descriptors it got
//   hard_child kill N       ends by signal N (its default action)
//   hard_child exit N       exits with code N
//   hard_child ino          prints "ino=D:I", the device and inode of the
//                           directory it was started in ("ino=?" without one)
//   hard_child nap          prints "napping", then sleeps until a signal ends it
//   hard_child pause        prints "paused pid=P", then waits until SIGUSR1
//                           makes it exit with code 0
//   hard_child hold         prints "hold pid=P lflag=L iflag=I oflag=O fl=F"
//                           with the terminal's settings as it found them,
//                           then makes the terminal raw and standard input
//                           non-blocking (as a full-screen program does),
//                           prints "held", and waits until a signal ends it
//   hard_child modes        prints "modes lflag=L iflag=I oflag=O" with the
//                           terminal's settings as it found them
//   hard_child noixon       turns the terminal's output flow control off
//                           (as stty -ixon does) and exits with code 0
//   hard_child stop         prints "stopping", stops itself (SIGSTOP, as
//                           kill -STOP $$ does), and once continued prints
//                           "resumed" and exits with code 0
//   hard_child -c TEXT      the command processor: TEXT is split at blanks;
//                           a first word "z<action>" runs that action with
//                           the other words, any other is executed as a
//                           program (no PATH search) with the words as its
//                           arguments: exit 127 when it is missing, 126 when
//                           it cannot be executed
//
// Small and quick to start, so that a soak of many thousand launches spends
// its time in the shell, not here.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

void say(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(1, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

int list_fds() {
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return 2;
    std::vector<int> fds;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        int fd = std::atoi(entry->d_name);
        if (fd != dirfd(dir)) fds.push_back(fd);
    }
    closedir(dir);
    std::sort(fds.begin(), fds.end());
    std::string text = "fds=";
    for (size_t i = 0; i < fds.size(); ++i) text += (i ? "," : "") + std::to_string(fds[i]);
    say(text + "\n");
    return 0;
}

int end_by_signal(int sig) {
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    return 125; // the signal did not end the program
}

int hold() {
    struct termios t;
    if (tcgetattr(0, &t) != 0) return 3;
    int flags = fcntl(0, F_GETFL);
    char text[160];
    std::snprintf(text, sizeof text, "hold pid=%d lflag=%x iflag=%x oflag=%x fl=%x\n",
                  int(getpid()), unsigned(t.c_lflag), unsigned(t.c_iflag), unsigned(t.c_oflag),
                  unsigned(flags));
    say(text);
    cfmakeraw(&t);
    tcsetattr(0, TCSANOW, &t);
    fcntl(0, F_SETFL, flags | O_NONBLOCK);
    say("held\r\n");
    for (;;) pause();
}

void exit_at_once(int) {
    _exit(0);
}

int wait_for_usr1() {
    std::signal(SIGUSR1, exit_at_once);
    say("paused pid=" + std::to_string(getpid()) + "\n");
    for (;;) pause();
}

int show_modes() {
    struct termios t;
    if (tcgetattr(0, &t) != 0) return 3;
    char text[120];
    std::snprintf(text, sizeof text, "modes lflag=%x iflag=%x oflag=%x\n", unsigned(t.c_lflag),
                  unsigned(t.c_iflag), unsigned(t.c_oflag));
    say(text);
    return 0;
}

int no_flow_control() {
    struct termios t;
    if (tcgetattr(0, &t) != 0) return 3;
    t.c_iflag &= ~IXON;
    return tcsetattr(0, TCSANOW, &t) == 0 ? 0 : 3;
}

int stop_self() {
    say("stopping\n");
    raise(SIGSTOP);
    say("resumed\n");
    return 0;
}

int action(const std::string& name, const std::vector<std::string>& args) {
    long n = args.empty() ? 0 : std::strtol(args[0].c_str(), nullptr, 10);
    if (name == "modes") return show_modes();
    if (name == "noixon") return no_flow_control();
    if (name == "stop") return stop_self();
    if (name == "fds") return list_fds();
    if (name == "kill") return end_by_signal(static_cast<int>(n));
    if (name == "exit") return static_cast<int>(n & 0xFF);
    if (name == "true") return 0;
    if (name == "hold") return hold();
    if (name == "ino") {
        struct stat here;
        if (stat(".", &here) != 0) {
            say("ino=?\n");
        } else {
            say("ino=" + std::to_string(here.st_dev) + ":" + std::to_string(here.st_ino) + "\n");
        }
        return 0;
    }
    if (name == "nap") {
        say("napping\n");
        for (;;) pause();
    }
    if (name == "pause") return wait_for_usr1();
    say("hard_child: no action " + name + "\n");
    return 2;
}

std::vector<std::string> words_of(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == '\t' || *p == 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*p == 0) break;
        } else {
            word.push_back(*p);
        }
    }
    return words;
}

int command_processor(const char* text) {
    std::vector<std::string> words = words_of(text);
    if (words.empty()) return 0;
    if (words[0].size() > 1 && words[0][0] == 'z') {
        return action(words[0].substr(1), {words.begin() + 1, words.end()});
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    int error = errno;
    say("hard_child: " + words[0] + ": " + std::strerror(error) + "\n");
    return error == ENOENT ? 127 : 126;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "-c") == 0) return command_processor(argv[2]);
    if (argc < 2) return 2;
    std::vector<std::string> args(argv + 2, argv + argc);
    return action(argv[1], args);
}
