// The test seams that can fail, limit or crash the program: read from the
// environment only in a build made for testing (HOB_TEST_SEAMS defined: the
// tests' own copy of the shell and the unit tests compile this file so).
// The shell that is built to be installed has none of them: no variable
// can make it fail an open or an allocation, cap its heap, start it without
// its parent's environment, or crash it.
//
//   HOB_TEST_FAULT="open:2,heap:1,near:3"   the nth open or allocation fails
//   HOB_TEST_HEAP_LIMIT=bytes              every larger allocation fails
//   HOB_TEST_NO_ENV=1                      the start has no parent environment
//   HOB_TEST_CRASH=segv|abort|stack        the first key read crashes the
//                                          program: a store to a bad address,
//                                          an abort, or recursion without end
//                                          until the stack overflows
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/dos_internal.h"
#include "support/dos_memory.h"

namespace dos::internal {

#ifdef HOB_TEST_SEAMS

namespace {

enum class Crash { None, BadAddress, Abort, StackOverflow };
Crash crash_on_key = Crash::None;

// Read at run time, so that the compiler sees neither the bad address nor
// the end the recursion never reaches.
volatile uintptr_t bad_address = 16;
volatile int deepest = -1;

[[gnu::noinline]] int recurse(int depth) {
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (depth == deepest) return 0;
    return recurse(depth + 1) + frame[0];
}

const char* find(char* const* envp, const char* name) {
    size_t length = std::strlen(name);
    for (size_t i = 0; envp && envp[i]; ++i) {
        if (std::strncmp(envp[i], name, length) == 0 && envp[i][length] == '=')
            return envp[i] + length + 1;
    }
    return nullptr;
}

} // namespace

void arm_test_seams(char* const* envp, bool* without_parent_env) {
    arm_faults(find(envp, "HOB_TEST_FAULT"));
    const char* limit = find(envp, "HOB_TEST_HEAP_LIMIT");
    set_heap_limit(limit ? std::strtoul(limit, nullptr, 10) : 0);
    const char* no_env = find(envp, "HOB_TEST_NO_ENV");
    *without_parent_env = no_env && std::strcmp(no_env, "1") == 0;
    const char* how = find(envp, "HOB_TEST_CRASH");
    crash_on_key = Crash::None;
    if (how == nullptr) return;
    if (std::strcmp(how, "segv") == 0) crash_on_key = Crash::BadAddress;
    if (std::strcmp(how, "abort") == 0) crash_on_key = Crash::Abort;
    if (std::strcmp(how, "stack") == 0) crash_on_key = Crash::StackOverflow;
}

void test_crash() {
    switch (crash_on_key) {
    case Crash::None:
        return;
    case Crash::BadAddress:
        *reinterpret_cast<volatile int*>(bad_address) = 1;
        return;
    case Crash::Abort:
        std::abort();
    case Crash::StackOverflow:
        recurse(0);
        return;
    }
}

#else

void arm_test_seams(char* const*, bool* without_parent_env) {
    *without_parent_env = false;
}
void test_crash() {}

#endif

} // namespace dos::internal
