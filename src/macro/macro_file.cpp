// The macro file reader.
//
// The macro file is a DOS text file, read in text mode (a CR before a LF is
// dropped, a control-Z ends it) in pieces of at most limit - 1 bytes, so a
// longer line is read as several lines. A line beginning with 01h opens a
// macro; its name stands on the rest of that line, or alone on the next line
// when the 01h is the whole line. The body runs up to the next 01h line or
// the end of the file, with each '{' comment cut off up to the end of its
// line (the line keeps its line feed). The first macro of the wanted name
// wins.
#include "macro/macro_file.h"

#include <cstring>

#include "console/con_output.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "support/dos_regs.h"

namespace macro {
namespace {

constexpr char header_mark = 0x01;
constexpr size_t poll_bytes = 64 * 1024;

// Next line (or piece of a line) into buffer; its real length, which counts
// NUL bytes too, or -1 at the end of the file.
int read_line(dos::TextFile* file, char* buffer, int size) {
    if (dos::text_gets(buffer, static_cast<size_t>(size), file) == nullptr) return -1;
    size_t length = dos::text_last_length(file);
    if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
    buffer[length] = 0;
    return static_cast<int>(length);
}

// The name line matches when, without its line feed, it is exactly name with
// A-Z folded. A name line that holds a NUL byte never matches. The last line
// of a file may lack its line feed; then nothing is taken off.
bool name_matches(char* line, int length, const char* name) {
    if (length > 0 && line[length - 1] == '\n') line[--length] = 0;
    if (std::strlen(line) != static_cast<size_t>(length)) return false;
    return shell::same_folded(line, name) != 0;
}

// Finds the header of name; false at the end of the file, or when a break
// ended the search.
bool find_header(dos::TextFile* file, const char* name, char* buffer, int limit, ReadPoll& poll) {
    for (;;) {
        int length = read_line(file, buffer, limit);
        if (length < 0 || poll.read(static_cast<size_t>(length) + 1)) return false;
        if (buffer[0] != header_mark) continue;
        if (buffer[1] == '\n') {
            length = read_line(file, buffer, limit);
            if (length < 0) return false;
        } else {
            std::memmove(buffer, buffer + 1, static_cast<size_t>(length));
            --length;
        }
        if (name_matches(buffer, length, name)) return true;
    }
}

// Reads and drops the rest of a line whose first piece has been taken.
void drop_rest_of_line(dos::TextFile* file, ReadPoll& poll) {
    char scratch[128];
    for (;;) {
        int length = read_line(file, scratch, sizeof scratch);
        if (length <= 0 || scratch[length - 1] == '\n') return;
        if (poll.read(static_cast<size_t>(length))) return;
    }
}

// Cuts a body line at its first '{' (a comment) or its first NUL byte (a
// binary byte the line store cannot carry): the line ends there with a line
// feed, and the rest of the line in the file is dropped too, also when the
// line is longer than the piece just read, so that no tail of a comment is
// ever taken for a command. Returns the length the line keeps.
int cut_line(dos::TextFile* file, char* line, int length, ReadPoll& poll) {
    for (int i = 0; i < length; ++i) {
        if (line[i] == '{' || line[i] == 0) {
            bool whole = line[length - 1] == '\n';
            line[i] = '\n';
            line[i + 1] = 0;
            if (!whole) drop_rest_of_line(file, poll);
            return i + 1;
        }
    }
    return length;
}

} // namespace

ReadPoll::ReadPoll() : status_at_start_(shell::status_word()) {}

bool ReadPoll::read(size_t bytes) {
    if (stopped_) return true;
    since_poll_ += bytes;
    if (since_poll_ < poll_bytes) return false;
    since_poll_ = 0;
    dos::Regs r;
    r.fn = 0x0B;
    dos::doscall(&r);
    uint16_t fresh = static_cast<uint16_t>(shell::status_word() & ~status_at_start_);
    stopped_ = (fresh & (shell::ST_BREAK | shell::ST_TERMINATE)) != 0;
    return stopped_;
}

int mload(dos::TextFile* file, const char* name, char* buffer, int limit) {
    ReadPoll poll;
    return mload(file, name, buffer, limit, poll);
}

int mload(dos::TextFile* file, const char* name, char* buffer, int limit, ReadPoll& poll) {
    if (limit < 2 || !find_header(file, name, buffer, limit, poll)) return 0;
    return mload_body(file, name, buffer, limit, poll);
}

int mload_body(dos::TextFile* file, const char* name, char* buffer, int limit, ReadPoll& poll) {
    if (limit < 2) return 0;
    char* p = buffer;
    int room = limit;
    for (;;) {
        int length = read_line(file, p, room);
        if (length < 0 || p[0] == header_mark) {
            *p = 0;
            return static_cast<int>(p - buffer) + 1;
        }
        length = cut_line(file, p, length, poll);
        if (poll.stopped()) return 0;
        p += length;
        room -= length;
        if (room < 2) break;
    }
    console::con_printf("\nHOB Error: macro '%s' too long\n", name);
    shell::raise_status(2005);
    return 0;
}

} // namespace macro
