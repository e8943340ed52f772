#pragma once

// Whether two decoded values hold the same in every respect that the box file keeps: their
// kinds, the element types of lists, the order of map entries, the bits of doubles. Values
// themselves compare lists and maps by identity and 1 equal to 1.0; this compares what they
// hold. A map whose keys and values differ in number is the same as nothing.

#include "arvex/arvex_list.h"
#include "arvex/value.h"
#include "format/frame.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace sameness {

inline bool sameValue(const arvex::Value& a, const arvex::Value& b);

inline bool consistent(const arvex::Map& map) {
    return (map.keys() == nullptr ? 0 : map.keys()->size()) == map.size();
}

template <class Held>
bool sameHeld(const Held& a, const Held& b) {
    if constexpr (std::is_same_v<Held, double>) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    } else if constexpr (std::is_same_v<Held, arvex::ListRef>) {
        if (a->elementType() != b->elementType() || a->size() != b->size()) {
            return false;
        }
        for (std::size_t index = 0; index < a->size(); ++index) {
            if (!sameValue((*a)[index], (*b)[index])) {
                return false;
            }
        }
        return true;
    } else if constexpr (std::is_same_v<Held, arvex::MapRef>) {
        if (!consistent(*a) || !consistent(*b) || a->size() != b->size()) {
            return false;
        }
        for (std::size_t index = 0; index < a->size(); ++index) {
            if (!sameValue(a->keyAt(index), b->keyAt(index)) ||
                !sameValue(a->valueAt(index), b->valueAt(index))) {
                return false;
            }
        }
        return true;
    } else if constexpr (std::is_same_v<Held, arvex::ArvexListRef>) {
        return a->boxName() == b->boxName() && a->keys() == b->keys();
    } else {
        return a == b;
    }
}

inline bool sameValue(const arvex::Value& a, const arvex::Value& b) {
    return a.visit([&b](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        const Held* const other = b.getIf<Held>();
        return other != nullptr && sameHeld(held, *other);
    });
}

// Key, tombstone flag and value; the offset takes no part, the length only when asked.
inline bool sameFrame(const arvex::Frame& a, const arvex::Frame& b, bool compareLengths) {
    return a.key() == b.key() && a.deleted() == b.deleted() &&
           (a.deleted() || sameValue(a.value(), b.value())) &&
           (!compareLengths || a.length() == b.length());
}

}  // namespace sameness
