// Drives, directories and file names: the drive map, path translation and
// the host error table.
//
//   0Eh select_disk   19h current_disk   3Bh change_dir   47h get_current_dir
//   4300h get_attributes   60h full_name
//
// Each drive letter is mapped to a host directory, its root, and keeps its
// own current directory as components below that root. C: is "/" unless
// HOB_DRIVES maps it elsewhere. A name that begins with "/" and names no
// drive is a host path and means what it means on the host, whatever the
// drives are mapped to ("\x" is the root of the current drive). The host
// working directory always equals the current directory of the current
// drive, so that children start there.
//
// A name that is exactly "~" or begins with "~/" is below the user's home
// directory, HOME of the host environment at start (when that is an
// absolute path; else such a name is an ordinary one), as the host shell
// and completion take it; any other "~" is a character of the name
// (PROGRA~1).
//
// The directory of the start is kept even when its path cannot be had (it
// has been removed, or a directory above it cannot be read): C:'s current
// directory is then unknown, shown as "...", and a name relative to it is
// handed to the host relative to the working directory. So is a name below
// a current directory whose path is longer than the host takes whole.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_host_io.h"
#include "support/dos_internal.h"

namespace dos {
namespace {

constexpr int drive_letters = 26;
constexpr int drive_c = 2;

struct Drive {
    bool mapped = false;
    std::string root;    // absolute host directory, no trailing '/' except "/"
    std::string current; // components below root joined by '/', "" at the root
    // The current directory is the host working directory, whose path could
    // not be had (current is then empty); only C:, from the start.
    bool current_unknown = false;
};
Drive drives[drive_letters];
int current_drive = drive_c;
bool drives_ready = false;
// The user's home directory (absolute), empty when the host gave none.
std::string home_directory;
// Why the path of the start's working directory could not be had (a host
// errno), 0 when it could; said once by report_start_directory.
int start_directory_error = 0;

// Host paths this long or longer do not reach the system whole.
constexpr size_t host_path_limit = 4096;

// The map as start-up makes it, for a caller that comes before start-up (a
// unit test of another module).
void ensure_drives() {
    if (!drives_ready) internal::drives_init();
}

using Components = std::vector<std::string>;

bool is_separator(char ch) {
    return ch == '\\' || ch == '/';
}

char fold(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool equal_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// Applies the components of text to parts: "." is skipped, ".." drops the
// last one but never climbs above the root, empty ones (doubled separators)
// are skipped.
void add_components(Components& parts, std::string_view text) {
    while (!text.empty()) {
        size_t end = 0;
        while (end < text.size() && !is_separator(text[end])) ++end;
        std::string_view part = text.substr(0, end);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        text.remove_prefix(end < text.size() ? end + 1 : end);
    }
}

// The same for a name relative to the host working directory: ".." is kept
// where there is no component left to drop.
void add_relative_components(Components& parts, std::string_view text) {
    while (!text.empty()) {
        size_t end = 0;
        while (end < text.size() && !is_separator(text[end])) ++end;
        std::string_view part = text.substr(0, end);
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        text.remove_prefix(end < text.size() ? end + 1 : end);
    }
}

std::string joined(const Components& parts, char separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text.push_back(separator);
        text.append(part);
    }
    return text;
}

std::string below(const std::string& directory, std::string_view name) {
    std::string path = directory;
    if (path.empty() || path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

std::string host_path_of(const std::string& root, const Components& parts) {
    std::string path = root;
    for (const std::string& part : parts) path = below(path, part);
    return path;
}

bool name_exists(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

// The entry of directory whose name equals name but for letter case; of
// several, the first in byte order, so that the choice never depends on the
// order the directory happens to list them in.
// An interrupted open or read of the directory is made again (the host
// wrapper), so that a signal never makes a name that exists look new.
bool find_folded(const std::string& directory, const std::string& name, std::string& found) {
    DIR* dir = host::open_dir(directory.c_str());
    if (!dir) return false;
    bool any = false;
    while (const dirent* entry = host::next_entry(dir)) {
        std::string_view candidate = entry->d_name;
        if (!equal_folded(candidate, name)) continue;
        if (!any || candidate < found) found.assign(candidate);
        any = true;
    }
    ::closedir(dir);
    return any;
}

// Replaces each component that does not exist by one that differs only in
// letter case, where there is one. The first component found neither way
// ends the search: it and the rest stay as typed (a new file's name). True
// when a component was replaced.
bool resolve_case(const std::string& root, Components& parts) {
    if (parts.empty() || name_exists(host_path_of(root, parts))) return false;
    std::string path = root;
    bool replaced = false;
    for (std::string& part : parts) {
        std::string candidate = below(path, part);
        if (!name_exists(candidate)) {
            std::string found;
            if (!find_folded(path, part, found)) break;
            part = found;
            replaced = true;
            candidate = below(path, part);
        }
        path = candidate;
    }
    return replaced;
}

// Whether a file to be written may be reached by the names the letter-case
// fallback found in place of those typed: none of them is a symbolic link;
// the file, where it exists, is a regular file of this user; a new file is
// made only in directories of this user's where the fallback found them.
// Otherwise a user could be led to write into another's file, or through a
// link someone else planted, by a name that differs only in letter case.
bool fallback_safe_to_write(const std::string& base, const Components& typed,
                            const Components& found) {
    std::string path = base;
    bool found_in_anothers = false;
    for (size_t i = 0; i < found.size(); ++i) {
        path = below(path, found[i]);
        bool replaced = found[i] != typed[i];
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0) return !found_in_anothers; // a new name
        if (replaced && S_ISLNK(status.st_mode)) return false;
        if (i + 1 == found.size()) return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
        if (replaced && status.st_uid != ::geteuid()) found_in_anothers = true;
    }
    return true;
}

// Resolves the letter case of parts below base; for a file to be written
// only as far as fallback_safe_to_write allows, else parts stay as typed.
// True when the fallback was taken.
bool resolve_case_for(bool writing, const std::string& base, Components& parts) {
    Components typed = parts;
    if (!resolve_case(base, parts)) return false;
    if (!writing || fallback_safe_to_write(base, typed, parts)) return true;
    parts = std::move(typed);
    return false;
}

// The DOS device names a user types: NUL discards, CON is the terminal.
const char* device_path(const Components& parts) {
    if (parts.empty()) return nullptr;
    if (equal_folded(parts.back(), "NUL")) return "/dev/null";
    if (equal_folded(parts.back(), "CON")) return "/dev/tty";
    return nullptr;
}

// Takes a DOS or host name apart: the drive it names (or the current one)
// and its components below that drive's root; or, for a name relative to a
// current directory that is unknown, its components relative to the host
// working directory (*from_here set). 0, 15 for a drive that is not
// mapped, or 3 for an empty name.
int split_name(const char* name, int& drive, Components& parts, bool* from_here) {
    std::string_view text = name ? name : "";
    drive = current_drive;
    if (text.size() >= 2 && text[1] == ':' && fold(text[0]) >= 'A' && fold(text[0]) <= 'Z') {
        drive = fold(text[0]) - 'A';
        text.remove_prefix(2);
    }
    if (!drives[drive].mapped) return ErrInvalidDrive;
    if (text.empty()) return ErrPathNotFound; // a drive alone, or nothing, names no file
    parts.clear();
    bool relative = !is_separator(text[0]);
    *from_here = relative && drives[drive].current_unknown;
    if (*from_here) {
        add_relative_components(parts, text);
        return 0;
    }
    if (relative) add_components(parts, drives[drive].current);
    add_components(parts, text);
    return 0;
}

// The directory the host path of a name on drive is written from: the
// drive's root, with parts the components below it; or, on the current
// drive when that path would be too long for the host, the working
// directory, with parts turned into the components from it.
std::string host_base(int drive, Components& parts) {
    const std::string& root = drives[drive].root;
    if (drive != current_drive || host_path_of(root, parts).size() < host_path_limit) return root;
    Components here;
    add_components(here, drives[drive].current);
    size_t common = 0;
    while (common < here.size() && common < parts.size() && here[common] == parts[common])
        ++common;
    Components relative(here.size() - common, "..");
    relative.insert(relative.end(), parts.begin() + static_cast<long>(common), parts.end());
    parts = std::move(relative);
    return ".";
}

// The absolute path of the host working directory, however long; empty
// with errno set when it cannot be had.
std::string working_directory() {
    std::string path;
    if (char* cwd = ::getcwd(nullptr, 0)) {
        path = cwd;
        std::free(cwd);
    }
    return path;
}

// Normalizes a host directory to an absolute path without ".", ".." or
// doubled separators (relative ones are taken from the host working
// directory).
std::string absolute_directory(std::string_view directory) {
    Components parts;
    if (directory.empty() || directory[0] != '/') add_components(parts, working_directory());
    add_components(parts, directory);
    std::string path(1, '/');
    path += joined(parts, '/');
    return path;
}

// The part of the host working directory below root, when it lies inside.
bool working_directory_below(const std::string& root, std::string& relative) {
    std::string cwd = working_directory();
    if (cwd.empty()) return false;
    std::string_view here = cwd;
    std::string roots[2] = {root, root};
    if (char* real = ::realpath(root.c_str(), nullptr)) {
        roots[1] = real;
        std::free(real);
    }
    for (const std::string& candidate : roots) {
        std::string_view base = candidate == "/" ? std::string_view() : std::string_view(candidate);
        if (here.substr(0, base.size()) != base) continue;
        std::string_view rest = here.substr(base.size());
        if (!rest.empty() && rest[0] != '/') continue;
        Components parts;
        add_components(parts, rest);
        relative = joined(parts, '/');
        return true;
    }
    return false;
}

void map_drive(int drive, std::string_view directory) {
    drives[drive].mapped = true;
    drives[drive].root = absolute_directory(directory);
    drives[drive].current.clear();
}

// Items of the form "D=/host/dir" separated by ';'; a malformed item is
// ignored. A directory that does not exist is still mapped (it may be a
// medium that is not there yet).
void map_items(std::string_view text) {
    while (!text.empty()) {
        size_t end = text.find(';');
        std::string_view item = text.substr(0, end);
        if (item.size() >= 3 && item[1] == '=' && fold(item[0]) >= 'A' && fold(item[0]) <= 'Z') {
            map_drive(fold(item[0]) - 'A', item.substr(2));
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

int error_of_missing_path(int host_errno) {
    return host_errno == ENOENT || host_errno == ENOTDIR ? ErrPathNotFound
                                                         : dos_error_from_host(host_errno);
}

struct ErrnoRow {
    int host;
    int dos;
};
constexpr ErrnoRow errno_table[] = {
    {ENOENT, ErrFileNotFound},       {ENOTDIR, ErrPathNotFound},   {EMFILE, ErrTooManyOpenFiles},
    {ENFILE, ErrTooManyOpenFiles},   {EACCES, ErrAccessDenied},    {EPERM, ErrAccessDenied},
    {EBADF, ErrInvalidHandle},       {ENOMEM, ErrNotEnoughMemory}, {E2BIG, ErrBadEnvironment},
    {ENOEXEC, ErrBadFormat},         {EISDIR, ErrAccessDenied},    {EROFS, ErrAccessDenied},
    {ENAMETOOLONG, ErrPathNotFound}, {ELOOP, ErrPathNotFound},     {ENXIO, ErrInvalidDrive},
    {ENODEV, ErrInvalidDrive},       {ETXTBSY, ErrAccessDenied},
    // No process can be made now (ulimit -u, a full process table): a lack
    // that passes, as a lack of memory does.
    {EAGAIN, ErrNotEnoughMemory},
};

} // namespace

int dos_error_from_host(int host_errno) {
    for (const ErrnoRow& row : errno_table) {
        if (row.host == host_errno) return row.dos;
    }
    return ErrAccessDenied;
}

// A host path: "/" first and no drive letter.
bool host_absolute(const char* name) { return name != nullptr && name[0] == '/'; }

const std::string host_root = "/";

namespace {

// The name with a leading "~" or "~/" put as the home directory (kept in
// expanded), or name itself.
const char* home_form(const char* name, std::string& expanded) {
    if (name == nullptr || name[0] != '~' || (name[1] != 0 && name[1] != '/') ||
        home_directory.empty())
        return name;
    expanded = home_directory;
    expanded += name + 1;
    return expanded.c_str();
}

int translate(const char* name, std::string& host_path, bool find_case, bool writing,
              bool* folded) {
    ensure_drives();
    *folded = false;
    int drive = 0;
    Components parts;
    std::string expanded;
    name = home_form(name, expanded);
    if (host_absolute(name)) {
        add_components(parts, name);
        if (const char* device = device_path(parts)) {
            host_path = device;
            return 0;
        }
        if (find_case) *folded = resolve_case_for(writing, host_root, parts);
        host_path = host_path_of(host_root, parts);
        return 0;
    }
    bool from_here = false;
    if (int error = split_name(name, drive, parts, &from_here)) return error;
    if (const char* device = device_path(parts)) {
        host_path = device;
        return 0;
    }
    std::string base = from_here ? std::string(".") : host_base(drive, parts);
    if (find_case) *folded = resolve_case_for(writing, base, parts);
    host_path = host_path_of(base, parts);
    return 0;
}

} // namespace

int translate_path(const char* name, std::string& host_path, bool find_case) {
    bool folded = false;
    return translate(name, host_path, find_case, false, &folded);
}

int translate_path_for_writing(const char* name, std::string& host_path, bool* folded) {
    return translate(name, host_path, true, true, folded);
}

// A name fixed to the directory that is current now: a host path stays as
// it is; any other name gets its drive and the drive's current directory in
// front, in DOS form (C:\home\me\macros.hob), so that it names the same
// file after any later change of directory or drive. The components keep
// their letter case; translate_path finds a differing one when it is opened.
// A name relative to a current directory that is unknown has no full name
// (3).
int full_name(const char* name, std::string& full) {
    ensure_drives();
    std::string expanded;
    name = home_form(name, expanded);
    if (host_absolute(name)) {
        full = name;
        return 0;
    }
    int drive = 0;
    Components parts;
    bool from_here = false;
    if (int error = split_name(name, drive, parts, &from_here)) return error;
    if (from_here) return ErrPathNotFound;
    full.assign(1, static_cast<char>('A' + drive));
    full += ":\\";
    full += joined(parts, '\\');
    return 0;
}

void select_disk(int drive) {
    ensure_drives();
    if (drive < 0 || drive >= drive_letters || !drives[drive].mapped) return;
    if (drive == current_drive) return;
    Drive& target = drives[drive];
    Components parts;
    add_components(parts, target.current);
    if (::chdir(host_path_of(target.root, parts).c_str()) != 0) {
        // Its directory has gone: the drive's root, as DOS falls back to
        // after a medium change; a drive whose root is not there is not
        // selected, so the host directory never disagrees with the drive.
        if (::chdir(target.root.c_str()) != 0) return;
        target.current.clear();
    }
    // A directory left whose path was unknown cannot be found again: the
    // drive comes back at its root, as for a directory that has gone.
    Drive& left = drives[current_drive];
    if (left.current_unknown) {
        left.current_unknown = false;
        left.current.clear();
    }
    current_drive = drive;
}

int current_disk() {
    ensure_drives();
    return current_drive;
}

// The components of a host path below root, when it lies inside it.
bool below_root(const std::string& root, Components host_parts, Components& parts) {
    Components root_parts;
    add_components(root_parts, root);
    if (host_parts.size() < root_parts.size()) return false;
    for (size_t i = 0; i < root_parts.size(); ++i) {
        if (host_parts[i] != root_parts[i]) return false;
    }
    parts.assign(host_parts.begin() + static_cast<long>(root_parts.size()), host_parts.end());
    return true;
}

int change_dir(const char* path) {
    ensure_drives();
    if (!path || !*path) return ErrPathNotFound;
    int drive = current_drive;
    Components parts;
    bool from_here = false;
    std::string expanded;
    path = home_form(path, expanded);
    if (host_absolute(path)) {
        // A host directory becomes current only inside the current drive.
        Components host_parts;
        add_components(host_parts, path);
        resolve_case_for(false, host_root, host_parts);
        if (!below_root(drives[drive].root, host_parts, parts)) return ErrPathNotFound;
    } else if (int error = split_name(path, drive, parts, &from_here)) {
        return error;
    }
    std::string base = from_here ? std::string(".") : host_base(drive, parts);
    resolve_case_for(false, base, parts);
    std::string host = host_path_of(base, parts);
    struct stat status;
    if (::stat(host.c_str(), &status) != 0) return error_of_missing_path(errno);
    if (!S_ISDIR(status.st_mode)) return ErrPathNotFound;
    if (drive == current_drive) {
        if (::chdir(host.c_str()) != 0) return error_of_missing_path(errno);
    } else if (::access(host.c_str(), X_OK) != 0) {
        return error_of_missing_path(errno); // it could not be made current later
    }
    Drive& target = drives[drive];
    if (from_here) {
        // From a directory whose path was unknown: the new one's path, if
        // the host can give it now.
        target.current_unknown = !working_directory_below(target.root, target.current);
        if (target.current_unknown) target.current.clear();
        return 0;
    }
    if (base != target.root) {
        // The components were from the working directory: back to the root.
        Components here;
        add_components(here, target.current);
        add_components(here, joined(parts, '/'));
        parts = std::move(here);
    }
    target.current = joined(parts, '/');
    target.current_unknown = false;
    return 0;
}

// A host directory may lie deeper than the 63 characters DOS can report.
// Such a path is shown as "..." and its last components that fit: the
// prompt still tells where the user is, and a path handed back to DOS (a
// saved directory) fails plainly instead of naming another directory.
std::string dos_form_that_fits(const std::string& current) {
    constexpr size_t room = 63;
    if (current.size() <= room) return current;
    constexpr size_t tail_room = room - 4; // "..." and its separator
    size_t start = current.size() - tail_room;
    size_t boundary = current.find('/', start > 0 ? start - 1 : 0);
    if (boundary != std::string::npos && boundary + 1 < current.size()) start = boundary + 1;
    return ".../" + current.substr(start);
}

int get_current_dir(int drive, char* buffer64) {
    ensure_drives();
    int index = drive == 0 ? current_drive : drive - 1;
    if (index < 0 || index >= drive_letters || !drives[index].mapped) return ErrInvalidDrive;
    if (!buffer64) return ErrInvalidFunction;
    const Drive& d = drives[index];
    std::string shown = d.current_unknown ? std::string("...") : dos_form_that_fits(d.current);
    for (size_t i = 0; i < shown.size(); ++i) buffer64[i] = shown[i] == '/' ? '\\' : shown[i];
    buffer64[shown.size()] = '\0';
    return 0;
}

int get_attributes(const char* name, uint16_t* attributes) {
    std::string host;
    if (int error = translate_path(name, host)) return error;
    struct stat status;
    if (::stat(host.c_str(), &status) != 0) return dos_error_from_host(errno);
    uint16_t bits = S_ISDIR(status.st_mode) ? 0x10 : 0x20;
    // Read-only: no one may write it, or this user may not.
    if ((status.st_mode & 0222) == 0 || ::access(host.c_str(), W_OK) != 0) bits |= 0x01;
    if (attributes) *attributes = bits;
    return 0;
}

int file_mode(const char* name, unsigned* mode) {
    std::string host;
    if (int error = translate_path(name, host)) return error;
    struct stat status;
    if (::stat(host.c_str(), &status) != 0) return dos_error_from_host(errno);
    unsigned bits = static_cast<unsigned>(status.st_mode) & 07777;
    if (S_ISDIR(status.st_mode)) bits |= 0x4000;
    if (S_ISREG(status.st_mode)) bits |= 0x8000;
    if (mode) *mode = bits;
    return 0;
}

void drives_reset(const char* c_root, const char* more) {
    drives_ready = true;
    const char* home = std::getenv("HOME");
    home_directory = home != nullptr && home[0] == '/' ? home : "";
    for (Drive& drive : drives) drive = Drive();
    map_drive(drive_c, c_root ? c_root : "/");
    map_items(more ? more : "");
    current_drive = drive_c;
    Drive& c = drives[drive_c];
    start_directory_error = 0;
    if (working_directory().empty()) {
        // The start's directory has no path the host can give (removed, or
        // a directory above it unreadable): it stays the working directory,
        // and C:'s current directory, unknown.
        start_directory_error = errno != 0 ? errno : ENOENT;
        c.current_unknown = true;
        return;
    }
    if (!working_directory_below(c.root, c.current)) {
        c.current.clear();
        if (::chdir(c.root.c_str()) != 0) {
            // C: is mapped to a directory that is not there: the host
            // directory stays where it is, and C: cannot follow it.
        }
    }
}

void report_start_directory() {
    if (start_directory_error == 0) return;
    std::string text = "hob:  cannot find the name of the directory HOB was started in: ";
    text += std::strerror(start_directory_error);
    text += "\n";
    error_write(text);
    start_directory_error = 0;
}

namespace internal {

void drives_init() {
    drives_reset("/", std::getenv("HOB_DRIVES"));
}

} // namespace internal

} // namespace dos
