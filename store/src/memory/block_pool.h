#pragma once

// Blocks of up to 1024 bytes carved from 2 MiB chunks that ask for huge pages, so that decoding
// a large box does not take a page fault for every fresh 4 KiB of heap. A freed block goes back
// to the pool, for the next block of its size class (16 bytes wide); the pool never returns
// memory to the system. Every block is aligned to alignof(std::max_align_t). Thread-safe.

#include "memory/spin_lock.h"

#include <array>
#include <cstddef>

namespace arvex {

class BlockPool {
  public:
    static constexpr std::size_t kLargestBlock = 1024;
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // REQUIRES: bytes <= kLargestBlock. Throws std::bad_alloc when no memory is left.
    void* allocate(std::size_t bytes);
    // REQUIRES: `block` came from allocate(bytes) of this pool, with the same `bytes`.
    void release(void* block, std::size_t bytes) noexcept;

  private:
    static constexpr std::size_t kSizeClassCount = kLargestBlock / kAlignment;

    // A freed block holds the link to the next free block of its class.
    struct FreeBlock {
        FreeBlock* next;
    };

    // Held for a few instructions: a free list's head, or the next block of the chunk.
    SpinLock lock_;
    std::array<FreeBlock*, kSizeClassCount> freeBlocks_{};
    std::byte* next_ = nullptr;
    std::byte* chunkEnd_ = nullptr;
};

}  // namespace arvex
