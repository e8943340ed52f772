#include "arvex/key.h"

#include <QHash>

#include <functional>

namespace arvex {

Value Key::toValue() const {
    return isInt() ? Value(asInt()) : Value(asString());
}

QString Key::toString() const {
    return isInt() ? QString::number(asInt()) : asString();
}

std::size_t hashKey(const Key& key) {
    return key.isInt() ? std::hash<std::int64_t>{}(key.asInt()) : qHash(key.asString());
}

}  // namespace arvex
