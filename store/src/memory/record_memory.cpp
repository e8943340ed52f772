#include "arvex/record_memory.h"
#include "memory/address_sanitizer.h"

// Without the sanitizer, its poisoning macros do nothing.
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(ARVEX_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace arvex {

namespace {

constexpr std::size_t kBlockAlignment = alignof(std::max_align_t);
constexpr std::size_t kLargestPooledBlock = 1024;
constexpr std::size_t kSizeClassCount = kLargestPooledBlock / kBlockAlignment;
constexpr std::size_t kChunkBytes = std::size_t{2} << 20;

static_assert(kLargestPooledBlock % kBlockAlignment == 0);
static_assert(kChunkBytes % kBlockAlignment == 0);
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= kBlockAlignment);

// Blocks of the sizes (index + 1) * kBlockAlignment share a size class.
std::size_t sizeClassOf(std::size_t bytes) {
    return (bytes == 0 ? 0 : bytes - 1) / kBlockAlignment;
}

std::size_t blockBytesOf(std::size_t sizeClass) {
    return (sizeClass + 1) * kBlockAlignment;
}

// A freed block holds the link to the next free block of its class.
struct FreeBlock {
    FreeBlock* next;
};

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
#if defined(ARVEX_ADDRESS_SANITIZER)
    // The leak checker does not scan mapped memory by itself; heap blocks that only pooled
    // objects point to would look leaked.
    __lsan_register_root_region(chunk, kChunkBytes);
#endif
    ASAN_POISON_MEMORY_REGION(chunk, kChunkBytes);
    return chunk;
}

class Pool {
  public:
    void* allocate(std::size_t sizeClass) {
        const std::size_t blockBytes = blockBytesOf(sizeClass);
        std::byte* block;
        {
            const std::lock_guard lock(mutex_);
            if (FreeBlock* const freed = freeBlocks_[sizeClass]) {
                ASAN_UNPOISON_MEMORY_REGION(freed, blockBytes);
                freeBlocks_[sizeClass] = freed->next;
                return freed;
            }
            // The rest of a chunk too short for the block stays unused: less than one block.
            // Mapping a chunk under the lock happens once every 2 MiB.
            if (static_cast<std::size_t>(chunkEnd_ - next_) < blockBytes) {
                next_ = mapChunk();
                chunkEnd_ = next_ + kChunkBytes;
            }
            block = next_;
            next_ += blockBytes;
        }
        ASAN_UNPOISON_MEMORY_REGION(block, blockBytes);
        return block;
    }

    void release(void* block, std::size_t sizeClass) noexcept {
        const std::lock_guard lock(mutex_);
        auto* const freed = new (block) FreeBlock{freeBlocks_[sizeClass]};
        // Poisoned before another thread can take it again.
        ASAN_POISON_MEMORY_REGION(freed, blockBytesOf(sizeClass));
        freeBlocks_[sizeClass] = freed;
    }

  private:
    std::mutex mutex_;
    std::array<FreeBlock*, kSizeClassCount> freeBlocks_{};
    std::byte* next_ = nullptr;
    std::byte* chunkEnd_ = nullptr;
};

// Never destroyed: values held in statics are released after main has returned.
Pool& pool() {
    static Pool& instance = *new Pool;
    return instance;
}

}  // namespace

void* allocateRecordMemory(std::size_t bytes) {
    if (bytes > kLargestPooledBlock) {
        return ::operator new(bytes);
    }
    return pool().allocate(sizeClassOf(bytes));
}

void freeRecordMemory(void* memory, std::size_t bytes) noexcept {
    if (bytes > kLargestPooledBlock) {
        ::operator delete(memory);
        return;
    }
    pool().release(memory, sizeClassOf(bytes));
}

}  // namespace arvex
