// A stand-in shell that speaks the runner's sync protocol, so the runner can
// be checked without the real shell (e2e_runner --fake-shell [--no-sync]).
#pragma once

namespace e2e {

// Prints "fake shell" and the prompt "$ ", then reads keys: each printable
// byte is echoed, any other byte is echoed as <XX> (hexadecimal), and CR or
// LF runs the line typed. It writes 'R' to HOB_TEST_SYNC_FD whenever it is
// about to wait for a key and none is there (never with --no-sync). End of
// input ends it with status 0. Commands:
//   exit N | hang | stubborn | spawn FILE | fds | env NAME | pwd | tty |
//   args | cat FILE | put FILE TEXT | signal N | sync | bell | flood N |
//   sleep MS | stderr TEXT
int fake_shell_main(int argc, char** argv);

} // namespace e2e
