#!/usr/bin/env bash
# Runs the shell's benchmarks, each beside its peer in the same run, and
# prints one table of figures and ratios.
#
#   bench/run.sh [BUILD]      BUILD: the build directory whose hob is measured
#                             (default build; `make bench` passes it)
#
# BENCH_SCALE=n multiplies the number of rounds (default 1; 3 or more for
# figures to quote); BENCH_OUT puts the helpers and workloads elsewhere than
# BUILD/bench; BENCH_MICRO=0 leaves out the micro-benchmarks of the hot
# functions (which need Google Benchmark and BUILD/libhobcore.a). The goals are for reading the table; nothing here passes or
# fails, and the exit status is 0 unless a benchmark could not run.
set -u

BENCH_DIR="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:-build}"
# shellcheck source=lib.sh
. "$BENCH_DIR/lib.sh"

SCALE="${BENCH_SCALE:-1}"
case "$SCALE" in '' | *[!0-9]* | 0) die "BENCH_SCALE must be a positive whole number" ;; esac

build_tools
make_workloads
check_workloads

RESULTS="$OUT/results.tsv"
: >"$RESULTS"

# measure ROUNDS CMD [:: CMD ...]: one brun run in the work directory, under
# the bench environment; its lines go to the results.
measure() {
    local rounds=$(($1 * SCALE))
    shift
    (cd "$WORK" && "${bench_env[@]}" "$BIN/brun" -n "$rounds" -w 2 "$@") >>"$RESULTS" ||
        die "a benchmark failed to run (see above)"
}

# field LABEL COLUMN: 2 median ms, 3 min, 4 q1, 5 q3, 6 max RSS KB, 7 bytes,
# 8 median CPU ms
field() { awk -F'\t' -v l="$1" -v c="$2" '$1 == l { print $c }' "$RESULTS"; }

say() { printf '%s\n' "$*" >&2; }
load() { cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || uptime | sed 's/.*: //'; }

LOAD_BEFORE="$(load)"
say "bench: 1 start-up"
measure 101 \
    s_nothing -p exit.txt -- "$HOB" -mnothing :: \
    s_missing -C empty -p exit.txt -- "$HOB" :: \
    s_examples -p exit.txt -- "$HOB" "-m$BENCH_DIR/../examples/macros.hob" :: \
    s_dash -- "$DASH" -c exit

say "bench: 2 output"
measure 41 \
    o_hob_null -p out.txt -o null -- "$HOB" -mout.hob :: \
    o_cat_null -i out.expected -o null -- "$CAT" :: \
    o_hob_pipe -p out.txt -o pipe -- "$HOB" -mout.hob :: \
    o_cat_pipe -i out.expected -o pipe -- "$CAT"

say "bench: 3 command processor"
measure 9 \
    c_hob_true -p cp_true.txt -- "$HOB" -mnothing :: \
    c_dashc_true -- "$DASH" cp_true_c.sh :: \
    c_dash_true -- "$DASH" cp_true_direct.sh :: \
    c_hob_echo -p cp_echo.txt -- "$HOB" -mnothing :: \
    c_dashc_echo -- "$DASH" cp_echo_c.sh :: \
    c_dash_echo -- "$DASH" cp_echo_direct.sh

say "bench: 4 macro lines"
measure 15 \
    m_hob -p loop.txt -- "$HOB" -mloop.hob :: \
    m_dash -- "$DASH" loop.sh :: \
    m_hob_small -p loop.txt "${small_env[@]}" -- "$HOB" -mloop.hob

say "bench: 5 logical names"
measure 11 \
    n_names -p names.txt -- "$HOB" -mloop.hob :: \
    n_none -p nonames.txt -- "$HOB" -mloop.hob

say "bench: 6 installed names"
measure 9 \
    i_true -p inst_true.txt -- "$HOB" -mnothing :: \
    b_true -- "$BIN/spawnloop" "$CHILDREN" "$TRUE_PROGRAM" :: \
    i_nop -p inst_nop.txt -- "$HOB" -mnothing :: \
    b_nop -- "$BIN/spawnloop" "$CHILDREN" "$BIN/nop"

say "bench: 7 scripts read from a file and a pipe"
measure 21 \
    r_hob_file -i script.txt -- "$HOB" -mnothing :: \
    r_bash_file -i script.sh -- "$BASH_PEER" :: \
    r_hob_pipe -p script.txt -- "$HOB" -mnothing :: \
    r_bash_pipe -p script.sh -- "$BASH_PEER"

say "bench: 8 1 MiB of output"
measure 21 \
    w_hob_null -p out1m.txt -o null -- "$HOB" -mout1m.hob :: \
    w_cat_null -i out1m.expected -o null -- "$CAT" :: \
    w_hob_pipe -p out1m.txt -o pipe -- "$HOB" -mout1m.hob :: \
    w_cat_pipe -i out1m.expected -o pipe -- "$CAT"

say "bench: 9 end of input"
measure 101 \
    e_hob -p nothing.txt -- "$HOB" -mnothing :: \
    e_dash -p nothing.txt -- "$DASH"
LOAD_AFTER="$(load)"

