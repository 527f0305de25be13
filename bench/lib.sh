# shellcheck shell=bash
# Shared by run.sh and profile.sh (sourced, not run): where things are, the
# helper programs, the environment every measured program gets, and the
# workload files.
#
# Needs: BENCH_DIR (this directory), BUILD (the build directory whose hob is
# measured). Sets: HOB, OUT, BIN, WORK, and the bench_env array.

HOB="$BUILD/hob"
OUT="${BENCH_OUT:-$BUILD/bench}"
BIN="$OUT/bin"
WORK="$OUT/work"

die() {
    printf 'bench: %s\n' "$*" >&2
    exit 1
}

[ -x "$HOB" ] || die "no shell at $HOB (make build first)"
mkdir -p "$BIN" "$WORK"
HOB="$(cd "$(dirname "$HOB")" && pwd)/hob"
OUT="$(cd "$OUT" && pwd)"
BIN="$OUT/bin"
WORK="$OUT/work"

DASH="${DASH:-/bin/dash}"
[ -x "$DASH" ] || die "no dash at $DASH (set DASH=...)"
BASH_PEER="${BASH_PEER:-$(command -v bash)}"
[ -x "$BASH_PEER" ] || die "no bash for the script benchmark (set BASH_PEER=...)"
# shellcheck disable=SC2034 # CAT, small_env and the sizes are used by run.sh
CAT="$(command -v cat)"
TRUE_PROGRAM="$(command -v true)"
# `command -v true` names the builtin; the program is what a child runs.
[ -x "$TRUE_PROGRAM" ] || TRUE_PROGRAM=/bin/true

# The helpers are small C++ programs, built statically where the platform
# allows it (so that their own start costs as little as it can), and rebuilt
# when their source is newer than the binary.
build_tools() {
    local cxx="${CXX:-c++}" tool src
    for tool in brun spawnloop nop statloop; do
        src="$BENCH_DIR/tools/$tool.cpp"
        [ "$BIN/$tool" -nt "$src" ] && continue
        "$cxx" -std=c++20 -O2 -Wall -Wextra -static -o "$BIN/$tool" "$src" 2>/dev/null ||
            "$cxx" -std=c++20 -O2 -Wall -Wextra -o "$BIN/$tool" "$src" ||
            die "cannot build $src"
    done
}

# The micro-benchmarks need Google Benchmark and the shell's library from
# the build; without either, build_micro says so and returns 1.
build_micro() {
    local cxx="${CXX:-c++}" src="$BENCH_DIR/micro/hot_functions.cpp" lib="$BUILD/libhobcore.a"
    [ -f "$lib" ] || {
        echo "bench: no $lib, micro-benchmarks skipped" >&2
        return 1
    }
    [ "$BIN/hot_functions" -nt "$src" ] && [ "$BIN/hot_functions" -nt "$lib" ] && return 0
    "$cxx" -std=c++20 -O2 -Wall -Wextra -I"$BENCH_DIR/../src" -o "$BIN/hot_functions" "$src" \
        "$lib" -lbenchmark -lpthread 2>/dev/null || {
        echo "bench: Google Benchmark not found (libbenchmark-dev), micro-benchmarks skipped" >&2
        return 1
    }
}

