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
make_lookup_workloads
check_lookup_workloads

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

# 10 to 12: lookups as they grow. Each per-line figure is a difference: the
# run with the work less the same run without it, so that start-up and the
# lines around it do not count.
say "bench: 10 the macro file index"
for size in 10k 1m 10m; do
    measure 21 \
        "x_miss_$size" -p "miss-$size.txt" -- "$HOB" "-mbig-v1-$size.hob" :: \
        "x_none_$size" -p "miss-none-$size.txt" -- "$HOB" "-mbig-v1-$size.hob" :: \
        "x_stat_$size" -- "$BIN/statloop" "$MISSES" "$WORK/big-v1-$size.hob" :: \
        "x_stat0_$size" -- "$BIN/statloop" 0 "$WORK/big-v1-$size.hob"
done
measure 9 \
    x_true_10m -p cp_true.txt -- "$HOB" -mbig-v1-10m.hob :: \
    x_start_10m -p exit.txt -- "$HOB" -mbig-v1-10m.hob :: \
    x_true_none -p cp_true.txt -- "$HOB" -mnothing :: \
    x_start_none -p exit.txt -- "$HOB" -mnothing
measure 101 \
    x_start_1m -p exit.txt -- "$HOB" -mbig-v1-1m.hob :: \
    x_dash -- "$DASH" -c exit

say "bench: 11 macros in memory"
measure 11 \
    y_many -p many_defs.txt -- "$HOB" -mmany.hob :: \
    y_many0 -p many_defs0.txt -- "$HOB" -mmany.hob :: \
    y_none -p many_none.txt -- "$HOB" -mmany.hob :: \
    y_none0 -p many_none0.txt -- "$HOB" -mmany.hob :: \
    y_defs -p defs30k.txt -- "$HOB" -mmany.hob :: \
    y_undefs -p undefs30k.txt -- "$HOB" -mmany.hob

say "bench: 12 logical names"
measure 11 \
    z_full -p names_full.txt -- "$HOB" -l-1 -mnames64.hob :: \
    z_full0 -p names_full0.txt -- "$HOB" -l-1 -mnames64.hob :: \
    z_none -p names_none.txt -- "$HOB" -l-1 -mnames64.hob :: \
    z_none0 -p names_none0.txt -- "$HOB" -l-1 -mnames64.hob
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
# delta ITEM WHAT A A0 NA B B0 NB GOAL [UNIT]: the cost of one unit of work,
# (A - A0) / NA against (B - B0) / NB, in microseconds (UNIT "us", the
# default) or milliseconds ("ms"); met at or below GOAL.
delta() {
    awk -v item="$1" -v what="$2" -v a="$(field "$3" 2)" -v a0="$(field "$4" 2)" -v na="$5" \
        -v b="$(field "$6" 2)" -v b0="$(field "$7" 2)" -v nb="$8" -v goal="$9" \
        -v unit="${10:-us}" 'BEGIN {
        scale = unit == "us" ? 1000 : 1
        x = (a - a0) / na * scale
        y = (b - b0) / nb * scale
        ratio = y > 0 ? x / y : 0
        printf "%-2s %-50s %11.4f %11.4f %7.2fx %8s  %-9s %s\n", item, what, x, y, ratio, "",
            sprintf("<= %.2fx", goal), ratio <= goal ? "met" : "MISSED"
    }'
}
# limit ITEM WHAT A B GOAL: the median of A in ms beside B's, met when A is
# at or below GOAL ms.
limit() {
    awk -v item="$1" -v what="$2" -v a="$(field "$3" 2)" -v b="$(field "$4" 2)" -v goal="$5" \
        'BEGIN {
        ratio = b > 0 ? a / b : 0
        verdict = a <= goal ? "met" : "MISSED"
        printf "%-2s %-50s %11.4f %11.4f %7.2fx %8s  %-9s %s\n", item, what, a, b, ratio, "",
            sprintf("<= %gms", goal), verdict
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

    row 4 "$MACRO_CALLS calls of the loop macro : dash function" m_hob m_dash max 0.5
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

    for size in 10k 1m 10m; do
        delta 10 "us/miss, $size macro file : open+fstat+close" "x_miss_$size" "x_none_$size" \
            "$MISSES" "x_stat_$size" "x_stat0_$size" "$MISSES" 2.0
    done
    n=$COMSPEC_LINES
    delta 10 "ms/line, 'true' with a 10 MiB file : -mnothing" x_true_10m x_start_10m $n \
        x_true_none x_start_none $n 1.05 ms
    row 10 "  the whole runs, start-up included" x_true_10m x_true_none - -
    row 10 "start-up, 1 MiB file, hobinit last : dash -c exit" x_start_1m x_dash max 1.5

    n=$((MACRO_CALLS * LINES_PER_CALL))
    delta 11 "us/line, $MANY_MACROS macros in memory : none" y_many y_many0 $n y_none y_none0 $n 1.2
    limit 11 "$MANY_DEFS def lines (ms) : as many undef lines" y_defs y_undefs 100

    delta 12 "us/line, a full 64 KiB table of names : none" z_full z_full0 $n z_none z_none0 $n 1.5
} | tee "$OUT/table.txt"

# The hot functions one by one (BENCH_MICRO=0 leaves them out).
if [ "${BENCH_MICRO:-1}" != 0 ] && build_micro; then
    echo
    echo "hot functions (Google Benchmark, the library of $BUILD, bench environment):"
    "${bench_env[@]}" "$BIN/hot_functions" --benchmark_min_time=0.1 </dev/null 2>/dev/null |
        sed -n '/^Benchmark/,$p' | tee "$OUT/micro.txt"
fi
say "bench: raw figures in $RESULTS, the table in $OUT/table.txt"
