#pragma once

// A box key: an integer or a text. The box file admits integers from 0 to 4294967295 and
// texts of at most 255 UTF-8 bytes; the writer enforces those limits.

#include "arvex/value.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <variant>

namespace arvex {

class Key {
public:
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Key(I integer) : storage_(static_cast<std::int64_t>(integer)) {}
    Key(QString text) : storage_(std::move(text)) {}
    Key(const char* utf8) : storage_(QString::fromUtf8(utf8)) {}

    bool isInt() const { return std::holds_alternative<std::int64_t>(storage_); }
    bool isString() const { return std::holds_alternative<QString>(storage_); }
    std::int64_t asInt() const { return std::get<std::int64_t>(storage_); }
    const QString& asString() const { return std::get<QString>(storage_); }

    Value toValue() const;
    QString toString() const;

    friend bool operator==(const Key&, const Key&) = default;

private:
    std::variant<std::int64_t, QString> storage_;
};

std::size_t hashKey(const Key& key);

struct KeyHash {
    std::size_t operator()(const Key& key) const { return hashKey(key); }
};

}  // namespace arvex
