// The escapes, key names and substitutions of the case format, and the
// escape-visible form the reports use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Values of ${CASEDIR}, ${CASEDOS}, ${PROBE} and ${HOB} for one case.
struct Substitutions {
    std::string casedir;
    std::string casedos;
    std::string probe;
    std::string hob;
};

// The DOS form of a host path: the leading "/" dropped and every "/" turned
// into "\" (/tmp/x/c7 gives tmp\x\c7).
std::string dos_form(std::string_view host_path);

// Decodes the escapes \r \n \t \e \a \b \\ \xNN \< and the ${NAME}
// substitutions of one value or | line. False, with a message, on a bad
// escape or an unknown substitution.
bool decode_text(std::string_view text, const Substitutions& subs, std::string& out,
                 std::string& error);

// One thing the runner does while it types a step.
struct Action {
    enum class Kind { Send, Wait, Pause, Until, Resize, Taken };
    Kind kind = Kind::Send;
    std::string bytes; // Send; Until: the text awaited
    int pause_ms = 0;  // Pause
    int columns = 0;   // Resize: the terminal's new size
    int rows = 0;
};

// "COLUMNSxROWS" (each 1 to 999) as numbers; false when it is not that.
bool parse_size(std::string_view text, int& columns, int& rows);

// Decodes a keys: value: text with escapes, ${NAME} and the key names
// (<enter>, <up>, <ctrl-a>, <wait>, <pause:N>, <until:TEXT>, <resize:CxR>,
// <taken>, ...). A "<" that does not open
// a known key name is an error (write \< for the character).
bool decode_keys(std::string_view text, const Substitutions& subs, std::vector<Action>& out,
                 std::string& error);

// Splits an args: value at blanks; "..." groups blanks into one word and the
// quotes are removed. Each word is then decoded as by decode_text.
bool split_args(std::string_view text, const Substitutions& subs, std::vector<std::string>& out,
                std::string& error);

// The bytes with escapes visible: \r \n \t \e \a \b \\ and \xNN for every
// other byte outside 32..126.
std::string visible(std::string_view bytes);

} // namespace e2e
