#pragma once

// The value type a box is opened for, fixed at compile time: `put` takes only its values, and
// a box is looked up only for that type. The boxes of this system take values of any kind.

#include "arvex/value.h"

#include <QString>

#include <cstdint>
#include <typeindex>

namespace arvex {

// The name a box's value type shows in messages; only these types can be a box's value type.
template <class E>
inline constexpr const char* boxValueTypeName = nullptr;
template <>
inline constexpr const char* boxValueTypeName<Value> = "dynamic";
template <>
inline constexpr const char* boxValueTypeName<std::int64_t> = "int";
template <>
inline constexpr const char* boxValueTypeName<double> = "double";
template <>
inline constexpr const char* boxValueTypeName<bool> = "bool";
template <>
inline constexpr const char* boxValueTypeName<QString> = "String";

struct BoxValueType {
    std::type_index type;
    const char* name;
    bool (*accepts)(const Value&);

    template <class E>
    static BoxValueType of() {
        static_assert(boxValueTypeName<E> != nullptr, "not a value type a box can hold");
        return {typeid(E), boxValueTypeName<E>,
                [](const Value& value) { return value.isInstanceOf<E>(); }};
    }
};

}  // namespace arvex
