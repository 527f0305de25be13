// File operations of the runner.
#include "host_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

namespace {

// Wraps the host's file calls so that failures come back as a result, in several functions with a
// message that system_error builds from errno. It must therefore run before a cleanup call such as
// close can change errno. write_file relies on make_dirs, which climbs through parent_of to a
// directory that exists, and remove_tree works downwards in the same recursive way. No state is
// kept between calls.
std::string system_error(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// "a/b/c" gives "a/b". A bare name and a path directly under the root both give an empty string,
// which callers take as no parent to create.
std::string parent_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

} // namespace

bool read_file(const std::string& path, std::string& out, size_t max_bytes, bool& truncated,
               std::string& error) {
    out.clear();
    truncated = false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = system_error(path);
        return false;
    }
    char buffer[65536];
    while (true) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = system_error(path);
            close(fd);
            return false;
        }
        if (got == 0) break;
        // out never grows past max_bytes, so the subtraction cannot wrap. With a limit of 100000
        // and full reads of 65536, the second read has room for 34464 bytes and the rest is cut. A
        // file of exactly max_bytes is not marked as truncated, since the next read returns 0.
        size_t room = max_bytes - out.size();
        size_t take = std::min(room, static_cast<size_t>(got));
        out.append(buffer, take);
        if (take < static_cast<size_t>(got)) {
            truncated = true;
            break;
        }
    }
    close(fd);
    return true;
}

bool write_file(const std::string& path, const std::string& content, std::string& error) {
    std::string parent = parent_of(path);
    if (!parent.empty() && !make_dirs(parent, error)) return false;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = system_error(path);
        return false;
    }
    size_t done = 0;
    while (done < content.size()) {
        ssize_t wrote = write(fd, content.data() + done, content.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            error = system_error(path);
            close(fd);
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (close(fd) != 0) {
        error = system_error(path);
        return false;
    }
    return true;
}

bool make_dirs(const std::string& path, std::string& error) {
    if (path.empty() || is_directory(path)) return true;
    std::string parent = parent_of(path);
    // With only /tmp present, "/tmp/a/b" first creates "/tmp/a" through this call and then itself.
    if (!parent.empty() && !make_dirs(parent, error)) return false;
    // Another thread can create the same directory after the check above, so EEXIST is not a
    // failure.
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        error = system_error(path);
        return false;
    }
    return true;
}

bool path_exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to a directory counts as a directory.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool remove_tree(const std::string& path) {
    struct stat st;
    // A path that is already gone counts as removed.
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    // Because of lstat, a symbolic link is unlinked itself and its target is left alone.
    if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0;
    chmod(path.c_str(), 0700);
    bool ok = true;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return false;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    // The names are collected and the handle closed before descending, so deep trees do not hold
    // one descriptor per level and entries are not removed during the listing.
    closedir(dir);
    // The call stands before "&& ok" so that one failure does not stop the remaining entries from
    // being removed.
    for (const std::string& name : names) ok = remove_tree(path + "/" + name) && ok;
    return rmdir(path.c_str()) == 0 && ok;
}

std::vector<std::string> case_files_in(const std::string& dir) {
    std::vector<std::string> files;
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) return files;
    while (dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ".t") == 0) {
            // dir cannot be empty here, because opendir fails on an empty path.
            std::string path = dir + (dir.back() == '/' ? "" : "/") + name;
            if (!is_directory(path)) files.push_back(path);
        }
    }
    closedir(handle);
    std::sort(files.begin(), files.end());
    return files;
}

// Always under /tmp: the case directories then have short, predictable host
// and DOS paths, whatever the developer's TMPDIR is.
std::string make_run_dir(std::string& error) {
    // mkdtemp replaces the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/hob-e2e-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        error = system_error("mkdtemp /tmp/hob-e2e-XXXXXX");
        return {};
    }
    char resolved[PATH_MAX];
    if (realpath(pattern, resolved) == nullptr) {
        error = system_error(pattern);
        // The directory was already created, so it is removed again before failing.
        rmdir(pattern);
        return {};
    }
    return resolved;
}

std::string own_path(const char* argv0) {
    char resolved[PATH_MAX];
#if defined(__linux__)
    ssize_t length = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    // readlink adds no terminating zero, so the string is built from the returned length.
    if (length > 0) return std::string(resolved, static_cast<size_t>(length));
#endif
    if (realpath(argv0, resolved) != nullptr) return resolved;
    return argv0;
}

int open_descriptor_count() {
    int count = 0;
    // Descriptors numbered 1024 and above are not counted.
    for (int fd = 0; fd < 1024; ++fd)
        if (fcntl(fd, F_GETFD) != -1) ++count;
    return count;
}

} // namespace e2e
