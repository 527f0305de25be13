// Directory listings for name completion.
//
// A listing reads the directory (opendir, readdir) and looks at each kept
// entry with stat (a link counts as what it points to) and access (X_OK);
// it never changes anything. The directory is read through the host
// wrapper, so a signal never makes it look empty or unreadable.
#include "support/dos_dirlist.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/dos_files.h"
#include "support/dos_host_io.h"

namespace dos {
namespace {

std::string below(const std::string& directory, std::string_view name) {
    std::string path = directory;
    if (path.empty() || path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

int stat_again(const char* path, struct stat* status) {
    int result;
    do result = ::stat(path, status);
    while (result != 0 && errno == EINTR);
    return result;
}

void describe(const std::string& path, DirEntry& entry) {
    struct stat status;
    if (stat_again(path.c_str(), &status) != 0) return; // a dangling link: a plain name
    entry.directory = S_ISDIR(status.st_mode);
    entry.executable = !entry.directory && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

int list_directory(const char* name, std::vector<DirEntry>& entries,
                   const std::function<bool(std::string_view)>& keep) {
    std::string host;
    if (int error = translate_path(name, host)) return error;
    DIR* dir = host::open_dir(host.c_str());
    if (!dir) return dos_error_from_host(errno);
    while (const dirent* found = host::next_entry(dir)) {
        std::string_view entry_name = found->d_name;
        if (!keep(entry_name)) continue;
        DirEntry entry;
        entry.name.assign(entry_name);
        describe(below(host, entry_name), entry);
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return 0;
}

} // namespace dos
