/*
 * Implements List, whose elements live in one variant. Byte, boolean, integer and floating lists
 * keep packed vectors of bytes, 64-bit integers or doubles, and any and string lists keep Value
 * objects. A packed vector cannot hold a null, so a packed list stores 0 in its place and marks
 * the index in nulls_, a flag per element that exists only while nullCount_ is nonzero. Every
 * insertion checks the item with accepts first. operator[] rebuilds a Value from the packed slot
 * or reports null from the flags, and the span accessors hand out the packed storage directly.
 */
#include "arvex/value/list.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace arvex {

namespace {

// The packed form of an element that the list accepts; 0 for a null.
template <class Packed>
Packed packedOf(const Value& item) {
    // A null is stored as a zero of the packed type; the nulls_ flag, not this value, marks it.
    if (item.isNull()) {
        return Packed{};
    }
    if constexpr (std::is_same_v<Packed, double>) {
        return item.asDouble();
    } else if constexpr (std::is_same_v<Packed, std::int64_t>) {
        return item.asInt();
    } else {
        // A byte list's elements lie within 0 to 255, which `accepts` checks.
        return item.holds<bool>() ? Packed{item.asBool()} : static_cast<Packed>(item.asInt());
    }
}

// Calls `change` with the packed elements, if the list keeps them packed.
template <class Elements, class Change>
void changePacked(Elements& elements, Change change) {
    std::visit(
        [&change](auto& packed) {
            // A Values list has no packed form, so change is not called for it; callers handle
            // that case beforehand.
            if constexpr (!std::is_same_v<std::decay_t<decltype(packed)>, std::vector<Value>>) {
                change(packed);
            }
        },
        elements);
}

}  // namespace

// Byte and boolean lists share the byte vector; the element type tells them apart when read.
List::Elements List::elementsFor(ElementType type) {
    switch (type) {
        case ElementType::byte:
        case ElementType::boolean:
            return Bytes();
        case ElementType::integer:
            return Integers();
        case ElementType::floating:
            return Doubles();
        case ElementType::any:
        case ElementType::string:
            break;
    }
    return Values();
}

List::List(ElementType elementType, std::vector<Value> items)
    : elementType_(elementType), elements_(elementsFor(elementType)) {
    // An any or string list takes the whole vector at once, after every item has been checked, so
    // a refused item throws before anything is kept.
    if (Values* const values = std::get_if<Values>(&elements_)) {
        for (const Value& item : items) {
            refuseForeign(item);
        }
        *values = std::move(items);
        return;
    }
    // Packed lists go through append, which packs each item and records whether it is null.
    reserve(items.size());
    for (const Value& item : items) {
        append(item);
    }
}

ListRef List::make(ElementType elementType, std::initializer_list<Value> items) {
    return std::make_shared<List>(elementType, std::vector<Value>(items));
}

// The of... builders install the vector directly, with no element null; only booleans are first
// brought to 0 or 1.
ListRef List::ofBytes(Bytes bytes) {
    auto list = std::make_shared<List>(ElementType::byte);
    list->elements_ = std::move(bytes);
    return list;
}

ListRef List::ofIntegers(Integers integers) {
    auto list = std::make_shared<List>(ElementType::integer);
    list->elements_ = std::move(integers);
    return list;
}

ListRef List::ofDoubles(Doubles doubles) {
    auto list = std::make_shared<List>(ElementType::floating);
    list->elements_ = std::move(doubles);
    return list;
}

ListRef List::ofBooleans(Bytes flags) {
    // Example: flags 0, 7, 1 become 0, 1, 1, so booleans() holds only 0 and 1.
    for (std::uint8_t& flag : flags) {
        flag = flag != 0 ? 1 : 0;
    }
    auto list = std::make_shared<List>(ElementType::boolean);
    list->elements_ = std::move(flags);
    return list;
}

std::size_t List::size() const {
    return std::visit([](const auto& elements) { return elements.size(); }, elements_);
}

