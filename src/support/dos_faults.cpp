// The test-only fault seam: fail the nth near allocation, heap allocation or
// open from now on, as the test build of a small language fails its nth
// allocation. Only the one armed call fails; the count then disarms itself.
#include <string_view>

#include "support/dos_internal.h"
#include "support/dos_memory.h"

namespace dos {
namespace {

struct FaultKind {
    std::string_view name;
    Fault kind;
};
constexpr FaultKind fault_kinds[] = {
    {"near", Fault::NearAlloc},
    {"heap", Fault::HeapAlloc},
    {"open", Fault::Open},
};
constexpr size_t kind_count = sizeof fault_kinds / sizeof fault_kinds[0];

int countdown[kind_count]; // 0: disarmed

size_t index_of(Fault kind) {
    return static_cast<size_t>(kind);
}
static_assert(static_cast<size_t>(Fault::Open) + 1 == kind_count);

// Arms one "kind:n" item; anything else is ignored.
void arm_item(std::string_view item) {
    size_t colon = item.find(':');
    if (colon == std::string_view::npos) return;
    std::string_view name = item.substr(0, colon);
    std::string_view digits = item.substr(colon + 1);
    if (digits.empty() || digits.size() > 6) return;
    int n = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return;
        n = n * 10 + (ch - '0');
    }
    for (const FaultKind& row : fault_kinds) {
        if (row.name == name) fail_nth(row.kind, n);
    }
}

} // namespace

void fail_nth(Fault kind, int n) {
    countdown[index_of(kind)] = n > 0 ? n : 0;
}

void arm_faults(const char* text) {
    std::string_view rest = text ? text : "";
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        arm_item(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

namespace internal {

bool fault_hit(Fault kind) {
    int& left = countdown[index_of(kind)];
    if (left == 0) return false;
    return --left == 0;
}

} // namespace internal

} // namespace dos
