#pragma once

// One more level of lists and maps for as long as it lives, counted in `depth`.

#include "format/box_format.h"

#include <cstddef>

namespace arvex {

class NestingLevel {
  public:
    explicit NestingLevel(std::size_t& depth) : depth_(depth) { ++depth_; }
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

    bool tooDeep() const { return depth_ > format::kMaxNestingDepth; }

  private:
    std::size_t& depth_;
};

}  // namespace arvex
