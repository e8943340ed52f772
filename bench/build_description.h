#pragma once

// How the benchmark was built, for the header of its results: times of an unoptimised or
// sanitized build mean nothing.

#include <string>

namespace tavrel::bench {

inline std::string buildDescription() {
    std::string text = "GCC " __VERSION__;
#ifdef NDEBUG
    text += ", optimised";
#else
    text += ", NOT optimised";
#endif
#if defined(__SANITIZE_ADDRESS__)
    text += ", WITH sanitizers";
#endif
    return text;
}

}  // namespace tavrel::bench
