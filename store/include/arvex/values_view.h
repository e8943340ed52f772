#pragma once

// A forward view of a box's values in key order. It reads the box's index each time it is
// iterated, never copies the values and allocates nothing. It stays valid while its box lives.

#include "arvex/value.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>

namespace arvex {

class Frame;
class Keystore;

class ValuesView : public std::ranges::view_interface<ValuesView> {
  public:
    // An iterator may be kept while the box changes, across an await: it stands on its key
    // and steps on to the next key that is in the box then. Once its key is gone, it shows the
    // value that it stood on.
    class Iterator {
      public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = const Value*;
        using reference = const Value&;

        Iterator() = default;

        const Value& operator*() const;
        const Value* operator->() const { return &**this; }
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        // Equal at the end, or on the same key of the same box.
        friend bool operator==(const Iterator& a, const Iterator& b);

      private:
        friend class ValuesView;
        Iterator(const Keystore* keystore, const void* node);

        // Stands on `node`, or at the end when it is null.
        void moveTo(const void* node);
        // The node of the key where the iterator stands, found again after nodes were removed;
        // null once the key is gone.
        const void* node() const;

        const Keystore* keystore_ = nullptr;
        // The frame of the key where the iterator stands, kept alive; null at the end.
        std::shared_ptr<const Frame> frame_;
        // A node of the index's ordered list, whose type the index keeps to itself. It is known
        // to be in the list while the list's count of removals equals `removals_`.
        mutable const void* node_ = nullptr;
        mutable std::uint64_t removals_ = 0;
    };

    explicit ValuesView(const Keystore& keystore) : keystore_(&keystore) {}

    Iterator begin() const;
    Iterator end() const { return Iterator(); }

  private:
    const Keystore* keystore_;
};

}  // namespace arvex
