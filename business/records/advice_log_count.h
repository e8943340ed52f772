#pragma once

#include <cstddef>

namespace tavrel {

// How many advice logs box "adviceLogs" holds. Throws the engine's error when the box is not
// open.
std::size_t adviceLogCount();

}  // namespace tavrel
