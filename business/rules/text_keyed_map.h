#pragma once

#include "arvex/value.h"

#include <QString>

#include <vector>

namespace tavrel {

// A new map with the entries of a stored record, in their stored order, so that a change to it
// leaves the box's index alone. Null gives an empty map. Throws TypeError, its message starting
// with `what` (the record's name), when the value is neither null nor a map, or when a key of
// the map is not text.
arvex::MapRef copyTextKeyedMap(const arvex::Value& stored, const char* what);

// What a copy of the stored record would hold under each of `names`, by position: the stored
// value, or nullptr for a missing key. Checks and throws as copyTextKeyedMap does, without
// copying the record.
std::vector<const arvex::Value*> textKeyedFields(const arvex::Value& stored,
                                                 const std::vector<QString>& names,
                                                 const char* what);

}  // namespace tavrel