# Every measured program runs with this environment and nothing else, so
# that figures do not depend on who runs them. It is the size of a typical
# login session (about 1.4 KB, colour settings included): the shell copies it
# into its block and walks it for every variable it looks up.
ls_colors='rs=0:di=01;34:ln=01;36:mh=00:pi=40;33:so=01;35:do=01;35:bd=40;33;01:cd=40;33;01:or=40;31;01:mi=00:su=37;41:sg=30;43:ca=00:tw=30;42:ow=34;42:st=37;44:ex=01;32:*.tar=01;31:*.tgz=01;31:*.arc=01;31:*.arj=01;31:*.taz=01;31:*.lha=01;31:*.lz4=01;31:*.lzh=01;31:*.lzma=01;31:*.tlz=01;31:*.txz=01;31:*.tzo=01;31:*.t7z=01;31:*.zip=01;31:*.z=01;31:*.dz=01;31:*.gz=01;31:*.lrz=01;31:*.lz=01;31:*.lzo=01;31:*.xz=01;31:*.zst=01;31:*.bz2=01;31:*.bz=01;31:*.tbz=01;31:*.deb=01;31:*.rpm=01;31:*.jar=01;31:*.rar=01;31:*.cpio=01;31:*.7z=01;31:*.rz=01;31:*.jpg=01;35:*.jpeg=01;35:*.gif=01;35:*.bmp=01;35:*.png=01;35:*.svg=01;35:*.mov=01;35:*.mpg=01;35:*.mkv=01;35:*.mp4=01;35:*.ogm=01;35'
bench_env=(env -i
    PATH=/usr/local/bin:/usr/bin:/bin
    HOME=/home/bench USER=bench LOGNAME=bench SHELL="$DASH"
    TERM=xterm-256color LANG=C.UTF-8 LC_CTYPE=C.UTF-8 PWD=/home/bench OLDPWD=/home/bench
    HOSTNAME=benchhost SHLVL=1 MAIL=/var/mail/bench EDITOR=vi PAGER=less LESS=-R
    XDG_RUNTIME_DIR=/run/user/1000 XDG_SESSION_TYPE=tty XDG_SESSION_CLASS=user
    DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus
    SSH_AUTH_SOCK=/tmp/ssh-XXXXbench/agent.1234 SSH_TTY=/dev/pts/0
    "LS_COLORS=$ls_colors"
    COMSPEC="$DASH")
# brun's options for a command that gets only what the shell needs: shows
# what the block's size costs.
# shellcheck disable=SC2034
small_env=(-E -e PATH=/usr/local/bin:/usr/bin:/bin -e HOME=/home/bench -e TERM=xterm-256color
    -e COMSPEC="$DASH")

# Sizes of the workloads.
MACRO_CALLS=3000   # calls of the loop macro (items 4 and 5)
NAMES=100          # logical names in item 5
COMSPEC_LINES=200  # lines handed to the command processor (item 3)
CHILDREN=300       # children started through an installed name (item 6)
SCRIPT_LINES=1000  # lines of the script read from a file and a pipe (item 7)

# A text of 98 characters: with CR LF, a line of output is 100 bytes.
text98=0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZab

repeat_line() { # COUNT LINE
    local i
    for ((i = 0; i < $1; i++)); do printf '%s\n' "$2"; done
}

# Macro files are written in the DOS format (CR LF lines, a 01h byte before
# each name); an empty hobinit keeps start-up from handing "hobinit" to the
# command processor.
dos_lines() { awk '{ printf "%s\r\n", $0 }'; }

make_workloads() {
    cd "$WORK" || die "no work directory $WORK"
    mkdir -p empty
    printf 'exit\n' >exit.txt
    : >nothing.txt # 9: an input that ends at once

    # 2: 1024 lines of 100 bytes (100 KiB) from nested macros: w1024 runs
    # w64 16 times, w64 runs w8 8 times, w8 writes 8 lines.
    {
        printf '\001hobinit\n\001w8\n'
        repeat_line 8 "writeln $text98"
        printf '\001w64\n'
        repeat_line 8 w8
        printf '\001w1024\n'
        repeat_line 16 w64
    } | dos_lines >out.hob
    printf 'w1024\n' >out.txt

    # 3: lines for the command processor, typed; the peer script starts dash
    # with -c for each, the direct script runs them itself.
    repeat_line "$COMSPEC_LINES" true >cp_true.txt
    repeat_line "$COMSPEC_LINES" "$DASH -c 'true'" >cp_true_c.sh
    repeat_line "$COMSPEC_LINES" true >cp_true_direct.sh
    repeat_line "$COMSPEC_LINES" 'com echo x >/dev/null' >cp_echo.txt
    repeat_line "$COMSPEC_LINES" "$DASH -c 'echo x >/dev/null'" >cp_echo_c.sh
    repeat_line "$COMSPEC_LINES" 'echo x >/dev/null' >cp_echo_direct.sh

    # 4: the loop macro: eset, write and goto, four rounds a call (13 body
    # lines run); the peer is the same work as a dash function.
    {
        printf '\001hobinit\n\001loop\n'
        printf '%s\n' 'eset N=' ':top eset N=%N%x' 'write %N%\n' '?^equ %N% xxxx goto top'
    } | dos_lines >loop.hob
    repeat_line "$MACRO_CALLS" loop >loop.txt
    # shellcheck disable=SC2016 # the function's text, expanded by dash
    {
        printf '%s\n' 'loop() {' '    N='
        printf '%s\n' '    while :; do' '        N=${N}x' '        echo "$N"'
        printf '%s\n' '        [ "$N" = xxxx ] && break' '    done' '}'
        repeat_line "$MACRO_CALLS" loop
    } >loop.sh

    # 5: the same calls after 100 definitions, and after 100 deletions of
    # names that do not exist (the same number of typed lines, no table).
    # The names start with every letter in turn (an001, bn002, ...), and
    # none of them is a word of the loop, so both runs do the same work.
    local i letters=abcdefghijklmnopqrstuvwxyz
    {
        for ((i = 1; i <= NAMES; i++)); do
            printf 'set %sn%03d value%03d\n' "${letters:$(((i - 1) % 26)):1}" "$i" "$i"
        done
        cat loop.txt
    } >names.txt
    {
        for ((i = 1; i <= NAMES; i++)); do
            printf 'set %sn%03d\n' "${letters:$(((i - 1) % 26)):1}" "$i"
        done
        cat loop.txt
    } >nonames.txt

    # 6: children through an installed name, and the bare spawner's peer.
    {
        printf 'install tru %s\n' "$TRUE_PROGRAM"
        repeat_line "$CHILDREN" tru
    } >inst_true.txt
    {
        printf 'install nop %s\n' "$BIN/nop"
        repeat_line "$CHILDREN" nop
    } >inst_nop.txt

    # 7: a script of 1,000 comment lines of about 100 bytes (what is
    # measured is reading it), read by both shells from a file and from a
    # pipe; its last line says that all of it was read.
    {
        repeat_line "$SCRIPT_LINES" "{ $text98"
        printf 'writeln done\n'
    } >script.txt
    {
        repeat_line "$SCRIPT_LINES" "# $text98"
        printf 'echo done\n'
    } >script.sh

    # 8: 1 MiB (10 times the 100 KiB of item 2) from the same macros.
    {
        cat out.hob
        {
            printf '\001w10240\n'
            repeat_line 10 w1024
        } | dos_lines
    } >out1m.hob
    printf 'w10240\n' >out1m.txt
    cd - >/dev/null || return
}

