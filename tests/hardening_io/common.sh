# Helpers shared by the I/O hardening scripts (sourced, not run).
#
# Every script is called as: script HOB PROBE. It works in a fresh
# directory below ${TMPDIR:-/tmp}, removed at the end; a failing check says
# what differed and the script ends with status 1. Status 77 means the
# script was skipped (ctest's SKIP_RETURN_CODE). KEEP=1 leaves the
# directory behind for a look.

set -u
export LC_ALL=C

HOB=${1:?usage: $0 HOB PROBE}
PROBE=${2:?usage: $0 HOB PROBE}
# The scripts change directory: the programs are named absolutely.
case $HOB in /*) ;; *) HOB=$PWD/$HOB ;; esac
case $PROBE in /*) ;; *) PROBE=$PWD/$PROBE ;; esac
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hob-io-XXXXXX") || exit 1
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

# True when strace can trace and inject here (installed, and ptrace allowed).
strace_works() {
    command -v strace >/dev/null 2>&1 || return 1
    strace -o /dev/null -e inject=getpid:error=EINTR:when=99 true >/dev/null 2>&1
}

# Runs the shell in the current directory with a fixed environment; the
# rest of the arguments go in front of it (a strace command line, say).
# Standard input, output and error are the caller's. The timeout only ends
# a hang: a run takes a second or two even on a sanitizer build under strace
# on a busy machine.
# A sanitizer build keeps its options, but no leak check: that cannot run
# under strace.
run_hob() {
    env -i PATH=/usr/bin:/bin HOME="$PWD" COMSPEC="$PROBE" PROBE_QUIET=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        timeout 120 "$@" "$HOB"
}

# Visible form of a file's bytes for a failure message.
show() {
    od -c "$1" | sed -n 1,12p
}

# The number of times the text $2 occurs in the file $1 (any bytes but NUL).
occurrences() {
    local all rest
    all=$(cat "$1"; printf x)
    rest=${all//"$2"/}
    echo $(((${#all} - ${#rest}) / ${#2}))
}

# Checks that the text $2 occurs exactly once in the file $1.
expect_once() {
    local n
    n=$(occurrences "$1" "$2")
    [ "$n" -eq 1 ] || fail "$3: expected once in $1, found $n times: $(printf %q "$2")"
}

# Checks that file $1 holds exactly the bytes $2.
expect_file() {
    local want
    want=$(printf '%s' "$2"; printf x)
    local have
    have=$(cat "$1" 2>/dev/null; printf x)
    if [ "$want" != "$have" ]; then
        fail "$3: $1 differs; expected $(printf %q "${want%x}"), got $(printf %q "${have%x}")"
    fi
}
