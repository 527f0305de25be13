// The runner's self-test.
#include "self_test.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "case_file.h"
#include "case_run.h"
#include "child_process.h"
#include "host_files.h"
#include "report.h"
#include "screen_model.h"
#include "text_escape.h"

namespace e2e {

namespace {

// Changed without a lock: the worker threads of test_fake_cases must not call expect, and leave
// their results for the main thread to check.
int failures = 0;

// A failed check is counted and printed but stops nothing, so a test that goes on to index a list
// must check its size itself.
void expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("self-test FAIL: %s\n", what.c_str());
}

// The values are in the order casedir, casedos, probe, hob. They are made up; the tests that use
// them only compare text.
const Substitutions sample_subs{"/tmp/r/c1", "tmp\\r\\c1", "/p/probe", "/h/hob"};

// ---- escapes, keys, arguments ------------------------------------------

struct TextCase {
    // Shared by the text and the key tests. For keys, expected holds the notation of actions_text
    // instead of decoded bytes.
    std::string_view input;
    std::string expected; // ignored when !ok
    bool ok;
};

void test_decode_text() {
    // Inputs are written with doubled backslashes, so the decoder and not the C++ compiler
    // resolves the escapes. The expected value with a zero byte needs an explicit length, as a
    // plain literal would end at that byte.
    const TextCase cases[] = {
        {"a\\tb", "a\tb", true},
        {"\\r\\n\\t\\e\\a\\b\\\\\\<", "\r\n\t\x1b\a\b\\<", true},
        {"\\x41\\xff\\x00", std::string("A\xff\0", 3), true},
        {"${CASEDIR}/f", "/tmp/r/c1/f", true},
        {"${CASEDOS}|${PROBE}|${HOB}", "tmp\\r\\c1|/p/probe|/h/hob", true},
        {"$x {", "$x {", true},
        {"x\\q", "", false},
        {"\\x4", "", false},
        {"end\\", "", false},
        {"${NOPE}", "", false},
        {"${CASEDIR", "", false},
    };
    for (const TextCase& c : cases) {
        std::string out, error;
        bool ok = decode_text(c.input, sample_subs, out, error);
        // On failure only the returned false is checked; the error text is shown in the message
        // but not compared.
        expect(ok == c.ok && (!ok || out == c.expected),
               "decode_text(" + std::string(c.input) + ") gave " + (ok ? visible(out) : error));
    }
}

// Writes a list of actions as one line, so that kind, order and content are compared at once.
// "a<wait>b<pause:50>c" becomes S[a]WS[b]P50S[c]; a resize to 40x12 becomes Z40x12.
std::string actions_text(const std::vector<Action>& actions) {
    std::string out;
    for (const Action& a : actions) {
        if (a.kind == Action::Kind::Send)
            out += "S[" + visible(a.bytes) + "]";
        else if (a.kind == Action::Kind::Wait)
            out += "W";
        else if (a.kind == Action::Kind::Until)
            out += "U[" + visible(a.bytes) + "]";
        else if (a.kind == Action::Kind::Taken)
            out += "T";
        else if (a.kind == Action::Kind::Resize)
            out += "Z" + std::to_string(a.columns) + "x" + std::to_string(a.rows);
        else
            out += "P" + std::to_string(a.pause_ms);
    }
    return out;
}

void test_decode_keys() {
    // Neighbouring characters and named keys must gather into a single Send, and only a wait,
    // pause, until, taken or resize may split it. "<up><down>" is therefore one S[...], while
    // "<wait><wait>" gives WW with no empty Send between.
    const TextCase cases[] = {
        {"dir<enter>", "S[dir\\r]", true},
        {"<up><down><right><left><home><end>", "S[\\e[A\\e[B\\e[C\\e[D\\e[H\\e[F]", true},
        {"<ins><del><pgup><pgdn><f1>", "S[\\e[2~\\e[3~\\e[5~\\e[6~\\eOP]", true},
        {"<bs><tab><esc><nul>", "S[\\x7F\\t\\e\\x00]", true},
        {"<ctrl-a><ctrl-u><ctrl-z>", "S[\\x01\\x15\\x1A]", true},
        {"a<wait>b<pause:50>c", "S[a]WS[b]P50S[c]", true},
        {"a<until:x\\by ${CASEDOS}>b", "S[a]U[x\\by tmp\\\\r\\\\c1]S[b]", true},
        {"<until:>", "", false},
        {"a<taken>b", "S[a]TS[b]", true},
        {"<until:\\q>", "", false},
        {"<wait><wait>", "WW", true},
        {"ab<resize:40x12>c", "S[ab]Z40x12S[c]", true},
        {"<ctrl-left><ctrl-right>", "S[\\e[1;5D\\e[1;5C]", true},
        {"<resize:40>", "", false},
        {"<resize:0x5>", "", false},
        {"<resize:1000x5>", "", false},
        {"\\<x> \\\\", "S[<x> \\\\]", true},
        {"cd ${CASEDOS}<enter>", "S[cd tmp\\\\r\\\\c1\\r]", true},
        {"", "", true},
        {"a<b", "", false},
        {"<bogus>", "", false},
        {"<ctrl-1>", "", false},
        {"<pause:x>", "", false},
        {"<enter", "", false},
    };
    for (const TextCase& c : cases) {
        std::vector<Action> actions;
        std::string error;
        bool ok = decode_keys(c.input, sample_subs, actions, error);
        // The outcome is either the actions or the error, so the message shows whichever the
        // decoder gave.
        std::string got = ok ? actions_text(actions) : error;
        expect(ok == c.ok && (!ok || got == c.expected),
               "decode_keys(" + std::string(c.input) + ") gave " + got);
    }
}

void test_split_args() {
    struct ArgsCase {
        std::string_view input;
        std::vector<std::string> expected;
        bool ok;
    };
    // Quotes group characters but do not end an argument: -m"x y"z is the one argument "-mx yz".
    // Runs of spaces separate once, empty input gives no arguments, and an open quote is an error.
    const ArgsCase cases[] = {
        {"-m nothing -p", {"-m", "nothing", "-p"}, true},
        {"\"a b\"   c", {"a b", "c"}, true},
        {"-m\"x y\"z", {"-mx yz"}, true},
        {"a\\tb ${HOB}", {"a\tb", "/h/hob"}, true},
        {"", {}, true},
        {"\"open", {}, false},
    };
    for (const ArgsCase& c : cases) {
        std::vector<std::string> out;
        std::string error;
        bool ok = split_args(c.input, sample_subs, out, error);
        expect(ok == c.ok && (!ok || out == c.expected),
               "split_args(" + std::string(c.input) + ")");
    }
    // The DOS form drops the leading slash and turns the others into backslashes. The next check
    // pins how visible escapes a backslash, DEL, a byte above 127 and a control byte, on which the
    // expected texts of these tests rely.
    expect(dos_form("/tmp/hob-e2e-1/c7") == "tmp\\hob-e2e-1\\c7", "dos_form");
    expect(visible(std::string("a\\\x7f\xc8\x01", 5)) == "a\\\\\\x7F\\xC8\\x01", "visible");
}

// ---- terminal model ----------------------------------------------------

void test_screen() {
    struct ScreenCase {
        std::string_view output;
        std::string_view expected;
    };
    // Where a digit follows \x1b, the literal is split in two, because a C++ hex escape takes
    // every hex digit after it and "\x1b7" would be one character. The same goes for "\x1b" before
    // "8".
    const ScreenCase cases[] = {
        {"ab\rX", "Xb"},
        {"abc\x1b[2DZ", "aZc"},
        {"abc\x1b[DZ", "abZ"},
        {"a\x1b[3Cb", "a   b"},
        {"ab\x1b[10Dc", "cb"},
        {"abc\x1b"
         "7\r\x1b"
         "8d",
         "abcd"},
        {"a\nb", "a\n b"},
        {"abc\x1b[2D\x1b[K", "a"},
        {"abc\x1b[2D\x1b[0K", "a"},
        {"x\x1b[H\x1b[J", "x\x1b[H\x1b[J"},
        {"abc\x1b[1;2C", "abc\x1b[1;2C"},
        {"\x1b)B", "\x1b)B"},
        {"\x1b", "\x1b"},
        {"a\ab", "ab"},
        {"a\tb", "a\tb"},
        {"ab\b\bc", "cb"},
        {"\bx", "x"},
        {"\x01\x80\xff", "\x01\x80\xff"},
        {"a   \r\n\r\n\r\n", "a"},
        {"\r\n\r\nx", "\n\nx"},
        {"hob>\x1b[K\x1b"
         "7d\x1b"
         "8\x1b[1C\x1b"
         "7i\x1b"
         "8\x1b[1C\r\n",
         "hob>di"},
    };
    for (const ScreenCase& c : cases) {
        // Rendered with the default options: 80 columns, bytes instead of UTF-8, and wrapped rows
        // joined. This is why ESC [ H is expected back as text here, while the sized cases below
        // act on it.
        std::string got = render_screen(c.output);
        expect(got == c.expected, "render_screen(" + visible(c.output) + ") gave " + visible(got));
    }
    // A terminal of its own size: rows wrap, a wide character that does not
    // fit goes on whole, cursor moves up and down, rows shown as they stand
    // or joined again; a resize rewraps them.
    struct SizedCase {
        ScreenOptions options;
        std::string_view output;
        std::string_view expected;
    };
    // The fields are columns, rows, physical_rows, utf8 and resizes. The first two differ only in
    // physical_rows, so "abcdef" shows as two rows with one and as a single line with the other.
    ScreenOptions four{4, 3, true, false, {}};
    ScreenOptions four_joined{4, 3, false, false, {}};
    ScreenOptions four_utf8{4, 3, true, true, {}};
    // The resize comes after seven bytes, that is after the "d" of "x\r\nabcdeQ". The cursor then
    // stands behind "d" in the new second row of that line, and the rest gives "deQ".
    ScreenOptions narrowed{6, 3, true, false, {{7, 3, 3}}};
    // A column left empty by a wide character that went on is dropped when
    // the rows are rewrapped, a blank written there is kept (as tmux does);
    // the cursor stays on its character (the x) either way.
    std::string_view gap = "abcd\xe4\xb8\xadxy\x1b[2DQ";
    std::string_view blank = "abcd \xe4\xb8\xadxy\x1b[2DQ";
    // The offset is one less than the size, so the resize falls just before the final Q. That Q
    // then overwrites the cell under the cursor and so shows where the resize has put it.
    ScreenOptions gap_narrowed{5, 3, true, true, {{gap.size() - 1, 3, 3}}};
    ScreenOptions blank_narrowed{5, 3, true, true, {{blank.size() - 1, 3, 3}}};
    const SizedCase sized[] = {
        {four, "abcdef", "abcd\nef"},
        {four_joined, "abcdef\r\nxy", "abcdef\nxy"},
        {four, "abcd\r\n", "abcd"},
        {four, "abcd", "abcd"},
        {four, "abcdX", "abcd\nX"},
        {four, "abcdefg\x1b[1A\x1b[2DZ", "aZcd\nefg"},
        {four, "abcdef\x1b[1A\x1b[K\x1b[B\r\x1b[K", "ab"},
        {four, "a\x1b[2;3HZ", "a\n  Z"},
        {four, "a\x1b[6nb", "ab"},
        {four_utf8, "ab\xc3\xa9\xe4\xb8\xad", "ab\xc3\xa9\n\xe4\xb8\xad"},
        {four_utf8, "abc\xe4\xb8\xad", "abc\n\xe4\xb8\xad"},
        {four_utf8, "ae\xcc\x81z", "ae\xcc\x81z"},
        {narrowed, "x\r\nabcdeQ", "x\nabc\ndeQ"},
        {gap_narrowed, gap, "abc\nd\xe4\xb8\xad\nQy"},
        {blank_narrowed, blank, "abc\nd\n\xe4\xb8\xadQ\ny"},
    };
    for (const SizedCase& c : sized) {
        // The options carry the resizes too, so each case describes its whole terminal.
        std::string got = render_screen(c.output, c.options);
        expect(got == c.expected,
               "render_screen(" + visible(c.output) + ", sized) gave " + visible(got));
    }
}

// ---- case reader -------------------------------------------------------

constexpr std::string_view sample_file = R"(# a comment before the cases

#### first case
args: -x "a b"
env: A=1
unset: TERM
stdin: pipe
mode: raw
timeout: 2.5
dir: d/e
file: f.txt
|one
|two
file-crlf: g.txt
|x
file-raw: h.bin
|a\x00
|b
chmod: f.txt 640
keys: ab<enter>
keys-nowait: <up>
out:
|line1
|line2
file-check: f.txt
|one
file-absent: gone
exit: signal 9
bells: 3
#### second case
# comment inside a case
out:
|s1
|
|s3
exit: 4
####   third case
bogus: 1
|stray
keys: <nope>
file: ../escape
exit: 256
)";