# Runs hob once on a script (piped) in the bench environment: hob_raw
# prints its output as it is, hob_output with the CRs taken out.
hob_raw() { # SCRIPT-TEXT HOB-ARG...
    local text="$1"
    shift
    printf '%s\n' "$text" | (cd "$WORK" && "${bench_env[@]}" "$HOB" "$@") 2>/dev/null
}
hob_output() { hob_raw "$@" | tr -d '\r'; }

# Checks that each workload does what its figure claims, before any timing.
check_workloads() {
    local out n
    # cat's peer input: the very bytes the shell writes.
    hob_raw "$(cat "$WORK/out.txt")" -mout.hob >"$WORK/out.expected"
    n=$(tr -d '\r' <"$WORK/out.expected" | grep -c "^$text98\$") || true
    [ "$n" = 1024 ] || die "output workload: $n lines of text, not 1024"
    n=$(hob_output 'ls /dev/null' -mnothing | grep -c '^/dev/null$') || true
    [ "$n" = 1 ] || die "the command processor did not run a typed line"
    n=$(hob_output 'com echo ran >/dev/null' -mnothing | grep -c '^ran$') || true
    [ "$n" = 0 ] || die "the shell's redirection of a com line did not take"
    n=$(hob_output "$(cat "$WORK/loop.txt")" -mloop.hob | grep -c '^xxxx$') || true
    [ "$n" = "$MACRO_CALLS" ] || die "loop macro: $n rounds of four, not $MACRO_CALLS"
    out=$(hob_output "$(cat "$WORK/names.txt")
showl xn050" -mloop.hob)
    n=$(grep -c '^xxxx$' <<<"$out") || true
    [ "$n" = "$MACRO_CALLS" ] || die "loop macro with names: $n rounds, not $MACRO_CALLS"
    grep -q "^'xn050' = 'value050'\$" <<<"$out" || die "the logical names were not defined"
    n=$("$DASH" "$WORK/loop.sh" | grep -c '^xxxx$') || true
    [ "$n" = "$MACRO_CALLS" ] || die "dash loop: $n rounds, not $MACRO_CALLS"
    n=$(hob_output "install ec /bin/echo
ec ran" -mnothing | grep -c '^ran$') || true
    [ "$n" = 1 ] || die "an installed name did not start its program"

    n=$(cd "$WORK" && "${bench_env[@]}" "$HOB" -mnothing <script.txt 2>/dev/null | tr -d '\r' |
        grep -c '^done$') || true
    [ "$n" = 1 ] || die "the script from a file was not read to its end"
    n=$(hob_output "$(cat "$WORK/script.txt")" -mnothing | grep -c '^done$') || true
    [ "$n" = 1 ] || die "the script from a pipe was not read to its end"
    n=$("$BASH_PEER" <"$WORK/script.sh" | grep -c '^done$') || true
    [ "$n" = 1 ] || die "bash did not read its script to the end"
    hob_raw "$(cat "$WORK/out1m.txt")" -mout1m.hob >"$WORK/out1m.expected"
    n=$(tr -d '\r' <"$WORK/out1m.expected" | grep -c "^$text98\$") || true
    [ "$n" = 10240 ] || die "1 MiB output workload: $n lines of text, not 10240"
}

# ---- Lookups as they grow: the macro file, macros and logical names in
# memory (items 10 to 12) -------------------------------------------------

MISS_LINES=50        # calls of miss90, 90 lookups each (item 10)
MISSES=$((MISS_LINES * 90))
MANY_MACROS=10000    # macros in memory (item 11)
MANY_DEFS=30000      # def lines (item 11)
NAME_LINES=6000      # set lines offered to a 64 KiB table; it is full before (item 12)
PER_MACRO=70         # def or undef lines in one macro of the generated files
NAMES_PER_MACRO=45   # set lines in one (longer lines: the body holds 998 characters)

# big_macro_file SIZE: a macro file of about SIZE bytes as people write
# them (a few lines a macro, comments, both header forms, CR LF), the macro
# miss90 (90 lookups of a name no macro has) first and hobinit last, so
# that start-up reads all of it.
big_macro_file() {
    awk -v size="$1" 'BEGIN {
        printf "\001miss90\r\n"
        for (i = 0; i < 90; i++) printf "loadm zq\r\n"
        bytes = 0
        for (n = 1; bytes < size; n++) {
            if (n % 4 == 0) line = sprintf("\001\r\nm%06d\r\n", n)
            else line = sprintf("\001m%06d\r\n", n)
            line = line sprintf("{ macro %d of the file, kept for the benchmark\r\n", n)
            line = line sprintf("?equ %%1 help writeln usage: m%06d name [value]\r\n", n)
            line = line "eset OLD=%CD%\r\n:again\r\n"
            line = line "com copy %1 %2.bak >nul\r\n?^errl 1 goto again\r\n"
            if (n % 3 == 0) line = line "writeln done with %1 { and a comment\r\n"
            printf "%s", line
            bytes += length(line)
        }
        printf "\001hobinit\r\n"
    }'
}

# macros_of PREFIX COUNT TEMPLATE: COUNT lines of the printf TEMPLATE (one
# %05d, the line's number from 1) in macros PREFIX1, PREFIX2, ... of
# PER_MACRO lines each; the names of the macros go to PREFIX.txt.
macros_of() {
    awk -v prefix="$1" -v count="$2" -v template="$3" -v per="$PER_MACRO" 'BEGIN {
        for (i = 1; i <= count; i++) {
            if ((i - 1) % per == 0) {
                m = (i - 1) / per + 1
                printf "\001%s%d\r\n", prefix, m
                print prefix m > (prefix ".txt")
            }
            printf template "\r\n", i
        }
    }'
}

