// The C library's heap for the shell's records, behind the test seams: the
// fault that fails the nth allocation and a limit on the size of one.
#include <cstdlib>

#include "support/dos_internal.h"
#include "support/dos_memory.h"

namespace dos {
namespace {

size_t heap_limit = 0; // 0: no limit

} // namespace

void set_heap_limit(size_t bytes) {
    heap_limit = bytes;
}

void* heap_alloc(size_t size) {
    if (internal::fault_hit(Fault::HeapAlloc)) return nullptr;
    if (heap_limit != 0 && size > heap_limit) return nullptr;
    // calloc(1, 0) may give nullptr; a record of no bytes is still a record.
    return std::calloc(1, size == 0 ? 1 : size);
}

void heap_free(void* block) {
    std::free(block);
}

} // namespace dos
