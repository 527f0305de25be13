// Name completion: which names can finish the word before the cursor.
//
// Shell names (macros, built-in commands, statements, computations,
// installed names, DOS command names) ignore letter case, so they match the
// typed beginning with A-Z folded; programs on PATH are host names and match
// it exactly. File names follow the rule of the path translation: names that
// begin exactly as typed, or, when there is none, names that differ from it
// only in letter case.
//
// The typed word is never changed; what completes it is added in the letter
// case the user typed (the added letters upper case after a beginning typed
// in capitals, lower case after one typed in small letters) where the name
// allows: a shell name always does, a file name when the path translation
// still finds that same file under the changed name, a program never does.
#include "console/completion.h"

#include <algorithm>
#include <cstring>

#include "builtin/command_table.h"
#include "builtin/installed_names.h"
#include "compute/computations.h"
#include "console/line_display.h"
#include "macro/macro_file_names.h"
#include "macro/macro_store.h"
#include "names/environment.h"
#include "shell/execute_line.h"
#include "shell/keyword.h"
#include "shell/settings.h"
#include "support/dos_dirlist.h"
#include "support/utf8_text.h"

namespace console {
namespace {

enum class WordKind { Command, Program, File };

struct Word {
    size_t start = 0;
    char quote = 0;
    std::string text;
    WordKind kind = WordKind::File;
};

bool is_break(char ch) {
    return ch == ' ' || ch == '\t' || ch == '<' || ch == '>' || ch == '|';
}

bool is_upper(char ch) {
    return ch >= 'A' && ch <= 'Z';
}
bool is_lower(char ch) {
    return ch >= 'a' && ch <= 'z';
}

bool begins_exactly(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && name.substr(0, prefix.size()) == prefix;
}

bool begins_folded(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (shell::fold_lower(name[i]) != shell::fold_lower(prefix[i])) return false;
    return true;
}

bool same_folded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && begins_folded(a, b);
}

// rest in the letter case of typed: upper case when every letter typed is a
// capital, lower case when every one is small, else unchanged.
std::string in_typed_case(std::string_view rest, std::string_view typed) {
    bool upper = false, lower = false;
    for (char ch : typed) {
        upper |= is_upper(ch);
        lower |= is_lower(ch);
    }
    std::string result(rest);
    if (upper == lower) return result; // no letters, or both kinds
    for (char& ch : result) ch = upper ? shell::fold_upper(ch) : shell::fold_lower(ch);
    return result;
}

// The word that ends at cursor and what kind of name it is. Blanks, tabs,
// "<", ">" and "|" end words outside quotes; a quote (' or ") opens at the
// start of a word and closes at the next of the same, as the command line
// takes them. A word after "<" or ">" is a file, the first word after "|" a
// command again.
Word locate_word(std::string_view line, size_t cursor, CompleteFor purpose) {
    Word word;
    bool after_redirection = false, after_pipe = false, in_word = false;
    int words_before = 0;
    std::string first;
    cursor = std::min(cursor, line.size());
    for (size_t i = 0; i < cursor; ++i) {
        char ch = line[i];
        if (word.quote != 0) {
            if (ch == word.quote) {
                word.quote = 0;
            } else {
                word.text.push_back(ch);
            }
            continue;
        }
        if (!is_break(ch)) {
            if (!in_word) {
                in_word = true;
                word.start = i;
                if (ch == '"' || ch == '\'') {
                    word.quote = ch;
                    word.start = i + 1;
                    continue;
                }
            }
            word.text.push_back(ch);
            continue;
        }
        if (in_word) {
            if (after_redirection) {
                after_redirection = false;
            } else {
                if (words_before == 0) first = word.text;
                ++words_before;
            }
            word.text.clear();
            in_word = false;
        }
        word.start = i + 1;
        if (ch == '<' || ch == '>') after_redirection = true;
        if (ch == '|') {
            words_before = 0;
            after_pipe = true;
            after_redirection = false;
        }
    }
    bool has_separator = word.text.find_first_of("\\/") != std::string::npos;
    if (purpose == CompleteFor::Files || after_redirection || has_separator) {
        word.kind = WordKind::File;
    } else if (words_before == 0) {
        word.kind = after_pipe ? WordKind::Program : WordKind::Command;
    } else if (words_before == 1 && shell::same_folded(first.c_str(), "com")) {
        word.kind = WordKind::Program;
    } else {
        word.kind = WordKind::File;
    }
    return word;
}

// ---- Quoting ----
//
// A name is put on the line so that the command line and the host shell
// take it as the one word it is: a name holding a blank, or a character
// that either would take for syntax (a comment, a redirection, a pipe, a
// list, a pattern), goes inside double quotes; one holding a character that
// the host shell still expands there ($, `, ") inside single quotes. A name
// that cannot be written so (one holding both ' and $, or one a quote the
// user opened cannot hold) is never offered.

constexpr std::string_view double_quoted = " \t{}<>|;&()*?[]'#~\\";
constexpr std::string_view single_quoted = "$`\"";

bool holds_any(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

// A name holding a control byte (a line feed, an ESC) is never offered: on
// the line or in a listing it would move the cursor or command the
// terminal.
bool holds_control(std::string_view name) {
    return support::holds_control_byte(name.data(), name.size());
}

// The quote text needs, 0 for none.
char quote_for(std::string_view text) {
    if (holds_any(text, single_quoted)) return '\'';
    if (holds_any(text, double_quoted)) return '"';
    return 0;
}

// Whether rest (what a name adds to the word) can stand in a word opened
// with open_quote (0: none).
bool can_be_written(std::string_view rest, char open_quote) {
    bool apostrophe = rest.find('\'') != std::string_view::npos;
    if (open_quote == '\'') return !apostrophe;
    if (open_quote == '"') return !holds_any(rest, single_quoted);
    return !(apostrophe && holds_any(rest, single_quoted));
}

void add_candidate(Completion& result, std::string name, std::string text, bool directory) {
    Candidate candidate;
    candidate.name = std::move(name);
    candidate.text = std::move(text);
    candidate.directory = directory;
    result.candidates.push_back(std::move(candidate));
}

// ---- Commands ----

// A shell name: it matches with letters folded and completes in the typed
// case.
void offer_shell_name(Completion& result, std::string_view lead, std::string_view typed,
                      std::string_view name) {
    if (name.empty() || !begins_folded(name, typed)) return;
    std::string text(lead);
    text += typed;
    text += in_typed_case(name.substr(typed.size()), typed);
    add_candidate(result, std::string(name), text, false);
}

// A keyword longer than 8 characters is refused: as the line's first word a
// program whose name begins with one is not offered (after com or | it is).
bool fits_as_keyword(std::string_view name) {
    return name.substr(0, name.find_first_of(shell::keyword_delims)).size() <= 8;
}

void offer_programs(Completion& result, std::string_view lead, std::string_view typed,
                    bool first_word) {
    const char* path = names::env_lookup("PATH");
    if (path == nullptr) return;
    std::string_view rest = path;
    auto keep = [&](std::string_view name) {
        return name != "." && name != ".." && begins_exactly(name, typed);
    };
    for (;;) {
        size_t end = rest.find(':');
        // An empty entry is the current directory.
        std::string directory =
            end == 0 || rest.empty() ? std::string(".") : std::string(rest.substr(0, end));
        std::vector<dos::DirEntry> entries;
        // A directory of PATH that is missing or unreadable offers nothing.
        if (dos::list_directory(directory.c_str(), entries, keep) == 0) {
            for (const dos::DirEntry& entry : entries) {
                // A program is a first word as it is: no name that needs quotes.
                if (!entry.executable || quote_for(entry.name) != 0 || holds_control(entry.name))
                    continue;
                if (first_word && !fits_as_keyword(entry.name)) continue;
                add_candidate(result, entry.name, std::string(lead) + entry.name, false);
            }
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

void offer_commands(Completion& result, const Word& word) {
    std::string_view typed = word.text;
    std::string_view lead;
    // A leading "." makes the line skip the macros in memory.
    bool dot = !typed.empty() && typed[0] == '.';
    if (dot) {
        lead = typed.substr(0, 1);
        typed.remove_prefix(1);
    }
    if (!dot) {
        for (const macro::MacroRecord* m = macro::macro_list(); m != nullptr; m = m->next)
            offer_shell_name(result, lead, typed, m->name);
    }
    std::vector<std::string> file_names;
    macro::file_macro_names(shell::macro_file_path(), file_names);
    for (const std::string& name : file_names) offer_shell_name(result, lead, typed, name);
    for (int i = 1; const char* name = builtin::builtin_name(i); ++i)
        offer_shell_name(result, lead, typed, name);
    for (int i = 0; const char* name = shell::statement_name(i); ++i)
        offer_shell_name(result, lead, typed, name);
    for (int i = 0; const char* name = shell::dos_command_name(i); ++i)
        offer_shell_name(result, lead, typed, name);
    for (int i = 1; builtin::installed_name(i)[0] != 0; ++i)
        offer_shell_name(result, lead, typed, builtin::installed_name(i));
    if (!typed.empty() && typed[0] == '?') {
        std::string mark = typed.size() > 1 && typed[1] == '^' ? "?^" : "?";
        for (int i = 0; const char* name = compute::computation_name(i); ++i)
            offer_shell_name(result, lead, typed, mark + name);
    }
    offer_programs(result, lead, typed, true);
}

// ---- Files ----

struct FileWord {
    std::string directory; // to list: DOS or host form
    std::string typed_directory;
    std::string prefix;
};

FileWord split_file_word(const std::string& text) {
    FileWord parts;
    size_t last = text.find_last_of("\\/");
    if (last != std::string::npos) {
        parts.typed_directory = text.substr(0, last + 1);
    } else if (text.size() >= 2 && text[1] == ':' && shell::fold_lower(text[0]) >= 'a' &&
               shell::fold_lower(text[0]) <= 'z') {
        parts.typed_directory = text.substr(0, 2); // a drive's current directory
    }
    parts.prefix = text.substr(parts.typed_directory.size());
    // "~/" is the home directory to the path translation, as to the shell's
    // own commands.
    parts.directory = parts.typed_directory;
    if (parts.directory.empty() || parts.directory.back() == ':') parts.directory += '.';
    return parts;
}

char separator_of(const std::string& text) {
    size_t last = text.find_last_of("\\/");
    if (last != std::string::npos) return text[last];
    if (text.size() >= 2 && text[1] == ':') return '\\';
    return '/';
}

// True when the path translation, given name_as in this directory, finds
// entry: no other entry bears that name exactly, and entry comes first in
// byte order of those that differ from it only in letter case.
bool name_finds(const std::vector<dos::DirEntry>& entries, const dos::DirEntry& entry,
                const std::string& name_as) {
    if (name_as == entry.name) return true;
    for (const dos::DirEntry& other : entries) {
        if (other.name == name_as) return false;
        if (same_folded(other.name, name_as) && other.name < entry.name) return false;
    }
    return true;
}

void offer_files(Completion& result, const Word& word) {
    if (word.text == "~") {
        // The home directory, where the path translation has one.
        std::vector<dos::DirEntry> none;
        if (dos::list_directory("~", none, [](std::string_view) { return false; }) == 0)
            add_candidate(result, "~", "~", true);
        return;
    }
    FileWord parts = split_file_word(word.text);
    const std::string& prefix = parts.prefix;
    bool hidden_too = !prefix.empty() && prefix[0] == '.';
    auto keep = [&](std::string_view name) {
        if (name == "." || (name == ".." && !hidden_too)) return false;
        if (name[0] == '.' && !hidden_too) return false;
        return begins_folded(name, prefix);
    };
    std::vector<dos::DirEntry> entries;
    if (dos::list_directory(parts.directory.c_str(), entries, keep) != 0) {
        result.unreadable = true;
        return;
    }
    bool exact = std::any_of(entries.begin(), entries.end(), [&](const dos::DirEntry& entry) {
        return begins_exactly(entry.name, prefix);
    });
    for (const dos::DirEntry& entry : entries) {
        std::string rest = entry.name.substr(prefix.size());
        if (exact) {
            if (!begins_exactly(entry.name, prefix)) continue;
        } else {
            std::string cased = in_typed_case(rest, prefix);
            if (name_finds(entries, entry, prefix + cased)) rest = cased;
        }
        if (!can_be_written(rest, word.quote) || holds_control(entry.name)) continue;
        add_candidate(result, entry.name, word.text + rest, entry.directory);
    }
}

// Sorted by name, each text once (a name offered twice, a program found in
// two directories of PATH).
void sort_candidates(std::vector<Candidate>& candidates) {
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.name != b.name ? a.name < b.name : a.text < b.text;
    });
    std::vector<Candidate> unique;
    for (Candidate& candidate : candidates) {
        auto same = std::find_if(unique.begin(), unique.end(),
                                 [&](const Candidate& c) { return c.text == candidate.text; });
        if (same == unique.end()) {
            unique.push_back(std::move(candidate));
        } else {
            same->directory |= candidate.directory;
        }
    }
    candidates = std::move(unique);
}

size_t display_width(std::string_view text) {
    return static_cast<size_t>(text_columns(text.data(), static_cast<int>(text.size())));
}

// "%%" of a typed command line is one "%" to the command processor.
std::string percent_undoubled(const std::string& text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        result.push_back(text[i]);
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return result;
}

} // namespace

Completion find_completions(std::string_view line, size_t cursor, CompleteFor purpose) {
    Word word = locate_word(line, cursor, purpose);
    Completion result;
    result.start = word.start;
    result.quote = word.quote;
    // A command line has its "%" references replaced before it runs: names
    // are matched with what it will then hold, and a "%" added is doubled.
    result.percent_doubled = purpose == CompleteFor::Command;
    if (result.percent_doubled) word.text = percent_undoubled(word.text);
    result.word = word.text;
    result.after = std::string(line.substr(std::min(cursor, line.size())));
    result.separator = separator_of(word.text);
    switch (word.kind) {
    case WordKind::Command:
        offer_commands(result, word);
        break;
    case WordKind::Program:
        offer_programs(result, "", word.text, false);
        break;
    case WordKind::File:
        offer_files(result, word);
        break;
    }
    sort_candidates(result.candidates);
    return result;
}

Insertion completion_insertion(const Completion& completion) {
    Insertion insertion;
    const std::vector<Candidate>& all = completion.candidates;
    if (all.empty()) return insertion;
    std::string common = all[0].text;
    for (const Candidate& candidate : all) {
        size_t n = 0;
        while (n < common.size() && n < candidate.text.size() && common[n] == candidate.text[n])
            ++n;
        common.resize(n);
    }
    // A common beginning of two UTF-8 names may end inside a character they
    // both begin.
    common.resize(
        support::character_boundary(all[0].text.data(), all[0].text.size(), common.size()));
    if (common.size() < completion.word.size()) return insertion;
    for (char ch : common.substr(completion.word.size())) {
        insertion.text.push_back(ch);
        if (ch == '%' && completion.percent_doubled) insertion.text.push_back('%');
    }
    char quote = completion.quote;
    if (quote == 0) {
        quote = quote_for(insertion.text);
        // "~/" stays outside the quotes, where the host shell expands it.
        size_t home = completion.word.rfind("~/", 0) == 0 ? 2 : 0;
        if (quote != 0) {
            insertion.quote_at = completion.start + home;
            insertion.quote = quote;
        }
    }
    if (all.size() == 1) {
        // What ends the completed word. Those of its characters that the
        // line holds already right after the cursor, in their order, are
        // not added again: the ending takes their place.
        std::string ending;
        if (all[0].directory) {
            ending += completion.separator;
        } else {
            if (quote != 0) ending += quote;
            ending += ' ';
        }
        for (char ch : ending) {
            if (insertion.replaced < completion.after.size() &&
                completion.after[insertion.replaced] == ch)
                ++insertion.replaced;
        }
        insertion.text += ending;
    }
    return insertion;
}

std::vector<std::string> completion_rows(const Completion& completion, int width) {
    std::vector<std::string> shown;
    size_t widest = 0;
    for (const Candidate& candidate : completion.candidates) {
        std::string name = candidate.name;
        if (candidate.directory) name += completion.separator;
        widest = std::max(widest, display_width(name));
        shown.push_back(std::move(name));
    }
    std::vector<std::string> rows;
    if (shown.empty()) return rows;
    size_t column_width = widest + 2;
    size_t columns = width > 0 ? static_cast<size_t>(width) / column_width : 1;
    // A row that fills the screen's width exactly would wrap on some
    // terminals.
    if (columns > 1 && columns * column_width == static_cast<size_t>(width)) --columns;
    if (columns == 0) columns = 1;
    size_t row_count = (shown.size() + columns - 1) / columns;
    for (size_t row = 0; row < row_count; ++row) {
        std::string text;
        for (size_t column = 0; column < columns; ++column) {
            size_t index = row + column * row_count;
            if (index >= shown.size()) break;
            if (!text.empty()) text.append(column_width * column - display_width(text), ' ');
            text += shown[index];
        }
        rows.push_back(std::move(text));
    }
    return rows;
}

} // namespace console
