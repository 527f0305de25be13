// The macro file reader: finds a macro by name in a DOS text file.
//
// Format: a line whose first byte is 01h begins a macro; its name follows on
// the same line or alone on the next line; the body runs to the next 01h
// line or the end of the file; '{' starts a comment in body lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/dos_files.h"

namespace macro {

class ReadPoll;

// Reads file from its current position for name; returns the body size
// (text length plus one) with the body in buffer, or 0 (not found, too
// long: message and code 2005, or the reading ended by a break).
int mload(dos::TextFile* file, const char* name, char* buffer, int limit);
int mload(dos::TextFile* file, const char* name, char* buffer, int limit, ReadPoll& poll);
// The body part of mload: the file stands right behind the name line of the
// macro's header.
int mload_body(dos::TextFile* file, const char* name, char* buffer, int limit, ReadPoll& poll);

// Gives control-C its chance while a macro file is read, since a huge or
// endless file can take long: after every 64 KiB, DOS is asked for the
// keyboard status, which delivers a pending break. The reading stops when a
// break ended it, that is when the break bit, or the termination chosen at
// the question inside a macro, is new in the status word; a break answered
// "n" there lets it go on.
class ReadPoll {
  public:
    ReadPoll();
    // bytes more were read; true when the reading must stop.
    bool read(size_t bytes);
    bool stopped() const { return stopped_; }

  private:
    uint16_t status_at_start_;
    size_t since_poll_ = 0;
    bool stopped_ = false;
};

} // namespace macro
