// The terminal the program started on, and the host signals that guard its
// state. Private to the console, break and exec files of the layer.
//
// Modes of the terminal:
//   user   its own settings (while a child runs, at exit): those of the
//          start, then those the last child that ended by itself left
//   shell  no echo, no canonical input, no IEXTEN, no input CR/NL
//          translation (Enter arrives as 13), no output post-processing (the
//          shell writes CR LF itself), ISIG on (control-C raises SIGINT,
//          control-Z stops; control-\ raises nothing)
//   read   shell mode with ISIG and IXON off (control-C arrives as byte 3,
//          control-S and control-Q as bytes), only while 07h blocks for a
//          byte
#pragma once

namespace dos::term {

// Takes over the terminal on fd: saves its settings and file status flags,
// enters shell mode and installs the handlers that give the terminal back on
// a stop or a crash. Returns false (and changes nothing) when fd is not a
// terminal.
bool take_over(int fd);
// Gives the terminal back in its saved state and forgets it.
void release();
// True while a terminal is taken over.
bool active();
// True when the user's own mode turns a typed CR into a LF (ICRNL): keys
// typed while a child ran reach the shell so.
bool user_mode_turns_enter_into_lf();
// True when fd refers to the terminal taken over.
bool is_terminal(int fd);

void user_mode();
void shell_mode();
void enter_read_mode();
void leave_read_mode();
// Discards input the terminal holds that nobody has read yet.
void discard_input();
// A child ended by itself (not by a signal): the settings it left are the
// user's from now on (stty), and the shell's modes are made from them.
void keep_child_settings();
// A child stopped: the program stops with it, as at control-Z, so that the
// shell that started it gets the terminal back; then (continued, or where
// nothing could continue it, at once) the child is continued.
void stop_with_child(int pid);

// The handlers of SIGTERM, SIGHUP and SIGQUIT (the running child gets the
// signal too, the terminal is given back, then the signal's default action)
// and SIGPIPE ignored. Signals that were ignored when the program started
// stay ignored.
void install_signal_handlers();
// True when sig was ignored when the program started.
bool ignored_at_start(int sig);
// A last word before SIGTERM or SIGHUP ends the program (the lasting
// history): hook is called by their handler, after the terminal has been
// given back; it must be async-signal-safe.
void set_ending_hook(void (*hook)());

// Around a child's run: SIGQUIT from the terminal belongs to the child, a
// stop leaves the terminal to it, and an ending signal is passed on to it.
// child_begins holds the ending signals back until child_started (called
// after every start, with 0 when none happened) knows the child's pid;
// child_ends is called before the child's pid is released (reaped).
void child_begins();
void child_started(int pid);
void child_ends();

} // namespace dos::term
