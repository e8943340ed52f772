#include "arvex/value/value_allocator.h"

#include "arvex/value/value.h"
#include "memory/record_memory.h"

#include <cstdint>

namespace arvex {

template <class T>
T* ValueAllocator<T>::allocate(std::size_t count) {
    return RecordAllocator<T>().allocate(count);
}

template <class T>
void ValueAllocator<T>::deallocate(T* memory, std::size_t count) noexcept {
    RecordAllocator<T>().deallocate(memory, count);
}

// A map's values and the packed elements of byte and boolean, integer and double lists.
template class ValueAllocator<Value>;
template class ValueAllocator<std::uint8_t>;
template class ValueAllocator<std::int64_t>;
template class ValueAllocator<double>;

}  // namespace arvex
