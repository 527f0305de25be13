// Drives, directories, file names, handles and text files.
//
// Drives are letters mapped to host directories: C: is the host root and the
// current drive, its current directory the host working directory at start;
// HOB_DRIVES ("D=/home/me/dos;E=/mnt/usb") maps more. The host working
// directory always equals the current directory of the current drive.
//
// Every file name the shell hands to the system goes through translate_path:
// an optional drive letter and colon, '\' and '/' both separators, relative
// to the drive's current directory; a component that differs only in letter
// case is found where the exact name does not exist.
//
//   0Eh select_disk   19h current_disk   3Bh change_dir   47h get_current_dir
//   4300h get_attributes   3Dh/3Ch open_handle   3Eh close_handle
//   46h force_duplicate    42h seek_end   3Fh read_handle   40h write_handle
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dos {

// DOS error codes the layer gives (host errno values are mapped by one table).
enum DosError : int {
    ErrInvalidFunction = 1,
    ErrFileNotFound = 2,
    ErrPathNotFound = 3,
    ErrTooManyOpenFiles = 4,
    ErrAccessDenied = 5,
    ErrInvalidHandle = 6,
    ErrArenaTrashed = 7,
    ErrNotEnoughMemory = 8,
    ErrBadEnvironment = 10,
    ErrBadFormat = 11,
    ErrInvalidAccess = 12,
    ErrInvalidData = 13,
    ErrInvalidDrive = 15,
};

// Maps a host errno value to a DOS error code.
int dos_error_from_host(int host_errno);

// Translates a DOS-style or host file name to a host path ("~" and "~/..."
// the user's home directory). Returns 0, or a
// DOS error code: 15 for a drive that is not mapped, 3 for an empty name
// (nothing, or a drive alone).
// find_case false leaves out the search for components that differ in
// letter case (the exact name, for a first try).
int translate_path(const char* name, std::string& host_path, bool find_case = true);
// translate_path for a file that is to be written: the letter-case fallback
// is taken only where it finds no symbolic link and leads to a regular
// file of this user's (or to a new name in directories of this user's);
// otherwise the name is taken exactly as given. *folded tells whether the
// fallback was taken, so that the opener can check what it opened.
int translate_path_for_writing(const char* name, std::string& host_path, bool* folded);

// 60h: name as a full DOS name, drive and directories from the root, so
// that it no longer depends on the current drive or directory; a host path
// ("/..." without a drive) is kept as it is, and "~/..." becomes one. 0, or
// 15 for a drive that is not
// mapped, 3 for an empty name or a drive alone.
int full_name(const char* name, std::string& full);

// 0Eh: makes drive (0 = A) current when it is mapped; otherwise nothing.
void select_disk(int drive);
// 19h: the current drive, 0 = A.
int current_disk();
// 3Bh: 0 or a DOS error code; the host working directory follows.
int change_dir(const char* path);
// 47h: the current directory of drive (0 = default, 1 = A, ...) in DOS form:
// components joined by backslashes, no drive, no leading backslash; a path
// longer than DOS can report is "..." and its last components, and a
// directory whose path is unknown (the start's, removed) is "...". Writes at
// most 64 bytes with the terminator. 0 or 15.
int get_current_dir(int drive, char* buffer64);

// 4300h: 0 and the DOS attribute bits, or a DOS error code.
int get_attributes(const char* name, uint16_t* attributes);
// The C library's stat: 0 when the name exists (its mode in *mode, with
// 0x4000 for a directory), else a DOS error code.
int file_mode(const char* name, unsigned* mode);

// Open modes of the shell's redirection and files.
enum class OpenMode {
    Read,         // read only
    WriteCreate,  // written, created if missing, truncated
    AppendCreate, // written, created if missing, every write at the end
};

// Opens a handle. Returns 0 and the handle, or the host error number (the
// 1010 message shows the platform's own number). Created files get mode 0666
// before the umask; AppendCreate starts at the end of the file. A directory
// is refused (EISDIR). Every open_handle, open_console and text_open counts
// for the Open fault seam (an injected failure reports EMFILE); a name on a
// drive that is not mapped reports ENXIO, an empty name ENOENT. An open that
// waits (a FIFO) is abandoned at control-C with EINTR, the break delivered.
int open_handle(const char* name, OpenMode mode, int* handle);
// The console device "con" for handle 0 or 1: the file that handle referred
// to when the program started. Returns 0 and a new handle, or a host errno.
int open_console(int for_handle, int* handle);
// Makes handle 0 or 1 refer to the console again without a new handle (so
// that a full descriptor table cannot keep the console away). 0 or a host
// errno.
int return_to_console(int handle);
// True when handle 0 or 1 can be given back to the console after it has
// been redirected: the layer keeps a copy of the file it had at start (a
// low descriptor limit can leave none).
bool console_restorable(int handle);
int close_handle(int handle);
// 46h: makes target refer to the same file as handle (output is flushed
// first). 0 or a host errno.
int force_duplicate(int handle, int target);
// Moves the file position of handle to the end of its file. 0 or a host errno.
int seek_end(int handle);
// 3Fh on a handle other than the console's 0 (which direct_input_run
// serves): as many bytes as one read of the handle gives, at most size. 0
// and the count (0 at the end of the file), or a host errno.
int read_handle(int handle, char* data, size_t size, size_t* count);
// 40h on a handle other than the console's 1 (which display_run serves):
// output is flushed first, then the bytes are written as the handle takes
// them. 0 and the count written, or a host errno when nothing could be.
int write_handle(int handle, const char* data, size_t size, size_t* written);
// Returns 1 when output written to handle 1 since it was last made to refer
// to a file could not all be written (a full disk, an I/O error); clears it.
int take_output_fault();

// A text-mode file of the C library: reading drops a CR in front of a LF and
// ends at a control-Z; writing turns LF into CR LF.
struct TextFile;
// Opens name for reading, or creates/truncates it for writing; nullptr (and
// errno set) on failure, also for a directory opened for reading; EINTR
// when control-C abandoned an open that waited (the break is delivered).
// A read that waits (a FIFO whose writer is silent) is abandoned likewise:
// the file then ends there.
TextFile* text_open(const char* name, bool for_writing);
// fgets: at most size - 1 bytes, stops after a LF, terminates; nullptr at the
// end of the file with nothing read. The line may hold NUL bytes.
char* text_gets(char* buffer, size_t size, TextFile* file);
// Number of bytes the last text_gets stored (before its terminator).
size_t text_last_length(TextFile* file);
// 0, or a host errno when the data could not all be written.
int text_write(TextFile* file, const char* data, size_t size);
// Flushes and closes; 0, or a host errno: a write that failed at the end,
// EINTR for a file read whose end control-C made.
int text_close(TextFile* file);

// What tells one state of a file from another: which file it is (device and
// inode), its size, and its modification and change times to the
// nanosecond. A file system stamps times from a clock that ticks coarsely,
// so two changes close together can get the same times: settled says that
// the times are old enough for any later change of the file to get others.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modified_ns = 0;
    int64_t changed_ns = 0;
    bool regular = false; // a regular file (not a pipe or a device)
    bool settled = false;
};
// The stamp of an open file, as it was when it was opened; 0, or a host
// errno.
int text_stamp(TextFile* file, FileStamp* stamp);
// True when a and b are the same file in the same state (settled aside).
bool same_stamp(const FileStamp& a, const FileStamp& b);
// Reads up to size bytes as they are in the file (no text-mode rules) from
// where reading stands; the count, 0 at the end, -1 on a read error.
long text_read_raw(TextFile* file, char* buffer, size_t size);
// Moves a file opened for reading to byte offset; text-mode reading starts
// afresh there. 0, or a host errno.
int text_seek(TextFile* file, uint64_t offset);

// ---- Test seams ---------------------------------------------------------
// Maps the drives afresh: C: to the host directory c_root (nullptr: "/"),
// current, with the host working directory as its current directory when
// that lies inside c_root, else its root (and the host directory follows);
// then the items of a HOB_DRIVES text (nullptr: none); "~" is the HOME of
// the host environment now. Start-up does
// drives_reset("/", getenv("HOB_DRIVES")).
// When the host working directory has no path the host can give (it has
// been removed, or a directory above it cannot be read), it stays where it
// is and C:'s current directory is unknown.
void drives_reset(const char* c_root, const char* more);
// Says once on standard error that the path of the start's working
// directory could not be had, when it could not (start-up, after the
// banner).
void report_start_directory();
// How old a file's times must be to count as settled (default 100 ms for
// times with nanoseconds, 2 s for a file system that keeps whole seconds);
// a negative value restores the default.
void set_settle_time_ms(long ms);

} // namespace dos
