// The key sequences of terminals, the one list that the layer's terminal
// input and the shell's key decoder both read:
//
//   VT220 (passed as sent, read by the decoder):
//     ESC [ A / B / C / D   up, down, right, left
//     ESC [ 3 ~  Remove (delete)     ESC [ 4 ~  Select (end)
//     ESC [ 5 ~  Prev Screen         ESC [ 6 ~  Next Screen
//     ESC [ 2 9 ~  Do (F1)
//   today's terminals (handed on as 0 and the scan code):
//     F1            ESC O P, ESC [ 1 1 ~, ESC [ [ A
//     Home          ESC [ H, ESC O H, ESC [ 1 ~, ESC [ 7 ~
//     End           ESC [ F, ESC O F, ESC [ 8 ~
//     Insert        ESC [ 2 ~
//     cursor keys   ESC O A .. ESC O D
//     control-left  ESC [ 1 ; 5 D, ESC O d (rxvt), ESC [ 5 D
//     control-right ESC [ 1 ; 5 C, ESC O c (rxvt), ESC [ 5 C
#include "support/dos_keyseq.h"

namespace dos {
namespace {

using namespace std::string_view_literals;

constexpr KeySequence sequences[] = {
    {"\x1b[A"sv, scan::up, true},
    {"\x1b[B"sv, scan::down, true},
    {"\x1b[C"sv, scan::right, true},
    {"\x1b[D"sv, scan::left, true},
    {"\x1b[3~"sv, scan::del, true},
    {"\x1b[4~"sv, scan::end, true},
    {"\x1b[5~"sv, scan::page_up, true},
    {"\x1b[6~"sv, scan::page_down, true},
    {"\x1b[29~"sv, scan::f1, true},

    {"\x1bOP"sv, scan::f1, false},
    {"\x1b[11~"sv, scan::f1, false},
    {"\x1b[[A"sv, scan::f1, false},
    {"\x1b[H"sv, scan::home, false},
    {"\x1bOH"sv, scan::home, false},
    {"\x1b[1~"sv, scan::home, false},
    {"\x1b[7~"sv, scan::home, false},
    {"\x1b[F"sv, scan::end, false},
    {"\x1bOF"sv, scan::end, false},
    {"\x1b[8~"sv, scan::end, false},
    {"\x1b[2~"sv, scan::insert, false},
    {"\x1bOA"sv, scan::up, false},
    {"\x1bOB"sv, scan::down, false},
    {"\x1bOC"sv, scan::right, false},
    {"\x1bOD"sv, scan::left, false},
    {"\x1b[1;5D"sv, scan::control_left, false},
    {"\x1bOd"sv, scan::control_left, false},
    {"\x1b[5D"sv, scan::control_left, false},
    {"\x1b[1;5C"sv, scan::control_right, false},
    {"\x1bOc"sv, scan::control_right, false},
    {"\x1b[5C"sv, scan::control_right, false},
};

constexpr bool longest_is_right() {
    size_t longest = 0;
    for (const KeySequence& s : sequences)
        if (s.sent.size() > longest) longest = s.sent.size();
    return longest == longest_key_sequence;
}
static_assert(longest_is_right());

// The bytes of "0 and a scan code" for every code, so that a match can hand
// out a view of two bytes.
constexpr auto scan_bytes = [] {
    struct Table {
        char bytes[256][2];
    } table{};
    for (int code = 0; code < 256; ++code) {
        table.bytes[code][0] = 0;
        table.bytes[code][1] = static_cast<char>(code);
    }
    return table;
}();

} // namespace

std::span<const KeySequence> key_sequences() {
    return sequences;
}

SequenceMatch match_key_sequence(std::string_view bytes, std::string_view* key) {
    bool prefix = false;
    for (const KeySequence& s : sequences) {
        if (bytes == s.sent) {
            *key = s.vt220 ? s.sent : std::string_view(scan_bytes.bytes[s.scan], 2);
            return SequenceMatch::Whole;
        }
        if (bytes.size() < s.sent.size() && s.sent.substr(0, bytes.size()) == bytes) prefix = true;
    }
    return prefix ? SequenceMatch::Prefix : SequenceMatch::None;
}

} // namespace dos
