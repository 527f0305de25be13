// Layer-private: the one way the layer's files open a host file by name.
#pragma once

namespace dos::internal {

// Opens the translated name with the host open flags (close-on-exec added,
// created files 0666 before the umask), through the Open fault seam; refuses
// a directory with EISDIR. Returns 0 and the descriptor, or a host errno
// (EMFILE for an injected fault, ENXIO for a drive that is not mapped,
// ENOENT for an empty name).
int open_host_file(const char* name, int flags, int* fd);

} // namespace dos::internal
