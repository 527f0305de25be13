# A history that lasts: with HOB_HISTORY naming a file and the keys typed
# at a terminal, its last 16 lines (those without control bytes) are the
# history at start, and the history is written back when the shell
# ends (exit, end of input, a hang-up, SIGTERM), one CR LF line each, through
# a new file that then replaces it. A file that cannot be read or written is
# said once on standard error and the session goes on. Without HOB_HISTORY
# nothing is written.

#### the last 16 lines of the file are the history at start
# Sixteen lines are taken; the first line edited makes room as after any
# sixteenth line, so page up reaches line 6.
args: -mnothing
env: HOB_HISTORY=hist
file-crlf: hist
|writeln l1
|writeln l2
|writeln l3
|writeln l4
|writeln l5
|writeln l6
|writeln l7
|writeln l8
|writeln l9
|writeln l10
|writeln l11
|writeln l12
|writeln l13
|writeln l14
|writeln l15
|writeln l16
|writeln l17
|writeln l18
|writeln l19
|writeln l20
keys: <up><enter>
keys: <pgup><enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln l20
|l20
|
|hob>writeln l6
|l6
|
|hob>

#### the history is written back at exit in the save mode's format
args: -mnothing
env: HOB_HISTORY=hist
keys: writeln a<enter>
keys: writeln b<enter>
keys: <up><up><enter>
keys: exit<enter>
exit: 0
file-check-crlf: hist
|writeln b
|writeln a
|exit

#### a second run finds the first run's lines and keeps the newest 16
# The name in DOS form; the recalled l15 moves to the newest place.
args: -mnothing
env: HOB_HISTORY=c:\\${CASEDOS}\\hist
file-crlf: hist
|writeln l1
|writeln l2
|writeln l3
|writeln l4
|writeln l5
|writeln l6
|writeln l7
|writeln l8
|writeln l9
|writeln l10
|writeln l11
|writeln l12
|writeln l13
|writeln l14
|writeln l15
keys: writeln new1<enter>
keys: writeln new2<enter>
keys: <up><up><up><enter>
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln new1
|new1
|
|hob>writeln new2
|new2
|
|hob>writeln l15
|l15
|
|hob>exit
file-check-crlf: hist
|writeln l3
|writeln l4
|writeln l5
|writeln l6
|writeln l7
|writeln l8
|writeln l9
|writeln l10
|writeln l11
|writeln l12
|writeln l13
|writeln l14
|writeln new1
|writeln new2
|writeln l15
|exit

#### SIGTERM writes the history before the shell ends
args: -mnothing
env: HOB_HISTORY=hist
keys: writeln before<enter>
keys: com kill -TERM $PPID<enter>
exit: signal 15
file-check-crlf: hist
|writeln before
|com kill -TERM $PPID

#### a hang-up of the terminal writes the history
args: -mnothing
env: HOB_HISTORY=hist
keys: writeln before the hang-up<enter>
file-check-crlf: hist
|writeln before the hang-up

#### a piped script neither takes the history nor writes it
# The byte 83h is the up key: there is no line for it to recall.
args: -mnothing
env: HOB_HISTORY=hist
stdin: pipe
file-crlf: hist
|writeln kept
keys: \x83\nwriteln piped\n
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|piped
file-check-crlf: hist
|writeln kept

#### a line holding a control byte is not taken into the history
# Shown again it would be a control sequence to the terminal. The history
# written back at the end is the lines taken.
args: -mnothing
env: HOB_HISTORY=hist
file-crlf: hist
|writeln first
|writeln \e[2Jcleared
|writeln \tx
keys: <up><enter>
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln first
|first
|
|hob>exit
file-check-crlf: hist
|writeln first
|exit

#### without HOB_HISTORY nothing is written
args: -mnothing
keys: writeln a<enter>
keys: exit<enter>
exit: 0
file-absent: hist

#### a history file that cannot be read is said once, and the session goes on
args: -mnothing
env: HOB_HISTORY=adir
dir: adir
keys: writeln going on<enter>
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|hob: can't read history file adir: Not a regular file
|
|hob>writeln going on
|going on
|
|hob>exit

#### a history file that cannot be written is said once at start, and the session goes on
args: -mnothing
env: HOB_HISTORY=missing/hist
keys: writeln going on<enter>
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|hob: can't write history file missing/hist: No such file or directory
|
|hob>writeln going on
|going on
|
|hob>exit
file-absent: missing

#### a full disk at the end is said once and leaves the old file whole
# The inner shell, on the terminal, may write no byte to a file (ulimit -f
# 0, SIGXFSZ ignored): its history cannot be written. Nothing but the old
# file is left in the directory.
args: -mnothing
file-crlf: h
|old line
file: full.sh
|ulimit -f 0
|trap '' XFSZ
|HOB_HISTORY=h PROMPT=inner: ${HOB} -mnothing
keys: com sh full.sh<enter><until:inner:>writeln inner<enter><until:inner:>exit<enter>
keys: com ls | xargs echo<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>com sh full.sh
|HOB version 1.1
|macro file is nothing
|
|inner:writeln inner
|inner
|
|inner:exit
|hob: can't write history file h: File too large
|
|hob>com ls | xargs echo
|full.sh h
|
|hob>
file-check-crlf: h
|old line
