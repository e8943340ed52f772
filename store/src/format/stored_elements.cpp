/*
 * Holds a byte, integer, double or boolean list's stored elements in storage of the list's own
 * kind, so file bytes can be copied or read straight into it. It then hands that storage to a
 * List. Integer lists keep the raw float64 bit patterns until `takeList` converts them in place,
 * so `bytes()` must be filled before `takeList` runs.
 */
#include "format/stored_elements.h"

#include "format/box_format.h"
#include "format/stored_numbers.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace arvex {

std::size_t StoredElements::elementBytes(std::uint8_t typeId) {
    assert(typeId >= format::kByteList && typeId <= format::kBooleanList);
    // Integer and double lists store 8 bytes per element; byte and boolean lists store 1.
    return typeId == format::kIntegerList || typeId == format::kDoubleList ? sizeof(double) : 1;
}

StoredElements::StoredElements(std::uint8_t typeId, std::size_t count) : typeId_(typeId) {
    // Byte and boolean lists share byte storage; `typeId_` tells them apart in `takeList`.
    switch (typeId) {
        case format::kIntegerList:
            elements_ = List::Integers(count);
            break;
        case format::kDoubleList:
            elements_ = List::Doubles(count);
            break;
        default:
            elements_ = List::Bytes(count);
            break;
    }
}

StoredElements::StoredElements(std::uint8_t typeId, std::span<const std::uint8_t> stored)
    : StoredElements(typeId, stored.size() / elementBytes(typeId)) {
    assert(stored.size() % elementBytes(typeId) == 0);
    // An empty list may have no memory to copy to, not even zero bytes.
    if (!stored.empty()) {
        std::memcpy(bytes().data(), stored.data(), stored.size());
    }
}

std::span<std::uint8_t> StoredElements::bytes() {
    return std::visit(
        [](auto& elements) {
            // Views whichever storage the variant holds as raw bytes: 3 integers give a 24-byte
            // span over the same memory.
            return std::span(reinterpret_cast<std::uint8_t*>(elements.data()),
                             elements.size() * sizeof(elements[0]));
        },
        elements_);
}

ListRef StoredElements::takeList() && {
    switch (typeId_) {
        case format::kByteList:
            return List::ofBytes(std::get<List::Bytes>(std::move(elements_)));
        case format::kBooleanList:
            return List::ofBooleans(std::get<List::Bytes>(std::move(elements_)));
        case format::kDoubleList:
            return List::ofDoubles(std::get<List::Doubles>(std::move(elements_)));
        default: {
            // The elements came as float64s: each becomes its integer where it lies.
            List::Integers integers = std::get<List::Integers>(std::move(elements_));
            // Each 8-byte slot holds a float64's bits. `memcpy` reads them as a double without
            // breaking aliasing rules. `integerOfStored` then throws on NaN or an infinity, and
            // the exception leaves `takeList` with no list made.
            for (std::int64_t& element : integers) {
                double stored;
                std::memcpy(&stored, &element, sizeof(stored));
                element = format::integerOfStored(stored);
            }
            return List::ofIntegers(std::move(integers));
        }
    }
}

}  // namespace arvex
