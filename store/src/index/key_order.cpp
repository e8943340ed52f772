#include "index/key_order.h"

#include <QStringView>

#include <string_view>

namespace arvex {

namespace {

template <class T>
int sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// QString's own comparison is not documented to stay on code units, so compare them directly.
std::u16string_view codeUnits(const QString& text) {
    const QStringView view(text);
    return std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size()));
}

}  // namespace

int defaultKeyComparator(const Key& a, const Key& b) {
    if (a.isInt()) {
        return b.isInt() ? sign(a.asInt(), b.asInt()) : -1;
    }
    if (b.isString()) {
        // One pass over the code units, not one per direction.
        const int order = codeUnits(a.asString()).compare(codeUnits(b.asString()));
        return (order > 0) - (order < 0);
    }
    return 1;
}

}  // namespace arvex
