#pragma once

#include <stdexcept>

namespace tavrel {

// A stored value of another shape than the one the app writes.
class TypeError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace tavrel
