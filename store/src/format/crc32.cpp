#include "format/crc32.h"

#include <libdeflate.h>

namespace arvex {

std::uint32_t Crc32::compute(std::span<const std::uint8_t> bytes, std::size_t offset,
                             std::size_t length) {
    // The library's CRC-32 is this one: it starts from 0xFFFFFFFF and ends with the final XOR
    // when it is handed 0 as the running value.
    return extend(0, bytes.subspan(offset, length));
}

std::uint32_t Crc32::extend(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    // Handed a finished CRC-32 as the running value, the library goes on from it.
    return libdeflate_crc32(crc, bytes.data(), bytes.size());
}

}  // namespace arvex
