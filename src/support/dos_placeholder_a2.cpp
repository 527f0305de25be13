// Temporary definitions of the layer's memory, file, clock and video services;
// each moves to its own file as it is implemented, and this file goes.
#include <cstdlib>
#include <cstring>

#include "support/dos_break.h"
#include "support/dos_clock.h"
#include "support/dos_console.h"
#include "support/dos_exec.h"
#include "support/dos_files.h"
#include "support/dos_init.h"
#include "support/dos_internal.h"
#include "support/dos_memory.h"
#include "support/dos_video.h"

namespace dos {



// The segment fills the high 16 bits and the offset the low 16: offset 0x0010 with segment 0x0040
// gives 0x00400010. The cast comes before the shift because a uint16_t promotes to signed int,
// which a segment of 0x8000 or more would overflow.
uint32_t make_far(uint16_t offset, uint16_t segment) {
    return static_cast<uint32_t>(segment) << 16 | offset;
}
uint8_t far_peek8(uint32_t) { return 0; }
uint16_t far_peek16(uint32_t) { return 0; }
// Zero-fills the destination, so the caller gets defined bytes that agree with what far_peek8 and
// far_peek16 return.
void far_copy_in(uint32_t, size_t count, void* destination) { std::memset(destination, 0, count); }
// Source comes first here, the reverse of memmove's order; the two ranges may overlap.
void move_bytes(const void* source, void* destination, size_t count) {
    std::memmove(destination, source, count);
}
uint16_t data_segment() { return 0; }
uint16_t psp_segment() { return 0; }
// The block arrives zeroed, or null when the host has no memory, and goes back through near_free.
void* near_alloc(size_t size) { return std::calloc(1, size); }
void near_free(void* block) { std::free(block); }
uint16_t near_offset(const void*) { return 0; }
uint32_t list_of_lists() { return 0; }
void far_poke8(uint32_t, uint8_t) {}
void far_poke16(uint32_t, uint16_t) {}
void* heap_alloc(size_t size) { return std::calloc(1, size); }
void heap_free(void* block) { std::free(block); }
void fail_nth(Fault, int) {}
void set_heap_limit(size_t) {}

// Every host errno becomes the same code; rename_file therefore tests EXDEV itself before calling
// this.
int dos_error_from_host(int) { return ErrAccessDenied; }
// The name must not be null, since it is assigned to a std::string; rename_file checks both names
// first.
int translate_path(const char* name, std::string& host_path) {
    host_path = name;
    return 0;
}
void select_disk(int) {}
int current_disk() { return 2; }
int change_dir(const char*) { return ErrPathNotFound; }
int get_current_dir(int, char* buffer64) {
    buffer64[0] = 0;
    return 0;
}
int get_attributes(const char*, uint16_t*) { return ErrFileNotFound; }
int file_mode(const char*, unsigned*) { return ErrFileNotFound; }
// The handle is left unwritten, so a caller must test the result before using it.
int open_handle(const char*, OpenMode, int*) { return 2; }
int open_console(int, int*) { return 2; }
int close_handle(int) { return 0; }
int force_duplicate(int, int) { return 0; }
int seek_end(int) { return 0; }
int take_output_fault() { return 0; }
TextFile* text_open(const char*, bool) { return nullptr; }
char* text_gets(char*, size_t, TextFile*) { return nullptr; }
size_t text_last_length(TextFile*) { return 0; }
int text_write(TextFile*, const char*, size_t) { return -1; }
int text_close(TextFile*) { return 0; }


Date get_date() { return {1986, 3, 7, 5}; }
Time get_time() { return {9, 5, 3, 0}; }
// Major version in the low byte, minor in the high byte: 3 and 20 would give 0x1403.
int get_version() { return dos_version_major | dos_version_minor << 8; }

int video_active_page() { return 0; }
void read_cursor(int, int* row, int* column) { *row = *column = 0; }
void set_cursor(int, int, int) {}
void scroll_up(int, int, int, int, int, int) {}

void init(int argc, char** argv, char** envp) {
    internal::console_init();
    internal::break_init();
    internal::memory_init(argc, argv, envp);
    internal::drives_init();
}

namespace internal {
void memory_init(int, char**, char**) {}
void drives_init() {}
void cursor_track(const char*, size_t) {}
void cursor_stale() {}
// Matches fail_nth, which discards its request: no fault is ever due.
bool fault_hit(Fault) { return false; }
} // namespace internal

} // namespace dos
