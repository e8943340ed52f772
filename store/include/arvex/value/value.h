#pragma once

// The dynamic value that a box stores: every kind the box file can encode.
// Scalars compare by value, an integer and a double too (1 equals 1.0); lists, maps and object
// lists are shared and compare by identity.

#include "arvex/value/date_time.h"
#include "arvex/value/deferred_text.h"
#include "arvex/value/object.h"
#include "arvex/value/shared_block.h"

#include <QString>
#include <QStringView>

#include <gmpxx.h>

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>

namespace arvex {

using BigInt = mpz_class;

class List;
class Map;
struct NestedValues;
class ArvexListImpl;
using ListRef = std::shared_ptr<List>;
using MapRef = std::shared_ptr<Map>;
using ArvexListRef = std::shared_ptr<ArvexListImpl>;

// 16 bytes: a number or a flag in place, any other kind in a block of record memory that the
// value's copies share (so a box's index stays small). What a value holds never changes.
class Value {
  public:
    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I integer)
    noexcept : kind_(kindOf<std::int64_t>()) {
        payload_.integer = static_cast<std::int64_t>(integer);
    }
    Value(double number) noexcept : kind_(kindOf<double>()) { payload_.number = number; }
    Value(bool flag) noexcept : kind_(kindOf<bool>()) { payload_.flag = flag; }
    Value(QString text) { box(std::move(text)); }
    Value(const char* utf8) : Value(QString::fromUtf8(utf8)) {}
    Value(ListRef list) { boxUnlessNull(std::move(list)); }
    Value(MapRef map) { boxUnlessNull(std::move(map)); }
    Value(DateTime dateTime) { box(dateTime); }
    Value(DateTimeWithoutTZ dateTime) { box(dateTime); }
    Value(BigInt integer) { box(std::move(integer)); }
    Value(ArvexListRef list) { boxUnlessNull(std::move(list)); }
    Value(ObjectRef object) { boxUnlessNull(std::move(object)); }

    // A text of `units` UTF-16 code units, which `fill` writes to the char16_t* it is given, in
    // record memory. Its QString is made when it is first asked for, once, and kept. For the
    // texts that a box's load decodes by the thousand and mostly never reads: their characters
    // take no heap allocation of their own. A text of more than DeferredText::kMostUnits code
    // units is filled into its QString at once. Throws what `fill` throws, and std::bad_alloc.
    template <class Fill>
    static Value deferredText(std::size_t units, Fill&& fill);

    Value(const Value& other) noexcept : kind_(other.kind_), payload_(other.payload_) {
        if (isShared()) {
            payload_.shared->owners.fetch_add(1, std::memory_order_relaxed);
        }
    }
    Value(Value&& other) noexcept : kind_(other.kind_), payload_(other.payload_) {
        other.kind_ = kindOf<std::monostate>();
    }
    Value& operator=(const Value& other) noexcept {
        Value copy(other);
        swap(copy);
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        Value taken(std::move(other));
        swap(taken);
        return *this;
    }
    ~Value() {
        if (isShared()) {
            release();
        }
    }

    template <class T>
    bool holds() const {
        if constexpr (std::is_same_v<T, QString>) {
            return kind_ == kindOf<QString>() || kind_ == kDeferredText;
        } else {
            return kind_ == kindOf<T>();
        }
    }
    // Throws std::bad_variant_access unless the value holds a T.
    template <class T>
    const T& as() const {
        if (!holds<T>()) {
            throw std::bad_variant_access();
        }
        return held<T>();
    }
    // The T the value holds, or nullptr.
    template <class T>
    const T* getIf() const {
        return holds<T>() ? &held<T>() : nullptr;
    }
    // Calls `visitor` with what the value holds: std::monostate for null.
    template <class Visitor>
    decltype(auto) visit(Visitor&& visitor) const;

    bool isNull() const { return holds<std::monostate>(); }
    std::int64_t asInt() const { return as<std::int64_t>(); }
    double asDouble() const { return as<double>(); }
    bool asBool() const { return as<bool>(); }
    const QString& asString() const { return as<QString>(); }
    // A text's code units, without making a deferred text's QString; valid while the value
    // lives. Throws std::bad_variant_access unless the value holds a text.
    QStringView textView() const {
        if (kind_ == kDeferredText) {
            const auto* const text = static_cast<const DeferredText*>(payload_.shared);
            return QStringView(text->units(), static_cast<qsizetype>(text->unitCount));
        }
        return QStringView(as<QString>());
    }
    const ListRef& asList() const { return as<ListRef>(); }
    const MapRef& asMap() const { return as<MapRef>(); }

    // The most derived type of the value at run time.
    std::type_index runtimeType() const;
    // Whether the value is a T or of a type derived from T; every value is a Value.
    template <class T>
    bool isInstanceOf() const;

    // The default text form: "null", "2", "2.0", "[1, 2]", "{a: 1}", "1970-01-01 00:00:00.000Z"…
    QString toString() const;

    friend bool operator==(const Value& a, const Value& b);
    friend std::size_t hashValue(const Value& value);

  private:
    friend struct NestedValues;