# row ITEM WHAT A B KIND GOAL [DIVISOR]: one line of the table, command A
# against command B of the results. Shown: both medians (divided by DIVISOR,
# default 1, for per-line figures), the ratio of the medians, the ratio of
# the fastest runs (which a busy machine disturbs least; when the two ratios
# differ much, the machine was noisy), the goal and whether the median ratio
# meets it. KIND "max" is met at or below GOAL; "-" has no goal. COLUMN 6
# (max RSS) instead of the times when KIND is "rss", COLUMN 8 (CPU ms) when
# it is "cpu" (goal as for "max").
row() {
    local column=2
    [ "$5" = rss ] && column=6
    [ "$5" = cpu ] && column=8
    awk -v item="$1" -v what="$2" -v kind="$5" -v goal="$6" -v div="${7:-1}" \
        -v a="$(field "$3" $column)" -v b="$(field "$4" $column)" \
        -v amin="$(field "$3" 3)" -v bmin="$(field "$4" 3)" 'BEGIN {
        ratio = b > 0 ? a / b : 0
        if (kind == "rss") { shown = sprintf("%11d %11d", a, b); fast = "" }
        else {
            shown = sprintf("%11.4f %11.4f", a / div, b / div)
            fast = sprintf("%7.2fx", bmin > 0 ? amin / bmin : 0)
        }
        verdict = ""
        if (kind == "cpu") fast = ""
        if (kind == "max" || kind == "rss" || kind == "cpu")
            verdict = ratio <= goal ? "met" : "MISSED"
        g = verdict != "" ? sprintf("<= %.2fx", goal) : ""
        printf "%-2s %-50s %s %7.2fx %8s  %-9s %s\n", item, what, shown, ratio, fast, g, verdict
    }'
}
# rate ITEM WHAT A B COUNT: lines per second of A and of B.
rate() {
    awk -v item="$1" -v what="$2" -v a="$(field "$3" 2)" -v b="$(field "$4" 2)" -v n="$5" \
        'BEGIN { printf "%-2s %-50s %11.0f %11.0f %7.2fx\n", item, what, n / (a / 1000),
                 n / (b / 1000), b / a }'
}

LINES_PER_CALL=13 # body lines run by one call of the loop macro

{
    printf 'HOB benchmarks: %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')"
    printf 'shell   %s (source %s)\n' "$HOB" \
        "$(git -C "$BENCH_DIR/.." describe --always --dirty 2>/dev/null || echo unknown)"
    printf 'host    %s, %s CPUs; load %s before, %s after; rounds x%s\n' \
        "$(uname -sm)" "$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo '?')" \
        "$LOAD_BEFORE" "$LOAD_AFTER" "$SCALE"
    printf 'medians of interleaved runs, in ms unless the row says otherwise; "fastest" is\n'
    printf 'the ratio of the fastest runs of each; the goal is read on the medians\n\n'
    printf '%-2s %-50s %11s %11s %8s %8s  %-9s\n' '#' 'measure (hob : peer)' hob peer ratio \
        fastest goal

    row 1 "start-up, -mnothing : dash -c exit" s_nothing s_dash max 0.9
    row 1 "start-up, default macro file missing : dash -c exit" s_missing s_dash max 0.9
    row 1 "start-up, -mexamples/macros.hob : dash -c exit" s_examples s_dash max 0.9
    row 1 "max RSS KB, -mnothing : dash -c exit" s_nothing s_dash rss 1.0
    row 1 "max RSS KB, macro file missing : dash -c exit" s_missing s_dash rss 1.0
    row 1 "max RSS KB, -mexamples/macros.hob : dash -c exit" s_examples s_dash rss 1.0

    row 2 "100 KiB of write output to /dev/null : cat" o_hob_null o_cat_null max 1.5
    row 2 "100 KiB of write output to a pipe : cat" o_hob_pipe o_cat_pipe max 1.5

    n=$COMSPEC_LINES
    row 3 "ms/line, 'true' : dash -c 'true'" c_hob_true c_dashc_true max 1.1 $n
    row 3 "ms/line, 'com echo x >/dev/null' : dash -c" c_hob_echo c_dashc_echo max 1.1 $n
    row 3 "ms/line, 'true' : dash running it itself" c_hob_true c_dash_true - - $n
    row 3 "ms/line, 'echo x >/dev/null' : dash itself" c_hob_echo c_dash_echo - - $n

    row 4 "$MACRO_CALLS calls of the loop macro : dash function" m_hob m_dash max 1.0
    rate 4 "  macro lines per second : dash" m_hob m_dash $((MACRO_CALLS * LINES_PER_CALL))
    row 4 "  the calls, block of 4 variables : of ~1.4 KB" m_hob_small m_hob - -

    row 5 "the loop calls, $NAMES logical names : none" n_names n_none max 1.5

    row 6 "$CHILDREN children, installed true : posix_spawn+wait" i_true b_true max 1.2
    row 6 "$CHILDREN children, installed static nop : spawn+wait" i_nop b_nop max 1.2

    row 7 "script of $SCRIPT_LINES lines from a file : bash" r_hob_file r_bash_file max 1.0
    row 7 "script of $SCRIPT_LINES lines from a pipe : bash" r_hob_pipe r_bash_pipe max 0.6

    row 8 "1 MiB of writeln output to /dev/null : cat" w_hob_null w_cat_null max 2.5
    row 8 "1 MiB of writeln output to a pipe : cat" w_hob_pipe w_cat_pipe - -

    row 9 "start and end of piped input, -mnothing : dash" e_hob e_dash max 0.9
    row 9 "  CPU ms of it : dash" e_hob e_dash cpu 1.0
} | tee "$OUT/table.txt"

# The hot functions one by one (BENCH_MICRO=0 leaves them out).
if [ "${BENCH_MICRO:-1}" != 0 ] && build_micro; then
    echo
    echo "hot functions (Google Benchmark, the library of $BUILD, bench environment):"
    "${bench_env[@]}" "$BIN/hot_functions" --benchmark_min_time=0.1 </dev/null 2>/dev/null |
        sed -n '/^Benchmark/,$p' | tee "$OUT/micro.txt"
fi
say "bench: raw figures in $RESULTS, the table in $OUT/table.txt"
