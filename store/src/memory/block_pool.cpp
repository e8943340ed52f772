#include "memory/block_pool.h"

#include "memory/huge_pages.h"

#include <cassert>
#include <cstdint>
#include <mutex>
#include <new>

namespace arvex {

namespace {

// A chunk aligned to its own size, so that the kernel can back it with one huge page.
constexpr std::size_t kChunkBytes = kHugePageBytes;

static_assert(BlockPool::kLargestBlock % BlockPool::kAlignment == 0);
static_assert(kChunkBytes % BlockPool::kAlignment == 0);

// Blocks of the sizes (index + 1) * BlockPool::kAlignment share a size class.
std::size_t sizeClassOf(std::size_t bytes) {
    return (bytes == 0 ? 0 : bytes - 1) / BlockPool::kAlignment;
}

std::size_t blockBytesOf(std::size_t sizeClass) {
    return (sizeClass + 1) * BlockPool::kAlignment;
}

}  // namespace

void* BlockPool::allocate(std::size_t bytes) {
    assert(bytes <= kLargestBlock);
    const std::size_t sizeClass = sizeClassOf(bytes);
    const std::size_t blockBytes = blockBytesOf(sizeClass);
    const std::lock_guard lock(lock_);
    if (FreeBlock* const freed = freeBlocks_[sizeClass]) {
        freeBlocks_[sizeClass] = freed->next;
        return freed;
    }
    // The rest of a chunk too short for the block stays unused: less than one block. Mapping a
    // chunk under the lock happens once every 2 MiB.
    if (static_cast<std::size_t>(chunkEnd_ - next_) < blockBytes) {
        next_ = static_cast<std::byte*>(mapHugePages(kChunkBytes));
        chunkEnd_ = next_ + kChunkBytes;
    }
    std::byte* const block = next_;
    next_ += blockBytes;
    return block;
}

void BlockPool::release(void* block, std::size_t bytes) noexcept {
    assert(bytes <= kLargestBlock);
    assert(reinterpret_cast<std::uintptr_t>(block) % kAlignment == 0);
    const std::size_t sizeClass = sizeClassOf(bytes);
    const std::lock_guard lock(lock_);
    freeBlocks_[sizeClass] = new (block) FreeBlock{freeBlocks_[sizeClass]};
}

}  // namespace arvex
