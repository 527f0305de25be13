#!/usr/bin/env bash
# Children and the host's signals and limits.
#
# Signals ignored when the shell started (under nohup, in the background)
# stay ignored for its children, as at any POSIX shell; a child of a shell
# that ignored nothing ignores nothing, although the shell ignores SIGPIPE
# for itself; SIGCHLD is a child's own again. Each child here is grep,
# started directly through an installed name, reading its own ignored mask
# from /proc/self/status.
#
# A process that cannot be made now (EAGAIN or ENOMEM from vfork, injected
# by strace, as ulimit -u gives) is "not enough memory" and the session goes
# on, also for a pipe from the shell's own output; a command processor
# that cannot be executed still ends it.
#
#   children_and_signals.sh HOB PROBE
source "$(dirname "$0")/common.sh"
cd "$WORK" || exit 1

printf 'install sg /bin/grep\nsg SigIgn /proc/self/status\n' >masks

# ignored_by_child NAME [SIGNAL...]: runs the shell with the signals ignored
# and checks the mask the child reports against the signals' bits. Only the
# standard signals count: a sanitizer's runtime ignores real-time ones of
# the C library's own.
ignored_by_child() {
    local name=$1
    shift
    local mask=0 sig
    for sig in "$@"; do
        case $sig in
        CHLD) ;; # the child gets it back at its default
        *) mask=$((mask | 1 << ($(kill -l "$sig") - 1))) ;;
        esac
    done
    run_hob bash -c "trap '' $* ; exec \"\$0\" -mnothing" <masks >"$name.out" 2>&1
    local seen
    seen=$(sed -n 's/^SigIgn:[[:space:]]*\([0-9a-f]*\).*/\1/p' "$name.out")
    if [ -z "$seen" ]; then
        fail "$name: the child made no report: $(tr -d '\r' <"$name.out")"
    elif [ $((0x$seen & 0x7fffffff)) -ne "$mask" ]; then
        fail "$name: the child ignores $seen, not $(printf %x "$mask")"
    fi
}

ignored_by_child nothing
ignored_by_child nohup HUP
ignored_by_child background INT QUIT
ignored_by_child many INT QUIT PIPE TERM USR1 CHLD

# ---- No process to be had --------------------------------------------------
if ! strace_works; then
    echo "SKIPPED: strace is not installed or cannot trace here (ptrace refused)"
    finish
fi
printf 'writeln first\ncom a line\nwriteln still here\ncom another\nwriteln and here\n' >lines
for error in EAGAIN ENOMEM; do
    run_hob strace -o /dev/null -e "inject=vfork:error=$error:when=1" -- <lines >"$error.out" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "$error: the shell ended with status $status"
    expect_once "$error.out" "MSDOS error:  not enough memory while invoking command.com" \
        "$error from vfork"
    expect_once "$error.out" $'\r\nstill here\r\n' "$error: the line after the refusal"
    expect_once "$error.out" $'\r\nand here\r\n' "$error: the lines after a start that worked"
done

# The same for the command processor that reads the shell's own output
# (writeln ... | cmd): no process, memory or pipe to be had is a DOS error,
# the line runs nothing, and the session goes on to a pipe that works.
printf 'eset PROBE_STDIN=1\nwriteln first | piped\nwriteln still here\nwriteln second | piped\nwriteln and here\n' >piped
for injection in vfork:error=EAGAIN:when=1 vfork:error=ENOMEM:when=1 pipe2:error=EMFILE; do
    out=pipe-${injection%%:when*}.out
    out=${out//[:=]/-}
    run_hob strace -o /dev/null -e "inject=$injection" -- <piped >"$out" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "$injection, piped: the shell ended with status $status"
    case $injection in
    pipe2*)
        [ "$(occurrences "$out" "MSDOS error:  too many open files while invoking command.com")" -eq 2 ] ||
            fail "$injection: not both pipes refused: $(tr -d '\r' <"$out")"
        ;;
    *)
        expect_once "$out" "MSDOS error:  not enough memory while invoking command.com" "$injection, piped"
        expect_once "$out" 'stdin=second\r\n' "$injection: the pipe after the refusal"
        ;;
    esac
    grep -q 'stdin=first' "$out" && fail "$injection: the refused pipe ran"
    expect_once "$out" $'\r\nstill here\r\n' "$injection: the line after the refused pipe"
    expect_once "$out" $'\nand here\r\n' "$injection: the line after the second pipe"
done

# A command processor without the execute bit ends the session, as before.
printf '#!/bin/sh\n' >noexec
chmod 644 noexec
env -i PATH=/usr/bin:/bin HOME="$PWD" COMSPEC="$PWD/noexec" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    timeout 30 "$HOB" -mnothing <lines >noexec.out 2>&1
expect_once noexec.out "MSDOS error:  access denied while invoking command.com" "noexec"
grep -q "still here" noexec.out && fail "a command processor that cannot run did not end the session"
finish
