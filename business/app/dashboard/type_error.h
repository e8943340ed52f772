#pragma once

#include <stdexcept>

namespace tavrel {

// A stored value of another shape than the one the app writes.
class TypeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tavrel
