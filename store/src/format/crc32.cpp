#include "format/crc32.h"

#include <array>

namespace arvex {

namespace {

using Table = std::array<std::uint32_t, 256>;

// tables[0] is the CRC's own table: entry i is the remainder of the byte i. tables[k] advances
// tables[0]'s entries by k more zero bytes, so that sixteen bytes are folded in at once, with
// still one lookup per byte and the same result as folding them in one by one.
constexpr std::size_t kBlockBytes = 16;

constexpr std::array<Table, kBlockBytes> makeTables() {
    std::array<Table, kBlockBytes> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t remainder = i;
        for (int bit = 0; bit < 8; ++bit) {
            remainder = (remainder & 1) ? (remainder >> 1) ^ 0xEDB88320u : remainder >> 1;
        }
        tables[0][i] = remainder;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t previous = tables[k - 1][i];
            tables[k][i] = tables[0][previous & 0xFF] ^ (previous >> 8);
        }
    }
    return tables;
}

constexpr std::array<Table, kBlockBytes> kTables = makeTables();

std::uint32_t littleEndianAt(const std::uint8_t* byte) {
    return std::uint32_t{byte[0]} | std::uint32_t{byte[1]} << 8 | std::uint32_t{byte[2]} << 16 |
           std::uint32_t{byte[3]} << 24;
}

}  // namespace

std::uint32_t Crc32::compute(std::span<const std::uint8_t> bytes, std::size_t offset,
                             std::size_t length) {
    const std::span<const std::uint8_t> range = bytes.subspan(offset, length);
    const std::uint8_t* byte = range.data();
    const std::uint8_t* const end = byte + range.size();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (; end - byte >= static_cast<std::ptrdiff_t>(kBlockBytes); byte += kBlockBytes) {
        const std::uint32_t first = crc ^ littleEndianAt(byte);
        const std::uint32_t second = littleEndianAt(byte + 4);
        const std::uint32_t third = littleEndianAt(byte + 8);
        const std::uint32_t fourth = littleEndianAt(byte + 12);
        crc = kTables[15][first & 0xFF] ^ kTables[14][(first >> 8) & 0xFF] ^
              kTables[13][(first >> 16) & 0xFF] ^ kTables[12][first >> 24] ^
              kTables[11][second & 0xFF] ^ kTables[10][(second >> 8) & 0xFF] ^
              kTables[9][(second >> 16) & 0xFF] ^ kTables[8][second >> 24] ^
              kTables[7][third & 0xFF] ^ kTables[6][(third >> 8) & 0xFF] ^
              kTables[5][(third >> 16) & 0xFF] ^ kTables[4][third >> 24] ^
              kTables[3][fourth & 0xFF] ^ kTables[2][(fourth >> 8) & 0xFF] ^
              kTables[1][(fourth >> 16) & 0xFF] ^ kTables[0][fourth >> 24];
    }
    for (; byte != end; ++byte) {
        crc = kTables[0][(crc ^ *byte) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace arvex
