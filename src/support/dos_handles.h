// Layer-private: the one way the layer's files open a host file by name, and
// the write loop every descriptor of the layer goes through.
#pragma once

#include <cstddef>

struct stat;

namespace dos::internal {

// Opens the translated name with the host open flags (close-on-exec added,
// created files 0666 before the umask), through the Open fault seam; refuses
// a directory with EISDIR. Returns 0 and the descriptor, or a host errno
// (EMFILE for an injected fault, ENXIO for a drive that is not mapped,
// ENOENT for an empty name).
// The file's status at the open goes to *status when it is given.
int open_host_file(const char* name, int flags, int* fd, struct stat* status = nullptr);

// Writes as much of data as the descriptor takes: a short write is
// continued, an interrupted one retried (the host wrapper), a descriptor
// that a child left non-blocking waited on for a while; any other failure (a full disk,
// an I/O error, a reader gone) ends the attempt at once, never retried in a
// loop. Returns the bytes written; errno tells why when it is short.
size_t write_all(int fd, const char* data, size_t size);

} // namespace dos::internal
