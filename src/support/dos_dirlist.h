// Directory listings for name completion: the entries of a directory named
// in DOS or host form, read without changing anything.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct DirEntry {
    std::string name;
    bool directory = false;  // a directory, or a link to one
    bool executable = false; // a file (not a directory) the user may run
};

// The entries of the directory that name names (through translate_path, so
// with its drive map and letter-case rule; "." is the current directory),
// "." and ".." included, in no particular order. Only the entries that keep
// accepts are looked at further and returned. 0, or a DOS error code when
// the directory cannot be read (missing, not a directory, no permission).
int list_directory(const char* name, std::vector<DirEntry>& entries,
                   const std::function<bool(std::string_view)>& keep);

} // namespace dos
