// Escapes, key names and substitutions of the case format.
//
// Escapes:  \r \n \t \e \a \b \\ \xNN \<
// Keys:     <enter> <up> <down> <right> <left> <home> <end> <ins> <del>
//           <pgup> <pgdn> <f1> <bs> <tab> <esc> <nul> <ctrl-left>
//           <ctrl-right> <ctrl-a>..<ctrl-z>,
//           and the runner actions <wait>, <pause:N>, <until:TEXT>,
//           <resize:COLUMNSxROWS> and <taken>.
#include "text_escape.h"

#include <array>
#include <cstdio>

namespace e2e {

namespace {

// Turns the text of test cases into bytes and runner actions, and bytes back into printable text.
// The decoders walk the text with an index that the escape and substitution helpers move behind
// what they consumed, appending to a string the caller owns. decode_text handles escapes and
// ${NAME}; decode_keys adds the names in angle brackets and gathers bytes until an action or the
// end of the text turns them into a Send. split_args cuts the words first and passes each one
// through decode_text. Nothing is kept between calls, and after a failed decode the output may
// hold the part decoded so far.
struct KeyName {
    std::string_view name;
    std::string_view bytes;
};

// The bytes today's terminals send for each key.
constexpr std::array<KeyName, 18> key_names{{
    {"enter", "\r"},
    {"up", "\x1b[A"},
    {"down", "\x1b[B"},
    {"right", "\x1b[C"},
    {"left", "\x1b[D"},
    {"home", "\x1b[H"},
    {"end", "\x1b[F"},
    {"ins", "\x1b[2~"},
    {"del", "\x1b[3~"},
    {"pgup", "\x1b[5~"},
    {"pgdn", "\x1b[6~"},
    {"f1", "\x1bOP"},
    {"bs", "\x7f"},
    {"tab", "\t"},
    {"esc", "\x1b"},
    {"nul", std::string_view("\0", 1)},
    {"ctrl-left", "\x1b[1;5D"},
    {"ctrl-right", "\x1b[1;5C"},
}};

// Accepts both cases, so "b" and "B" give 11; -1 lets the caller detect a character that is no
// digit.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes the escape whose backslash stands at text[i]; i ends behind it.
bool decode_escape(std::string_view text, size_t& i, std::string& out, std::string& error) {
    if (i + 1 >= text.size()) {
        error = "a backslash ends the text (write \\\\ for one backslash)";
        return false;
    }
    char c = text[i + 1];
    // Steps over the backslash and the letter at once, so the \x case finds its digits at text[i]
    // and text[i + 1].
    i += 2;
    switch (c) {
    case 'r':
        out += '\r';
        return true;
    case 'n':
        out += '\n';
        return true;
    case 't':
        out += '\t';
        return true;
    case 'e':
        out += '\x1b';
        return true;
    case 'a':
        out += '\a';
        return true;
    case 'b':
        out += '\b';
        return true;
    case '\\':
        out += '\\';
        return true;
    case '<':
        out += '<';
        return true;
    case 'x': {
        // The bounds are tested before each read; a digit cut off by the end of the text counts as
        // -1 and gives the same error as a wrong one.
        int high = i < text.size() ? hex_value(text[i]) : -1;
        int low = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
        if (high < 0 || low < 0) {
            error = "\\x needs two hexadecimal digits";
            return false;
        }
        // \x1B gives 1 * 16 + 11 = 27.
        out += static_cast<char>(high * 16 + low);
        i += 2;
        return true;
    }
    default:
        error = std::string("unknown escape \\") + c;
        return false;
    }
}

// Decodes the ${NAME} that begins at text[i]; i ends behind it.
bool decode_substitution(std::string_view text, size_t& i, const Substitutions& subs,
                         std::string& out, std::string& error) {
    size_t close = text.find('}', i + 2);
    if (close == std::string_view::npos) {
        error = "unterminated ${";
        return false;
    }
    // For "${HOB}" at i = 0, close is 5 and the length 5 - 0 - 2 = 3. The value found is appended
    // as it stands and not decoded again, so the backslashes of a DOS path survive.
    std::string_view name = text.substr(i + 2, close - i - 2);
    if (name == "CASEDIR")
        out += subs.casedir;
    else if (name == "CASEDOS")
        out += subs.casedos;
    else if (name == "PROBE")
        out += subs.probe;
    else if (name == "HOB")
        out += subs.hob;
    else {
        error = "unknown substitution ${" + std::string(name) + "}";
        return false;
    }
    i = close + 1;
    return true;
}

// Needs i < text.size(). A "$" without "{" behind it stays an ordinary character.
bool starts_substitution(std::string_view text, size_t i) {
    return text[i] == '$' && i + 1 < text.size() && text[i + 1] == '{';
}

// The bytes of one key name (without its angle brackets); false if unknown.
bool key_bytes(std::string_view name, std::string& out) {
    for (const KeyName& key : key_names) {
        if (key.name == name) {
            out = key.bytes;
            return true;
        }
    }
    // The length test comes first and keeps name[5] in range. ctrl-a gives 1 and ctrl-z 26;
    // ctrl-left and ctrl-right were already found in the table.
    if (name.size() == 6 && name.substr(0, 5) == "ctrl-" && name[5] >= 'a' && name[5] <= 'z') {
        out = std::string(1, static_cast<char>(name[5] - 'a' + 1));
        return true;
    }
    return false;
}

// Extends a Send that ends the list, or else starts one. Empty bytes add nothing, so two
// neighbouring actions get no empty Send between them.
void add_send(std::vector<Action>& actions, const std::string& bytes) {
    if (bytes.empty()) return;
    if (actions.empty() || actions.back().kind != Action::Kind::Send)
        actions.push_back(Action{Action::Kind::Send, "", 0});
    actions.back().bytes += bytes;
}

// Reads the digits of <pause:N>; false unless the text is all digits.
bool parse_ms(std::string_view digits, int& ms) {
    // At most six digits, so the value stays within 999999 and the int cannot overflow below.
    if (digits.empty() || digits.size() > 6) return false;
    ms = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        ms = ms * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::string dos_form(std::string_view host_path) {
    // Drops a single "/" only: "//a" becomes "\a".
    if (!host_path.empty() && host_path.front() == '/') host_path.remove_prefix(1);
    std::string out(host_path);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

bool decode_text(std::string_view text, const Substitutions& subs, std::string& out,
                 std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\\') {
            if (!decode_escape(text, i, out, error)) return false;
        } else if (starts_substitution(text, i)) {
            if (!decode_substitution(text, i, subs, out, error)) return false;
        } else {
            out += text[i++];
        }
    }
    return true;
}

bool parse_size(std::string_view text, int& columns, int& rows) {
    // Splits at the first "x"; a second one lands in the rows and is refused there as no digit.
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view digits, int& value) {
        if (digits.empty() || digits.size() > 3) return false;
        value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        // Refuses "0" and "000"; the three-digit limit above sets the upper bound of 999.
        return value > 0;
    };
    return number(text.substr(0, x), columns) && number(text.substr(x + 1), rows);
}

bool decode_keys(std::string_view text, const Substitutions& subs, std::vector<Action>& out,
                 std::string& error) {
    out.clear();
    size_t i = 0;
    std::string pending;
    // Must run before an action is appended, or bytes typed earlier would be sent after it.
    // "ab<enter><wait>c" becomes Send "ab\r", Wait, Send "c".
    auto flush = [&] {
        add_send(out, pending);
        pending.clear();
    };
    while (i < text.size()) {
        if (text[i] == '\\') {
            if (!decode_escape(text, i, pending, error)) return false;
        } else if (starts_substitution(text, i)) {
            if (!decode_substitution(text, i, subs, pending, error)) return false;
        } else if (text[i] == '<') {
            // The first ">" ends the name, so an awaited text containing that character has to
            // write it as \x3E, which is decoded only after this cut.
            size_t close = text.find('>', i + 1);
            std::string_view name = close == std::string_view::npos
                                        ? text.substr(i + 1)
                                        : text.substr(i + 1, close - i - 1);
            std::string bytes;
            int ms = 0;
            if (close == std::string_view::npos) {
                error = "a \"<\" opens no key name (write \\< for the character)";
                return false;
            }
            if (name == "wait") {
                flush();
                out.push_back(Action{Action::Kind::Wait, "", 0});
            } else if (name == "taken") {
                flush();
                out.push_back(Action{Action::Kind::Taken, "", 0});
            } else if (name.substr(0, 6) == "pause:" && parse_ms(name.substr(6), ms)) {
                flush();
                out.push_back(Action{Action::Kind::Pause, "", ms});
            } else if (name.substr(0, 6) == "until:" && name.size() > 6) {
                flush();
                std::string awaited;
                // decode_text knows no key names, so a "<" inside the awaited text is taken
                // literally.
                if (!decode_text(name.substr(6), subs, awaited, error)) return false;
                out.push_back(Action{Action::Kind::Until, awaited, 0});
            } else if (name.substr(0, 7) == "resize:") {
                Action resize{Action::Kind::Resize, "", 0};
                if (!parse_size(name.substr(7), resize.columns, resize.rows)) {
                    error = "<resize:COLUMNSxROWS> needs two numbers of 1 to 999";
                    return false;
                }
                flush();
                out.push_back(resize);
            } else if (key_bytes(name, bytes)) {
                // Key bytes join the surrounding text, so "a<up>" is one Send.
                pending += bytes;
            } else {
                // Also reached by a pause whose number is malformed and by an until without text,
                // since their conditions above fail.
                error = "unknown key <" + std::string(name) + "> (write \\< for the character)";
                return false;
            }
            i = close + 1;
        } else {
            pending += text[i++];
        }
    }
    // Sends what follows the last action; without this, trailing text would be lost.
    flush();
    return true;
}

bool split_args(std::string_view text, const Substitutions& subs, std::vector<std::string>& out,
                std::string& error) {
    out.clear();
    size_t i = 0;
    while (true) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) return true;
        std::string raw;
        bool quoted = false;
        // Quotes may open and close inside a word: a"b c"d gives "ab cd", and "" alone gives an
        // empty word. A backslash does not protect a quote here; \x22 yields one.
        while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
            if (text[i] == '"')
                quoted = !quoted;
            else
                raw += text[i];
            ++i;
        }
        if (quoted) {
            error = "unterminated \" in args";
            return false;
        }
        std::string word;
        // Decoding after the split keeps blanks that come from \x20 or a substituted path inside
        // their word.
        if (!decode_text(raw, subs, word, error)) return false;
        out.push_back(word);
    }
}

std::string visible(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, a byte such as 0xE9 would be negative and print as FFFFFFE9;
        // unsigned gives \xE9.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case 0x1b:
            out += "\\e";
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        // Doubled, so that a backslash followed by "r" in the data reads differently from a
        // carriage return.
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c >= 32 && c < 127) {
                out += ch;
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            }
        }
    }
    return out;
}

} // namespace e2e
