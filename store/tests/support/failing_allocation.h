#pragma once

// Makes a chosen allocation of the test's thread run out of memory, for tests of what a container
// does when memory runs out half-way. The test binary's own operator new stands in front of the
// usual one and passes every allocation that is not chosen on to it.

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

}  // namespace arvex::testing
