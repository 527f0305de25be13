// Reader of the transcript case files.
//
// Directives: args env unset stdin mode size timeout dir file file-crlf file-raw
// chmod keys keys-nowait out file-check file-check-crlf file-check-raw
// file-absent exit bells; "|" lines give the content of the directive above
// them; "#" lines are comments; "####" begins a case.
#include "case_file.h"

#include <cstdlib>

namespace e2e {

namespace {

// Turns the text of a transcript case file into a list of Case records holding setup items, key
// steps and checks. parse_cases cuts the text into numbered lines and feeds them in order to a
// Parser, whose line method sorts them into content, case headings and directives. A directive
// fills the current case and may open a block, which gathers the | lines below it until the next
// line of another sort closes it. Mistakes do not stop the parse: they are added to the errors of
// the case they occur in. The last block and case are only stored by finish, so it must follow the
// last line.
enum class Join { Lf, Crlf, Raw, Out };

// The | lines being collected for the directive above them.
struct Block {
    bool open = false;
    Join join = Join::Lf;
    std::string* target = nullptr; // where the joined text goes (not for Out)
    std::vector<std::string> lines;
};

// With after_each the separator also follows the last line, otherwise it stands only between
// lines. Lines "a" and "b" with "\n" give "a\nb\n" or "a\nb"; no lines give an empty text either
// way.
std::string join_lines(const std::vector<std::string>& lines, std::string_view separator,
                       bool after_each) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (after_each || i + 1 < lines.size()) out += separator;
    }
    return out;
}

SetupItem setup_item(SetupItem::Kind kind, int line, std::string path) {
    SetupItem item;
    item.kind = kind;
    item.line = line;
    item.path = std::move(path);
    return item;
}

FileCheck file_check(FileCheck::Kind kind, int line, std::string path) {
    FileCheck check;
    check.kind = kind;
    check.line = line;
    check.path = std::move(path);
    return check;
}

// Accepts digits only, with no sign or blanks. The limit of nine digits keeps the sum within a
// 32-bit long, so the test against max comes after the loop without a risk of overflow. On failure
// value may already hold part of the number: "12x" leaves 12 in it.
bool parse_uint(std::string_view text, long max, long& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= max;
}

