#pragma once

#include <string>

namespace probe {

// The COM apartment of the calling thread:
//   apartment <main-single-threaded|single-threaded|multi-threaded|neutral|none>
std::string apartmentLine();

}  // namespace probe
