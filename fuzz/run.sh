#!/usr/bin/env bash
# Runs the fuzz targets: first every kept reproducer of a target once
# (fuzz/regressions/<target>/), then the target itself for a number of
# seconds, starting from its committed seeds (fuzz/corpus/<target>/) and
# growing a work corpus in the build directory (the seeds are never
# written). Prints each target's execution count and fails when a
# reproducer still crashes or a target finds a new crash; a new crash's
# input is kept in the build directory and copied to
# fuzz/regressions/<target>/, where the next run replays it.
#
#   fuzz/run.sh [--build DIR] [--seconds N] [--jobs N] [--parallel] [TARGET...]
#
#   --build DIR   build directory configured with -DHOB_FUZZ=ON (build-fuzz)
#   --seconds N   how long each target runs ($FUZZ_SECONDS, else 30)
#   --jobs N      N processes per target (-jobs=N -workers=N; $FUZZ_JOBS, else 1)
#   --parallel    run the targets side by side instead of one after another
#   TARGET        names of fuzz/<name>.cpp; all of them when none is given
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="build-fuzz"
seconds="${FUZZ_SECONDS:-30}"
jobs="${FUZZ_JOBS:-1}"
parallel=0
targets=()

usage() {
    sed -n '/^#   fuzz\/run.sh/,/^#   TARGET/s/^# \{0,1\}//p' "$0"
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --parallel) parallel=1; shift ;;
    -h | --help) usage ;;
    -*) echo "run.sh: unknown option $1" >&2; usage ;;
    *) targets+=("$1"); shift ;;
    esac
done
case "$build" in /*) ;; *) build="$root/$build" ;; esac
case "$seconds$jobs" in *[!0-9]*) echo "run.sh: --seconds and --jobs take numbers" >&2; exit 2 ;; esac

if [ ${#targets[@]} -eq 0 ]; then
    for source in "$root"/fuzz/*.cpp; do
        name="$(basename "$source" .cpp)"
        targets+=("$name")
    done
fi
for t in "${targets[@]}"; do
    if [ ! -x "$build/fuzz/fuzz_$t" ]; then
        echo "run.sh: no $build/fuzz/fuzz_$t (build the hob_fuzz target first)" >&2
        exit 2
    fi
done

# Without a controlling terminal a target cannot write to the person's
# screen, whatever it opens; standard input never comes from the terminal.
detach=()
command -v setsid >/dev/null 2>&1 && detach=(setsid -w)

# The timeout only finds an input that hangs: each runs in milliseconds, so
# a machine busy with other work never comes near it.
common_flags=(-timeout=60 -max_len=4096 -print_final_stats=1)
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# Replays the kept reproducers of target $1; fails when one still crashes.
replay() {
    local t="$1" dir="$root/fuzz/regressions/$1" files=()
    [ -d "$dir" ] && while IFS= read -r -d '' f; do files+=("$f"); done \
        < <(find "$dir" -type f ! -name '.*' ! -name '*.md' -print0 | sort -z)
    [ ${#files[@]} -eq 0 ] && return 0
    local log="$build/fuzz-work/$t/replay.log"
    mkdir -p "$(dirname "$log")"
    if ${detach[@]+"${detach[@]}"} "$build/fuzz/fuzz_$t" "${common_flags[@]}" "${files[@]}" \
        >"$log" 2>&1 </dev/null; then
        echo "$t: ${#files[@]} kept reproducer(s) pass"
        return 0
    fi
    echo "$t: a kept reproducer still fails (log: $log)"
    grep -E 'Running:|invariant broken|ERROR:|runtime error' "$log" | tail -8 | sed 's/^/    /'
    return 1
}

# Fuzzes target $1 for the given seconds; the log and artifacts stay in
# the work directory.
fuzz_one() {
    local t="$1" work="$build/fuzz-work/$1"
    mkdir -p "$work/corpus" "$work/artifacts" "$work/logs"
    rm -f "$work/artifacts"/* "$work/logs"/*
    local dict=()
    [ -f "$root/fuzz/dict/$t.dict" ] && dict=(-dict="$root/fuzz/dict/$t.dict")
    local spread=()
    [ "$jobs" -gt 1 ] && spread=(-jobs="$jobs" -workers="$jobs")
    (cd "$work/logs" &&
        ${detach[@]+"${detach[@]}"} "$build/fuzz/fuzz_$t" "$work/corpus" "$root/fuzz/corpus/$t" \
            "${common_flags[@]}" ${dict[@]+"${dict[@]}"} ${spread[@]+"${spread[@]}"} \
            -max_total_time="$seconds" \
            -artifact_prefix="$work/artifacts/" >"$work/logs/fuzz.log" 2>&1 </dev/null)
    echo $? >"$work/logs/status"
}

# Reports target $1 after its run; fails when it found a crash.
report() {
    local t="$1" work="$build/fuzz-work/$1"
    local status runs
    status="$(cat "$work/logs/status" 2>/dev/null || echo 1)"
    runs="$(cat "$work/logs"/*.log 2>/dev/null |
        awk '/stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }')"
    local found=()
    while IFS= read -r -d '' f; do found+=("$f"); done \
        < <(find "$work/artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' \
            -o -name 'timeout-*' -o -name 'oom-*' \) -print0 | sort -z)
    if [ "$status" -eq 0 ] && [ ${#found[@]} -eq 0 ]; then
        printf '%s: %s s, %s executions, no crash\n' "$t" "$seconds" "$runs"
        return 0
    fi
    printf '%s: %s s, %s executions, FAILED (exit %s; log: %s)\n' "$t" "$seconds" "$runs" \
        "$status" "$work/logs/fuzz.log"
    mkdir -p "$root/fuzz/regressions/$t"
    for f in ${found[@]+"${found[@]}"}; do
        cp "$f" "$root/fuzz/regressions/$t/"
        echo "    reproducer: $f (kept as fuzz/regressions/$t/$(basename "$f"))"
    done
    grep -hE 'invariant broken|ERROR:|runtime error|SUMMARY' "$work/logs"/*.log | head -6 |
        sed 's/^/    /'
    return 1
}

failed=0
for t in "${targets[@]}"; do
    replay "$t" || failed=1
done

how="for $seconds s each"
[ "$jobs" -gt 1 ] && how="$how, $jobs processes each"
[ $parallel -eq 1 ] && how="$how, side by side"
echo "fuzzing ${targets[*]} $how"
if [ $parallel -eq 1 ]; then
    pids=()
    for t in "${targets[@]}"; do
        fuzz_one "$t" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    for t in "${targets[@]}"; do report "$t" || failed=1; done
else
    for t in "${targets[@]}"; do
        fuzz_one "$t"
        report "$t" || failed=1
    done
fi
exit $failed
