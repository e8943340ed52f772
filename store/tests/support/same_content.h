#pragma once

// Whether two values hold the same content. Lists and maps compare by identity, and a value
// read back from a box file is a new one: this walks them instead, element types included.

#include "arvex/value.h"

#include <cstddef>

namespace arvex::testing {

inline bool sameContent(const Value& a, const Value& b) {
    if (a.holds<ListRef>() && b.holds<ListRef>()) {
        const List& left = *a.asList();
        const List& right = *b.asList();
        if (left.elementType() != right.elementType() || left.size() != right.size()) {
            return false;
        }
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (!sameContent(left[i], right[i])) {
                return false;
            }
        }
        return true;
    }
    if (a.holds<MapRef>() && b.holds<MapRef>()) {
        const Map& left = *a.asMap();
        const Map& right = *b.asMap();
        if (left.size() != right.size()) {
            return false;
        }
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (!sameContent(left.keyAt(i), right.keyAt(i)) ||
                !sameContent(left.valueAt(i), right.valueAt(i))) {
                return false;
            }
        }
        return true;
    }
    // Scalars compare by value; a date-time also by its kind and its zone flag.
    return a == b && a.runtimeType() == b.runtimeType();
}

}  // namespace arvex::testing
