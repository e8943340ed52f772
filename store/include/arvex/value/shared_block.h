#pragma once

// The block of record memory that a value's copies share: every kind of value but null, a
// number and a flag lives in one, which counts the values that hold it. Only Value makes them.
//
// A list, a map or an object list carries two counts. The value's block holds a
// std::shared_ptr, whose control block holds the list:
//
//   Value ──► BoxedBlock<ListRef> { owners, ListRef } ──► control block { uses, weak } + List
//
// Copies of the value count in `owners`, copies of the ListRef that asList() hands out count in
// `uses`, and the list goes with the last of both.

#include <atomic>
#include <cstdint>
#include <utility>

namespace arvex {

struct SharedBlock {
    std::atomic<std::uint32_t> owners{1};
};

template <class T>
struct BoxedBlock : SharedBlock {
    explicit BoxedBlock(T held) : value(std::move(held)) {}
    T value;
};

}  // namespace arvex
