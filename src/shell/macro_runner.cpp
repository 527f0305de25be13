// The macro line runner: reads an open macro's body line by line, drops the
// label word of label lines, substitutes the macro's arguments and logical
// names, and runs each line one execution level deeper. A goto or return
// that a line leaves in the status word is carried out here; any other
// non-zero status word ends the macro.
#include "shell/macro_runner.h"

#include <cstring>

#include "console/con_output.h"
#include "shell/execute_line.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "shell/words.h"

namespace shell {
namespace {

// mgets' n for a body line: 132 characters and a zero. A longer line is cut
// there and the rest of it dropped.
constexpr int body_line_store = 133;

void drop_leading_white(char* line) {
    char* p = skip_blanks(line);
    if (p != line) std::memmove(line, p, std::strlen(p) + 1);
}

// A label line runs without its label word: ':top writeln two' runs
// ' writeln two', and ':loop' alone runs nothing.
void drop_label(char* line) {
    if (line[0] != ':') return;
    char* end = line;
    while (*end != 0 && *end != ' ' && *end != '\t') ++end;
    std::memmove(line, end, std::strlen(end) + 1);
}

// The goto statement copied its prepared line back: the label is the rest of
// the line after the keyword. Blanks after it are no part of it, since a
// label word never holds a blank (a comment after the label leaves some).
void take_goto(char* line, macro::MacroRecord* macro) {
    char* label = skip_blanks(keyword_span(skip_blanks(line), nullptr, 0));
    size_t n = std::strlen(label);
    while (n > 0 && is_white(label[n - 1])) label[--n] = 0;
    if (macro::mlabel(label, macro) != 0) {
        console::con_printf("\nHOB Error:  Label '%s' not found\n", label);
        raise_status(1003);
    }
}

} // namespace

void run_macro(char* line, char** words, macro::MacroRecord* macro) {
    char macro_line[line_size];
    set_in_macro(true);
    split_words(line, words, word_slots);
    while (status_word() == 0) {
        int r = macro::mgets(macro_line, body_line_store, macro);
        if (r == -1) break;
        if (r == 0) continue;
        drop_leading_white(macro_line);
        drop_label(macro_line);
        subst_args(macro_line, words);
        subst_names(macro_line);
        set_exec_level(exec_level() + 1);
        execute_line(macro_line);
        set_exec_level(exec_level() - 1);
        if (status_word() == ST_GOTO) {
            set_status_word(0);
            take_goto(macro_line, macro);
        } else if (status_word() == ST_RETURN) {
            set_status_word(0);
            break;
        }
    }
    macro::mclose(macro);
}

} // namespace shell
