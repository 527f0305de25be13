// Key sequences of today's terminals, translated for the shell's key decoder:
//
//   F1      ESC O P, ESC [ 1 1 ~, ESC [ [ A        -> 0, 59
//   Home    ESC [ H, ESC O H, ESC [ 1 ~, ESC [ 7 ~ -> 0, 71
//   End     ESC [ F, ESC O F, ESC [ 8 ~            -> 0, 79
//   Insert  ESC [ 2 ~                              -> 0, 82
//   cursor  ESC O A .. ESC O D                     -> ESC [ A .. ESC [ D
//
// Every other sequence (ESC [ A, ESC [ 3 ~, ESC [ 2 9 ~, ...) is one the
// decoder knows already, or one it refuses with the bell; it passes as sent.
#include "support/dos_keyseq.h"

namespace dos {
namespace {

using namespace std::string_view_literals;

struct KeySequence {
    std::string_view sent;
    std::string_view key;
};

constexpr std::string_view f1 = "\0\x3B"sv;     // scan code 59
constexpr std::string_view home = "\0\x47"sv;   // 71
constexpr std::string_view end = "\0\x4F"sv;    // 79
constexpr std::string_view insert = "\0\x52"sv; // 82

constexpr KeySequence sequences[] = {
    {"\x1bOP"sv, f1},         {"\x1b[11~"sv, f1},       {"\x1b[[A"sv, f1},
    {"\x1b[H"sv, home},       {"\x1bOH"sv, home},       {"\x1b[1~"sv, home},
    {"\x1b[7~"sv, home},      {"\x1b[F"sv, end},        {"\x1bOF"sv, end},
    {"\x1b[8~"sv, end},       {"\x1b[2~"sv, insert},    {"\x1bOA"sv, "\x1b[A"sv},
    {"\x1bOB"sv, "\x1b[B"sv}, {"\x1bOC"sv, "\x1b[C"sv}, {"\x1bOD"sv, "\x1b[D"sv},
};

constexpr bool longest_is_right() {
    size_t longest = 0;
    for (const KeySequence& s : sequences)
        if (s.sent.size() > longest) longest = s.sent.size();
    return longest == longest_key_sequence;
}
static_assert(longest_is_right());

} // namespace

SequenceMatch match_key_sequence(std::string_view bytes, std::string_view* key) {
    bool prefix = false;
    for (const KeySequence& s : sequences) {
        if (bytes == s.sent) {
            *key = s.key;
            return SequenceMatch::Whole;
        }
        if (bytes.size() < s.sent.size() && s.sent.substr(0, bytes.size()) == bytes) prefix = true;
    }
    return prefix ? SequenceMatch::Prefix : SequenceMatch::None;
}

} // namespace dos
