#pragma once

// The dynamic value that a box stores: every kind the box file can encode.
// Scalars compare by value, an integer and a double too (1 equals 1.0); lists, maps and object
// lists are shared and compare by identity.

#include <QString>

#include <gmpxx.h>

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace arvex {

// A point in time, to the microsecond, held either in UTC or in local time.
struct DateTime {
    std::int64_t microsecondsSinceEpoch = 0;
    bool isUtc = false;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A date-time that was stored without its zone; it is always held in local time.
struct DateTimeWithoutTZ : DateTime {
    DateTimeWithoutTZ() = default;
    explicit DateTimeWithoutTZ(std::int64_t microseconds) : DateTime{microseconds, false} {}
};

using BigInt = mpz_class;

// An application object that only a registered type adapter can store.
class Object {
public:
    virtual ~Object() = default;
    virtual std::string typeName() const = 0;
};

class List;
class Map;
struct NestedValues;
class ArvexListImpl;
using ListRef = std::shared_ptr<List>;
using MapRef = std::shared_ptr<Map>;
using ArvexListRef = std::shared_ptr<ArvexListImpl>;
using ObjectRef = std::shared_ptr<const Object>;

class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, bool, QString, ListRef, MapRef,
                                 DateTime, DateTimeWithoutTZ, BigInt, ArvexListRef, ObjectRef>;

    Value() = default;
    Value(std::nullptr_t) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Value(I integer) : storage_(static_cast<std::int64_t>(integer)) {}
    Value(double number) : storage_(number) {}
    Value(bool flag) : storage_(flag) {}
    Value(QString text) : storage_(std::move(text)) {}
    Value(const char* utf8) : storage_(QString::fromUtf8(utf8)) {}
    Value(ListRef list);
    Value(MapRef map);
    Value(DateTime dateTime) : storage_(dateTime) {}
    Value(DateTimeWithoutTZ dateTime) : storage_(dateTime) {}
    Value(BigInt integer) : storage_(std::move(integer)) {}
    Value(ArvexListRef list);
    Value(ObjectRef object);

    const Storage& storage() const { return storage_; }

    template <class T>
    bool holds() const {
        return std::holds_alternative<T>(storage_);
    }
    template <class T>
    const T& as() const {
        return std::get<T>(storage_);
    }

    bool isNull() const { return holds<std::monostate>(); }
    std::int64_t asInt() const { return as<std::int64_t>(); }
    double asDouble() const { return as<double>(); }
    bool asBool() const { return as<bool>(); }
    const QString& asString() const { return as<QString>(); }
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

private:
    Storage storage_;
};

std::size_t hashValue(const Value& value);

// The shortest text that reads back as `number`, in ECMAScript's layout with ".0" on integral
// values: "2.0", "0.1", "1e+21", "1.5e-7", "-0.0", "NaN", "Infinity".
QString doubleToString(double number);

struct ValueHash {
    std::size_t operator()(const Value& value) const { return hashValue(value); }
};

// The element type a list was created for. It decides the list's type id when it is written.
enum class ElementType { any, byte, integer, floating, boolean, string };

// A list that remembers its element type. A typed list holds values of that kind, or null.
class List {
public:
    explicit List(ElementType elementType = ElementType::any, std::vector<Value> items = {});
    List(const List&) = default;
    List& operator=(const List&) = default;
    List(List&&) noexcept = default;
    List& operator=(List&&) noexcept = default;
    ~List();

    static ListRef make(ElementType elementType, std::initializer_list<Value> items = {});

    ElementType elementType() const { return elementType_; }
    const std::vector<Value>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    const Value& operator[](std::size_t index) const { return items_[index]; }

    void append(Value item);
    void set(std::size_t index, Value item);
    void reserve(std::size_t count) { items_.reserve(count); }

    // Whether `item` may be an element of a list created for `type`.
    static bool accepts(ElementType type, const Value& item);

private:
    friend struct NestedValues;

    ElementType elementType_;
    std::vector<Value> items_;
};

// The keys of a map, in order and distinct. Maps with the same keys in the same order (the
// records of one kind) can share one set; a map that adds a key to a shared set copies it first.
class MapKeys {
public:
    MapKeys() = default;
    MapKeys(const MapKeys& other);
    MapKeys& operator=(const MapKeys&) = delete;
    ~MapKeys();

    std::size_t size() const { return keys_.size(); }
    const Value& operator[](std::size_t index) const { return keys_[index]; }
    // The key's position, or -1.
    std::ptrdiff_t indexOf(const Value& key) const;
    // Appends a key the caller knows is not among the keys yet.
    void add(Value key);

    // Once a second map holds the keys, they are never changed again.
    bool shared() const { return shared_.load(std::memory_order_relaxed); }
    void markShared() const { shared_.store(true, std::memory_order_relaxed); }

private:
    friend struct NestedValues;

    std::vector<Value> keys_;
    // Built only once the keys outgrow a linear search; the stored records' keys stay lean.
    std::unique_ptr<std::unordered_map<Value, std::size_t, ValueHash>> index_;
    mutable std::atomic<bool> shared_{false};
};

// A map with keys and values of any kind that iterates in insertion order.
class Map {
public:
    using Entry = std::pair<Value, Value>;
    // An entry in place, as iterating shows it.
    using EntryView = std::pair<const Value&, const Value&>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = EntryView;
        using reference = EntryView;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        EntryView operator*() const { return {map_->keyAt(index_), map_->valueAt(index_)}; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        friend class Map;
        Iterator(const Map* map, std::size_t index) : map_(map), index_(index) {}

        const Map* map_ = nullptr;
        std::size_t index_ = 0;
    };

    Map() = default;
    // A map of `keys` (shared with the maps that hold them already) and `values` in their order.
    // REQUIRES: keys is not null and values.size() == keys->size().
    Map(std::shared_ptr<MapKeys> keys, std::vector<Value> values);
    Map(const Map& other);
    Map& operator=(const Map& other);
    Map(Map&&) noexcept = default;
    Map& operator=(Map&&) noexcept = default;
    ~Map();

    static MapRef make(std::initializer_list<Entry> entries = {});

    // Stores the value under the key; a key already present keeps its first place.
    void set(Value key, Value value);
    // Adds an entry whose key the caller knows is not in the map yet.
    void add(Value key, Value value);
    // The value stored under the key, or nullptr.
    const Value* find(const Value& key) const;
    bool contains(const Value& key) const { return find(key) != nullptr; }

    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    const Value& keyAt(std::size_t index) const { return (*keys_)[index]; }
    const Value& valueAt(std::size_t index) const { return values_[index]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }
    // A copy of the entries in order.
    std::vector<Entry> entries() const;
    // The map's keys, to share with a map of the same keys; null while the map is empty.
    const std::shared_ptr<MapKeys>& keys() const { return keys_; }
    void reserve(std::size_t count) { values_.reserve(count); }

private:
    friend struct NestedValues;

    // The keys, copied first if other maps share them.
    MapKeys& ownKeys();

    std::shared_ptr<MapKeys> keys_;
    std::vector<Value> values_;
};

template <class T>
bool Value::isInstanceOf() const {
    if constexpr (std::is_same_v<T, Value>) {
        return true;
    } else if constexpr (std::is_base_of_v<Object, T>) {
        const auto* object = std::get_if<ObjectRef>(&storage_);
        return object != nullptr && *object != nullptr &&
               dynamic_cast<const T*>(object->get()) != nullptr;
    } else {
        return std::visit(
            [](const auto& held) {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_class_v<T> && std::is_class_v<Held>) {
                    return std::is_base_of_v<T, Held>;
                } else {
                    return std::is_same_v<T, Held>;
                }
            },
            storage_);
    }
}

}  // namespace arvex
