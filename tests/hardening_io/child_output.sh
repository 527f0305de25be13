#!/usr/bin/env bash
# Output and children: what the shell wrote before a child started reaches
# the output before the child's own output, once, whether the output is a
# file, a pipe or a redirection of the shell; the child's output comes
# whole, and what the shell writes afterwards follows it. The shell's text
# just before a child is left without a line end on purpose, and one case
# writes more than the layer's buffer holds first.
#
#   child_output.sh HOB PROBE
source "$(dirname "$0")/common.sh"

fill_line() {
    printf 'fill %02d %s' "$1" "0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789"
}

make_case() {
    mkdir -p "$1"
    (
        cd "$1" || exit 1
        {
            printf '\001order\r\nwrite before the child, \r\ncom %s kid\r\nwriteln after the child\r\n' "$PROBE"
            printf '\001fill\r\n'
            for i in $(seq 1 8); do printf 'writeln %s\r\n' "$(fill_line "$i")"; done
            printf '\001big\r\n'
            for i in $(seq 1 12); do printf 'fill\r\n'; done
            printf '\001bigorder\r\nbig\r\nwrite end of the big text, \r\npr kid2\r\n'
            printf 'writeln after the second child\r\n'
        } >macros.hob
        printf 'old\r\n' >log3.txt
        cat >script <<EOF
install pr $PROBE
eset PROBE_QUIET=
order
order >log1.txt
bigorder >log2.txt
order >>log3.txt
bigorder
exit
EOF
    )
}

# The text between the first $2 and the next $3 in the file $1.
between() {
    local all
    all=$(cat "$1"; printf x)
    all=${all#*"$2"}
    printf '%s' "${all%%"$3"*}"
}

make_case "$WORK/file"
(cd "$WORK/file" && run_hob <script >out 2>err; echo "exit status $?" >status)
make_case "$WORK/pipe"
(cd "$WORK/pipe" && cat script | run_hob | cat >out; echo "exit status ${PIPESTATUS[1]}" >status)

big_text=""
for i in $(seq 1 12); do
    for j in $(seq 1 8); do big_text+="$(fill_line "$j")"$'\r\n'; done
done

for kind in file pipe; do
    d="$WORK/$kind"
    expect_file "$d/status" "exit status 0"$'\n' "$kind: the session ends normally"
    expect_file "$d/err" "" "$kind: nothing on standard error"
    # The child's report as it reached the console: it starts the child's
    # output and holds exactly one report.
    report=$(between "$d/out" "before the child, " "after the child"; printf x)
    report=${report%x}
    case $report in
    "argc=3"$'\n'"argv[0]=$PROBE"$'\n'"argv[1]=-c"$'\n'"argv[2]=$PROBE kid"$'\n'*$'\n') ;;
    *) fail "$kind: the child's output does not follow the shell's text whole: $(printf %q "$report")" ;;
    esac
    expect_once "$d/out" "argv[2]=$PROBE kid"$'\n' "$kind: one child on the console"
    expect_once "$d/out" "before the child, argc=3"$'\n' "$kind: shell text before the child"
    expect_once "$d/out" $'\n'"after the child"$'\r\n' "$kind: shell text after the child"
    # The same child behind a redirection of the whole macro.
    expect_file "$d/log1.txt" "before the child, ${report}after the child"$'\r\n' "$kind: >"
    expect_file "$d/log3.txt" "old"$'\r\n'"before the child, ${report}after the child"$'\r\n' \
        "$kind: >>"
    # More than the buffer holds, then a child started directly.
    report2=$(between "$d/out" "end of the big text, " "after the second child"; printf x)
    report2=${report2%x}
    case $report2 in
    "argc=2"$'\n'"argv[0]=$PROBE"$'\n'"argv[1]=kid2"$'\n'*$'\n') ;;
    *) fail "$kind: the installed program's output is not whole: $(printf %q "$report2")" ;;
    esac
    expect_once "$d/out" "${big_text}end of the big text, argc=2"$'\n' "$kind: long text before a child"
    expect_file "$d/log2.txt" "${big_text}end of the big text, ${report2}after the second child"$'\r\n' \
        "$kind: long text before a child, redirected"
    [ "$(occurrences "$d/out" "fill 01 ")" -eq 12 ] ||
        fail "$kind: the long text reached the console $(occurrences "$d/out" "fill 01 ") times, not 12"
