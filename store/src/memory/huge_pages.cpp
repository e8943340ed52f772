#include "memory/huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace arvex {

namespace {

std::size_t wholePages(std::size_t bytes) {
    static const auto pageBytes = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + pageBytes - 1) / pageBytes * pageBytes;
}

}  // namespace

void* mapHugePages(std::size_t bytes) {
    // A huge page more than asked for is mapped, and the slack on both sides of the aligned
    // part unmapped.
    const std::size_t length = wholePages(bytes);
    void* const mapped = ::mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t alignedEnd = aligned + length;
    const std::uintptr_t end = start + length + kHugePageBytes;
    if (aligned != start) {
        ::munmap(mapped, aligned - start);
    }
    if (end != alignedEnd) {
        ::munmap(reinterpret_cast<void*>(alignedEnd), end - alignedEnd);
    }
    auto* const memory = reinterpret_cast<void*>(aligned);
    // Only advice: where the kernel keeps to small pages, the memory works the same.
    ::madvise(memory, length, MADV_HUGEPAGE);
    return memory;
}

void unmapHugePages(void* memory, std::size_t bytes) noexcept {
    ::munmap(memory, wholePages(bytes));
}

}  // namespace arvex
