// 56h, rename: the host's rename of the two translated names. Like DOS, it
// never replaces an existing file.
#include "support/dos_rename.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "support/dos_files.h"

namespace dos {

int rename_file(const char* old_name, const char* new_name) {
    if (old_name == nullptr || new_name == nullptr) return ErrFileNotFound;
    std::string from, to;
    if (int error = translate_path(old_name, from)) return error;
    if (int error = translate_path(new_name, to)) return error;
    struct stat st;
    if (lstat(from.c_str(), &st) != 0) return dos_error_from_host(errno);
    if (lstat(to.c_str(), &st) == 0) return ErrAccessDenied;
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        if (errno == EXDEV) return 17; // not the same device
        return dos_error_from_host(errno);
    }
    return 0;
}

} // namespace dos
