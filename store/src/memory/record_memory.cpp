#include "memory/record_memory.h"

#include "memory/address_sanitizer.h"
#include "memory/block_pool.h"
#include "memory/huge_pages.h"

#include <new>

namespace arvex {

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= BlockPool::kAlignment);

#if defined(ARVEX_ADDRESS_SANITIZER)

// Pooled blocks lie side by side without redzones and are handed out again at once, so the
// sanitizer could see neither an overflow into the next block nor a use after free. Its own
// heap gives every block redzones and a quarantine, and checks each free against its block.

void* allocateRecordMemory(std::size_t bytes) {
    return ::operator new(bytes);
}

void freeRecordMemory(void* memory, std::size_t bytes) noexcept {
#if defined(__cpp_sized_deallocation)
    ::operator delete(memory, bytes);
#else
    static_cast<void>(bytes);
    ::operator delete(memory);
#endif
}

#else

namespace {

// Never destroyed: values held in statics are released after main has returned.
BlockPool& pool() {
    static BlockPool& instance = *new BlockPool;
    return instance;
}

}  // namespace

void* allocateRecordMemory(std::size_t bytes) {
    if (bytes <= BlockPool::kLargestBlock) {
        return pool().allocate(bytes);
    }
    if (bytes < kHugePageBytes) {
        return ::operator new(bytes);
    }
    return mapHugePages(bytes);
}

void freeRecordMemory(void* memory, std::size_t bytes) noexcept {
    if (bytes <= BlockPool::kLargestBlock) {
        pool().release(memory, bytes);
    } else if (bytes < kHugePageBytes) {
        ::operator delete(memory);
    } else {
        unmapHugePages(memory, bytes);
    }
}

#endif

}  // namespace arvex