void test_parser() {
    CaseContext context{"/tmp/run", "/h/hob", "/p/probe", "/h/hob_test"};
    std::vector<Case> cases = parse_cases("sample.t", sample_file, context, 7);
    expect(cases.size() == 3, "parse_cases: three cases");
    // The checks below index three cases, and a failed expect does not stop the test.
    if (cases.size() != 3) return;
    const Case& a = cases[0];
    expect(a.name == "first case" && a.line == 3 && a.index == 7, "parse_cases: case header");
    expect(a.casedir == "/tmp/run/c7" && a.subs.casedos == "tmp\\run\\c7", "parse_cases: casedir");
    expect(a.args == std::vector<std::string>{"-x", "a b"}, "parse_cases: args");
    expect(a.env.size() == 1 && a.env[0].first == "A" && a.env[0].second == "1",
           "parse_cases: env");
    expect(a.unset == std::vector<std::string>{"TERM"}, "parse_cases: unset");
    expect(a.stdin_pipe && a.raw_mode && a.timeout_s == 2.5, "parse_cases: stdin, mode, timeout");
    expect(a.setup.size() == 5, "parse_cases: setup items");
    // Guards the indexing. The items must come in the order of the file: dir, file, file-crlf,
    // file-raw, chmod.
    if (a.setup.size() == 5) {
        expect(a.setup[0].kind == SetupItem::Kind::Dir && a.setup[0].path == "d/e", "setup dir");
        expect(a.setup[1].content == "one\ntwo\n", "setup file: lines end in LF");
        expect(a.setup[2].content == "x\r\n", "setup file-crlf");
        // In the raw form the two lines are joined with nothing between or after them, so the zero
        // byte is directly followed by "b". The length 3 keeps that byte in the expected string.
        expect(a.setup[3].content == std::string("a\0b", 3), "setup file-raw");
        expect(a.setup[4].kind == SetupItem::Kind::Chmod && a.setup[4].mode == 0640, "chmod");
    }
    // A keys step starts with a wait, hence the leading W, whereas keys-nowait begins by sending
    // at once.
    expect(a.steps.size() == 2 && actions_text(a.steps[0].actions) == "WS[ab\\r]" &&
               actions_text(a.steps[1].actions) == "S[\\e[A]" && a.steps[0].line == 20,
           "parse_cases: keys and keys-nowait");
    // In raw mode the expected lines are joined by CR LF with none after the last; the second case
    // shows that screen mode joins them by a plain line feed.
    expect(a.has_out && a.out == "line1\r\nline2" && a.out_line == 22, "parse_cases: raw out");
    expect(a.checks.size() == 2 && a.checks[0].content == "one\n" &&
               a.checks[1].kind == FileCheck::Kind::Absent,
           "parse_cases: file checks");
    expect(a.has_exit && a.exit_by_signal && a.exit_value == 9 && a.bells == 3,
           "parse_cases: exit and bells");
    expect(a.errors.empty(), "parse_cases: first case has no errors");
    const Case& b = cases[1];
    expect(b.out == "s1\n\ns3" && !b.raw_mode && b.has_exit && b.exit_value == 4 &&
               b.errors.empty(),
           "parse_cases: screen out");
    const Case& c = cases[2];
    // The spaces around the name are not part of it. The five lines of this case must give five
    // errors, so reading has to go on after the first.
    expect(c.name == "third case" && c.errors.size() == 5, "parse_cases: errors of a bad case");

    // build: test runs the test build; nothing else is a build, and without
    // a test build given it is an error.
    constexpr std::string_view builds = "#### test\nbuild: test\nargs: ${HOB}\n"
                                        "#### other\nbuild: debug\n";
    // The size check comes first in the condition and so guards the indexing after it. ${HOB} must
    // already stand for the test build when args is decoded, which is why the argument is compared
    // as well.
    cases = parse_cases("builds.t", builds, context, 1);
    expect(cases.size() == 2 && cases[0].subs.hob == "/h/hob_test" &&
               cases[0].args == std::vector<std::string>{"/h/hob_test"} &&
               cases[0].errors.empty() && cases[1].errors.size() == 1,
           "parse_cases: build: test");
    // The last field, the test build, is empty here. The case must then keep the normal program
    // along with its error.
    CaseContext without{"/tmp/run", "/h/hob", "/p/probe", ""};
    cases = parse_cases("builds.t", builds, without, 1);
    expect(cases.size() == 2 && cases[0].errors.size() == 1 && cases[0].subs.hob == "/h/hob",
           "parse_cases: build: test without a test build");
}

