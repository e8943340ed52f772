#pragma once

// The allocator of what values hold beyond their own blocks, a map's values and a typed list's
// packed elements: record memory, as for everything that a box decodes, where a large list's
// elements lie on huge pages. Defined out of line for those element types alone, so that no
// public header calls into the pool.

#include <cstddef>

namespace arvex {

template <class T>
class ValueAllocator {
  public:
    using value_type = T;

    ValueAllocator() noexcept = default;
    template <class U>
    ValueAllocator(const ValueAllocator<U>&) noexcept {}

    T* allocate(std::size_t count);
    void deallocate(T* memory, std::size_t count) noexcept;

    friend bool operator==(const ValueAllocator&, const ValueAllocator&) noexcept { return true; }
};

}  // namespace arvex
