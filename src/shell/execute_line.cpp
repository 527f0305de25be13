// The line execution pipeline: preparation, classification by form, the
// dispatch order, the statements, and the interactive loop.
//
// Dispatch order, first match wins: a macro in memory (unless the line
// begins with "."), a DOS internal command, the statements com, write,
// writeln, writeni, pwrite, eset, goto, return, abort, a "?" computation, a
// built-in command, an installed name, a macro from the macro file, and
// finally the command processor.
#include "shell/execute_line.h"

#include <cstring>

#include "builtin/command_table.h"
#include "builtin/installed_names.h"
#include "compute/computations.h"
#include "compute/fspec.h"
#include "console/con_output.h"
#include "console/line_editor.h"
#include "console/prompt.h"
#include "launch/child_exec.h"
#include "launch/dos_errors.h"
#include "macro/macro_store.h"
#include "names/logical_names.h"
#include "names/names_commands.h"
#include "shell/host_syntax.h"
#include "shell/keyword.h"
#include "shell/macro_runner.h"
#include "shell/output_pipe.h"
#include "shell/redirection.h"
#include "shell/settings.h"
#include "shell/status.h"
#include "shell/words.h"
#include "support/dos_files.h"
#include "support/dos_regs.h"

namespace shell {
namespace {

constexpr size_t keyword_size = 30;

// Always handed to the command processor. "cd", "cls", "set" and "echo" are
// the shell's own.
constexpr const char* dos_commands[] = {
    "break", "chdir", "copy", "ctty", "date", "del", "dir",    "mkdir", "md",
    "ren",   "rmdir", "rd",   "time", "type", "ver", "verify", "vol",   "",
};
static_assert(sizeof dos_commands / sizeof dos_commands[0] == 18);

// The letters the DOS commands begin with: most keywords are told apart by
// their first letter without a walk of the table.
constexpr uint32_t dos_command_letters = [] {
    uint32_t letters = 0;
    for (const char* word : dos_commands) {
        if (word[0] >= 'a' && word[0] <= 'z') letters |= 1u << (word[0] - 'a');
    }
    return letters;
}();

bool is_dos_command(const char* line) {
    char first = fold_lower(line[0]);
    if (first < 'a' || first > 'z' || (dos_command_letters & (1u << (first - 'a'))) == 0) {
        return false;
    }
    return kwlookup(line, dos_commands) != 0;
}

// The statements dispatch tests for, in its order.
constexpr const char* statements[] = {
    "com", "write", "writeln", "writeni", "pwrite", "eset", "goto", "return", "abort",
};

int level = 1;

// The working stores of one invocation; each call has its own, so nested
// macro levels share nothing. The stores start as empty texts and are not
// filled beyond that (every line runs one, so that would be a cost of every
// line); words are set by split_words before any use.
struct Invocation {
    Invocation() { line[0] = keyword[0] = whole[0] = 0; }
    char line[line_size];
    char keyword[keyword_size];
    size_t keyword_length = 0;
    char* rest = nullptr;
    bool dot = false;
    bool from_caller = false;
    macro::MacroRecord* open_macro = nullptr;
    char* words[word_slots];
    // While the part before a "|" stands alone in line: the whole line, and
    // in it what follows the "|".
    char whole[line_size];
    char* right = nullptr;
    OutputPipe pipe;
    // The line's redirection waits until its route is known (see prepare).
    bool redirect_waits = false;
    // The prepared line holds none of { | < >, so no comment, pipe or
    // redirection is to be looked for in it.
    bool plain = false;
};

// Where an invocation goes next. Continue: the step done, go on with the
// following one; Prepare: a computation left a line to prepare again.
enum class Next { Continue, EndOfLine, Return, Prepare, Macro, CommandProcessor };

// Where the keyword takes the line, as the dispatch finds it: a macro, the
// shell's own work (a statement, a computation, a built-in command, an
// installed name, a message), the command processor, or the macro file (a
// macro there, else the command processor).
enum class Route { Macro, Own, CommandProcessor, MacroFile };

Next take_route(Invocation& inv, Route route);

void remove_leading_white(char* line) {
    char* p = skip_blanks(line);
    if (p != line) std::memmove(line, p, std::strlen(p) + 1);
}

Next prepare(Invocation& inv) {
    inv.open_macro = nullptr;
    remove_leading_white(inv.line);
    inv.plain = std::strpbrk(inv.line, "{|<>") == nullptr;
    if (char* comment = inv.plain ? nullptr : find_plain(inv.line, '{')) *comment = 0;
    if (echo_on() && inv.from_caller && inv.line[0] != 0) {
        if (status_word() != 0) return Next::Return;
        console::con_printf("\n<M>%s\n", inv.line);
    }
    // A 2> or >& is the command processor's on a line for it and the
    // shell's on any other: such a line is redirected once its route is
    // known, before anything of it runs or is said. Its keyword is the same
    // either way, as every redirection starts at a character that ends one.
    inv.redirect_waits = false;
    if (!inv.plain && find_plain(inv.line, '|') == nullptr && !output_redirected() &&
        !no_redirection()) {
        if (redirection_needs_route(inv.line)) {
            inv.redirect_waits = true;
        } else if (redirect_line(inv.line, false) != 0) {
            return Next::EndOfLine;
        }
    }
    if (host_path_first(inv.line)) {
        Next next = take_route(inv, Route::CommandProcessor);
        return next == Next::Continue ? Next::CommandProcessor : next;
    }
    inv.dot = inv.line[0] == '.';
    if (inv.dot) std::memmove(inv.line, inv.line + 1, std::strlen(inv.line));
    // A first word longer than the keyword store is cut to it; the length
    // test below then refuses it.
    inv.rest = keyword_span(inv.line, inv.keyword, keyword_size);
    // The span's characters, as far as the store holds them.
    size_t spanned = static_cast<size_t>(inv.rest - inv.line);
    inv.keyword_length = spanned < keyword_size - 1 ? spanned : keyword_size - 1;
    if (inv.keyword[0] == 0) {
        take_route(inv, Route::Own); // nothing runs, but a redirection makes its file
        return Next::EndOfLine;
    }
    return Next::Continue;
}

bool is_statement(const Invocation& inv, const char* word);

// A line with a "|" (not "||" or "|&") outside quote pairs and a command
// after it: the part before it stands alone in the line, to find out
// whether its keyword is one the shell runs itself; the whole line is kept
// for the command processor.
void split_at_pipe(Invocation& inv) {
    if (inv.plain) return;
    char* bar = find_plain(inv.line, '|');
    if (bar == nullptr || bar[1] == '|' || bar[1] == '&' || *skip_blanks(bar + 1) == 0) return;
    std::strcpy(inv.whole, inv.line);
    inv.right = inv.whole + (bar - inv.line) + 1;
    while (bar > inv.line && (bar[-1] == ' ' || bar[-1] == '\t')) --bar;
    *bar = 0;
}

// The keyword is the command processor's after all: the whole line again.
void unsplit(Invocation& inv) {
    if (inv.right == nullptr) return;
    std::strcpy(inv.line, inv.whole);
    inv.right = nullptr;
}

// The keyword is the shell's own: what follows the "|" goes to the command
// processor reading a pipe, and the part before it runs with its output
// there (after its own redirection). Continue, or where the line goes.
Next begin_pipe(Invocation& inv) {
    if (inv.right == nullptr) return Next::Continue;
    const char* right = skip_blanks(inv.right);
    inv.right = nullptr;
    int failure = output_pipe_begin(right, &inv.pipe);
    if (failure < 0) return Next::EndOfLine;
    if (failure > 0) {
        if (!inv.from_caller) restore_console();
        launch::dos_error_tail(failure, " while invoking command.com");
        // No process, memory or descriptor to be had now passes: the
        // session goes on, as after any other line that failed.
        bool passes = failure == dos::ErrNotEnoughMemory || failure == dos::ErrTooManyOpenFiles;
        return passes ? Next::EndOfLine : Next::Return;
    }
    if (!output_redirected() && !no_redirection() && redirect_line(inv.line, false) != 0) {
        return Next::EndOfLine;
    }
    return Next::Continue;
}

// Keywords whose work is the shell's own output: the output statements, the
// listing of eset, a computation, a built-in command. def, redef and set
// with a name take the line to its end as their text, and so does an
// assignment of eset: a "|" there is part of it.
bool own_output(const Invocation& inv) {
    if (is_statement(inv, "eset")) return std::strchr(inv.line, '=') == nullptr;
    if (kwmatch(inv.line, "def") || kwmatch(inv.line, "redef") || kwmatch(inv.line, "set")) {
        return *skip_blanks(inv.rest) == 0;
    }
    return is_statement(inv, "write") || is_statement(inv, "writeln") ||
           is_statement(inv, "writeni") || is_statement(inv, "pwrite") || inv.keyword[0] == '?' ||
           builtin::builtin_lookup(inv.line) != 0;
}

// The keyword is one that the dispatch below takes (a statement, a
// computation, a built-in command, an installed name).
bool claimed_below(const Invocation& inv) {
    for (const char* word :
         {"com", "write", "writeln", "writeni", "pwrite", "eset", "goto", "return", "abort"}) {
        if (is_statement(inv, word)) return true;
    }
    return inv.keyword[0] == '?' || builtin::builtin_lookup(inv.line) != 0 ||
           builtin::installed_lookup(inv.line) != 0;
}

// The route of a keyword that has reached the dispatch. `com` hands its
// text to the command processor. At the nesting limit no macro is opened
// and a keyword the dispatch does not take runs nothing.
Route route_of(const Invocation& inv) {
    if (inv.open_macro != nullptr) return Route::Macro;
    if (is_dos_command(inv.line) || is_statement(inv, "com")) {
        return Route::CommandProcessor;
    }
    if (claimed_below(inv)) return Route::Own;
    if (inv.dot) return Route::CommandProcessor;
    return macro::macro_depth() >= macro::max_depth ? Route::Own : Route::MacroFile;
}

// A redirection that waited for the route is performed by the route's rule.
Next redirect_by_route(Invocation& inv, bool host_line) {
    if (!inv.redirect_waits) return Next::Continue;
    inv.redirect_waits = false;
    return redirect_line(inv.line, host_line) == 0 ? Next::Continue : Next::EndOfLine;
}

// The line's route is known: the part before a "|" feeds the pipe when its
// keyword is the shell's own and writes output, else the whole line is
// taken again; a waiting redirection is performed. Continue, or where the
// line goes.
Next take_route(Invocation& inv, Route route) {
    switch (route) {
    case Route::MacroFile: return Next::Continue; // the macro file is still to be asked
    case Route::CommandProcessor:
        unsplit(inv);
        return redirect_by_route(inv, true);
    case Route::Own:
        if (inv.right == nullptr || !own_output(inv)) {
            unsplit(inv); // a macro from the macro file is still looked for
            return redirect_by_route(inv, false);
        }
        break;
    case Route::Macro: break;
    }
    Next next = begin_pipe(inv);
    return next == Next::Continue ? redirect_by_route(inv, false) : next;
}

// 'readme.txt /p' becomes 'exttrap .txt readme.txt /p'.
Next extension_trap(Invocation& inv, const char* extension) {
    if (!inv.dot) {
        inv.open_macro = macro::mopen("exttrap", nullptr);
        if (inv.open_macro == nullptr) {
            console::con_puts("HOB Error:  macro 'exttrap' not loaded");
            raise_status(1008);
            return Next::EndOfLine;
        }
    }
    char rewritten[line_size];
    size_t need = 7 + 1 + std::strlen(extension) + 1 + std::strlen(inv.line);
    if (need > line_max) {
        if (inv.open_macro != nullptr) macro::mclose(inv.open_macro);
        inv.open_macro = nullptr;
        raise_status(1013);
        console::con_printf("HOB Error:  line too long for the extension trap\n");
        return Next::EndOfLine;
    }
    std::strcpy(rewritten, "exttrap ");
    std::strcat(rewritten, extension);
    std::strcat(rewritten, " ");
    std::strcat(rewritten, inv.line);
    std::strcpy(inv.line, rewritten);
    std::strcpy(inv.keyword, "exttrap");
    inv.keyword_length = 7;
    inv.rest = inv.line + 7;
    return Next::Macro;
}

Next classify(Invocation& inv) {
    char drive[3], directory[keyword_size + 1], name[keyword_size], extension[keyword_size];
    // Only a colon makes a drive, and only a dot an extension: a keyword
    // with neither (most of them) is neither form.
    int form = compute::FsName;
    const char* p = inv.keyword;
    while (*p != 0 && *p != ':' && *p != '.') ++p;
    if (*p != 0) {
        form = compute::fspec_split(inv.keyword, {drive, sizeof drive},
                                    {directory, sizeof directory}, {name, sizeof name},
                                    {extension, sizeof extension});
    }
    if (form == compute::FsDrive) {
        if (take_route(inv, Route::Own) != Next::Continue) return Next::EndOfLine;
        dos::Regs r;
        r.fn = 0x0E;
        r.dx = static_cast<uint16_t>(fold_upper(inv.keyword[0]) - 'A') & 0xFF;
        dos::doscall(&r);
        return Next::EndOfLine;
    }
    if (form == (compute::FsName | compute::FsExtension)) {
        // With the dot the rewritten line goes to the command processor.
        if (take_route(inv, inv.dot ? Route::CommandProcessor : Route::Own) != Next::Continue) {
            return Next::EndOfLine;
        }
        return extension_trap(inv, extension);
    }
    if (inv.keyword_length > 8) {
        if (take_route(inv, Route::Own) != Next::Continue) return Next::EndOfLine;
        raise_status(1009);
        console::con_printf("HOB Error:  keyword '%s' too long\n", inv.keyword);
        return Next::EndOfLine;
    }
    return Next::Continue;
}

// A keyword holds no blank, so it is the word (written in small letters)
// only when both are as long and the letters are the same but for case.
bool is_statement(const Invocation& inv, const char* word) {
    if (fold_lower(inv.keyword[0]) != word[0] || inv.keyword_length != std::strlen(word)) {
        return false;
    }
    for (size_t i = 1; i < inv.keyword_length; ++i) {
        if (fold_lower(inv.keyword[i]) != word[i]) return false;
    }
    return true;
}

// The statements goto, return and abort; only a macro line may use them.
Next macro_only(Invocation& inv, char* caller, int code, const char* name) {
    if (caller == nullptr) {
        console::con_printf("\nHOB Error:  %s can't be used at command level\n", name);
        return Next::EndOfLine;
    }
    if (code == ST_GOTO) {
        break_poll();
        std::strcpy(caller, inv.line);
    }
    raise_status(code);
    return Next::Return;
}

Next dispatch(Invocation& inv, char* caller) {
    if (!inv.dot) {
        // At the nesting limit the lookup refuses with a message; the route
        // is known without it, and the line's redirection comes first.
        if (macro::macro_depth() >= macro::max_depth &&
            redirect_by_route(inv, route_of(inv) == Route::CommandProcessor) != Next::Continue) {
            return Next::EndOfLine;
        }
        inv.open_macro = macro::mopen(inv.keyword, nullptr);
        if (inv.open_macro != nullptr) return Next::Macro;
    }
    // Without a pipe split off and a redirection waiting, every route goes
    // on here unchanged: the route needs no finding.
    if (inv.right != nullptr || inv.redirect_waits) {
        Next next = take_route(inv, route_of(inv));
        if (next != Next::Continue) return next;
    }
    if (is_dos_command(inv.line)) return Next::CommandProcessor;
    if (is_statement(inv, "com")) {
        char* text = skip_blanks(inv.rest);
        std::memmove(inv.line, text, std::strlen(text) + 1);
        return Next::CommandProcessor;
    }
    if (is_statement(inv, "write")) {
        write_escaped(inv.rest);
        return Next::EndOfLine;
    }
    if (is_statement(inv, "writeln")) {
        write_escaped(inv.rest);
        console::con_putc('\n');
        return Next::EndOfLine;
    }
    if (is_statement(inv, "writeni")) {
        console::con_printf("%s", skip_blanks(inv.rest));
        return Next::EndOfLine;
    }
    if (is_statement(inv, "pwrite")) {
        console::prompt_expand(skip_blanks(inv.rest));
        return Next::EndOfLine;
    }
    if (is_statement(inv, "eset")) {
        break_poll();
        names::eset(inv.rest);
        return Next::EndOfLine;
    }
    if (is_statement(inv, "goto")) return macro_only(inv, caller, ST_GOTO, "goto");
    if (is_statement(inv, "return")) return macro_only(inv, caller, ST_RETURN, "return");
    if (is_statement(inv, "abort")) return macro_only(inv, caller, 1001, "abort");
    if (inv.keyword[0] == '?') {
        int count = split_words(inv.line, inv.words, word_slots);
        compute::compute(inv.line, count, inv.words);
        return Next::Prepare;
    }
    if (int position = builtin::builtin_lookup(inv.line)) {
        int count = split_words(inv.line, inv.words, word_slots);
        builtin::run_builtin(position, count, inv.words);
        return Next::EndOfLine;
    }
    if (int position = builtin::installed_lookup(inv.line)) {
        if (find_plain(inv.line, '<') || find_plain(inv.line, '>') || find_plain(inv.line, '|')) {
            console::con_puts("(not using installed path due to redirection)");
            return Next::Macro;
        }
        if (launch::run_program(builtin::installed_path(position), inv.rest) != 0) {
            console::con_printf("ERROR: installed function %s = %s failed\n",
                                builtin::installed_name(position),
                                builtin::installed_path(position));
            raise_status(1002);
        }
        return Next::EndOfLine;
    }
    return Next::Macro;
}

Next macro_branch(Invocation& inv) {
    if (inv.dot) {
        Next next = take_route(inv, Route::CommandProcessor);
        return next == Next::Continue ? Next::CommandProcessor : next;
    }
    if (inv.open_macro == nullptr) {
        // At the nesting limit the lookup in memory has refused already;
        // asking again would repeat the message and hand the macro's name
        // to the command processor. (An error bit set before, as ?^time
        // leaves it, does not stop the line.)
        if (macro::macro_depth() >= macro::max_depth) return Next::EndOfLine;
        inv.open_macro = macro::mopen(inv.keyword, macro_file_path(), macro_file());
        if (inv.open_macro == nullptr) {
            // Control-C broke the search: the line ends with the break.
            if (macro::macro_file_broken()) return Next::EndOfLine;
            Next next = take_route(inv, Route::CommandProcessor);
            return next == Next::Continue ? Next::CommandProcessor : next;
        }
    }
    Next next = take_route(inv, Route::Macro);
    if (next != Next::Continue) {
        macro::mclose(inv.open_macro);
        inv.open_macro = nullptr;
        return next;
    }
    run_macro(inv.line, inv.words, inv.open_macro);
    return Next::EndOfLine;
}

// A command processor that cannot start ends a typed line's interactive
// loop; the console comes back first, so that the message is seen and not
// left in a redirection file. A lack of memory or of processes passes: the
// session goes on.
Next command_processor(Invocation& inv) {
    int failure = launch::run_comspec(inv.line);
    if (failure == 0) return Next::EndOfLine;
    if (!inv.from_caller) restore_console();
    launch::dos_error_tail(failure, " while invoking command.com");
    return failure == dos::ErrNotEnoughMemory ? Next::EndOfLine : Next::Return;
}

// Prepares and runs the line in inv.line until it needs End of line or an
// early return.
Next run_line(Invocation& inv, char* caller) {
    for (;;) {
        Next next = prepare(inv);
        if (next == Next::CommandProcessor) return command_processor(inv);
        if (next != Next::Continue) return next;
        next = classify(inv);
        if (next == Next::Continue) {
            if (!inv.pipe.open) split_at_pipe(inv);
            next = dispatch(inv, caller);
        }
        if (next == Next::Prepare) continue; // a computation left its rest
        if (next == Next::Macro) next = macro_branch(inv);
        if (next == Next::CommandProcessor) next = command_processor(inv);
        return next;
    }
}

// The line, and the end of its pipe when its output went into one.
Next run_prepared(Invocation& inv, char* caller) {
    Next next = run_line(inv, caller);
    output_pipe_end(&inv.pipe);
    return next;
}

} // namespace

int exec_level() { return level; }
void set_exec_level(int value) { level = value; }
void execution_reset() { level = 1; }

void subst_names(char* line) {
    if (fold_lower(line[0]) == 's' && (kwmatch(line, "set") || kwmatch(line, "showl"))) return;
    names::lname_expand(line);
}

void write_escaped(const char* text) {
    const char* p = skip_blanks(text);
    while (*p != 0) {
        if (status_word() != 0) return;
        if (*p != '\\') {
            // The plain text up to the next escape in one run; a break that
            // comes within it stops the output where it came, as before the
            // next character.
            size_t plain = std::strcspn(p, "\\");
            p += console::con_write(p, plain);
            continue;
        }
        ++p; // the backslash: the next character says what it stands for
        if (*p == 0) return;
        unsigned char c = static_cast<unsigned char>(fold_lower(*p++));
        unsigned value = c;
        switch (c) {
        case 'e': value = 27; break;
        case 'n': value = '\n'; break;
        case 's': value = ' '; break;
        case 't': value = '\t'; break;
        default:
            if (c >= '0' && c <= '9') {
                // "\0" then digits is octal (8 and 9 still weigh 8 and 9);
                // "\1" to "\9" start a decimal number.
                unsigned base = c == '0' ? 8 : 10;
                value = c == '0' ? 0 : c - '0';
                while (*p >= '0' && *p <= '9') value = value * base + (*p++ - '0');
            }
            break;
        }
        console::con_putc(static_cast<unsigned char>(value & 0xFF));
    }
}

const char* dos_command_name(int index) {
    constexpr int count = sizeof dos_commands / sizeof dos_commands[0] - 1;
    return index >= 0 && index < count ? dos_commands[index] : nullptr;
}

const char* statement_name(int index) {
    constexpr int count = sizeof statements / sizeof statements[0];
    return index >= 0 && index < count ? statements[index] : nullptr;
}

void execute_line(char* caller) {
    Invocation inv;
    inv.from_caller = caller != nullptr;
    Next next = Next::EndOfLine;
    if (caller != nullptr) {
        if (status_word() != 0) return;
        copy_bounded(inv.line, line_size, caller);
        next = run_prepared(inv, caller);
    }
    for (;;) {
        if (next == Next::Return) return;
        restore_console();
        if (caller != nullptr) return;
        set_in_macro(false);
        do {
            set_status_word(0);
            // A script read from a pipe or a file gets no prompts.
            if (console::editor_shows_input()) console::show_prompt();
        } while (status_word() != 0);
        console::edit_line(inv.line);
        set_status_word(0);
        if (inv.line[0] == 0) {
            next = Next::EndOfLine;
            continue;
        }
        subst_env(inv.line);
        subst_names(inv.line);
        next = run_prepared(inv, nullptr);
    }
}

} // namespace shell
