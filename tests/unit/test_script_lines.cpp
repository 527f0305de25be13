// Lines of a script (standard input a file or a pipe, the editor silent)
// against the same keys typed at the terminal: the editor takes a script's
// runs of plain characters into the line at once, and that must give
// exactly the lines, the bells and the history that keying them one by one
// gives, in both modes and with UTF-8 text or without, at the line's
// bound, around the editing keys and the bytes that begin them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/line_editor.h"
#include "console/screen.h"
#include "support/dos_console.h"
#include "support/dos_internal.h"
#include "support/dos_video.h"
#include "support/utf8_text.h"
#include "test_support.h"

namespace {

const std::string left = "\033[D", right = "\033[C", up = "\033[A", ins = "\x01";
const std::string e_acute = "\xc3\xa9", zhong = "\xe4\xb8\xad", emoji = "\xf0\x9f\x98\x80";
const std::string acute_mark = "\xcc\x81", c1_control = "\xc2\x85";

// What one run of edit_line calls leaves: each line, the bells rung for
// each, and the history at the end.
struct Session {
    std::vector<std::string> lines;
    std::vector<long> bells;
    std::vector<std::string> slots;
    int count = 0;
    int index = 0;
};

bool operator==(const Session& a, const Session& b) {
    return a.lines == b.lines && a.bells == b.bells && a.slots == b.slots && a.count == b.count &&
           a.index == b.index;
}

std::ostream& operator<<(std::ostream& os, const Session& s) {
    for (size_t i = 0; i < s.lines.size(); ++i)
        os << "\n  line '" << s.lines[i] << "' bells " << s.bells[i];
    os << "\n  history " << s.count << " at " << s.index << ":";
    for (const std::string& slot : s.slots) os << " '" << slot << "'";
    return os;
}

struct ScriptCase {
    const char* name;
    bool utf8;
    bool insert;
    std::string keys; // Enter is "\r"
};

std::string times(int n, const std::string& text) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

std::vector<ScriptCase> cases() {
    std::string a128(128, 'a'), a129(129, 'a'), a130(130, 'a'), a131(131, 'a');
    return {
        {"plain lines", false, false,
         "dir /w\rwriteln hello, world!\r   three blanks first\r \r  \ra  b  c\r"},
        {"past the bound", false, false,
         std::string(140, 'x') + "\r" + std::string(300, 'y') + "\r" + a131 + " bc\r"},
        {"the bound in insert mode", false, true, std::string(133, 'i') + "\r"},
        {"UTF-8 at the bound", true, false,
         a131 + e_acute + "b\r" + a130 + e_acute + "b\r" + a129 + zhong + "z\r" + a128 + emoji +
             "\r" + a129 + emoji + "yz\r"},
        {"UTF-8 characters and marks", true, false,
         "caf" + e_acute + " " + zhong + emoji + "\r" + "e" + acute_mark + "x\r" + acute_mark +
             "ab\r" + " " + e_acute + "\r" + a131 + acute_mark + "\r"},
        {"bytes that are no plain character", true, false,
         "a" + c1_control + "b\r" + "\xc3" + "abc\r" + "a\xa9" + "b\r" + zhong.substr(0, 2) +
             "xyz\r" + "\xf5\xff\x80" + "q\r" + "ab\x81" + "cd\r" + "x\xc0\xaf" + "y\r"},
        {"bytes that join those before them", true, false,
         "\xcc" + left + right + "\x80" + "z\r" + "x\xcc" + left + right + "\x80" + "z\r" +
             "\xe4" + left + right + "\xb8\xad" + "w\r"},
        {"a UTF-8 sequence across the reader's 256 bytes", true, false,
         std::string(255, 'u') + e_acute + "v\r" + std::string(254, 'w') + zhong + "\r"},
        {"single bytes from 128 up without UTF-8", false, false,
         "caf\xe9 \x80\x8b\xff\r" + std::string("ab\x84") + "cd\r" + "x\x81" + "y\r" +
             std::string(131, 'h') + "\xe9\xe9\r"},
        {"editing keys among the text", false, false,
         "abc" + left + left + "XY\r" + "abc" + left + "X" + right + "YZ\r" + "abc\x7f" + "d\r" +
             "abc\x15" + "def\r" + "abc\x08\x08" + "z\r" + "\x1b" + "ab\r" + "a\x02" + "b\r"},
        {"editing keys in insert mode", false, true,
         "abc" + left + left + "XY\r" + "abc" + left + "X" + right + "YZ\r" + a131 + left +
             left + "ZZ\r" + "ab" + ins + "cd" + left + "e" + ins + "f\r"},
        {"recalled lines go on at their end", true, false,
         "first\rsecond " + e_acute + "\r" + up + " more\r" + up + up + "!\r" + up + up + up +
             "\r"},
        {"many lines", false, false, times(20, "line of a script\r")},
    };
}

// The keys typed at the terminal (fed keys, the editor drawing): one call
// after the other until every key is read.
Session typed(const ScriptCase& c) {
    Session s;
    dos::feed_input(c.keys);
    while (dos::fed_input_left() > 0) {
        char line[134];
        long before = console::bells_rung();
        console::edit_line(line);
        s.lines.push_back(line);
        s.bells.push_back(console::bells_rung() - before);
    }
    dos::feed_input("");
    return s;
}

// A file or a pipe with text in it, at its start, for reading.
int input_with(const std::string& text, bool pipe_input) {
    if (pipe_input) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
        close(fds[1]);
        return fds[0];
    }
    char name[] = "/tmp/hob-script-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return -1;
    unlink(name);
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// The same keys as a script on handle 0, with LF line ends, as many calls
// as the terminal took; lines after it make sure that no call reads past
// the script's end (which would end the program), and the first of them
// must be the next line read.
Session scripted(const ScriptCase& c, size_t calls, bool pipe_input) {
    std::string text;
    for (char ch : c.keys) text += ch == '\r' ? '\n' : ch;
    for (int i = 0; i < 40; ++i) text += "after the script\n";
    Session s;
    int fd = input_with(text, pipe_input);
    EXPECT_GE(fd, 0);
    if (fd < 0) return s;
    int saved = dup(0);
    dup2(fd, 0);
    close(fd);
    dos::internal::handles_changed();
    EXPECT_FALSE(console::editor_shows_input());
    for (size_t i = 0; i < calls; ++i) {
        char line[134];
        long before = console::bells_rung();
        console::edit_line(line);
        s.lines.push_back(line);
        s.bells.push_back(console::bells_rung() - before);
    }
    std::vector<std::string> history;
    for (int i = 0; i < console::history_count(); ++i) history.push_back(console::history_slot(i));
    int count = console::history_count(), index = console::history_index();
    char next[134];
    console::edit_line(next);
    EXPECT_STREQ(next, "after the script") << "the script's lines were not taken one by one";
    dup2(saved, 0);
    close(saved);
    dos::internal::handles_changed();
    s.slots = history;
    s.count = count;
    s.index = index;
    return s;
}

void history_of(Session* s) {
    for (int i = 0; i < console::history_count(); ++i) s->slots.push_back(console::history_slot(i));
    s->count = console::history_count();
    s->index = console::history_index();
}

// Each case from a fresh start, with the mode and the locale it names.
void fresh(const ScriptCase& c) {
    test_support::reset_all();
    dos::set_screen_size(25, 80);
    support::set_utf8_text(c.utf8);
    console::set_insert_mode(c.insert ? 1 : 0);
}

TEST(ScriptLines, AScriptGivesTheLinesBellsAndHistoryOfTheSameKeysTyped) {
    std::string out;
    dos::capture_output(&out);
    for (const ScriptCase& c : cases()) {
        fresh(c);
        Session at_terminal = typed(c);
        history_of(&at_terminal);
        for (bool pipe_input : {false, true}) {
            fresh(c);
            Session from_script = scripted(c, at_terminal.lines.size(), pipe_input);
            EXPECT_EQ(from_script, at_terminal)
                << c.name << (pipe_input ? ", from a pipe" : ", from a file");
        }
    }
    dos::capture_output(nullptr);
    test_support::reset_all();
}

// The bells of the terminal's run are the ones it showed: the count the
// comparison above relies on is that of the bells a user hears.
TEST(ScriptLines, BellsRungAreTheBellsShown) {
    std::string out;
    dos::capture_output(&out);
    ScriptCase c{"bells", false, false, std::string(135, 'b') + "\r" + left + "\r"};
    fresh(c);
    Session s = typed(c);
    dos::flush_output();
    long shown = static_cast<long>(std::count(out.begin(), out.end(), '\a'));
    EXPECT_EQ(s.bells, (std::vector<long>{3, 1}));
    EXPECT_EQ(shown, 4);
    dos::capture_output(nullptr);
    test_support::reset_all();
}

} // namespace
