#pragma once

// The numbers of the box file format, shared by its writer and its reader.
//
// A box file is frames back to back, no header. A frame is
//   u32 length | key | value (none in a tombstone) | u32 CRC-32 of everything before it
// with every number little-endian and every text UTF-8. Every byte and limit: docs/box-format.md.

#include <cstddef>
#include <cstdint>

namespace arvex::format {

// Key type bytes.
constexpr std::uint8_t kIntegerKey = 0;
constexpr std::uint8_t kStringKey = 1;

// Value type bytes. 13 to 255 belong to type adapters.
enum TypeId : std::uint8_t {
    kNull = 0,
    kInteger = 1,
    kDouble = 2,
    kBoolean = 3,
    kString = 4,
    kByteList = 5,
    kIntegerList = 6,
    kDoubleList = 7,
    kBooleanList = 8,
    kStringList = 9,
    kList = 10,
    kMap = 11,
    kArvexList = 12,
    kDateTimeWithoutTZ = 16,
    kBigInt = 17,
    kDateTime = 18,
};

constexpr std::int64_t kMaxIntegerKey = 0xFFFFFFFF;
constexpr std::size_t kMaxStringKeyBytes = 255;
constexpr std::size_t kMaxBigIntCharacters = 255;
constexpr std::int64_t kMaxU32 = 0xFFFFFFFF;

// Lists and maps nest at most this many levels, the outermost being level 1: far more than any
// stored record needs, and few enough that reading, writing and printing a value stay within
// any thread's stack.
constexpr std::size_t kMaxNestingDepth = 256;

// The length field and the checksum.
constexpr std::int64_t kFrameOverhead = 8;

// Stored date-times lie within ±100,000,000 days of the epoch.
constexpr std::int64_t kMaxDateTimeMilliseconds = 8'640'000'000'000'000;

}  // namespace arvex::format
