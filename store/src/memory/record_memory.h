#pragma once

// Memory for the objects a box decodes, one or more per record: blocks carved from 2 MiB chunks
// that ask for huge pages, so that decoding a large box does not take a page fault for every
// fresh 4 KiB of heap. A freed block goes back to the pool, for the next block of its size;
// the pool never returns memory to the system. A block of a huge page or more, such as the
// elements of a large typed list, is mapped on huge pages of its own and unmapped when freed.
// Builds with the address sanitizer take every block from the sanitizer's heap instead, so
// that it sees overflows and uses after free here as anywhere else.

#include <cstddef>
#include <limits>
#include <new>

namespace arvex {

// Blocks of up to 1024 bytes come from the pool, blocks of 2 MiB and more from huge pages of
// their own, the others from ::operator new. Every block is aligned to
// alignof(std::max_align_t). Throws std::bad_alloc when no memory is left.
void* allocateRecordMemory(std::size_t bytes);
// REQUIRES: `memory` came from allocateRecordMemory(bytes), with the same `bytes`.
// May be called on any thread, also after main has returned.
void freeRecordMemory(void* memory, std::size_t bytes) noexcept;

// A standard allocator over record memory; all instances are equal.
template <class T>
class RecordAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t),
                  "Record memory is aligned to alignof(std::max_align_t) only.");

  public:
    using value_type = T;

    RecordAllocator() noexcept = default;
    template <class U>
    RecordAllocator(const RecordAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(allocateRecordMemory(count * sizeof(T)));
    }

    void deallocate(T* memory, std::size_t count) noexcept {
        freeRecordMemory(memory, count * sizeof(T));
    }
};

template <class T, class U>
bool operator==(const RecordAllocator<T>&, const RecordAllocator<U>&) noexcept {
    return true;
}

}  // namespace arvex
