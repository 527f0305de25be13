// File specifications: split into drive, directory, name and extension with
// the DOS limits of the time (one drive letter, 8 characters of name before a
// dot, 3 of extension after it), build one from its parts, and the directory
// test. Only is_directory asks the system anything.
#include "compute/fspec.h"

#include <cstring>

#include "support/dos_files.h"

namespace compute {
namespace {

// Longest text before the last backslash, counted after the drive.
constexpr size_t max_directory_before_slash = 60;
// Longest name in front of a dot; a name without a dot has no limit.
constexpr size_t max_name_before_dot = 8;
// Longest extension, its dot included.
constexpr size_t max_extension = 4;

// Writes length characters of text, then suffix when it is not 0, into the
// part's store; whatever the store cannot hold is cut.
void put_part(PartStore part, const char* text, size_t length, char suffix = '\0') {
    if (part.data == nullptr || part.size == 0) return;
    size_t room = part.size - 1;
    size_t used = length < room ? length : room;
    std::memcpy(part.data, text, used);
    if (suffix != '\0' && used < room) part.data[used++] = suffix;
    part.data[used] = '\0';
}

void clear_part(PartStore part) {
    put_part(part, "", 0);
}

char build_store[fspec_result_size];
size_t build_used = 0;
bool build_fitted = true;

// Appends text to the build store, cutting what does not fit.
void build_append(const char* text, size_t length) {
    size_t room = fspec_result_size - 1 - build_used;
    if (length > room) {
        length = room;
        build_fitted = false;
    }
    std::memcpy(build_store + build_used, text, length);
    build_used += length;
    build_store[build_used] = '\0';
}

void build_append(const char* text) {
    build_append(text, std::strlen(text));
}

// The last character the build store holds, or 0 when it is empty.
char build_last() {
    return build_used > 0 ? build_store[build_used - 1] : '\0';
}

bool is_empty(const char* text) {
    return text == nullptr || text[0] == '\0';
}

} // namespace

int fspec_split(const char* spec, PartStore drive, PartStore directory, PartStore name,
                PartStore extension) {
    clear_part(drive);
    clear_part(directory);
    clear_part(name);
    clear_part(extension);
    int result = 0;
    if (spec == nullptr || spec[0] == '\0') return 0;

    // Drive: a single character and the first colon. A colon with no letter
    // in front of it names no drive, so the file spec is malformed.
    const char* rest = spec;
    if (const char* colon = std::strchr(spec, ':')) {
        if (colon - spec != 1) return FsMalformed;
        char drive_text[2] = {spec[0], ':'};
        put_part(drive, drive_text, 2);
        result |= FsDrive;
        rest = colon + 1;
    }
    if (*rest == '\0') return result;

    // Directory: everything up to and including the last backslash.
    if (const char* slash = std::strrchr(rest, '\\')) {
        if (static_cast<size_t>(slash - rest) > max_directory_before_slash) return FsMalformed;
        put_part(directory, rest, static_cast<size_t>(slash - rest) + 1);
        result |= FsDirectory;
        rest = slash + 1;
    }
    if (*rest == '\0') return result;

    // "." and ".." (and anything that begins with two dots) belong to the
    // directory, which then ends in a backslash of its own. The directory
    // text found so far ends right where rest begins, so one copy covers both.
    if (rest[0] == '.' && (rest[1] == '.' || rest[1] == '\0')) {
        const char* start = (result & FsDrive) ? spec + 2 : spec;
        put_part(directory, start, std::strlen(start), '\\');
        return result | FsDirectory;
    }

    const char* dot = std::strchr(rest, '.');
    if (dot == nullptr) {
        put_part(name, rest, std::strlen(rest));
        return result | FsName;
    }
    size_t name_length = static_cast<size_t>(dot - rest);
    if (name_length > max_name_before_dot) return FsMalformed;
    put_part(name, rest, name_length);
    if (name_length > 0) result |= FsName;

    size_t extension_length = std::strlen(dot);
    if (extension_length > max_extension) return FsMalformed;
    put_part(extension, dot, extension_length);
    return result | FsExtension;
}

const char* fspec_build(const char* drive, const char* directory, const char* name,
                        const char* extension) {
    build_used = 0;
    build_store[0] = '\0';
    build_fitted = true;
    if (!is_empty(drive)) {
        build_append(drive);
        if (drive[1] != ':') build_append(":");
    }
    bool has_file = !is_empty(name) || !is_empty(extension);
    if (!is_empty(directory)) {
        build_append(directory);
        if (has_file && build_last() != '\\') build_append("\\");
    }
    if (!is_empty(name)) build_append(name);
    if (!is_empty(extension)) {
        if (extension[0] != '.') build_append(".");
        build_append(extension);
    }
    return build_store;
}

int fspec_build_fits() {
    return build_fitted ? 1 : 0;
}

int is_directory(const char* path) {
    unsigned mode = 0;
    if (path == nullptr || dos::file_mode(path, &mode) != 0) return 0;
    return (mode & 0x4000) != 0 ? 1 : 0;
}

} // namespace compute
