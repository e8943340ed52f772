#include "index/key_order.h"

#include <QStringView>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace arvex {

namespace {

template <class T>
int sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// QString's own comparison is not documented to stay on code units, so compare them directly:
// four at a time until two blocks differ, then the first differing unit decides.
int compareCodeUnits(QStringView a, QStringView b) {
    static_assert(std::endian::native == std::endian::little,
                  "the first code unit of a block must be its lowest bits");
    const char16_t* const left = a.utf16();
    const char16_t* const right = b.utf16();
    const auto common = static_cast<std::size_t>(std::min(a.size(), b.size()));
    std::size_t i = 0;
    for (; common - i >= 4; i += 4) {
        std::uint64_t leftBlock;
        std::uint64_t rightBlock;
        std::memcpy(&leftBlock, left + i, sizeof leftBlock);
        std::memcpy(&rightBlock, right + i, sizeof rightBlock);
        if (leftBlock != rightBlock) {
            i += static_cast<std::size_t>(std::countr_zero(leftBlock ^ rightBlock)) / 16;
            return left[i] < right[i] ? -1 : 1;
        }
    }
    for (; i < common; ++i) {
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    return sign(a.size(), b.size());
}

}  // namespace

int defaultKeyComparator(const Key& a, const Key& b) {
    if (a.isInt()) {
        return b.isInt() ? sign(a.asInt(), b.asInt()) : -1;
    }
    if (b.isString()) {
        return compareCodeUnits(a.codeUnits(), b.codeUnits());
    }
    return 1;
}

}  // namespace arvex
