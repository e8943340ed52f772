#pragma once

// Readable gtest output for keys and change events: 7 is an integer key, "7" a string key.

#include "arvex/box_event.h"
#include "arvex/key.h"

#include <ostream>
#include <string>

namespace arvex {

inline std::string describe(const Key& key) {
    return key.isInt() ? std::to_string(key.asInt()) : '"' + key.asString().toStdString() + '"';
}

inline void PrintTo(const Key& key, std::ostream* out) {
    *out << describe(key);
}

inline void PrintTo(const BoxEvent& event, std::ostream* out) {
    *out << '(' << describe(event.key) << ", "
         << (event.value ? event.value->toString().toStdString() : std::string("none")) << ')';
}

}  // namespace arvex
