// Text files of the C library's text mode (the macro file, the history save
// file): reading drops the CR of a CR LF and ends at a control-Z, writing
// turns LF into CR LF. Lines may hold NUL bytes, so the reader tells how
// many bytes it stored.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <unistd.h>

#include "support/dos_files.h"
#include "support/dos_handles.h"

namespace dos {

struct TextFile {
    std::FILE* stream = nullptr;
    bool for_writing = false;
    bool ended = false; // a control-Z or the end of the file was met
    size_t last_length = 0;
};

namespace {

constexpr int control_z = 0x1A;

} // namespace

TextFile* text_open(const char* name, bool for_writing) {
    int flags = for_writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    int fd = -1;
    if (int error = internal::open_host_file(name, flags, &fd)) {
        errno = error;
        return nullptr;
    }
    auto* file = new (std::nothrow) TextFile;
    std::FILE* stream = file ? ::fdopen(fd, for_writing ? "wb" : "rb") : nullptr;
    if (!stream) {
        int error = file ? errno : ENOMEM;
        delete file;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    file->stream = stream;
    file->for_writing = for_writing;
    return file;
}

// fgets with the text-mode rules. A CR is looked at with the byte after it:
// together with a LF it becomes that LF, alone it stays.
char* text_gets(char* buffer, size_t size, TextFile* file) {
    if (!file || !buffer || size == 0) return nullptr;
    file->last_length = 0;
    if (file->for_writing || file->ended) return nullptr;
    size_t stored = 0;
    while (stored + 1 < size) {
        int ch = std::getc(file->stream);
        if (ch == EOF || ch == control_z) {
            file->ended = true;
            break;
        }
        if (ch == '\r') {
            int next = std::getc(file->stream);
            if (next == '\n') {
                ch = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file->stream);
            }
        }
        buffer[stored++] = static_cast<char>(ch);
        if (ch == '\n') break;
    }
    buffer[stored] = '\0';
    file->last_length = stored;
    return stored > 0 || size == 1 ? buffer : nullptr;
}

size_t text_last_length(TextFile* file) {
    return file ? file->last_length : 0;
}

int text_write(TextFile* file, const char* data, size_t size) {
    if (!file || !file->for_writing) return EBADF;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n') continue;
        size_t length = i - start;
        if (length > 0 && std::fwrite(data + start, 1, length, file->stream) != length) {
            return errno ? errno : EIO;
        }
        if (i < size && std::fputs("\r\n", file->stream) == EOF) return errno ? errno : EIO;
        start = i + 1;
    }
    return 0;
}

int text_close(TextFile* file) {
    if (!file) return EBADF;
    errno = 0;
    int result = std::fclose(file->stream) == 0 ? 0 : (errno ? errno : EIO);
    delete file;
    return result;
}

} // namespace dos
