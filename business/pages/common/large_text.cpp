#include "pages/common/large_text.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>

namespace tavrel {

void reserveLargeText(QString& text, qsizetype capacity) {
    text.reserve(capacity);
#if defined(__linux__)
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t end = start + static_cast<std::uintptr_t>(text.capacity()) * sizeof(QChar);
    // Only the whole huge pages inside the room; the ones around it belong to others.
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = end & ~(hugePage - 1);
    if (first < last) {
        // Advice: where the kernel has no huge pages to give, it keeps to small ones, and the
        // text is the same either way, so a refusal changes nothing.
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
}

}  // namespace tavrel