    template <class T, class... Kinds>
    static constexpr std::uint8_t indexOf() {
        constexpr bool matches[] = {std::is_same_v<T, Kinds>...};
        for (std::uint8_t index = 0; index < sizeof...(Kinds); ++index) {
            if (matches[index]) {
                return index;
            }
        }
        // Only ever evaluated at compile time (kindOf keeps the index in a constexpr), where a
        // throw is no constant: a type that is no kind fails the build instead of getting an
        // index.
        throw "not a kind of value";
    }
    // The kinds, in the order of their indexes; the first four are held in place.
    template <class T>
    static constexpr std::uint8_t kindOf() {
        constexpr std::uint8_t kind =
            indexOf<T, std::monostate, std::int64_t, double, bool, QString, ListRef, MapRef,
                    DateTime, DateTimeWithoutTZ, BigInt, ArvexListRef, ObjectRef>();
        return kind;
    }

    // A text whose QString is made on first use (deferredText); it is a QString to everyone.
    static constexpr std::uint8_t kDeferredText = 12;
    // The kind as comparisons and hashes see it: a deferred text is a text.
    std::uint8_t comparedKind() const { return kind_ == kDeferredText ? kindOf<QString>() : kind_; }

    bool isShared() const { return kind_ > kindOf<bool>(); }
    // Out of line, as all that touches record memory: one instance for each kind held in a block.
    template <class T>
    void box(T held);
    // A block for a text of `units` code units, its QString not made yet.
    static DeferredText* newDeferredText(std::size_t units);
    // A null pointer is a null value.
    template <class Ref>
    void boxUnlessNull(Ref ref) {
        if (ref != nullptr) {
            box(std::move(ref));
        }
    }
    // Frees the shared block once its last owner goes.
    void release() noexcept;
    void swap(Value& other) noexcept {
        std::swap(kind_, other.kind_);
        std::swap(payload_, other.payload_);
    }

    template <class T>
    const T& held() const {
        if constexpr (std::is_same_v<T, std::monostate>) {
            static constexpr std::monostate none;
            return none;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return payload_.integer;
        } else if constexpr (std::is_same_v<T, double>) {
            return payload_.number;
        } else if constexpr (std::is_same_v<T, bool>) {
            return payload_.flag;
        } else if constexpr (std::is_same_v<T, QString>) {
            return kind_ == kDeferredText
                       ? static_cast<const DeferredText*>(payload_.shared)->text()
                       : static_cast<const BoxedBlock<QString>*>(payload_.shared)->value;
        } else {
            return static_cast<const BoxedBlock<T>*>(payload_.shared)->value;
        }
    }

    union Payload {
        std::int64_t integer;
        double number;
        bool flag;
        SharedBlock* shared;
    };

    std::uint8_t kind_ = 0;
    Payload payload_{};
};

std::size_t hashValue(const Value& value);

// The shortest text that reads back as `number`, in ECMAScript's layout with ".0" on integral
// values: "2.0", "0.1", "1e+21", "1.5e-7", "-0.0", "NaN", "Infinity".
QString doubleToString(double number);

struct ValueHash {
    std::size_t operator()(const Value& value) const { return hashValue(value); }
};

template <class Visitor>
decltype(auto) Value::visit(Visitor&& visitor) const {
    switch (kind_) {
        case kindOf<std::int64_t>():
            return visitor(held<std::int64_t>());
        case kindOf<double>():
            return visitor(held<double>());
        case kindOf<bool>():
            return visitor(held<bool>());
        case kindOf<QString>():
        case kDeferredText:
            return visitor(held<QString>());
        case kindOf<ListRef>():
            return visitor(held<ListRef>());
        case kindOf<MapRef>():
            return visitor(held<MapRef>());
        case kindOf<DateTime>():
            return visitor(held<DateTime>());
        case kindOf<DateTimeWithoutTZ>():
            return visitor(held<DateTimeWithoutTZ>());
        case kindOf<BigInt>():
            return visitor(held<BigInt>());
        case kindOf<ArvexListRef>():
            return visitor(held<ArvexListRef>());
        case kindOf<ObjectRef>():
            return visitor(held<ObjectRef>());
        default:
            return visitor(held<std::monostate>());
    }
}

template <class Fill>
Value Value::deferredText(std::size_t units, Fill&& fill) {
    if (units > DeferredText::kMostUnits) {
        QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
        fill(reinterpret_cast<char16_t*>(text.data()));
        return Value(std::move(text));
    }
    // The value owns the block at once: when `fill` throws, the value frees it.
    Value value;
    DeferredText* const text = newDeferredText(units);
    value.payload_.shared = text;
    value.kind_ = kDeferredText;
    fill(text->units());
    return value;
}

template <class T>
bool Value::isInstanceOf() const {
    if constexpr (std::is_same_v<T, Value>) {
        return true;
    } else if constexpr (std::is_base_of_v<Object, T>) {
        const ObjectRef* object = getIf<ObjectRef>();
        return object != nullptr && *object != nullptr &&
               dynamic_cast<const T*>(object->get()) != nullptr;
    } else {
        return visit([](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_class_v<T> && std::is_class_v<Held>) {
                return std::is_base_of_v<T, Held>;
            } else {
                return std::is_same_v<T, Held>;
            }
        });
    }
}

}  // namespace arvex
