#pragma once

// Memory mapped from the system at a huge page's boundary and advised to be backed by huge
// pages, so that touching it first takes one page fault per 2 MiB instead of one per 4 KiB.
// Where the kernel keeps to small pages, the memory works the same.

#include <cstddef>

namespace arvex {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// `bytes` of zeroed memory that starts at a multiple of kHugePageBytes. Throws std::bad_alloc
// when the system has no memory for it.
void* mapHugePages(std::size_t bytes);
// REQUIRES: `memory` came from mapHugePages(bytes), with the same `bytes`.
void unmapHugePages(void* memory, std::size_t bytes) noexcept;

}  // namespace arvex
