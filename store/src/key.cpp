#include "arvex/key.h"

#include <QHash>

#include <functional>
#include <stdexcept>

namespace arvex {

static_assert(sizeof(Key) == 16);

Key Key::ofText(Value text) {
    if (!text.holds<QString>()) {
        throw std::invalid_argument("A text key needs a text value.");
    }
    return Key(std::move(text));
}

QString Key::toString() const {
    return isInt() ? QString::number(asInt()) : asString();
}

bool operator==(const Key& a, const Key& b) {
    if (a.isInt() || b.isInt()) {
        return a.isInt() && b.isInt() && a.asInt() == b.asInt();
    }
    return a.codeUnits() == b.codeUnits();
}

std::size_t hashKey(const Key& key) {
    // qHash of a view is that of the QString with the same code units.
    return key.isInt() ? std::hash<std::int64_t>{}(key.asInt()) : qHash(key.codeUnits());
}

}  // namespace arvex
