#pragma once

// A forward view of a box's values in key order. It reads the box's index each time it is
// iterated, never copies the values and allocates nothing. It stays valid while its box lives.

#include "arvex/value.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <ranges>
#include <type_traits>

namespace arvex {

class ValuesView : public std::ranges::view_interface<ValuesView> {
    // Holds the index's range handle or one of its iterators: each is a pointer or two, and
    // trivially copyable, so the view and its iterators copy as plain bytes.
    struct alignas(void*) Slot {
        std::byte bytes[2 * sizeof(void*)];
    };

    // The walk over one kind of index range, with the range and the position kept in slots.
    struct Cursor {
        void (*begin)(const Slot& range, Slot& position);
        void (*end)(const Slot& range, Slot& position);
        void (*advance)(Slot& position);
        const Value& (*value)(const Slot& position);
        bool (*equal)(const Slot& a, const Slot& b);
    };

    template <class T>
    static void put(Slot& slot, T object) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Slot) &&
                      alignof(T) <= alignof(Slot));
        std::construct_at(reinterpret_cast<T*>(slot.bytes), std::move(object));
    }
    template <class T>
    static T& take(Slot& slot) {
        return *std::launder(reinterpret_cast<T*>(slot.bytes));
    }
    template <class T>
    static const T& take(const Slot& slot) {
        return *std::launder(reinterpret_cast<const T*>(slot.bytes));
    }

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

        const Value& operator*() const { return cursor_->value(position_); }
        const Value* operator->() const { return &cursor_->value(position_); }
        Iterator& operator++() {
            cursor_->advance(position_);
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.cursor_ == b.cursor_ &&
                   (a.cursor_ == nullptr || a.cursor_->equal(a.position_, b.position_));
        }

      private:
        friend class ValuesView;
        explicit Iterator(const Cursor* cursor) : cursor_(cursor) {}

        const Cursor* cursor_ = nullptr;
        Slot position_{};
    };

    // The values of `range`, each element mapped by a stateless, default-constructible
    // `Project` to a reference into the index. `range` and its iterators must be
    // trivially copyable handles of at most two pointers.
    template <std::ranges::forward_range Range, class Project>
    static ValuesView over(Range range, Project) {
        using Position = std::ranges::iterator_t<const Range>;
        static constexpr Cursor cursor{
            [](const Slot& range, Slot& position) {
                put(position, std::ranges::begin(take<Range>(range)));
            },
            [](const Slot& range, Slot& position) {
                put(position, std::ranges::end(take<Range>(range)));
            },
            [](Slot& position) { ++take<Position>(position); },
            [](const Slot& position) -> const Value& {
                return Project{}(*take<Position>(position));
            },
            [](const Slot& a, const Slot& b) { return take<Position>(a) == take<Position>(b); },
        };
        ValuesView view(&cursor);
        put(view.range_, std::move(range));
        return view;
    }

    Iterator begin() const {
        Iterator iterator(cursor_);
        cursor_->begin(range_, iterator.position_);
        return iterator;
    }
    Iterator end() const {
        Iterator iterator(cursor_);
        cursor_->end(range_, iterator.position_);
        return iterator;
    }

  private:
    explicit ValuesView(const Cursor* cursor) : cursor_(cursor) {}

    const Cursor* cursor_;
    Slot range_{};
};

}  // namespace arvex
