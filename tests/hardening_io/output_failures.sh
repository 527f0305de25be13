#!/usr/bin/env bash
# Output that cannot be written: a redirection onto a full device (ENOSPC)
# or a file whose writes fail (EIO, injected by strace) gives the notice
#   hob:  output to '<name>' could not all be written
# once on standard error when the redirection is undone, whatever failed
# inside it (one line, more than a buffer, a child's start), and the
# console then gets every byte it would have got. A console that cannot be
# written (full, every write failing, a reader gone) never makes the shell
# spin: the session runs to its end with one write attempt per flush, says
# once on standard error that its output was lost, and ends with status 1
# where it would have ended with 0.
#
#   output_failures.sh HOB PROBE
source "$(dirname "$0")/common.sh"

# notice VAR NAME: the notice for the file NAME, line end included, in VAR.
notice() {
    printf -v "$1" "hob:  output to '%s' could not all be written\r\n" "$2"
}

make_case() {
    mkdir -p "$1"
    (
        cd "$1" || exit 1
        {
            printf '\001fill\r\n'
            for i in $(seq 1 8); do
                printf 'writeln fill %02d 0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghij\r\n' "$i"
            done
            printf '\001big\r\n'
            for i in $(seq 1 12); do printf 'fill\r\n'; done
            printf '\001kid\r\nwrite before the child\r\ncom %s kid\r\nwriteln after the child\r\n' "$PROBE"
        } >macros.hob
        ln -s "$2" sink
        cat >script <<EOF
writeln lost >sink
writeln after one
big >sink
writeln after two
kid >sink
writeln after three
writeln ok >good.txt
writeln more >>sink
writeln after four
exit
EOF
    )
}

# ---- A full device behind ">" and ">>" -------------------------------------
# The same session with the sink on /dev/null is what the console must get.
make_case "$WORK/null" /dev/null
make_case "$WORK/full" /dev/full
make_case "$WORK/both" /dev/full
for d in null full; do
    (cd "$WORK/$d" && run_hob <script >out 2>err; echo "exit status $?" >status)
done
# Standard output and error on one file keep their order.
(cd "$WORK/both" && run_hob <script >out 2>&1)

for d in null full; do
    expect_file "$WORK/$d/status" "exit status 0"$'\n' "$d: the session ends normally"
    expect_file "$WORK/$d/good.txt" "ok "$'\r\n' "$d: a good redirection after a failed one"
done
expect_file "$WORK/null/err" "" "nothing to report for /dev/null"
notice n sink
expect_file "$WORK/full/err" "$n$n$n$n" "one notice for each redirection that lost output"
cmp -s "$WORK/null/out" "$WORK/full/out" ||
    fail "the console's output after a full device differs from the one after /dev/null"
# A script's editor shows no prompt: the next line's output follows at once.
[ "$(occurrences "$WORK/both/out" "$n""after ")" -eq 4 ] ||
    fail "the notices do not come at the end of their lines, before the next line's output"

# ---- A console that cannot be written ---------------------------------------
# console_notice VAR REASON: the one notice of a console that lost output.
console_notice() {
    printf -v "$1" 'hob:  output to the console could not all be written (%s)\r\n' "$2"
}
console_notice c_full "No space left on device"
console_notice c_gone "Broken pipe"
make_case "$WORK/console-file" /dev/full
make_case "$WORK/console-full" /dev/full
make_case "$WORK/console-eof" /dev/full
make_case "$WORK/console-gone" /dev/full
(cd "$WORK/console-file" && run_hob <script >out 2>err; echo "exit status $?" >status)
(cd "$WORK/console-full" && run_hob <script >/dev/full 2>err; echo "exit status $?" >status)
# The same session ended by the end of its input instead of exit.
(cd "$WORK/console-eof" && sed '$d' script >script.eof &&
    run_hob <script.eof >/dev/full 2>err; echo "exit status $?" >status)
# A pipe whose reader has gone before the shell starts: the reader closes
# its end and only then lets the shell start (through the FIFO go).
(
    cd "$WORK/console-gone" && mkfifo go &&
        { read -r _ <go && run_hob <script 2>err; echo "exit status $?" >status; } |
        { exec <&-; echo >go; }
)
for d in console-full console-eof console-gone; do
    expect_file "$WORK/$d/status" "exit status 1"$'\n' "$d: the session runs to its end, status 1"
    expect_file "$WORK/$d/good.txt" "ok "$'\r\n' "$d: a redirection still gets its output"
