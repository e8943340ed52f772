#pragma once

#include "arvex/key.h"
#include "arvex/value.h"

#include <optional>

namespace arvex {

// A change of a box's index: the key and its new value, or no value for a removal.
struct BoxEvent {
    Key key;
    std::optional<Value> value;

    friend bool operator==(const BoxEvent&, const BoxEvent&) = default;
    std::size_t hash() const;
};

}  // namespace arvex
