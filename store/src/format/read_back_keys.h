#pragma once

// Map keys that the reader gives back as another value: an integer beyond the float64's exact
// range, a date-time with microseconds. Such a key could meet another key of its map once read
// back, and the map would lose an entry.

#include "arvex/value.h"

namespace arvex {

// Whether the reader gives `key` back as another value.
bool changesOnReading(const Value& key);

// Throws ArvexError, naming both keys, when two keys of `map` read back as one.
void refuseKeysThatReadBackAsOne(const Map& map);

}  // namespace arvex