done
expect_file "$WORK/console-full/err" "$c_full$n$n$n$n" "console-full: the console once, then the redirections"
expect_file "$WORK/console-eof/err" "$c_full$n$n$n$n" "console-eof: the console once, then the redirections"
expect_file "$WORK/console-gone/err" "$c_gone$n$n$n$n" "console-gone: the console once, then the redirections"
expect_file "$WORK/console-file/status" "exit status 0"$'\n' "a good console: status 0"
expect_file "$WORK/console-file/err" "$n$n$n$n" "a good console: only the redirections are reported"
make_case "$WORK/all-full" /dev/full
(cd "$WORK/all-full" && run_hob <script >/dev/full 2>/dev/full; echo "exit status $?" >status)
expect_file "$WORK/all-full/status" "exit status 1"$'\n' "output and error both full"

if ! strace_works; then
    echo "SKIPPED in part: strace is not installed or cannot trace here;" \
        "the injected write errors and the count of writes are not checked"
    finish
fi

# No spinning: a full console takes no more writes than a file does.
count_writes() {
    grep -c '^write(1,' "$1"
}
make_case "$WORK/count-file" /dev/full
make_case "$WORK/count-full" /dev/full
(cd "$WORK/count-file" && run_hob strace -o trace -e trace=write <script >out 2>err)
(cd "$WORK/count-full" && run_hob strace -o trace -e trace=write <script >/dev/full 2>err)
file_writes=$(count_writes "$WORK/count-file/trace")
full_writes=$(count_writes "$WORK/count-full/trace")
[ "$full_writes" -le "$file_writes" ] ||
    fail "a full console took $full_writes writes where a file took $file_writes"
[ "$file_writes" -gt 0 ] || fail "no console writes were counted"

# Every write failing with EIO, the error stream's too: still no spinning.
make_case "$WORK/all-eio" /dev/null
(cd "$WORK/all-eio" && run_hob strace -o trace -e trace=write -e inject=write:error=EIO \
    <script >out 2>err; echo "exit status $?" >status)
expect_file "$WORK/all-eio/status" "exit status 1"$'\n' "every write failing"
eio_writes=$(count_writes "$WORK/all-eio/trace")
[ "$eio_writes" -le "$file_writes" ] ||
    fail "failing writes were tried $eio_writes times where $file_writes writes do the work"

# ---- EIO on a file behind ">" ----------------------------------------------
# Only the writes to that file fail (strace -P); the first write of a long
# output goes through and the later ones fail, so the file keeps a true
# beginning and nothing twice.
make_eio_case() {
    mkdir -p "$1"
    cp "$WORK/null/macros.hob" "$1/"
    cat >"$1/script" <<EOF
writeln lost >eio.txt
writeln after one
big >long.txt
writeln after two
exit
EOF
}
make_eio_case "$WORK/eio-clean"
make_eio_case "$WORK/eio"
(cd "$WORK/eio-clean" && run_hob <script >out 2>err)
(cd "$WORK/eio" && run_hob strace -o /dev/null -e trace=write -P "$WORK/eio/long.txt" \
    -e inject=write:error=EIO:when=2+ <script >out 2>err; echo "exit status $?" >status)
notice n_long long.txt
notice n_one eio.txt
expect_file "$WORK/eio/status" "exit status 0"$'\n' "EIO: the session ends normally"
expect_file "$WORK/eio/err" "$n_long" "EIO after a first good write"
cmp -s "$WORK/eio-clean/out" "$WORK/eio/out" || fail "EIO on a redirection changed the console's output"
size=$(wc -c <"$WORK/eio/long.txt")
[ "$size" -gt 0 ] && [ "$size" -lt "$(wc -c <"$WORK/eio-clean/long.txt")" ] ||
    fail "EIO: long.txt has $size bytes, expected a part of the whole"
cmp -s -n "$size" "$WORK/eio/long.txt" "$WORK/eio-clean/long.txt" ||
    fail "EIO: what reached long.txt is not the beginning of its output"
(cd "$WORK/eio" && run_hob strace -o /dev/null -e trace=write -P "$WORK/eio/eio.txt" \
    -e inject=write:error=EIO <script >out2 2>err2)
expect_file "$WORK/eio/err2" "$n_one" "EIO on the first write"
cmp -s "$WORK/eio-clean/out" "$WORK/eio/out2" || fail "EIO on a one-line redirection changed the console"
finish
