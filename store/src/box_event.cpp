/*
 * Hashes an event by XOR of a type-wide hash, its key's hash and its value's hash when it has one.
 */
#include "arvex/box_event.h"

#include <typeinfo>

namespace arvex {

std::size_t BoxEvent::hash() const {
    static const std::size_t eventTypeHash = typeid(BoxEvent).hash_code();
    return eventTypeHash ^ hashKey(key) ^ (value ? hashValue(*value) : 0);
}

}  // namespace arvex
