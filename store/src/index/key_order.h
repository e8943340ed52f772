#pragma once

// The single order of box keys: every integer key before every string key, integers by their
// signed value, strings by UTF-16 code units with a prefix before its extensions.

#include "arvex/key.h"

namespace arvex {

// -1 when `a` comes before `b`, 0 when they are the same key, 1 when `a` comes after `b`.
int defaultKeyComparator(const Key& a, const Key& b);

// The key order as a function object, the default order of an IndexableSkipList.
struct KeyComparator {
    int operator()(const Key& a, const Key& b) const { return defaultKeyComparator(a, b); }
};

}  // namespace arvex
