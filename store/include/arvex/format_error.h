#pragma once

#include <stdexcept>

namespace arvex {

// Stored bytes that do not form what they claim to be: malformed UTF-8, a big integer's
// notation that is not a number.
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace arvex
