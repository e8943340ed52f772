#pragma once

// A forward view of a box's values in key order. It reads the box's index each time it is
// iterated, never copies the values and allocates nothing. It stays valid while its box lives.

#include "arvex/value.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <ranges>

namespace arvex {

class Frame;
class Keystore;
class ValueIterators;

class ValuesView : public std::ranges::view_interface<ValuesView> {
  public:
    // An iterator may be kept while the box changes, across an await: it stands on its key and
    // steps on to the next key that is in the box then. Once its key is gone, it shows the value
    // that it stood on. Once its box is gone, it equals end(). Dereferencing or stepping an
    // iterator that equals end() throws ArvexError: "Box has already been closed." when its box
    // is gone.
    class Iterator {
      public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = const Value*;
        using reference = const Value&;

        Iterator() = default;
        Iterator(const Iterator& other);
        Iterator& operator=(const Iterator& other);
        ~Iterator();

        const Value& operator*() const;
        const Value* operator->() const { return &**this; }
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.node_ == b.node_ && a.left_ == b.left_;
        }

      private:
        friend class ValuesView;
        friend class ValueIterators;
        Iterator(const Keystore* keystore, const void* node);

        // The box's index, which tells the iterator when its node goes; null at the end and once
        // the box is gone.
        const Keystore* keystore_ = nullptr;
        // A node of the index's ordered list, whose type the index keeps to itself; null at the
        // end and once the node has gone.
        const void* node_ = nullptr;
        // The frame of the node that went while the iterator stood on it.
        std::shared_ptr<const Frame> left_;
        // The other iterators of the same index.
        Iterator* previous_ = nullptr;
        Iterator* next_ = nullptr;
        // Whether the iterator stood in the box's values when the box went.
        bool boxGone_ = false;
    };

    explicit ValuesView(const Keystore& keystore) : keystore_(&keystore) {}

    Iterator begin() const;
    Iterator end() const { return Iterator(); }

  private:
    const Keystore* keystore_;
};

}  // namespace arvex
