#pragma once

// A forward view of a box's values in key order. It reads the box's index each time it is
// iterated, never copies the values and allocates nothing. It stays valid while its box lives.

#include "arvex/value.h"

#include <cstddef>
#include <iterator>
#include <ranges>

namespace arvex {

class Keystore;

class ValuesView : public std::ranges::view_interface<ValuesView> {
  public:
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
        friend bool operator==(const Iterator&, const Iterator&) = default;

      private:
        friend class ValuesView;
        explicit Iterator(const void* node) : node_(node) {}

        // A node of the index's ordered list, whose type the index keeps to itself; null at
        // the end.
        const void* node_ = nullptr;
    };

    explicit ValuesView(const Keystore& keystore) : keystore_(&keystore) {}

    Iterator begin() const;
    Iterator end() const { return Iterator(); }

  private:
    const Keystore* keystore_;
};

}  // namespace arvex
