#!/usr/bin/env bash
# Profiles one benchmark workload and prints where the time goes.
#
#   bench/profile.sh [BUILD] WORKLOAD [perf|callgrind]
#
# WORKLOAD: startup, missing, output, comspec, macro, names, install,
# script, output1m or start1m (the workloads of run.sh; start1m is row 10's
# start-up with the 1 MiB macro file whose hobinit is last). The shell is built once
# more from the same source, optimized as the release is but with symbols
# and frame pointers, into BUILD/bench/prof. perf (the default when it may
# sample this user's processes) shows wall-clock time, system calls
# included; callgrind counts instructions, exactly and the same on every
# run, and sees no kernel time.
# Both print the functions that cost most by themselves and with what they
# call; the raw data stay in BUILD/bench/prof-WORKLOAD.*.
set -u

BENCH_DIR="$(cd "$(dirname "$0")" && pwd)"
if [ $# -ge 2 ] && [ -d "$1" ]; then
    BUILD="$1"
    shift
else
    BUILD=build
fi
WORKLOAD="${1:-}"
TOOL="${2:-}"
# shellcheck source=lib.sh
. "$BENCH_DIR/lib.sh"

case "$WORKLOAD" in
startup) script=exit.txt args=(-mnothing) ;;
missing) script=exit.txt args=() ;;
output) script=out.txt args=(-mout.hob) ;;
comspec) script=cp_true.txt args=(-mnothing) ;;
macro) script=loop.txt args=(-mloop.hob) ;;
names) script=names.txt args=(-mloop.hob) ;;
install) script=inst_true.txt args=(-mnothing) ;;
script) script=script.txt args=(-mnothing) ;;
output1m) script=out1m.txt args=(-mout1m.hob) ;;
start1m) script=exit.txt args=(-mbig-v1-1m.hob) ;;
*) die "usage: bench/profile.sh [BUILD] startup|missing|output|comspec|macro|names|install|script|output1m|start1m [perf|callgrind]" ;;
esac
if [ -z "$TOOL" ]; then
    TOOL=callgrind
    perf stat -e task-clock true >/dev/null 2>&1 && TOOL=perf
fi

PROF="$OUT/prof"
cmake -S "$BENCH_DIR/.." -B "$PROF" -DCMAKE_BUILD_TYPE=Release -DHOB_TESTS=OFF \
    "-DCMAKE_CXX_FLAGS=-g -fno-omit-frame-pointer" >/dev/null || die "cannot configure $PROF"
cmake --build "$PROF" --target hob -j "$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)" \
    >/dev/null || die "cannot build the profiling shell in $PROF"
build_tools
make_workloads
[ "$WORKLOAD" = start1m ] && make_lookup_workloads

data="$OUT/prof-$WORKLOAD"
dir="$WORK"
[ "$WORKLOAD" = missing ] && dir="$WORK/empty"
# Short workloads are run several times over in one process, for samples.
input="$data.input"
: >"$input"
for _ in 1 2 3 4 5; do cat "$WORK/$script" >>"$input"; done

cd "$dir" || die "no directory $dir"
case "$TOOL" in
perf)
    # Only the shell itself: its children are the peer's work too.
    "${bench_env[@]}" perf record --no-inherit -F 20000 -g -o "$data.perf" \
        "$PROF/hob" "${args[@]}" <"$input" >/dev/null 2>"$data.log" || die "perf record failed"
    echo "== $WORKLOAD: self time (perf, wall clock, the shell's process only)"
    perf report -i "$data.perf" --no-children --stdio -g none --percent-limit 1 2>/dev/null |
        grep -v '^#' | grep -v '^$' | head -30
    echo "== $WORKLOAD: time with callees"
    perf report -i "$data.perf" --children --stdio -g none --percent-limit 3 2>/dev/null |
        grep -v '^#' | grep -v '^$' | head -40
    ;;
callgrind)
    command -v valgrind >/dev/null || die "no valgrind"
    "${bench_env[@]}" valgrind --tool=callgrind --callgrind-out-file="$data.callgrind" \
        "$PROF/hob" "${args[@]}" <"$input" >/dev/null 2>"$data.log" || die "callgrind failed"
    echo "== $WORKLOAD: self instructions (callgrind)"
    callgrind_annotate "$data.callgrind" 2>/dev/null | sed -n '/^Ir/,$p' | sed -n '3,32p'
    echo "== $WORKLOAD: instructions with callees"
    callgrind_annotate --inclusive=yes "$data.callgrind" 2>/dev/null | sed -n '/^Ir/,$p' |
        sed -n '3,42p'
    ;;
*) die "tool: perf or callgrind" ;;
esac
