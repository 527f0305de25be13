// The few file operations the runner needs, with close-on-exec descriptors
// so that no shell started meanwhile inherits them.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Reads at most max_bytes of a file; sets truncated when there was more.
// False, with a message, when the file cannot be read.
bool read_file(const std::string& path, std::string& out, size_t max_bytes, bool& truncated,
               std::string& error);

// Creates or replaces a file, creating its missing parent directories.
bool write_file(const std::string& path, const std::string& content, std::string& error);

// Creates a directory and its missing parents (mode 0755).
bool make_dirs(const std::string& path, std::string& error);

bool path_exists(const std::string& path);
bool is_directory(const std::string& path);

// Removes a tree, making its directories accessible first (a case may have
// left one at mode 000). False when something could not be removed.
bool remove_tree(const std::string& path);

// The *.t files of a directory, in name order.
std::vector<std::string> case_files_in(const std::string& dir);

// A new private directory under $TMPDIR (or /tmp), with symbolic links
// resolved; empty on failure.
std::string make_run_dir(std::string& error);

// The absolute path of the running program (argv0 when the host cannot
// say).
std::string own_path(const char* argv0);

// The number of descriptors this process has open (for the self-test).
int open_descriptor_count();

} // namespace e2e
