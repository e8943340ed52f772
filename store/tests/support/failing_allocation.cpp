#include "support/failing_allocation.h"

#include <dlfcn.h>

#include <cstddef>
#include <new>

namespace {

// Allocations still to pass before one fails; negative while none is chosen.
thread_local int allocationsToPass = -1;
thread_local bool allocationFailed = false;
// The bytes handed out since an AllocatedBytes began to add them up, while it lives.
thread_local bool addingUp = false;
thread_local std::size_t addedUp = 0;

}  // namespace

void* operator new(std::size_t bytes) {
    if (allocationsToPass == 0) {
        allocationsToPass = -1;
        allocationFailed = true;
        throw std::bad_alloc();
    }
    if (allocationsToPass > 0) {
        --allocationsToPass;
    }
    using OperatorNew = void* (*)(std::size_t);
    static const auto next = reinterpret_cast<OperatorNew>(::dlsym(RTLD_NEXT, "_Znwm"));
    void* const memory = next(bytes);
    if (addingUp) {
        addedUp += bytes;
    }
    return memory;
}

namespace arvex::testing {

FailingAllocation::FailingAllocation(int allocationsToPass) {
    ::allocationsToPass = allocationsToPass;
    allocationFailed = false;
}

FailingAllocation::~FailingAllocation() {
    ::allocationsToPass = -1;
}

bool FailingAllocation::failed() const {
    return allocationFailed;
}

AllocatedBytes::AllocatedBytes() {
    addedUp = 0;
    addingUp = true;
}

AllocatedBytes::~AllocatedBytes() {
    addingUp = false;
}

std::size_t AllocatedBytes::total() const {
    return addedUp;
}

}  // namespace arvex::testing
