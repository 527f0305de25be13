// Arguments and environment of a child, read back from simulated memory.
#include "support/dos_exec_args.h"

#include "support/dos_memory.h"

namespace dos {
namespace {

// The same address with the smallest offset, so that a walk of up to 64 KiB
// from it stays inside one segment.
uint32_t normalized(uint32_t far_address) {
    uint32_t linear = (far_address >> 16) * 16 + (far_address & 0xFFFF);
    return make_far(static_cast<uint16_t>(linear & 15), static_cast<uint16_t>(linear >> 4));
}

// Reads bytes from start on, chunk by chunk, until stop(byte) says so or
// limit bytes were seen; returns the bytes before the stop.
template <typename Stop>
std::string read_until(uint32_t start, size_t limit, Stop stop, bool* stopped) {
    std::string text;
    char chunk[256];
    uint32_t at = normalized(start);
    *stopped = false;
    while (text.size() < limit) {
        size_t want = limit - text.size() < sizeof chunk ? limit - text.size() : sizeof chunk;
        far_copy_in(at + static_cast<uint32_t>(text.size()), want, chunk);
        for (size_t i = 0; i < want; ++i) {
            if (stop(chunk[i])) {
                *stopped = true;
                return text;
            }
            text.push_back(chunk[i]);
        }
    }
    return text;
}

} // namespace

std::vector<std::string> split_command_tail(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i == text.size()) break;
        std::string word;
        bool quoted = false;
        for (; i < text.size(); ++i) {
            char ch = text[i];
            if (ch == '"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && (ch == ' ' || ch == '\t')) break;
            word.push_back(ch);
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> tail_arguments(std::string_view text, bool command_processor) {
    if (command_processor && text.size() >= 2 && text[0] == '/' &&
        (text[1] == 'C' || text[1] == 'c')) {
        return {"-c", std::string(text.substr(2))};
    }
    return split_command_tail(text);
}

std::string read_command_tail(uint32_t tail) {
    if (tail == 0) return {};
    bool stopped;
    return read_until(
        normalized(tail) + 1, max_tail_text, [](char ch) { return ch == '\r' || ch == 0; },
        &stopped);
}

std::vector<std::string> read_environment(uint16_t segment) {
    std::vector<std::string> entries;
    if (segment == 0) return entries;
    uint32_t at = make_far(0, segment);
    size_t used = 0;
    while (used < max_environment) {
        bool ended;
        std::string entry = read_until(
            at + static_cast<uint32_t>(used), max_environment - used,
            [](char ch) { return ch == 0; }, &ended);
        if (!ended || entry.empty()) break;
        used += entry.size() + 1;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace dos
