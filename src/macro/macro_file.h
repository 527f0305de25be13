// The macro file reader: finds a macro by name in a DOS text file.
//
// Format: a line whose first byte is 01h begins a macro; its name follows on
// the same line or alone on the next line; the body runs to the next 01h
// line or the end of the file; '{' starts a comment in body lines.
#pragma once

#include "support/dos_files.h"

namespace macro {

// Reads file from its current position for name; returns the body size
// (text length plus one) with the body in buffer, or 0 (not found, or too
// long: message and code 2005).
int mload(dos::TextFile* file, const char* name, char* buffer, int limit);

} // namespace macro
