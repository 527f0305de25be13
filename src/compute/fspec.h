// File specifications of the DOS form drive, directory, name, extension
// ("d:\src\main.txt"): split, build, and the directory test.
#pragma once

#include <cstddef>

namespace compute {

// Parts found by fspec_split.
enum FspecParts : int {
    FsDrive = 8,
    FsDirectory = 4,
    FsName = 2,
    FsExtension = 1,
    FsMalformed = -1,
};

// Where a part goes: a caller's store and its size (terminator included).
// A null data pointer omits the part. A part longer than its store is cut.
struct PartStore {
    char* data = nullptr;
    size_t size = 0;
};

// Splits spec (unchanged) into its parts; returns the set of parts present,
// 0 for an empty spec, or -1 for a malformed one (the parts then keep what
// was written before the fault). Each given store is first emptied, so none
// may overlap spec. Malformed: more than one character, or none, in front of
// the first colon; more than 60 characters before the last backslash; more
// than 8 characters of name before a dot; an extension of more than 4
// characters with its dot.
int fspec_split(const char* spec, PartStore drive, PartStore directory, PartStore name,
                PartStore extension);

// Room of fspec_build's result store, terminator included.
constexpr size_t fspec_result_size = 66;

// Builds a spec from its parts, adding the separators that are missing. The
// text lives in one static store that each call overwrites; a result longer
// than the store holds is cut (see fspec_build_fits).
const char* fspec_build(const char* drive, const char* directory, const char* name,
                        const char* extension);
// 1 when the last fspec_build result fitted its store whole.
int fspec_build_fits();

// 1 when path names an existing directory, else 0.
int is_directory(const char* path);

} // namespace compute
