#pragma once

// CRC-32 of ISO-HDLC (IEEE 802.3): reflected polynomial 0xEDB88320, initial value and final
// XOR 0xFFFFFFFF. Every frame of a box file ends in it. libdeflate computes it, folding many
// bytes per step with carry-less multiplication where the processor has it.

#include <cstddef>
#include <cstdint>
#include <span>

namespace arvex {

class Crc32 {
  public:
    // The CRC-32 of the `length` bytes of `bytes` that begin at `offset`.
    static std::uint32_t compute(std::span<const std::uint8_t> bytes, std::size_t offset,
                                 std::size_t length);
    // The CRC-32 of the bytes whose CRC-32 is `crc` followed by `bytes`.
    static std::uint32_t extend(std::uint32_t crc, std::span<const std::uint8_t> bytes);
};

}  // namespace arvex
