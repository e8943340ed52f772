#include "arvex/value.h"

#include <QHash>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace arvex {

namespace {

template <class Ref>
Value::Storage sharedOrNull(Ref ref) {
    if (ref == nullptr) {
        return std::monostate{};
    }
    return Value::Storage(std::move(ref));
}

std::size_t hashDouble(double number) {
    if (std::isnan(number)) {
        return 0x7ff8;
    }
    // -0.0 equals 0.0, so they must hash alike.
    return std::hash<double>{}(number == 0.0 ? 0.0 : number);
}

bool sameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Maps beyond this size index their keys in a hash table instead of scanning.
constexpr std::size_t kLinearSearchLimit = 16;

}  // namespace

Value::Value(ListRef list) : storage_(sharedOrNull(std::move(list))) {}
Value::Value(MapRef map) : storage_(sharedOrNull(std::move(map))) {}
Value::Value(ArvexListRef list) : storage_(sharedOrNull(std::move(list))) {}
Value::Value(ObjectRef object) : storage_(sharedOrNull(std::move(object))) {}

std::type_index Value::runtimeType() const {
    if (const auto* object = std::get_if<ObjectRef>(&storage_)) {
        return typeid(**object);
    }
    return std::visit([](const auto& held) -> std::type_index { return typeid(held); }, storage_);
}

bool operator==(const Value& a, const Value& b) {
    if (a.storage_.index() != b.storage_.index()) {
        return false;
    }
    return std::visit(
        [&b](const auto& left) {
            using Held = std::decay_t<decltype(left)>;
            const auto& right = std::get<Held>(b.storage_);
            if constexpr (std::is_same_v<Held, double>) {
                return sameDouble(left, right);
            } else if constexpr (std::is_same_v<Held, std::monostate>) {
                return true;
            } else {
                // Shared pointers compare by identity, scalars by value.
                return left == right;
            }
        },
        a.storage_);
}

std::size_t hashValue(const Value& value) {
    const std::size_t kind = value.storage().index() * 0x9e3779b97f4a7c15ull;
    return kind ^ std::visit(
                      [](const auto& held) -> std::size_t {
                          using Held = std::decay_t<decltype(held)>;
                          if constexpr (std::is_same_v<Held, std::monostate>) {
                              return 0;
                          } else if constexpr (std::is_same_v<Held, double>) {
                              return hashDouble(held);
                          } else if constexpr (std::is_same_v<Held, QString>) {
                              return qHash(held);
                          } else if constexpr (std::is_base_of_v<DateTime, Held>) {
                              return std::hash<std::int64_t>{}(held.microsecondsSinceEpoch) ^
                                     (held.isUtc ? 1u : 0u);
                          } else if constexpr (std::is_same_v<Held, BigInt>) {
                              return std::hash<std::string>{}(held.get_str(16));
                          } else {
                              return std::hash<Held>{}(held);
                          }
                      },
                      value.storage());
}

List::List(ElementType elementType, std::vector<Value> items)
    : elementType_(elementType), items_(std::move(items)) {
    for (const Value& item : items_) {
        if (!accepts(elementType_, item)) {
            throw std::invalid_argument("List element does not match the list's element type");
        }
    }
}

ListRef List::make(ElementType elementType, std::initializer_list<Value> items) {
    return std::make_shared<List>(elementType, std::vector<Value>(items));
}

bool List::accepts(ElementType type, const Value& item) {
    if (item.isNull()) {
        return true;
    }
    switch (type) {
        case ElementType::any:
            return true;
        case ElementType::byte:
            return item.holds<std::int64_t>() && item.asInt() >= 0 && item.asInt() <= 255;
        case ElementType::integer:
            return item.holds<std::int64_t>();
        case ElementType::floating:
            return item.holds<double>();
        case ElementType::boolean:
            return item.holds<bool>();
        case ElementType::string:
            return item.holds<QString>();
    }
    return false;
}

void List::append(Value item) {
    if (!accepts(elementType_, item)) {
        throw std::invalid_argument("List element does not match the list's element type");
    }
    items_.push_back(std::move(item));
}

void List::set(std::size_t index, Value item) {
    if (!accepts(elementType_, item)) {
        throw std::invalid_argument("List element does not match the list's element type");
    }
    items_.at(index) = std::move(item);
}

Map::Map(const Map& other) : entries_(other.entries_) {
    if (other.index_) {
        index_ = std::make_unique<std::unordered_map<Value, std::size_t, ValueHash>>(*other.index_);
    }
}

Map& Map::operator=(const Map& other) {
    if (this != &other) {
        Map copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MapRef Map::make(std::initializer_list<Entry> entries) {
    auto map = std::make_shared<Map>();
    map->reserve(entries.size());
    for (const Entry& entry : entries) {
        map->set(entry.first, entry.second);
    }
    return map;
}

std::ptrdiff_t Map::indexOf(const Value& key) const {
    if (index_) {
        const auto found = index_->find(key);
        return found == index_->end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

void Map::set(Value key, Value value) {
    const std::ptrdiff_t existing = indexOf(key);
    if (existing >= 0) {
        entries_[static_cast<std::size_t>(existing)].second = std::move(value);
        return;
    }
    add(std::move(key), std::move(value));
}

void Map::add(Value key, Value value) {
    if (index_) {
        index_->emplace(key, entries_.size());
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (!index_ && entries_.size() > kLinearSearchLimit) {
        index_ = std::make_unique<std::unordered_map<Value, std::size_t, ValueHash>>();
        index_->reserve(entries_.size() * 2);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            index_->emplace(entries_[i].first, i);
        }
    }
}

const Value* Map::find(const Value& key) const {
    const std::ptrdiff_t position = indexOf(key);
    return position < 0 ? nullptr : &entries_[static_cast<std::size_t>(position)].second;
}

}  // namespace arvex