// A path inside the case directory: relative and without ".." parts.
bool safe_relative_path(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // The bound is <= so that an empty part after a final slash is visited too, and substr still
    // accepts a start equal to the size. For "a/.." the parts are "a" and then "..", which is
    // refused; a name such as "..a" passes because whole parts are compared.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Holds the state between lines: the case being built, its open block and the cases already
// finished. The context is kept by reference and must outlive the parser.
class Parser {
  public:
    Parser(std::string_view file_name, const CaseContext& context, int first_index)
        : file_name_(file_name), context_(context), next_index_(first_index) {}

    void line(int number, std::string_view text) {
        number_ = number;
        // A file with CRLF line ends leaves a CR here, since parse_cases cuts at LF only. One CR
        // is dropped, also from | lines.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (!text.empty() && text.front() == '|') {
            if (!block_.open)
                error("a | line that follows no out:, file: or file-check: line");
            else
                block_.lines.push_back(decoded(text.substr(1)));
            return;
        }
        // Every line that is not a | line ends the block, blank and comment lines included. A |
        // line after such a gap is reported as following no directive.
        close_block();
        // This test must come before the one for comments, because a heading also begins with "#".
        if (text.substr(0, 4) == "####") {
            finish_case();
            begin_case(text.substr(4));
            return;
        }
        if (text.empty() || text.front() == '#') return;
        if (text.find_first_not_of(" \t") == std::string_view::npos) return;
        directive(text);
    }

    std::vector<Case> finish() {
        close_block();
        finish_case();
        return std::move(cases_);
    }

  private:
    void begin_case(std::string_view title) {
        size_t start = title.find_first_not_of(' ');
        title = start == std::string_view::npos ? std::string_view() : title.substr(start);
        current_ = Case{};
        current_.file = file_name_;
        current_.line = number_;
        current_.name = title;
        // Each case begun takes one index and is later stored, so the number of cases returned is
        // also the number of indexes used. With first_index 4 and run_dir "/tmp/r" the first case
        // gets "/tmp/r/c4"; a caller sharing one run_dir among several files has to advance
        // first_index to keep the directories apart.
        current_.index = next_index_++;
        current_.casedir = context_.run_dir + "/c" + std::to_string(current_.index);
        current_.subs = Substitutions{current_.casedir, dos_form(current_.casedir), context_.probe,
                                      context_.hob};
        // Set before the check of the name, because error begins a case itself when none is open.
        in_case_ = true;
        out_lines_.clear();
        if (current_.name.empty()) error("the case has no name");
    }

    void finish_case() {
        if (!in_case_) return;
        // The expected output is joined only here because a mode: line may come after out:, and
        // raw mode needs CR LF between the lines. No separator follows the last line.
        if (current_.has_out)
            current_.out = join_lines(out_lines_, current_.raw_mode ? "\r\n" : "\n", false);
        // Moving leaves current_ in an unspecified state; begin_case assigns a fresh Case before
        // it is used again.
        cases_.push_back(std::move(current_));
        in_case_ = false;
    }

    // Lines outside any case are kept as a case of their own, so that the
    // mistake is reported rather than skipped.
    void error(const std::string& message) {
        if (!in_case_) {
            begin_case("(lines before the first case)");
        }
        current_.errors.push_back("line " + std::to_string(number_) + ": " + message);
    }

    // Decodes with the substitutions as they stand at this moment, so a directive that changes
    // current_.subs affects only the lines after it. On failure the error is recorded and whatever
    // out holds is still returned.
    std::string decoded(std::string_view text) {
        std::string out, problem;
        if (!decode_text(text, current_.subs, out, problem)) error(problem);
        return out;
    }

    void open_block(Join join, std::string* target) { block_ = Block{true, join, target, {}}; }

    void close_block() {
        if (!block_.open) return;
        switch (block_.join) {
        case Join::Lf:
            *block_.target = join_lines(block_.lines, "\n", true);
            break;
        case Join::Crlf:
            *block_.target = join_lines(block_.lines, "\r\n", true);
            break;
        case Join::Raw:
            *block_.target = join_lines(block_.lines, "", true);
            break;
        case Join::Out:
            out_lines_ = block_.lines;
            break;
        }
        // Resetting clears open and the target pointer, so a second call, as from finish after a
        // closed block, does nothing.
        block_ = Block{};
    }

    // Returns the path even when it is refused. The caller then still adds its item and opens its
    // block, and the | lines below cause no further errors.
    std::string path_value(std::string_view value) {
        std::string path = decoded(value);
        if (!safe_relative_path(path))
            error("the path '" + path + "' is not a relative path inside the case directory");
        return path;
    }

    void directive(std::string_view text) {
        if (!in_case_) {
            error("a directive before the first #### line");
            return;
        }
        size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            error("not a directive: '" + std::string(text) + "'");
            return;
        }
        std::string key(text.substr(0, colon));
        std::string_view value = text.substr(colon + 1);
        // Only one blank after the colon is dropped; further ones belong to the value.
        if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        // The three groups are tried in turn, and each returns true for a key it knows even if the
        // value was bad. False from all of them therefore means an unknown key, and a bad value is
        // not reported twice.
        if (!setup_directive(key, value) && !run_directive(key, value) &&
            !check_directive(key, value))
            error("unknown directive '" + key + ":'");
    }

    bool setup_directive(const std::string& key, std::string_view value) {
        if (key == "args") {
            std::string problem;
            if (!split_args(value, current_.subs, current_.args, problem)) error(problem);
        } else if (key == "env") {
            std::string setting = decoded(value);
            // The first "=" divides the setting, so "A=b=c" sets A to "b=c" and "A=" sets it to an
            // empty text. An "=" at position 0 would mean an empty name.
            size_t equals = setting.find('=');
            if (equals == 0 || equals == std::string::npos)
                error("env: needs NAME=VALUE");
            else
                current_.env.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        } else if (key == "unset") {
            if (value.empty()) error("unset: needs a name");
            current_.unset.push_back(decoded(value));
        } else if (key == "dir") {
            current_.setup.push_back(setup_item(SetupItem::Kind::Dir, number_, path_value(value)));
        } else if (key == "file" || key == "file-crlf" || key == "file-raw") {
            current_.setup.push_back(setup_item(SetupItem::Kind::File, number_, path_value(value)));
            Join join = key == "file" ? Join::Lf : key == "file-crlf" ? Join::Crlf : Join::Raw;
            // The block keeps a pointer into the last element of the vector, which would dangle if
            // the vector grew. This holds because line closes the block before it handles another
            // directive.
            open_block(join, &current_.setup.back().content);
        } else if (key == "chmod") {
            chmod_directive(value);
        } else {
            return false;
        }
        return true;
    }

    void chmod_directive(std::string_view value) {
        // Searching from the end lets the name contain blanks: "my file 644" gives the name "my
        // file" and the mode 644, which is 6*64 + 4*8 + 4 = 420. Without a blank the mode is empty
        // and refused, so blank is a real position when the name is cut out below.
        size_t blank = value.rfind(' ');
        std::string_view mode = blank == std::string_view::npos ? "" : value.substr(blank + 1);
        unsigned bits = 0;
        bool octal = !mode.empty() && mode.size() <= 4;
        for (char c : mode) {
            if (c < '0' || c > '7')
                octal = false;
            else
                bits = bits * 8 + static_cast<unsigned>(c - '0');
        }
        if (!octal) {
            error("chmod: needs a name and an octal mode");
            return;
        }
        SetupItem item =
            setup_item(SetupItem::Kind::Chmod, number_, path_value(value.substr(0, blank)));
        item.mode = bits;
        current_.setup.push_back(item);
    }

    bool run_directive(const std::string& key, std::string_view value) {
        if (key == "stdin") {
            if (value == "pipe" || value == "pty")
                current_.stdin_pipe = value == "pipe";
            else
                error("stdin: is pipe or pty");
        } else if (key == "mode") {
            if (value == "raw" || value == "screen")
                current_.raw_mode = value == "raw";
            else
                error("mode: is raw or screen");
        } else if (key == "size") {
            if (!parse_size(value, current_.columns, current_.rows))
                error("size: is COLUMNSxROWS, each 1 to 999");
            current_.sized = true;
        } else if (key == "build") {
            // The shell's test build, which reads the test seams that fail
            // or crash it; the shell that is installed reads none.
            if (value != "test")
                error("build: takes only test");
            else if (context_.hob_test.empty())
                error("build: test, but the runner was given no test build (--hob-test)");
            else
                current_.subs.hob = context_.hob_test;
        } else if (key == "timeout") {
            std::string text(value);
            char* end = nullptr;
            double seconds = std::strtod(text.c_str(), &end);
            // *end catches text after the number, and the negated comparison also refuses a NaN,
            // which seconds <= 0 would let through.
            if (text.empty() || *end != '\0' || !(seconds > 0) || seconds > 600)
                error("timeout: needs a number of seconds (at most 600)");
            else
                current_.timeout_s = seconds;
        } else if (key == "keys" || key == "keys-nowait") {
            Step step{number_, key + ": " + std::string(value), {}};
            std::vector<Action> actions;
            std::string problem;
            if (!decode_keys(value, current_.subs, actions, problem)) error(problem);
            // The two directives differ only in this Wait action, placed ahead of the decoded
            // keys.
            if (key == "keys") step.actions.push_back(Action{Action::Kind::Wait, "", 0});
            step.actions.insert(step.actions.end(), actions.begin(), actions.end());
            current_.steps.push_back(step);
        } else {
            return false;
        }
        return true;
    }

    bool check_directive(const std::string& key, std::string_view value) {
        if (key == "out") {
            if (current_.has_out) error("a second out: in the case");
            if (!value.empty()) error("out: takes its text from the | lines below it");
            current_.has_out = true;
            current_.out_line = number_;
            open_block(Join::Out, nullptr);
        } else if (key == "file-check" || key == "file-check-crlf" || key == "file-check-raw") {
            current_.checks.push_back(
                file_check(FileCheck::Kind::Exact, number_, path_value(value)));
            Join join = key == "file-check"        ? Join::Lf
                        : key == "file-check-crlf" ? Join::Crlf
                                                   : Join::Raw;
            open_block(join, &current_.checks.back().content);
        } else if (key == "file-absent") {
            current_.checks.push_back(
                file_check(FileCheck::Kind::Absent, number_, path_value(value)));
        } else if (key == "exit") {
            exit_directive(value);
        } else if (key == "bells") {
            long count = 0;
            if (!parse_uint(value, 100000, count)) error("bells: needs a count");
            current_.bells = static_cast<int>(count);
        } else {
            return false;
        }
        return true;
    }

    void exit_directive(std::string_view value) {
        long number = 0;
        current_.has_exit = true;
        if (value.substr(0, 7) == "signal ") {
            current_.exit_by_signal = true;
            // Zero parses as a number but is no signal, hence the extra test. "signal 9" stores 9
            // with exit_by_signal set, while a plain "9" stores it as a status.
            if (!parse_uint(value.substr(7), 64, number) || number == 0)
                error("exit: signal needs a signal number");
        } else if (!parse_uint(value, 255, number)) {
            error("exit: needs a status 0..255 or \"signal N\"");
        }
        current_.exit_value = static_cast<int>(number);
    }

    std::string file_name_;
    const CaseContext& context_;
    int next_index_;
    int number_ = 0;
    bool in_case_ = false;
    Case current_;
    Block block_;
    std::vector<std::string> out_lines_;
    std::vector<Case> cases_;
};

} // namespace

std::vector<Case> parse_cases(std::string_view file_name, std::string_view text,
                              const CaseContext& context, int first_index) {
    Parser parser(file_name, context, first_index);
    int number = 0;
    size_t start = 0;
    // A last line without LF is still taken, and a final LF adds no empty line: for "a\nb\n" start
    // goes 0, 2, 4 and stops at the size.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        parser.line(++number, text.substr(start, end - start));
        start = end + 1;
    }
    return parser.finish();
}

} // namespace e2e
