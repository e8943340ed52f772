#pragma once

// The elements of a byte, integer, double or boolean list (type ids 5 to 8) as the box file
// stores them, in memory of the list's own kind. The reader copies them there out of its
// window, and a load reads a long list's elements there straight from the file; both then make
// the list of them where they lie.

#include "arvex/value/list.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

namespace arvex {

class StoredElements {
  public:
    // The bytes of one stored element of a list of type id `typeId`, 5 to 8.
    static std::size_t elementBytes(std::uint8_t typeId);

    // Room for `count` stored elements of a list of type id `typeId`, 5 to 8, to fill.
    StoredElements(std::uint8_t typeId, std::size_t count);
    // A copy of the stored elements `stored` of a list of type id `typeId`, 5 to 8.
    // REQUIRES: stored.size() is a multiple of elementBytes(typeId).
    StoredElements(std::uint8_t typeId, std::span<const std::uint8_t> stored);

    // The stored elements' bytes, as they lie in the file.
    std::span<std::uint8_t> bytes();

    // The list of the elements, which it takes over: an integer is its stored float64 cut
    // towards zero, NaN and the infinities throwing std::domain_error, and a flag that is not
    // 0 is true.
    ListRef takeList() &&;

  private:
    std::uint8_t typeId_;
    std::variant<List::Bytes, List::Integers, List::Doubles> elements_;
};

}  // namespace arvex