void test_report() {
    expect(first_difference("abc", "abd") == 2, "first_difference: a changed byte");
    expect(first_difference("ab", "abc") == 2, "first_difference: a prefix");
    expect(first_difference("abc", "abc") == std::string_view::npos, "first_difference: equal");
    // "two" starts at offset 4, so mark 5 is its second byte and the caret stands one space in.
    std::string screen = show_lines("one\ntwo", false, 5, "");
    expect(screen == "   1 |one\n   2 |two\n     | ^\n", "show_lines: screen mark");
    std::string bytes = show_lines("a\r\nb\x1b", true, 4, "");
    expect(bytes == "   1 |a\\r\\n\n   2 |b\\e\n     | ^\n", "show_lines: bytes mark");
    // The window keeps 201 characters of the 5001, and both printed lines come to 422 characters
    // in all, well below the limit. Finding the "y" proves that the window lies around the mark
    // and not at the start.
    std::string wide = show_lines(std::string(5000, 'x') + "y", false, 5000, "");
    expect(wide.size() < 1200 && wide.find("y") != std::string::npos, "show_lines: a long line");
}

// ---- whole cases on the fake shell ------------------------------------

constexpr std::string_view fake_cases = R"(
#### typed keys are echoed and the screen is rendered
args: --fake-shell
keys: hello<enter>
out:
|fake shell
|$ hello
|unknown: hello
|$

