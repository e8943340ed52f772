#pragma once

// A box key: an integer or a text. The box file admits integers from 0 to 4294967295 and
// texts of at most 255 UTF-8 bytes; the writer enforces those limits.

#include "arvex/value.h"

#include <QString>
#include <QStringView>

#include <concepts>
#include <cstdint>

namespace arvex {

// 16 bytes: the key is held as a value, an integer in place or a text shared by the key's
// copies.
class Key {
  public:
    template <std::integral I>
    requires(!std::same_as<I, bool>) Key(I integer) : value_(static_cast<std::int64_t>(integer)) {}
    Key(QString text) : value_(std::move(text)) {}
    Key(const char* utf8) : Key(QString::fromUtf8(utf8)) {}
    // A text key of a text value, as a load makes it (Value::deferredText).
    // Throws std::invalid_argument unless `text` holds a text.
    static Key ofText(Value text);

    bool isInt() const { return value_.holds<std::int64_t>(); }
    bool isString() const { return value_.holds<QString>(); }
    // Both throw std::bad_variant_access for a key of the other kind.
    std::int64_t asInt() const { return value_.asInt(); }
    const QString& asString() const { return value_.asString(); }
    // A text key's code units, without making a deferred text's QString: what key order,
    // equality, hashing and the writer read. Throws std::bad_variant_access for an integer key.
    QStringView codeUnits() const { return value_.textView(); }

    Value toValue() const { return value_; }
    QString toString() const;

    friend bool operator==(const Key& a, const Key& b);

  private:
    explicit Key(Value value) : value_(std::move(value)) {}

    Value value_;
};

std::size_t hashKey(const Key& key);

struct KeyHash {
    std::size_t operator()(const Key& key) const { return hashKey(key); }
};

}  // namespace arvex
