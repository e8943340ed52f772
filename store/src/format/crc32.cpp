#include "format/crc32.h"

#include <libdeflate.h>

namespace arvex {

std::uint32_t Crc32::compute(std::span<const std::uint8_t> bytes, std::size_t offset,
                             std::size_t length) {
    const std::span<const std::uint8_t> range = bytes.subspan(offset, length);
    // The library's CRC-32 is this one: it starts from 0xFFFFFFFF and ends with the final XOR
    // when it is handed 0 as the running value.
    return libdeflate_crc32(0, range.data(), range.size());
}

}  // namespace arvex