#### a resize reaches the shell, which draws again, and the rows are rewrapped
args: --fake-shell
size: 20x5
keys: abcdefghijklmnop<resize:10x5>q<enter>
out:
|fake shell
|$ abcdefgh
|ijklmnop[1
|0x5]q
|unknown: a
|bcdefghijk
|lmnopq
|$

#### raw mode compares every byte
args: --fake-shell
mode: raw
keys: a<up><enter>
out:
|fake shell
|$ a<1B>[A
|unknown: a[A
|$ 

#### key names arrive as their bytes
args: --fake-shell
keys: <f1><ctrl-a><bs><nul><del><tab><home><end><ins><pgup><pgdn><down><right><left><esc>\x80
out:
|fake shell
|$ <1B>OP<01><7F><00><1B>[3~<09><1B>[H<1B>[F<1B>[2~<1B>[5~<1B>[6~<1B>[B<1B>[C<1B>[D<1B><80>

#### the environment, directory and arguments
args: --fake-shell "two words" x\ty
env: EXTRA=a\x41
env: TERM=vt100
unset: TERM
keys: env HOME<enter>
keys: env EXTRA<enter>
keys: env TERM<enter>
keys: env HOB_TEST_CLOCK<enter>
keys: env HOB_TEST_SYNC_FD<enter>
keys: env PATH<enter>
keys: pwd<enter>
keys: args<enter>
out:
|fake shell
|$ env HOME
|HOME=${CASEDIR}
|$ env EXTRA
|EXTRA=aA
|$ env TERM
|TERM unset
|$ env HOB_TEST_CLOCK
|HOB_TEST_CLOCK=2026-03-07 09:05:03
|$ env HOB_TEST_SYNC_FD
|HOB_TEST_SYNC_FD=3
|$ env PATH
|PATH=/usr/local/bin:/usr/bin:/bin
|$ pwd
|${CASEDIR}
|$ args
|[two words][x\ty]
|$

#### the terminal mode and size
args: --fake-shell
keys: tty<enter>
out:
|fake shell
|$ tty
|in=1 out=1 err=1 size=80x25 isig=1 icanon=0 echo=0 opost=0
|$

#### only the terminal and the sync pipe are inherited
args: --fake-shell
keys: fds<enter>
out:
|fake shell
|$ fds
|fds: 0 1 2 3
|$

#### standard error reaches the terminal
args: --fake-shell
keys: stderr oops<enter>
out:
|fake shell
|$ stderr oops
|oops
|$

#### files are made before and checked after
args: --fake-shell
dir: empty/sub
file: in.txt
|one
|two
file-crlf: dos.txt
|a
file-raw: raw.bin
|\x00\xff
|z
chmod: in.txt 600
keys: cat in.txt<enter>
keys: cat dos.txt<enter>
keys: cat raw.bin<enter>
keys: cat empty<enter>
keys: put out.txt hello<enter>
out:
|fake shell
|$ cat in.txt
|one\\ntwo\\n
|$ cat dos.txt
|a\\r\\n
|$ cat raw.bin
|\\x00\\xFFz
|$ cat empty
|empty: Is a directory
|$ put out.txt hello
|$
file-check: out.txt
|hello
file-check-raw: raw.bin
|\x00\xffz
file-absent: nothing.txt

#### a wrong expectation fails and shows where
args: --fake-shell
keys: abc<enter>
out:
|fake shell
|$ abd

#### a file that differs fails
args: --fake-shell
keys: put out.txt hello<enter>
file-check: out.txt
|hullo
file-absent: out.txt

#### an exit status is checked
args: --fake-shell
keys: exit 3<enter>
exit: 3

#### a wrong exit status fails
args: --fake-shell
keys: exit 3<enter>
exit: 4

#### an expected end that does not come fails
args: --fake-shell
keys: pwd<enter>
exit: 0

#### an end by a signal is seen
args: --fake-shell
keys: signal 15<enter>
exit: signal 15

#### an unexpected end by a signal fails
args: --fake-shell
keys: signal 11<enter>

#### a hanging shell times out and its process group is killed
# Two steps run before the hang: the timeout leaves a busy machine time
# for them.
args: --fake-shell
timeout: 5
keys: spawn pid.txt<enter>
keys: hang<enter>
keys: pwd<enter>

#### a shell that ignores the hang-up is killed
args: --fake-shell
keys: stubborn<enter>

#### a shell that never writes R fails clearly
args: --fake-shell --no-sync
timeout: 0.5
keys: pwd<enter>

#### a shell that ends early fails the steps left
args: --fake-shell
keys: exit 0<enter>
keys: pwd<enter>

#### wait inside a step takes another R
args: --fake-shell
keys: pwd<enter><wait>exit 5<enter>
exit: 5

#### wait inside a step fails when no R comes
args: --fake-shell
timeout: 0.5
keys: hang<enter><wait>x

#### a pause and keys sent without waiting
args: --fake-shell
keys-nowait: a<pause:30>b<enter>
keys: c<enter>
out:
|fake shell
|$ ab
|unknown: ab
|$ c
|unknown: c
|$

#### an R from before keys is not taken for the shell waiting after them
args: --fake-shell
keys-nowait: a<pause:50>b<pause:50><enter>sleep 300<enter>
keys: c<enter>
out:
|fake shell
|$ ab
|unknown: ab
|$ sleep 300
|$ c
|unknown: c
|$

#### keys wait for the output the keys before them made
args: --fake-shell
keys-nowait: ab<enter><until:unknown: ab\r\n>c<enter>
keys: d<enter>
out:
|fake shell
|$ ab
|unknown: ab
|$ c
|unknown: c
|$ d
|unknown: d
|$

#### keys wait until the shell has read those before them
args: --fake-shell
keys-nowait: ab<enter><taken>c<enter>
keys: d<enter>
out:
|fake shell
|$ ab
|unknown: ab
|$ c
|unknown: c
|$ d
|unknown: d
|$

#### output that never comes fails clearly
args: --fake-shell
timeout: 0.5
keys-nowait: ab<enter><until:unknown: ba>c<enter>

#### keys through a pipe
args: --fake-shell
stdin: pipe
keys: tty\n
keys: exit 7\n
exit: 7
out:
|fake shell
|$ tty
|in=0 out=1 err=1 size=80x25 isig=1 icanon=0 echo=0 opost=0
|$ exit 7

#### end of piped input ends the shell
args: --fake-shell
stdin: pipe
keys: pwd\n
exit: 0

#### lines piped after the one that ends the shell are never read
args: --fake-shell
stdin: pipe
keys: exit 2\n
keys: <pause:50>pwd\n
exit: 2

#### bells are counted
args: --fake-shell
keys: bell<enter>
keys: bell<enter>
bells: 2

#### a wrong count of bells fails
args: --fake-shell
keys: bell<enter>
keys: bell<enter>
bells: 1

#### output past the store is dropped and reported
args: --fake-shell
timeout: 20
keys: flood 1100000<enter>

#### a malformed case is reported
args: --fake-shell
frobnicate: 1
)";

struct FakeExpectation {
    std::string_view name;
    // The outcome the runner itself should report. A case with false here is meant to fail, and
    // the self-test fails if it passes.
    bool passes;
    // Pieces that must each occur somewhere in the report, in any order; the rest of the report is
    // not checked.
    std::vector<std::string_view> report_holds;
};

// Matched to the cases by name, so each name must equal its "####" heading exactly. The order is
// free, but the number of entries is compared with the number of cases. For the file that differs,
// "hello" and "hullo" part at offset 1, hence "byte 1".
const FakeExpectation fake_expectations[] = {
    {"typed keys are echoed and the screen is rendered", true, {}},
    {"a resize reaches the shell, which draws again, and the rows are rewrapped", true, {}},
    {"raw mode compares every byte", true, {}},
    {"key names arrive as their bytes", true, {}},
    {"the environment, directory and arguments", true, {}},
    {"the terminal mode and size", true, {}},
    {"only the terminal and the sync pipe are inherited", true, {}},
    {"standard error reaches the terminal", true, {}},
    {"files are made before and checked after", true, {}},
    {"a wrong expectation fails and shows where",
     false,
     {"screen (", "differs (line 2, column 5)", "   2 |$ abd\n         |    ^", "raw output:"}},
    {"a file that differs fails",
     false,
     {"file out.txt", "differs at byte 1", "out.txt exists, but should not"}},
    {"an exit status is checked", true, {}},
    {"a wrong exit status fails", false, {"expected exit status 4, got exit status 3"}},
    {"an expected end that does not come fails", false, {"waiting for a key after the last step"}},
    {"an end by a signal is seen", true, {}},
    {"an unexpected end by a signal fails", false, {"ended by signal 11"}},
    {"a hanging shell times out and its process group is killed",
     false,
     {"timed out after 5 s", "no 'R' came", "keys: pwd<enter>"}},
    {"a shell that ignores the hang-up is killed", false, {"did not end within 10 s"}},
    {"a shell that never writes R fails clearly", false, {"timed out", "no 'R' came"}},
    {"a shell that ends early fails the steps left",
     false,
     {"ended (exit status 0) before", "keys: pwd<enter>"}},
    {"wait inside a step takes another R", true, {}},
    {"wait inside a step fails when no R comes", false, {"no 'R' came"}},
    {"a pause and keys sent without waiting", true, {}},
    {"an R from before keys is not taken for the shell waiting after them", true, {}},
    {"keys wait for the output the keys before them made", true, {}},
    {"keys wait until the shell has read those before them", true, {}},
    {"output that never comes fails clearly",
     false,
     {"timed out after 0.5 s", "waiting for the output to show unknown: ba"}},
    {"keys through a pipe", true, {}},
    {"end of piped input ends the shell", true, {}},
    {"lines piped after the one that ends the shell are never read", true, {}},
    {"bells are counted", true, {}},
    {"a wrong count of bells fails", false, {"expected 1 bell(s), got 2"}},
    {"output past the store is dropped and reported", false, {"wrote more than 1048576 bytes"}},
    {"a malformed case is reported", false, {"unknown directive 'frobnicate:'"}},
};

// Must equal the name in both the case text and the table above. It picks the one case whose
// directory is still needed after the run, for its pid.txt.
const char* stray_case = "a hanging shell times out and its process group is killed";

// The stray the hanging case left must be gone once the run is over.
void check_stray(const Case& test) {
    std::string text, error;
    bool cut = false;
    if (!read_file(test.casedir + "/pid.txt", text, 64, cut, error)) {
        expect(false, "stray check: " + error);
        return;
    }
    int pid = std::atoi(text.c_str());
    // Signal 0 sends nothing and only asks whether the process exists; ESRCH means it does not. A
    // dead but unreaped process would still be found, so reap_orphans has to run first. The test
    // for pid > 0 matters because atoi gives 0 for text without a number, and kill(0, 0) would ask
    // about the runner's own process group.
    expect(pid > 0 && kill(pid, 0) != 0 && errno == ESRCH,
           "the process the hanging case started (" + text + ") is gone");
}

void test_fake_cases(const std::string& self_path) {
    std::string error;
    std::string run_dir = make_run_dir(error);
    expect(!run_dir.empty(), "make_run_dir: " + error);
    if (run_dir.empty()) return;
    // Taken before any case runs and compared after all have ended, so a descriptor left open by a
    // case shows up as a difference.
    int descriptors_before = open_descriptor_count();
    // The program under test is given as self_path, so the cases start this runner again, with
    // --fake-shell in their arguments. There is no test build, and the probe is a harmless
    // program.
    CaseContext context{run_dir, self_path, "/bin/true", ""};
    std::vector<Case> cases = parse_cases("fake.t", fake_cases, context, 1);
    expect(cases.size() == std::size(fake_expectations), "fake cases: one expectation each");

    // Sized before the threads start. Each worker writes only the elements whose index it drew, so
    // the results need no lock, and the vector must not grow meanwhile.
    std::vector<CaseResult> results(cases.size());
    std::vector<std::thread> threads;
    std::mutex next_mutex;
    size_t next = 0;
    // Eight workers share the cases, since several of them do little but wait for a timeout and
    // would add up if run one after another.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            while (true) {
                size_t i;
                {
                    // The lock covers only the drawing of the next index. It is released before
                    // run_case, or the cases would run one at a time.
                    std::lock_guard<std::mutex> lock(next_mutex);
                    if (next >= cases.size()) return;
                    i = next++;
                }
                // True for the hanging case alone, whose directory check_stray reads later; the
                // directories of the others are expected to be gone.
                RunOptions options{cases[i].name == stray_case};
                results[i] = run_case(cases[i], options);
            }
        });
    // All workers must be done before the results are read, and before orphans are reaped and
    // children and descriptors counted.
    for (std::thread& thread : threads) thread.join();
    reap_orphans();

    for (size_t i = 0; i < cases.size(); ++i) {
        const FakeExpectation* wanted = nullptr;
        for (const FakeExpectation& e : fake_expectations)
            if (e.name == cases[i].name) wanted = &e;
        // A case without an entry is an error in itself, and going on would use a null pointer.
        if (wanted == nullptr) {
            expect(false, "no expectation for the fake case '" + cases[i].name + "'");
            continue;
        }
        const CaseResult& got = results[i];
        std::string label = "fake case '" + cases[i].name + "'";
        // The report is added to the message when a case failed that should have passed, as it is
        // the only trace of the reason.
        expect(got.passed == wanted->passes,
               label + (got.passed ? " passed" : " failed:\n" + got.report));
        for (std::string_view needle : wanted->report_holds)
            expect(got.report.find(needle) != std::string::npos,
                   label + ": the report lacks '" + std::string(needle) + "':\n" + got.report);
        if (cases[i].name == stray_case)
            check_stray(cases[i]);
        else
            expect(!path_exists(cases[i].casedir), label + ": its directory was removed");
    }
    // These checks cover the whole run, so they stand after the loop over the cases. The run
    // directory goes last, because check_stray still reads a file in it.
    expect(no_children(), "no child of the runner is left, running or unreaped");
    expect(open_descriptor_count() == descriptors_before, "no descriptor of the runner leaked");
    expect(remove_tree(run_dir), "the run directory can be removed");
}

} // namespace

int self_test_main(const std::string& self_path) {
    // Comes before the tests, which later start threads and child processes.
    process_setup();
    test_decode_text();
    test_decode_keys();
    test_split_args();
    test_screen();
    test_parser();
    test_report();
    // The tests of the single parts come first, so a fault in the decoder, the parser or the
    // screen model is printed before the whole cases that depend on them.
    test_fake_cases(self_path);
    if (failures == 0)
        std::puts("self-test passed");
    else
        std::printf("self-test: %d check(s) failed\n", failures);
    // The result has the form of an exit status: 1 for any number of failures, so that a large
    // count cannot be cut down to 0.
    return failures == 0 ? 0 : 1;
}

} // namespace e2e
