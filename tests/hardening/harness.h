// The hardening suite's frame: its options, its cases and how each is run.
//
// Every case runs in a process of its own, the case's driver, which is the
// leader of a new session (so that it can give the shell a controlling
// terminal and run it as a foreground job, as a login shell would) and the
// reaper of every orphan the shell leaves. A case that fails or hangs ends
// its driver; the next case starts clean.
#pragma once

#include <string>

namespace hard {

struct Options {
    std::string hob;        // the shell
    std::string hob_test;   // its test build, which reads the seams that crash it
    std::string probe;      // the tests' probe program
    std::string child;      // hard_child: the suite's child and command processor
    long soak = 10000;      // launches of the soak
    int repeat = 20;        // repetitions of each terminal case
    bool sanitized = false; // the shell is a sanitizer build: no memory figures
    std::string only;       // run only the cases whose name contains this
};

const Options& options();

// Ends the running case with a message.
[[noreturn]] void fail(const std::string& message);

// printf-style text.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A figure for the report (soak size, time, memory), printed after the case.
void note(const std::string& text);

#define HARD_CHECK(cond, ...)                                                                      \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::hard::fail(::hard::format("%s:%d: %s: ", __FILE__, __LINE__, #cond) +                \
                         ::hard::format(__VA_ARGS__));                                             \
    } while (0)

struct CaseRegistration {
    CaseRegistration(const char* name, void (*run)(), int timeout_s);
};

#define HARD_CASE(name, timeout_s)                                                                 \
    static void name();                                                                            \
    static ::hard::CaseRegistration name##_registration(#name, name, timeout_s);                   \
    static void name()

} // namespace hard
