#!/usr/bin/env bash
# A script read from a file or a pipe: however far the shell reads ahead,
# every child started from the script finds the rest of the input exactly
# where the shell stopped (`com head -1` prints the line after its own, a
# `read` of the command processor takes the next line), the shell goes on
# right after what the child took, a line whose input is redirected gives
# the script back where it was, and whatever reads the input after the
# shell has ended finds the rest.
#
#   script_input.sh HOB PROBE
source "$(dirname "$0")/common.sh"

# The lines a session wrote that are the output of its writeln lines and
# children ("OUT: ..."), CRs taken out. The shell's echo of a typed line
# never holds one alone on its line: the writeln lines write theirs with an
# escape (\79 is the letter O).
out_lines() {
    tr -d '\r' <"$1" | grep -x 'OUT: .*\|after exit' || true
}

# expect_lines FILE WHAT LINE...: the output lines of FILE are exactly LINE...
expect_lines() {
    local file=$1 what=$2 want have
    shift 2
    want=$(printf '%s\n' "$@")
    have=$(out_lines "$file")
    [ "$have" = "$want" ] || fail "$what: expected $(printf %q "$want"), got $(printf %q "$have")"
}

run_script() {
    env -i PATH=/usr/bin:/bin HOME="$PWD" COMSPEC=/bin/sh \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        timeout 30 "$HOB" -mnothing "$@"
}

cd "$WORK" || exit 1
printf 'OUT: from the file\n' >part.txt
# Comment lines that carry the rest of a script past the first block the
# shell reads from a file.
padding() {
    local i
    for ((i = 0; i < 400; i++)); do
        printf '{ padding line %03d 0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz\n' "$i"
    done
}

# ---- From a file -----------------------------------------------------------
# head reads a block of its own and moves the file back to just after its
# line, so the shell goes on with the line after that.
file_script() {
    cat <<'EOF'
writeln \79UT: one
com head -1
OUT: the line for head
writeln \79UT: two
com read x; echo "OUT: read $x"
OUT: the line for read
writeln \79UT: three
com cat <part.txt
writeln \79UT: four
EOF
}
{
    file_script
    printf 'exit\nafter exit\n'
} >short.txt
{
    padding
    file_script
    padding
    printf 'com head -1\nOUT: the line for the last head\nexit\nafter exit\n'
} >long.txt
for name in short long; do
    { run_script 2>"$name.err"; cat; } <"$name.txt" >"$name.out"
done
file_lines=("OUT: one" "OUT: the line for head" "OUT: two" "OUT: read OUT: the line for read"
    "OUT: three" "OUT: from the file" "OUT: four")
expect_lines short.out "a script from a file" "${file_lines[@]}" "after exit"
expect_lines long.out "a script from a file, past its first block" "${file_lines[@]}" \
    "OUT: the line for the last head" "after exit"

# ---- From a pipe -----------------------------------------------------------
# The whole script is in the pipe before the shell reads it (one write of
# less than a pipe's atomic size), so head takes all that is left after its
# line; the line a read takes is only its own.
{
    cat <<'EOF'
writeln \79UT: one
com read x; echo "OUT: read $x"
OUT: the line for read
writeln \79UT: two
com cat <part.txt
writeln \79UT: three
com head -1
OUT: the line for head
writeln \79UT: never, head took it
EOF
} >pipe.txt
[ "$(wc -c <pipe.txt)" -lt 4096 ] || fail "the pipe script is too long to be written at once"
cat pipe.txt | run_script >pipe.out 2>pipe.err
expect_lines pipe.out "a script from a pipe" "OUT: one" "OUT: read OUT: the line for read" \
    "OUT: two" "OUT: from the file" "OUT: three" "OUT: the line for head"
# A script far longer than the pipe holds (its writer waits while the
# shell reads), children that take one line each in its middle, past the
# shell's first look at the pipe and between lines with CR LF ends, and a
# last child that takes all the rest: each finds exactly the line after its
# own, and the shell goes on right after it.
{
    for part in 1 2 3; do
        padding
        printf 'writeln \\79UT: part %s\n' "$part"
        printf 'com read x; echo "OUT: read $x"\n'
        printf 'OUT: the line for read %s\n' "$part"
    done
    printf 'writeln \\79UT: cr lf\r\ncom read x; echo "OUT: read $x"\r\n'
    printf 'OUT: after cr lf\r\nwriteln \\79UT: then\r\n'
    padding
    printf 'com cat\nOUT: the rest 1\n'
    padding
    printf 'OUT: the rest 2\n'
} >long_pipe.txt
[ "$(wc -c <long_pipe.txt)" -gt 131072 ] || fail "the long pipe script is not twice as long as a pipe"
cat long_pipe.txt | run_script >long_pipe.out 2>long_pipe.err
expect_lines long_pipe.out "a long script from a pipe" \
    "OUT: part 1" "OUT: read OUT: the line for read 1" \
    "OUT: part 2" "OUT: read OUT: the line for read 2" \
    "OUT: part 3" "OUT: read OUT: the line for read 3" \
    "OUT: cr lf" "OUT: read OUT: after cr lf" "OUT: then" "OUT: the rest 1" "OUT: the rest 2"

# The same lines written a few at a time, with pauses, so that the shell
# waits for the pipe in the middle of a script and children start while
# its writer has more to come (whenever the bytes come, the lines are the
# same).
{
    printf 'writeln \\79UT: one\ncom read x; echo "OUT: read $x"\n'
    sleep 0.2
    printf 'OUT: the line for read\nwriteln \\79UT: two\r'
    sleep 0.2
    printf '\ncom read x; echo "OUT: read $x"\n'
    sleep 0.2
    printf 'OUT: the last line for read\nwriteln \\79UT: three\n'
} | run_script >slow_pipe.out 2>slow_pipe.err
expect_lines slow_pipe.out "a script written into the pipe in pieces" "OUT: one" \
    "OUT: read OUT: the line for read" "OUT: two" "OUT: read OUT: the last line for read" \
    "OUT: three"

# A child takes a line longer than the next lines of the shell together:
# the shell then takes only its own next line, and the child after it
# still finds the line after its own.
{
    printf 'com read x; echo "OUT: read $x"\n'
    printf 'OUT: a line for read, longer than the three lines after it together\n'
    printf 'writeln \\79UT: a\ncom read y; echo "OUT: read $y"\nOUT: b\n'
} | run_script >long_read.out 2>long_read.err
expect_lines long_read.out "a pipe after a child's long line" \
    "OUT: read OUT: a line for read, longer than the three lines after it together" \
    "OUT: a" "OUT: read OUT: b"

# After exit, the rest of the pipe is the next reader's.
printf 'writeln \\79UT: one\nexit\nafter exit\n' | { run_script 2>exit.err; cat; } >exit.out
expect_lines exit.out "a pipe after the shell's end" "OUT: one" "after exit"
finish