Value List::operator[](std::size_t index) const {
    // nulls_ is consulted only while nullCount_ is nonzero, which is also when it exists; a Values
    // list never sets the flags and holds its nulls as null Values.
    if (nullCount_ != 0 && nulls_[index]) {
        return Value();
    }
    return std::visit(
        [this, index](const auto& elements) -> Value {
            if constexpr (std::is_same_v<std::decay_t<decltype(elements)>, Bytes>) {
                // A byte vector serves both types: booleans come back as bool, bytes as an
                // integer.
                if (elementType_ == ElementType::boolean) {
                    return elements[index] != 0;
                }
                return static_cast<std::int64_t>(elements[index]);
            } else {
                return elements[index];
            }
        },
        elements_);
}

bool List::holdsNull() const {
    // A Values list keeps no count of nulls, so it is scanned.
    if (const Values* const values = std::get_if<Values>(&elements_)) {
        return std::ranges::any_of(*values, &Value::isNull);
    }
    return nullCount_ != 0;
}

template <class Packed>
const Packed& List::packed(ElementType type) const {
    // Byte and boolean lists share the Bytes alternative, so the variant alone would let bytes()
    // read a boolean list; the element-type check refuses that with the exception std::get throws.
    if (elementType_ != type) {
        throw std::bad_variant_access();
    }
    return std::get<Packed>(elements_);
}

std::span<const std::uint8_t> List::bytes() const {
    return packed<Bytes>(ElementType::byte);
}

std::span<const std::int64_t> List::integers() const {
    return packed<Integers>(ElementType::integer);
}

std::span<const double> List::doubles() const {
    return packed<Doubles>(ElementType::floating);
}

std::span<const std::uint8_t> List::booleans() const {
    return packed<Bytes>(ElementType::boolean);
}

std::span<const Value> List::values() const {
    return std::get<Values>(elements_);
}

void List::refuseForeign(const Value& item) const {
    if (!accepts(elementType_, item)) {
        throw std::invalid_argument("List element does not match the list's element type");
    }
}

// Creates the flags on the first null. assign sizes them to the current size, which already counts
// an element that append has just pushed, and later appends extend them by one. When the count
// falls back to 0 the flags are dropped. Example: appending 5, null, 7 to an integer list turns
// the null into two flags with count 1, and the 7 then pushes a third flag.
void List::markNull(std::size_t index, bool null) {
    if (nullCount_ == 0) {
        if (!null) {
            return;
        }
        nulls_.assign(size(), false);
    } else if (index == nulls_.size()) {
        nulls_.push_back(false);
    }
    if (nulls_[index] == null) {
        return;
    }
    nulls_[index] = null;
    nullCount_ = null ? nullCount_ + 1 : nullCount_ - 1;
    if (nullCount_ == 0) {
        nulls_ = {};
    }
}

void List::append(Value item) {
    refuseForeign(item);
    if (Values* const values = std::get_if<Values>(&elements_)) {
        values->push_back(std::move(item));
        return;
    }
    changePacked(elements_, [&item](auto& packed) {
        packed.push_back(packedOf<typename std::decay_t<decltype(packed)>::value_type>(item));
    });
    try {
        // markNull may allocate; if it throws, the packed slot just pushed is popped, so the size
        // and the flags still agree.
        markNull(size() - 1, item.isNull());
    } catch (...) {
        changePacked(elements_, [](auto& packed) { packed.pop_back(); });
        throw;
    }
}

void List::set(std::size_t index, Value item) {
    refuseForeign(item);
    const std::size_t count = size();
    if (index >= count) {
        throw std::out_of_range("List index " + std::to_string(index) + " is beyond its " +
                                std::to_string(count) + " elements");
    }
    if (Values* const values = std::get_if<Values>(&elements_)) {
        (*values)[index] = std::move(item);
        return;
    }
    // The flag is set before the slot is overwritten: if markNull throws while creating the flags,
    // the element keeps its old value.
    markNull(index, item.isNull());
    changePacked(elements_, [&item, index](auto& packed) {
        packed[index] = packedOf<typename std::decay_t<decltype(packed)>::value_type>(item);
    });
}

void List::reserve(std::size_t count) {
    std::visit([count](auto& elements) { elements.reserve(count); }, elements_);
}

bool List::accepts(ElementType type, const Value& item) {
    // A null fits every type. A byte must also lie within 0 to 255, so 256 is refused, and an
    // integer is not accepted for a floating list.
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
    // Reached only for a value outside the enumeration.
    return false;
}

}  // namespace arvex
