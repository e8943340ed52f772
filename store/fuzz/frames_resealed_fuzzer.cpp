// Box file images whose frames are mutated inside and sealed again, so that most inputs reach
// the decoder instead of stopping at the checksum.

#include "frames_check.h"
#include "resealing_mutator.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    return resealing::mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkFramesFromBytes(std::span(data, size));
    return 0;
}