make_lookup_workloads() {
    cd "$WORK" || die "no work directory $WORK"
    # 10: the big files are made once (their times must have settled before
    # the shell trusts an index of them); their names carry the generator's
    # version.
    local size name
    for size in 10240:10k 1048576:1m 10485760:10m; do
        name="big-v1-${size##*:}.hob"
        [ -s "$name" ] || big_macro_file "${size%%:*}" >"$name"
        {
            printf 'loadm miss90\nmfile %s\n' "$name"
            repeat_line "$MISS_LINES" miss90
        } >"miss-${size##*:}.txt"
        {
            printf 'loadm miss90\nmfile nothing\n'
            repeat_line "$MISS_LINES" miss90
        } >"miss-none-${size##*:}.txt"
    done

    # 11: 10,000 macros made by def, or 10,000 undef lines of names that
    # are not there, from macros of the macro file; then the loop calls.
    {
        cat loop.hob
        macros_of dm "$MANY_MACROS" 'def q%05d x'
        macros_of um "$MANY_MACROS" 'undef q%05d'
        macros_of de "$MANY_DEFS" 'def r%05d x'
        macros_of ue "$MANY_DEFS" 'undef r%05d'
    } >many.hob
    cat dm.txt loop.txt >many_defs.txt
    cat um.txt loop.txt >many_none.txt
    cp dm.txt many_defs0.txt
    cp um.txt many_none0.txt
    cp de.txt defs30k.txt
    cp ue.txt undefs30k.txt

    # 12: a 64 KiB table of names that begin as the words of the loop do
    # (es, N=, wr, xx, ?^, go, to, lo, n), and wildcards whose text before
    # the "!" begins so too; or as many deletions of names not there.
    {
        cat loop.hob
        awk -v count="$NAME_LINES" -v per="$NAMES_PER_MACRO" 'BEGIN {
            split("es N= wr xx ?^ go to lo n", starts, " ")
            for (i = 1; i <= count; i++) {
                if ((i - 1) % per == 0) {
                    m = (i - 1) / per + 1
                    printf "\001sn%d\r\n", m
                    print "sn" m > "sn.txt"
                }
                start = starts[(i - 1) % 9 + 1]
                if (i % 50 == 0) printf "set %sq%d! w%d!\r\n", start, i, i
                else printf "set %s%05d v%d\r\n", start, i, i
            }
            for (i = 1; i <= count; i++) {
                if ((i - 1) % per == 0) {
                    m = (i - 1) / per + 1
                    printf "\001un%d\r\n", m
                    print "un" m > "un.txt"
                }
                printf "set %s%05d\r\n", starts[(i - 1) % 9 + 1], i
            }
        }'
    } >names64.hob
    cat sn.txt loop.txt >names_full.txt
    cat un.txt loop.txt >names_none.txt
    cp sn.txt names_full0.txt
    cp un.txt names_none0.txt
    cd - >/dev/null || return
}

