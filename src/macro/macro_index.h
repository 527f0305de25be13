// The macro file index: the names of a macro file's macros and where each
// body begins, so that a lookup need not read the file from its start.
//
// The index belongs to one state of one file, told by its stamp (device,
// inode, size, modification and change times to the nanosecond), and every
// lookup first compares the stamp of the file it has just opened: an edited
// or another file is indexed afresh at once. The file is scanned in large
// blocks, with every rule of the macro file reader (CR LF, control-Z, pieces
// of 999 characters, both header forms, the first macro of a name winning),
// and only as far as a lookup needs: a later lookup goes on from there.
// Pipes and devices, whose contents no stamp can tell, are read by the
// plain reader every time, as are files the index cannot be kept for.
#pragma once

#include <string>
#include <vector>

#include "support/dos_files.h"

namespace macro {

class ReadPoll;

// Finds name (at most 8 characters; A-Z folded) in the open macro file and
// reads its body into buffer, as mload does from the file's start: the
// body size (text length plus one), or 0 (not there, too long: message and
// code 2005, or the search ended by a break). The index serves a buffer of
// the store's size (limit buffer_size); any other goes to mload. poll gives
// control-C its chance and tells whether a break ended the reading.
int mfind(dos::TextFile* file, const char* name, char* buffer, int limit, ReadPoll& poll);

// The names of the macros in the open file that a command line can call
// (1 to 8 characters, no blank or character that ends a keyword, no
// control character), each once and as the file first writes it, in the
// order of the file. Nothing for a pipe or a device.
void mindex_names(dos::TextFile* file, std::vector<std::string>& names);

// Forgets the index (for tests).
void mindex_reset();

} // namespace macro
