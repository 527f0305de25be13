#!/usr/bin/env bash
# Interrupted system calls: an EINTR injected by strace into a read, write,
# open or wait of the shell (and into the directory reads of the letter-case
# search, its waits for input and the moves of its handles) leaves every
# byte of its output, of the files it writes and of its children's output
# exactly as in a clean run.
#
# The workload reads a script from a pipe, reads a macro file longer than
# one buffer (with DOS line ends), writes on its console, redirects output
# and input to files (one by a name in the wrong letter case), saves history
# lines to a file, writes to a full device, and starts children that write
# and read. Only the shell is traced (no -f): the children are not the
# subject, and their own loader's opens must not be disturbed.
#
# Last, the wait for a reader: with its output on a non-blocking pipe that
# is read only after a pause (slow_pipe), the shell's writes meet a full
# pipe and wait for room; an interrupted wait must not drop the output.
#
#   interrupted_calls.sh HOB PROBE SLOW_PIPE
source "$(dirname "$0")/common.sh"
SLOW_PIPE=${3:?usage: $0 HOB PROBE SLOW_PIPE}
case $SLOW_PIPE in /*) ;; *) SLOW_PIPE=$PWD/$SLOW_PIPE ;; esac

if ! strace_works; then
    echo "SKIPPED: strace is not installed or cannot trace here (ptrace refused)"
    exit 77
fi

make_case() {
    mkdir -p "$1"
    (
        cd "$1" || exit 1
        {
            # Lines before the first macro are ignored; they push the macros
            # past the first buffers of the reader.
            for i in $(seq 1 90); do
                printf 'padding line %02d of the macro file, ignored by the reader\r\n' "$i"
            done
            printf '\001hobinit\r\nwriteln start of the day\r\n'
            printf '\001greet\r\nwriteln hello %%1 from a macro\r\nwrite two\r\nwriteln  words\r\n'
            for i in $(seq 1 40); do printf '{ more padding %02d inside no macro\r\n' "$i"; done
            printf '\001kids\r\nwrite before the child, \r\n'
            printf 'eset PROBE_QUIET=\r\ncom %s kid\r\neset PROBE_QUIET=1\r\n' "$PROBE"
            printf 'writeln after the child\r\n'
            printf '\001\r\nlate\r\nwriteln a macro named on its own line\r\n'
        } >macros.hob
        printf 'line one\nline two\n' >in.txt
        printf 'old text\n' >greet.txt
        cat >script <<EOF
writeln first line
greet world
greet file >greet.txt
writeln appended >>GREET.TXT
showm greet
loadm late
late
kids >kids.txt
kids
com $PROBE one two
com $PROBE three >child.txt
install pr $PROBE
pr four five
writeln lost >/dev/full
writeln after the full device
showi >>Greet.txt
eset PROBE_STDIN=1
com $PROBE <IN.TXT
eset PROBE_STDIN=
writeln nowhere >/no/such/dir/x
writeln one more
$(printf '\033[4~\033[A\033[A\rhist.txt\r')exit
EOF
    )
}

# Runs the workload in directory $1 under strace with the options that
# follow, and leaves what it produced there, with the directory's own name
# made neutral so that two runs compare.
run_case() {
    local dir=$1
    shift
    (
        cd "$dir" || exit 1
        cat script | run_hob strace -o /dev/null "$@" >out 2>err
        echo "exit status $?" >status
        rm -f script
        for f in *; do
            [ -f "$f" ] && sed -i "s|$dir|<dir>|g" "$f"
        done
        ls >listing
    )
}

# The clean run, traced once more to count each kind of call. Calls made
# before the layer's first own call (the loader's, a sanitizer runtime's)
# are not the shell's: the positions start after them.
make_case "$WORK/clean"
run_case "$WORK/clean"
make_case "$WORK/count"
(cd "$WORK/count" && cat script | run_hob strace -o trace \
    -e 'trace=read,write,openat,wait4,getdents64,fcntl,?poll,?ppoll,?dup2,?dup3' >/dev/null 2>&1)
start_marker='^fcntl(0, F_DUPFD_CLOEXEC'
start_line=$(grep -n -m1 "$start_marker" "$WORK/count/trace" | cut -d: -f1)
if [ -z "$start_line" ]; then
    echo "note: the layer's first call was not found in the trace; counting from the start"
    start_line=1
fi
# calls_before KIND and calls_after KIND: the calls of a kind before the
# layer's start and from it on.
calls_before() {
    head -n "$((start_line - 1))" "$WORK/count/trace" | grep -c "^$1("
}
calls_after() {
    tail -n "+$start_line" "$WORK/count/trace" | grep -c "^$1("
}

# Positions of the faults among the shell's n calls of a kind: the first
# three, spread ones, the last, and every Nth from a start; each moved past
# the skip calls that came before the shell's.
positions() {
    local n=$1 skip=$2
    local list=(1 2 3 $((n / 3)) $((n / 2)) $((2 * n / 3)) $((n - 1)) "$n" 1+2 2+3 5+7 3+11)
    local p
    for p in "${list[@]}"; do
        case $p in
        *+*) [ "${p%+*}" -le "$n" ] && echo "$((${p%+*} + skip))+${p#*+}" ;;
        *) [ "$p" -ge 1 ] && [ "$p" -le "$n" ] && echo "$((p + skip))" ;;
        esac
    done | awk '!seen[$0]++'
}

specs=()
# The waits for input (poll, or ppoll where the host has no poll) only come
# after a CR from the pipe; the redirections move handles with dup2 (dup3
# where the host has no dup2).
for kind in read write openat wait4 getdents64 poll ppoll dup2 dup3; do
    n=$(calls_after "$kind")
    if [ "$n" -eq 0 ]; then
        case $kind in
        poll | ppoll | dup2 | dup3) ;;
        *) fail "the workload made no $kind call; the test no longer covers it" ;;
        esac
        continue
    fi
    for p in $(positions "$n" "$(calls_before "$kind")"); do
        specs+=("inject=$kind:error=EINTR:when=$p")
    done
done
# All kinds together, each interrupted now and then (when the shell's calls
# start the trace).
if [ "$start_line" -eq 1 ] || [ "$(head -n "$((start_line - 1))" "$WORK/count/trace" |
    grep -c '^\(read\|write\|openat\|wait4\|getdents64\)(')" -eq 0 ]; then
    specs+=("inject=read,write,openat,wait4,getdents64:error=EINTR:when=2+3")
fi

jobs_max=$(nproc 2>/dev/null || echo 4)
i=0
for spec in "${specs[@]}"; do
    i=$((i + 1))
    dir="$WORK/run$i"
    make_case "$dir"
    run_case "$dir" -e "$spec" &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n; done
done
wait

i=0
for spec in "${specs[@]}"; do
    i=$((i + 1))
    if ! diff -r "$WORK/clean" "$WORK/run$i" >"$WORK/diff$i"; then
        fail "$spec changed what the shell did:"
        sed -n 1,20p "$WORK/diff$i"
    fi
done
echo "${#specs[@]} fault positions compared with the clean run"

# The clean run itself must have done the work, or the comparison shows
# nothing.
c="$WORK/clean"
expect_once "$c/out" "hello world from a macro"$'\r\n'"twowords"$'\r\n' "macro from the file"
expect_once "$c/out" "a macro named on its own line"$'\r\n' "macro past the padding"
expect_once "$c/out" "before the child, argc=3"$'\n' "child after unfinished line"
expect_once "$c/out" "stdin=line one\\nline two\\n"$'\n' "child reading a redirected input"
expect_once "$c/err" "hob:  output to '/dev/full' could not all be written"$'\r\n' "full device"
expect_file "$c/greet.txt" "hello file from a macro"$'\r\n'"twowords"$'\r\n'"appended "$'\r\n'"installed names:"$'\r\n\r\n'"'pr' = '$PROBE'"$'\r\n' "redirected output"
expect_once "$c/kids.txt" "after the child"$'\r\n' "macro output with its child"
expect_file "$c/hist.txt" "writeln nowhere >/no/such/dir/x"$'\r\n'"writeln one more"$'\r\n\r\n' "history save"

# ---- A full pipe ------------------------------------------------------------
# About 80 KB in one go, more than a pipe holds, from a script in a file (so
# that nothing but the writes waits).
make_slow_case() {
    mkdir -p "$1"
    (
        cd "$1" || exit 1
        {
            printf '\001fill\r\n'
            for i in $(seq 1 8); do
                printf 'writeln fill %02d %s\r\n' "$i" \
                    "0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghij"
            done
            printf '\001big\r\n'
            for i in $(seq 1 12); do printf 'fill\r\n'; done
            printf '\001huge\r\n'
            for i in $(seq 1 8); do printf 'big\r\n'; done
        } >macros.hob
        printf 'huge\nwriteln the end\nexit\n' >script
    )
}
make_slow_case "$WORK/slow-clean"
(cd "$WORK/slow-clean" && run_hob <script >out 2>err)
[ "$(wc -c <"$WORK/slow-clean/out")" -gt 70000 ] || fail "the full-pipe workload writes too little"
i=0
for spec in "" "inject=?poll,?ppoll:error=EINTR:when=1" "inject=?poll,?ppoll:error=EINTR:when=1+2" \
    "inject=write:error=EINTR:when=2+3"; do
    i=$((i + 1))
    d="$WORK/slow$i"
    make_slow_case "$d"
    (cd "$d" && run_hob "$SLOW_PIPE" out 1000 strace -o trace -e 'trace=write,?poll,?ppoll' \
        ${spec:+-e "$spec"} <script 2>err)
    cmp -s "$WORK/slow-clean/out" "$d/out" ||
        fail "${spec:-no fault}: the output through a slow pipe differs ($(wc -c <"$d/out") bytes of $(wc -c <"$WORK/slow-clean/out"))"
    expect_file "$d/err" "" "${spec:-no fault}: nothing on standard error"
    if ! grep -q '^p*poll(' "$d/trace"; then
        echo "note: ${spec:-no fault}: the pipe never filled, so the wait for room was not shown"
    fi
done
finish
