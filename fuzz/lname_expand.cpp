// Logical names: lname_define over a fuzzed table and lname_expand over
// fuzzed lines.
//
// Input: one mode byte, then lines separated by line feeds (at most 64). A
// line that begins with ">" is a line to expand (the rest of it, cut to 133
// characters in a 134-byte store); any other line is a definition: the name
// up to the first blank, the value after it ("name" alone deletes the name).
// Mode bit 7 set: a table of (mode & 0x7F) * 4 bytes, so that it fills;
// clear: the program's 2048.
//
// Checked against a model written from the rules of logical names: every
// definition's result (1 when it does not fit, the old entry gone all the
// same) and the table it leaves, walked with lname_next; every expansion's
// line, status word and message. The model's bounds are the shell's: a word
// of more than 65 characters passes whole and unexpanded, a wildcard result
// of more than 81 or a rewritten line of more than 133 characters refuses
// the line (code 1017), and a line still changing after 16 passes refuses it
// (code 1016); a refused line is left empty. Every result also stays within
// its exact 134-byte store, and the expansion ends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/harness.h"
#include "names/logical_names.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "support/dos_console.h"

namespace {

constexpr size_t max_lines = 64;
constexpr size_t word_max = 65;
constexpr size_t wildcard_max = 81;
constexpr size_t line_max = 133;
constexpr int max_passes = 16;
constexpr std::string_view delimiters = " \t/\\<>|-+";

using Table = std::vector<std::pair<std::string, std::string>>;

struct Model {
    Table table;
    size_t size = 0;

    size_t used() const {
        size_t n = 0;
        for (const auto& [name, value] : table) n += name.size() + value.size() + 2;
        return n;
    }

    int define(const std::string& name, const std::string* value) {
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (it->first == name) {
                table.erase(it);
                break;
            }
        }
        if (value == nullptr) return 0;
        if (size - used() < name.size() + value->size() + 2) return 1;
        table.emplace_back(name, *value);
        return 0;
    }

    // The replacement of word, or nothing when no entry matches; too_long
    // when a wildcard result does not fit its store.
    bool lookup(const std::string& word, std::string& replacement, bool& too_long) const {
        for (const auto& [name, value] : table) {
            size_t i = 0;
            while (i < name.size() && i < word.size() && name[i] == word[i]) ++i;
            if (i == name.size() && i == word.size()) {
                replacement = value;
                return true;
            }
            if (i < name.size() && name[i] == '!') {
                size_t bang = value.find('!');
                replacement = value.substr(0, bang);
                if (bang != std::string::npos) {
                    replacement += word.substr(i);
                    replacement += value.substr(bang + 1);
                }
                if (replacement.size() > wildcard_max) too_long = true;
                return true;
            }
        }
        return false;
    }

    // One pass: 1 some word matched, 0 none, -1 too long.
    int pass(const std::string& line, std::string& result) const {
        result.clear();
        bool changed = false;
        size_t p = 0;
        while (p < line.size()) {
            size_t stop = line.find_first_of(delimiters, p);
            if (stop == std::string::npos) stop = line.size();
            std::string word = line.substr(p, stop - p);
            std::string replacement;
            bool too_long = false;
            if (!word.empty() && word.size() <= word_max && lookup(word, replacement, too_long)) {
                if (too_long) return -1;
                changed = true;
                result += replacement;
            } else {
                result += word;
            }
            if (stop < line.size()) result += line[stop];
            if (result.size() > line_max) return -1;
            p = stop < line.size() ? stop + 1 : stop;
        }
        return changed ? 1 : 0;
    }

    // The expanded line, and the code of a refusal (0 when none).
    std::string expand(const std::string& line, int& code) const {
        code = 0;
        std::string text = line;
        for (int n = 1;; ++n) {
            std::string result;
            int changed = pass(text, result);
            if (changed < 0) {
                code = 1017;
                return "";
            }
            text = result;
            if (changed == 0) return text;
            if (n == max_passes) {
                code = 1016;
                return "";
            }
        }
    }
};

std::string out;

void check_table(const Model& model) {
    names::lname_next(0);
    size_t i = 0;
    while (const char* entry = names::lname_next(1)) {
        FUZZ_CHECK(i < model.table.size(), "the table holds more entries than were defined");
        const char* value = entry + std::strlen(entry) + 1;
        FUZZ_CHECK(model.table[i].first == entry && model.table[i].second == value,
                   "an entry differs from its definition, or is out of order");
        ++i;
    }
    FUZZ_CHECK(i == model.table.size(), "a definition is missing from the table");
}

void check_expansion(const Model& model, std::string_view text) {
    fuzz::Store line(shell::line_size);
    line.assign(text.substr(0, line_max));
    std::string original(line.data());
    shell::status_reset();
    out.clear();
    char* result = names::lname_expand(line.data());
    dos::flush_output();
    FUZZ_CHECK(result == line.data(), "lname_expand returned another store");
    FUZZ_CHECK(fuzz::terminated_within(line.data(), line_max + 1),
               "an expanded line holds more than 133 characters");

    int code = 0;
    std::string expected = model.expand(original, code);
    if (code != 0) {
        FUZZ_CHECK(line.data()[0] == '\0', "a refused line was not emptied");
        FUZZ_CHECK(shell::status_word() == shell::ST_ERROR, "a refused line without the error bit");
        std::string message = code == 1016 ? "HOB Error:  logical names loop in '"
                                           : "HOB Error:  line too long after logical names in '";
        message += original + "'\r\n";
        FUZZ_CHECK(out == message, code == 1016 ? "the 16-pass bound was not kept, or no message"
                                                : "a line too long was not refused as such");
        return;
    }
    FUZZ_CHECK(shell::status_word() == 0 && out.empty(), "an expansion complained");
    FUZZ_CHECK(expected == line.data(), "the expansion differs from the rules of logical names");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_layer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    uint8_t mode = input.byte();
    Model model;
    model.size = (mode & 0x80) ? (mode & 0x7F) * 4u : 2048u;

    FUZZ_CHECK(names::lname_init(static_cast<uint16_t>(model.size)) == 0, "no table");
    dos::capture_output(&out);
    for (size_t n = 0; n < max_lines && !input.empty(); ++n) {
        std::string_view text = input.part('\n');
        if (!text.empty() && text[0] == '>') {
            check_expansion(model, text.substr(1));
            continue;
        }
        size_t blank = text.find(' ');
        std::string name(text.substr(0, blank));
        if (name.empty() || name.find('\0') != std::string::npos) continue;
        int result;
        if (blank == std::string_view::npos) {
            result = names::lname_define(name.c_str(), nullptr);
            FUZZ_CHECK(result == model.define(name, nullptr), "a deletion reported no room");
        } else {
            std::string value(text.substr(blank + 1));
            value = value.substr(0, value.find('\0'));
            result = names::lname_define(name.c_str(), value.c_str());
            FUZZ_CHECK(result == model.define(name, &value),
                       "a definition's room was judged otherwise than by its size");
        }
        check_table(model);
    }
    dos::capture_output(nullptr);
    shell::status_reset();
    names::lname_reset();
    return 0;
}
