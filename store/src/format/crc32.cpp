#include "format/crc32.h"

#include <array>

namespace arvex {

namespace {

using Table = std::array<std::uint32_t, 256>;

// tables[0] is the CRC's own table: entry i is the remainder of the byte i. tables[k] advances
// tables[0]'s entries by k more zero bytes, so that eight bytes are folded in at once, with
// still one lookup per byte and the same result as folding them in one by one.
constexpr std::array<Table, 8> makeTables() {
    std::array<Table, 8> tables{};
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

constexpr std::array<Table, 8> kTables = makeTables();

}  // namespace

std::uint32_t Crc32::compute(std::span<const std::uint8_t> bytes, std::size_t offset,
                             std::size_t length) {
    const std::span<const std::uint8_t> range = bytes.subspan(offset, length);
    const std::uint8_t* byte = range.data();
    const std::uint8_t* const end = byte + range.size();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (; end - byte >= 8; byte += 8) {
        const std::uint32_t low =
            crc ^ (std::uint32_t{byte[0]} | std::uint32_t{byte[1]} << 8 |
                   std::uint32_t{byte[2]} << 16 | std::uint32_t{byte[3]} << 24);
        crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^
              kTables[5][(low >> 16) & 0xFF] ^ kTables[4][low >> 24] ^ kTables[3][byte[4]] ^
              kTables[2][byte[5]] ^ kTables[1][byte[6]] ^ kTables[0][byte[7]];
    }
    for (; byte != end; ++byte) {
        crc = kTables[0][(crc ^ *byte) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace arvex