check_lookup_workloads() {
    local n out size
    for size in 10k 1m 10m; do
        n=$(hob_output "$(cat "$WORK/miss-$size.txt")" "-mbig-v1-$size.hob" |
            grep -c "^hob:  undefined macro 'zq'\$") || true
        [ "$n" = "$MISSES" ] || die "the misses in the $size macro file: $n, not $MISSES"
        n=$(hob_output "$(cat "$WORK/miss-none-$size.txt")" "-mbig-v1-$size.hob" |
            grep -c "^hob:  undefined macro 'zq'\$") || true
        [ "$n" = "$MISSES" ] || die "the lookups without a macro file: $n, not $MISSES"
    done
    n=$(hob_output 'loadm m004000' -mbig-v1-1m.hob | grep -c 'undefined') || true
    [ "$n" = 0 ] || die "the 1 MiB macro file has no macro m004000"
    n=$(hob_output "$(cat "$WORK/many_defs0.txt")
showm" -mmany.hob | tr '\t' '\n' | grep -c '^q[0-9]') || true
    [ "$n" = "$MANY_MACROS" ] || die "$n macros made, not $MANY_MACROS"
    n=$(hob_output "$(cat "$WORK/many_defs.txt")" -mmany.hob | grep -c '^xxxx$') || true
    [ "$n" = "$MACRO_CALLS" ] || die "loop with many macros: $n rounds, not $MACRO_CALLS"
    n=$(hob_output "$(cat "$WORK/defs30k.txt")
showm" -mmany.hob | tr '\t' '\n' | grep -c '^r[0-9]') || true
    [ "$n" = "$MANY_DEFS" ] || die "$n macros defined, not $MANY_DEFS"
    out=$(hob_output "$(cat "$WORK/names_full0.txt")
showl" -l-1 -mnames64.hob)
    n=$(grep -c "^'" <<<"$out") || true
    [ "$n" -gt 4000 ] && [ "$n" -lt "$NAME_LINES" ] || die "a table of $n names is not a full one"
    n=$(hob_output "$(cat "$WORK/names_full.txt")" -l-1 -mnames64.hob | grep -c '^xxxx$') || true
    [ "$n" = "$MACRO_CALLS" ] || die "loop with a full table: $n rounds, not $MACRO_CALLS"
    n=$(hob_output "$(cat "$WORK/names_none0.txt")
showl" -l-1 -mnames64.hob | grep -c "^'") || true
    [ "$n" = 0 ] || die "the table without names holds $n"
}
