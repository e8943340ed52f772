#pragma once

// A list value: its elements and the element type it was created for.

#include "arvex/value/value.h"
#include "arvex/value/value_allocator.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ranges>
#include <span>
#include <variant>
#include <vector>

namespace arvex {

// The element type a list was created for. It decides the list's type id when it is written.
enum class ElementType { any, byte, integer, floating, boolean, string };

// A list that remembers its element type. A typed list holds values of that kind, or null.
// Byte and boolean lists keep 1 byte per element, integer and double lists 8: their elements
// become values only when asked for, one at a time. Text lists and general lists keep values.
class List {
  public:
    // The element at an index, as operator[] gives it.
    struct ElementAt {
        const List* list;
        Value operator()(std::size_t index) const { return (*list)[index]; }
    };
    // The elements as values, in index order, each made when it is reached.
    using Items =
        std::ranges::transform_view<std::ranges::iota_view<std::size_t, std::size_t>, ElementAt>;
    // Packed elements: bytes, and booleans as 1 or 0; integers; doubles.
    using Bytes = std::vector<std::uint8_t, ValueAllocator<std::uint8_t>>;
    using Integers = std::vector<std::int64_t, ValueAllocator<std::int64_t>>;
    using Doubles = std::vector<double, ValueAllocator<double>>;

    // Throws std::invalid_argument for an element that the element type does not accept.
    explicit List(ElementType elementType = ElementType::any, std::vector<Value> items = {});
    List(const List&) = default;
    List& operator=(const List&) = default;
    List(List&&) noexcept = default;
    List& operator=(List&&) noexcept = default;
    ~List();

    static ListRef make(ElementType elementType, std::initializer_list<Value> items = {});
    // Typed lists that take their packed elements as they are. A flag that is not 0 is true.
    static ListRef ofBytes(Bytes bytes);
    static ListRef ofIntegers(Integers integers);
    static ListRef ofDoubles(Doubles doubles);
    static ListRef ofBooleans(Bytes flags);

    ElementType elementType() const { return elementType_; }
    std::size_t size() const;
    // REQUIRES: index < size(). A copy: a packed element is a value only once asked for.
    Value operator[](std::size_t index) const;
    // A view of as many elements as the list holds now, valid while it lives.
    Items items() const { return Items(std::views::iota(std::size_t{0}, size()), ElementAt{this}); }
    // Whether an element is null; for a text or general list this looks at every element.
    bool holdsNull() const;

    // The packed elements, valid until the list changes; a null element is 0 (false) in them.
    // Each throws std::bad_variant_access unless the list was created for its element type:
    // bytes() for ElementType::byte, integers() for integer, doubles() for floating,
    // booleans() (each 1 or 0) for boolean.
    std::span<const std::uint8_t> bytes() const;
    std::span<const std::int64_t> integers() const;
    std::span<const double> doubles() const;
    std::span<const std::uint8_t> booleans() const;
    // The elements of a text or general list, valid until the list changes; throws
    // std::bad_variant_access for the packed kinds.
    std::span<const Value> values() const;

    // Both throw std::invalid_argument for an element that the element type does not accept,
    // and set throws std::out_of_range for an index beyond the last element.
    void append(Value item);
    void set(std::size_t index, Value item);
    void reserve(std::size_t count);

    // Whether `item` may be an element of a list created for `type`.
    static bool accepts(ElementType type, const Value& item);

  private:
    friend struct NestedValues;

    using Values = std::vector<Value>;
    using Elements = std::variant<Values, Bytes, Integers, Doubles>;

    static Elements elementsFor(ElementType type);
    // Throws std::invalid_argument unless the list accepts `item`.
    void refuseForeign(const Value& item) const;
    // The packed elements of a list created for `type`.
    template <class Packed>
    const Packed& packed(ElementType type) const;
    // Marks the packed element at `index` null or not; throws only before it changes anything.
    // REQUIRES: index < size().
    void markNull(std::size_t index, bool null);

    ElementType elementType_;
    Elements elements_;
    // A packed list keeps its nulls apart: one mark per element while one of them is null, else
    // none. A null's place in the packed elements holds 0.
    std::vector<bool> nulls_;
    std::size_t nullCount_ = 0;
};

}  // namespace arvex
