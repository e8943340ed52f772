#include "memory/block_pool.h"

#include <sys/mman.h>

#include <cassert>
#include <cstdint>
#include <mutex>
#include <new>

namespace arvex {

namespace {

constexpr std::size_t kChunkBytes = std::size_t{2} << 20;

static_assert(BlockPool::kLargestBlock % BlockPool::kAlignment == 0);
static_assert(kChunkBytes % BlockPool::kAlignment == 0);

// Blocks of the sizes (index + 1) * BlockPool::kAlignment share a size class.
std::size_t sizeClassOf(std::size_t bytes) {
    return (bytes == 0 ? 0 : bytes - 1) / BlockPool::kAlignment;
}

std::size_t blockBytesOf(std::size_t sizeClass) {
    return (sizeClass + 1) * BlockPool::kAlignment;
}

// A chunk aligned to its own size, so that the kernel can back it with one huge page: twice the
// size is mapped and the slack on both sides unmapped.
std::byte* mapChunk() {
    void* const mapped = ::mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kChunkBytes - 1) & ~(kChunkBytes - 1);
    const std::uintptr_t alignedEnd = aligned + kChunkBytes;
    const std::uintptr_t end = start + 2 * kChunkBytes;
    if (aligned != start) {
        ::munmap(mapped, aligned - start);
    }
    if (end != alignedEnd) {
        ::munmap(reinterpret_cast<void*>(alignedEnd), end - alignedEnd);
    }
    auto* const chunk = reinterpret_cast<std::byte*>(aligned);
    // Only advice: where the kernel keeps to small pages, the chunk works the same.
    ::madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
    return chunk;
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
        next_ = mapChunk();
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
