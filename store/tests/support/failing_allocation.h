#pragma once

// The test binary's own operator new, which stands in front of the usual one and passes every
// allocation on to it: it can make a chosen allocation of the test's thread run out of memory,
// for tests of what a container does when memory runs out half-way, and it can add up what the
// test's thread asks for, for tests of what a value costs.

#include <cstddef>

namespace arvex::testing {

// While it lives, the allocation that follows the next `allocationsToPass` ones through
// operator new on this thread throws std::bad_alloc.
class FailingAllocation {
  public:
    explicit FailingAllocation(int allocationsToPass);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // Whether the chosen allocation has been asked for and failed.
    bool failed() const;
};

// While it lives, adds up the bytes that operator new hands out on this thread, whether they
// are freed again or not. One at a time on a thread.
class AllocatedBytes {
  public:
    AllocatedBytes();
    ~AllocatedBytes();
    AllocatedBytes(const AllocatedBytes&) = delete;
    AllocatedBytes& operator=(const AllocatedBytes&) = delete;

    std::size_t total() const;
};

}  // namespace arvex::testing