done
# The two runs differ only in their directories' names.
cmp -s <(sed "s|$WORK/file|<dir>|g" "$WORK/file/out") <(sed "s|$WORK/pipe|<dir>|g" "$WORK/pipe/out") ||
    fail "the output through a pipe differs from the output into a file"

# An open that waits (a FIFO nobody reads yet): what the shell wrote before
# it is out while the shell waits.
mkdir -p "$WORK/fifo" && mkfifo "$WORK/fifo/ff"
(
    cd "$WORK/fifo" || exit 1
    { printf 'writeln before the wait\nwrite x >ff\nexit\n'; sleep 2; } | run_hob >out 2>err
    echo "exit status $?" >status
) &
waiter=$!
# Looked for until a hang guard of 30 s: the shell may be slow to get there.
seen=no
for _ in $(seq 1 1500); do
    if grep -q "before the wait" "$WORK/fifo/out" 2>/dev/null; then
        seen=yes
        break
    fi
    sleep 0.02
done
cat "$WORK/fifo/ff" >"$WORK/fifo/got"
wait "$waiter"
[ "$seen" = yes ] || fail "fifo: the text before a waiting open was not out while it waited"
expect_file "$WORK/fifo/got" "x " "fifo: the redirected text"
expect_file "$WORK/fifo/status" "exit status 0"$'\n' "fifo: the session ends normally"
# Control-C while a macro loop writes to a file or into a pipe (output the
# layer may hold back, since no terminal shows it): the break is noticed in
# the loop, and the question comes out whole before it waits for its key
# (from the script's pipe here); everything the loop wrote before the break
# is in the output once, in order, and the session goes on after the answer.
# wait_for FILE TEXT: until FILE holds TEXT (a hang guard of 30 s).
wait_for() {
    local _
    for _ in $(seq 1 1500); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.02
    done
    return 1
}
for kind in file pipe; do
    d="$WORK/break-$kind"
    mkdir -p "$d" && mkfifo "$d/in"
    printf '\001hobinit\r\n\001spin\r\nwriteln started\r\n:top\r\neset N=x\r\nwriteln line\r\ngoto top\r\n' >"$d/m.hob"
    (
        cd "$d" || exit 1
        # The shell's process id is that of the bash it replaces.
        start='echo $$ >pid; exec "$0" -mm.hob'
        if [ "$kind" = file ]; then
            run_hob bash -c "$start" <in >out 2>err &
        else
            run_hob bash -c "$start" <in 2>err | cat >out &
        fi
        exec 3>in
        printf 'spin\n' >&3
        wait_for out "started" || echo "the loop's output never came" >>problems
        kill -INT "$(cat pid)"
        wait_for out "Terminate Macro?" || echo "no question after control-C" >>problems
        printf 'y\nwriteln after the break\nexit\n' >&3
        exec 3>&-
        wait
    )
    [ -f "$d/problems" ] && fail "break while writing to a $kind: $(cat "$d/problems")"
    tr -d '\r' <"$d/out" >"$d/lines"
    expect_once "$d/lines" "[Break]" "break while writing to a $kind"
    expect_once "$d/lines" "Terminate Macro?" "break while writing to a $kind"
    # The line after the answer follows the question's erasure, or the
    # end of the line that the break cut (when the break came within it).
    expect_once "$d/lines" $'after the break\n' "break while writing to a $kind: the line after it"
    # Up to the break: the banner, the macro file, started, then whole lines.
    sed -n '3,/Break/p' "$d/lines" | sed '$d' | sed '$d' | grep -v -x 'line' | grep -v -x 'started' |
        grep -q . && fail "break while writing to a $kind: other text before the break: $(show "$d/lines")"
done
finish
