#pragma once

#include "arvex/value.h"

namespace tavrel {

// A new map with the entries of a stored record, in their stored order, so that a change to it
// leaves the box's index alone. Null gives an empty map. Throws std::invalid_argument when the
// value is neither null nor a map, or when a key of the map is not a text.
arvex::MapRef copyTextKeyedMap(const arvex::Value& stored);

}  // namespace tavrel
