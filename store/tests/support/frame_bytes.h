#pragma once

// Box file bytes laid out by hand for tests: numbers little-endian, each frame closed by the
// CRC-32 of its bytes.

#include "format/crc32.h"
#include "support/bytes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace arvex::testing {

inline Bytes bytesOf(std::initializer_list<int> values) {
    return Bytes(values.begin(), values.end());
}

inline Bytes u32(std::uint32_t number) {
    return bytesOf({static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                    static_cast<int>((number >> 16) & 0xFF), static_cast<int>(number >> 24)});
}

inline Bytes float64(double number) {
    static_assert(std::endian::native == std::endian::little);
    Bytes bytes(sizeof number);
    std::memcpy(bytes.data(), &number, sizeof number);
    return bytes;
}

inline Bytes utf8Bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline Bytes intKey(std::uint32_t key) {
    return bytesOf({0}) + u32(key);
}

inline Bytes stringKey(std::string_view key) {
    return bytesOf({1, static_cast<int>(key.size())}) + utf8Bytes(key);
}

// `body` followed by its CRC-32.
inline Bytes withChecksum(Bytes body) {
    const std::uint32_t checksum = Crc32::compute(body, 0, body.size());
    return body + u32(checksum);
}

// A frame whose length field counts exactly the key, the value bytes (none for a tombstone)
// and the checksum.
inline Bytes frame(const Bytes& key, const Bytes& value = {}) {
    const auto length = static_cast<std::uint32_t>(4 + key.size() + value.size() + 4);
    return withChecksum(u32(length) + key + value);
}

}  // namespace arvex::testing
