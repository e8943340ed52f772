#pragma once

// A map value, and the set of keys that the maps of one kind of record share.

#include "arvex/value/value.h"
#include "arvex/value/value_allocator.h"

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace arvex {

// The keys of a map, in order and distinct. Maps with the same keys in the same order (the
// records of one kind) can share one set. Only a map makes and changes keys: it changes them
// while it alone holds them, and copies them first once they are shared.
class MapKeys {
    // Names nothing outside: keys are made by maps alone.
    class Maker {
        Maker() = default;
        friend class Map;
    };

  public:
    explicit MapKeys(Maker) {}
    MapKeys(Maker, const MapKeys& other);
    MapKeys(const MapKeys&) = delete;
    MapKeys& operator=(const MapKeys&) = delete;
    ~MapKeys();

    std::size_t size() const { return keys_.size(); }
    const Value& operator[](std::size_t index) const { return keys_[index]; }
    // The key's position, or -1.
    std::ptrdiff_t indexOf(const Value& key) const;

  private:
    friend class Map;
    friend struct NestedValues;

    // Appends a key the caller knows is not among the keys yet.
    void add(Value key);

    // Once a second map holds the keys, or they were handed out, they never change again.
    bool shared() const { return shared_.load(std::memory_order_relaxed); }
    void markShared() const {
        if (!shared()) {
            shared_.store(true, std::memory_order_relaxed);
        }
    }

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

    // In record memory, as the entries of the maps that a box decodes are.
    using Values = std::vector<Value, ValueAllocator<Value>>;

    Map() = default;
    // A map of `keys`, shared with the maps that hold them already, and `values` in their
    // order. Throws std::invalid_argument unless there is one value per key; null keys are
    // those of an empty map.
    Map(std::shared_ptr<const MapKeys> keys, Values values);
    Map(const Map& other);
    Map& operator=(const Map& other);
    Map(Map&&) noexcept = default;
    Map& operator=(Map&&) noexcept = default;
    ~Map();

    // Maps made here live in record memory.
    static MapRef make(std::initializer_list<Entry> entries = {});
    static MapRef make(std::shared_ptr<const MapKeys> keys, Values values);

    // Stores the value under the key; a key already present keeps its first place.
    void set(Value key, Value value);
    // Adds an entry whose key is not in the map yet. A key that the map holds already is
    // refused with std::invalid_argument, and the map stays as it was: a map holds each key
    // once, as a box gives it back.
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
    // The map's keys, to share with a map of the same keys; null while the map is empty. Keys
    // handed out never change: the map copies them before it adds a key.
    const std::shared_ptr<const MapKeys>& keys() const {
        if (keys_ != nullptr) {
            keys_->markShared();
        }
        return keys_;
    }
    void reserve(std::size_t count) { values_.reserve(count); }

  private:
    friend struct NestedValues;
    // Adds the keys that it has proven new without looking them up.
    friend class BinaryReaderImpl;

    // Adds an entry whose key is known not to be in the map yet, without looking for it.
    void addNew(Value key, Value value);
    // The keys, copied first if other maps share them.
    MapKeys& ownKeys();

    // Every MapKeys is made by a map and not const; a map changes only keys that it made and
    // never shared.
    std::shared_ptr<const MapKeys> keys_;
    Values values_;
};

}  // namespace arvex
