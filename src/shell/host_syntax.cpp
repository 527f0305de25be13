// The host command-line rule (see host_syntax.h): quote pairs, the command
// processor's own redirections, and host paths as the first word.
#include "shell/host_syntax.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "names/environment.h"
#include "shell/keyword.h"
#include "support/dos_files.h"

namespace shell {
namespace {

bool is_quote(char c) {
    return c == '\'' || c == '"';
}

bool opens_word(const char* line, const char* p) {
    return p == line || p[-1] == ' ' || p[-1] == '\t' || p[-1] == '=';
}

// A word ends at a blank, a tab, the end of the line, or a character with
// which the host shell ends one.
bool ends_word(char c) {
    return c == 0 || c == ' ' || c == '\t' || std::strchr(";&|<>)", c);
}

// The quote that closes the pair opened at open, or nullptr: the first of
// the same character that ends a word.
const char* closing_quote(const char* open) {
    for (const char* p = open + 1; *p != 0; ++p) {
        if (*p == *open && ends_word(p[1])) return p;
    }
    return nullptr;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A redirection character at p that the command processor performs: next to
// "&", or right after a word of digits.
bool for_command_processor(const char* line, const char* p) {
    if (p[1] == '&' || (p > line && p[-1] == '&')) return true;
    const char* q = p;
    while (q > line && is_digit(q[-1])) --q;
    return q < p && (q == line || q[-1] == ' ' || q[-1] == '\t');
}

} // namespace

const char* find_plain(const char* line, const char* from, char c) {
    // Most lines hold no c at all, and then no quote can matter.
    if (c != 0 && std::strchr(from, c) == nullptr) return nullptr;
    // Only a quote or c itself can matter: the scan jumps from one to the next.
    const char stops[] = {'\'', '"', c, 0};
    for (const char* p = from + std::strcspn(from, stops); *p != 0;
         p += 1 + std::strcspn(p + 1, stops)) {
        if (is_quote(*p) && opens_word(line, p)) {
            if (const char* close = closing_quote(p)) {
                p = close;
                continue;
            }
        }
        if (*p == c) return p;
    }
    return nullptr;
}

char* find_plain(char* line, char* from, char c) {
    return const_cast<char*>(find_plain(static_cast<const char*>(line), from, c));
}

char* find_redirection(char* line, char c, bool host_line) {
    char* p = find_plain(line, line, c);
    while (host_line && p != nullptr && for_command_processor(line, p)) {
        // Step over the whole operator: 2>>err, 2>&1.
        char* next = p + 1;
        if (*next == c) ++next;
        if (*next == '&') ++next;
        p = find_plain(line, next, c);
    }
    return p;
}

bool redirection_needs_route(const char* line) {
    for (char c : {'>', '<'}) {
        const char* p = find_plain(line, line, c);
        if (p != nullptr && for_command_processor(line, p)) return true;
    }
    return false;
}

bool host_path_first(const char* line) {
    if (line[0] != '/' && line[0] != '.' && line[0] != '~') return false;
    std::string path(line, std::strcspn(line, " \t"));
    if (path.rfind("~/", 0) == 0) {
        char home_name[] = "HOME";
        const char* home = names::env_get(home_name);
        if (home == nullptr || home[0] == 0) return false;
        path = home + path.substr(1);
    } else if (path.rfind("/", 0) != 0 && path.rfind("./", 0) != 0 && path.rfind("../", 0) != 0) {
        return false;
    }
    uint16_t attributes = 0;
    return dos::get_attributes(path.c_str(), &attributes) == 0;
}

bool quoted_name(char** words, int from, int to, char* name, unsigned name_size) {
    if (from >= to) return false;
    // The words lie in one line store, each split point a terminator.
    const char* last = words[to - 1];
    std::string text(words[from], static_cast<size_t>(last + std::strlen(last) - words[from]));
    for (char& ch : text) {
        if (ch == 0) ch = ' ';
    }
    // "~/" may stand before the quote, where Tab leaves it.
    size_t open = text.rfind("~/", 0) == 0 ? 2 : 0;
    if (text.size() <= open || !is_quote(text[open])) return false;
    char quote = text[open];
    size_t close = text.find(quote, open + 1);
    // A quote that is never closed runs to the end of the line, as Tab
    // leaves a quoted directory's name open for the next name.
    if (close != std::string::npos && close + 1 != text.size()) return false;
    std::string inside = text.substr(open + 1, close == std::string::npos
                                                   ? std::string::npos
                                                   : close - open - 1);
    std::string result = text.substr(0, open) + inside;
    if (result.size() >= name_size) return false;
    copy_bounded(name, name_size, result.c_str());
    return true;
}

} // namespace shell
