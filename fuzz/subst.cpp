// Word splitting and the two "%" substitutions over fuzzed lines and
// environments.
//
// Input: one mode byte, then lines separated by line feeds (at most 32).
// A line that begins with "$" is an `eset` assignment ("$NAME=VALUE"),
// applied in order. Mode bit 0 selects macro lines: the first other line is
// then the macro's call line, split into the word vector, and every further
// line is a body line for subst_args, which may shift that vector for the
// lines after it. Without bit 0 every other line is a typed line for
// subst_env. Mode bit 1 also joins each line into a store of 1 to 64 bytes
// (bits 2 to 7) with subst_args_into.
//
// Checked: split_words never returns more than 20 words, its words lie in
// the line and hold no blank or tab (but the last of 20), and the slots past
// them point at the line's end; every result is terminated within its
// 134-byte store (an exact heap store) and is refused, emptied, with the
// error set, or else leaves the status word alone; a line without "%" comes
// back as itself without its leading white space; after each body line the
// vector is the one before, shifted by some count (slot 0 unchanged, empty
// slots empty), and unshifted when the line holds no "<"; a joined result is
// cut to exactly the store's room when it does not fit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/harness.h"
#include "names/environment.h"
#include "names/names_commands.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "shell/words.h"
#include "support/dos_console.h"
#include "support/dos_memory.h"

namespace {

constexpr size_t max_lines = 32;
constexpr int slots = shell::word_slots;

std::string out;

// An eset text the statement accepts: a "=" with a name before it.
bool assignment(std::string_view text) {
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    for (size_t i = 0; i < equals; ++i) {
        if (!shell::is_white(text[i])) return true;
    }
    return false;
}

void check_split(const fuzz::Store& line, size_t length, char** vector, int count) {
    FUZZ_CHECK(count >= 0 && count <= slots, "split_words returned more than 20 words");
    const char* start = line.data();
    for (int i = 0; i < count; ++i) {
        FUZZ_CHECK(vector[i] >= start && vector[i] < start + length, "a word outside its line");
        FUZZ_CHECK(vector[i][0] != '\0' && !shell::is_white(vector[i][0]), "an empty word");
        if (i < slots - 1) {
            FUZZ_CHECK(std::strpbrk(vector[i], " \t") == nullptr, "a blank inside a word");
        }
    }
    for (int i = count; i < slots; ++i) {
        FUZZ_CHECK(vector[i] == start + length, "a slot past the words misses the line's end");
    }
}

// The vector after a body line is the one before shifted down by some
// count: slot 0 stays, slot j takes slot j + shift, and the slots shifted in
// from beyond slot 19 are empty.
int shift_of(char** before, char** after) {
    FUZZ_CHECK(after[0] == before[0], "slot 0 changed");
    for (int shift = 0; shift < slots; ++shift) {
        bool fits = true;
        for (int j = 1; j < slots && fits; ++j) {
            fits = j + shift < slots ? after[j] == before[j + shift] : after[j][0] == '\0';
        }
        if (fits) return shift;
    }
    fuzz::fail(__FILE__, __LINE__, "shift_of", "the word vector is not a shift of its old self");
}

void check_result(const fuzz::Store& line, std::string_view original) {
    FUZZ_CHECK(fuzz::terminated_within(line.data(), line.size()),
               "a substitution overran the line store");
    uint16_t status = shell::status_word();
    if (status & shell::ST_ERROR) {
        FUZZ_CHECK(line.data()[0] == '\0', "a refused line was not emptied");
        FUZZ_CHECK(out.find("line too long") != std::string::npos, "refused without a message");
        return;
    }
    FUZZ_CHECK(status == 0, "a substitution changed the status word");
    if (original.find('%') == std::string_view::npos) {
        std::string copy(original);
        FUZZ_CHECK(std::strcmp(line.data(), shell::skip_blanks(copy.c_str())) == 0,
                   "a line without references changed");
    }
}

void check_joined(size_t room, std::string_view text, char** vector) {
    char* copy[slots];
    std::memcpy(copy, vector, sizeof copy);
    std::string source(text);
    fuzz::Store joined(room);
    int fitted = shell::subst_args_into(joined.data(), room, source.c_str(), copy);
    FUZZ_CHECK(fuzz::terminated_within(joined.data(), room), "a joined result overran its store");
    if (!fitted) {
        FUZZ_CHECK(std::strlen(joined.data()) == room - 1, "a cut result does not fill its store");
    } else if (text.find('%') == std::string_view::npos) {
        FUZZ_CHECK(std::strcmp(joined.data(), shell::skip_blanks(source.c_str())) == 0,
                   "a joined line without references changed");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_layer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    uint8_t mode = input.byte();
    bool macro_lines = (mode & 1) != 0;
    bool join = (mode & 2) != 0;
    size_t join_room = 1 + (mode >> 2);

    shell::status_reset();
    dos::near_reset();
    names::env_init();
    out.clear();
    dos::capture_output(&out);

    // A macro called without arguments until the call line comes.
    fuzz::Store call(shell::line_size);
    call.assign("");
    char* vector[slots];
    shell::split_words(call.data(), vector, slots);
    bool have_call = false;
    for (size_t n = 0; n < max_lines && !input.empty(); ++n) {
        std::string_view text = input.part('\n');
        if (!text.empty() && text[0] == '$') {
            std::string assignment_text(text.substr(1));
            if (assignment(assignment_text)) names::eset(assignment_text.c_str());
            continue;
        }
        if (macro_lines && !have_call) {
            call.assign(text);
            size_t length = std::strlen(call.data());
            int count = shell::split_words(call.data(), vector, slots);
            check_split(call, length, vector, count);
            have_call = true;
            continue;
        }
        fuzz::Store line(shell::line_size);
        line.assign(text);
        std::string original(line.data());
        if (join) check_joined(join_room, original, vector);
        shell::status_reset();
        out.clear();
        if (macro_lines) {
            char* before[slots];
            std::memcpy(before, vector, sizeof before);
            shell::subst_args(line.data(), vector);
            int shift = shift_of(before, vector);
            FUZZ_CHECK(shift == 0 || original.find('<') != std::string::npos,
                       "the vector shifted without a \"%<\"");
        } else {
            shell::subst_env(line.data());
        }
        dos::flush_output();
        check_result(line, original);
    }

    dos::capture_output(nullptr);
    shell::status_reset();
    return 0;
}
