// Any bytes as a box file image, mutated as plain bytes: mostly exercises the frame checks
// (length, checksum) and where reading gives up.

#include "frames_check.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkFramesFromBytes(std::span(data, size));
    return 0;
}
