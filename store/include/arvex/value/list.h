#pragma once

// A list value: its elements and the element type it was created for.

#include "arvex/value/value.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace arvex {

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

}  // namespace arvex
