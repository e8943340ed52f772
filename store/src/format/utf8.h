#pragma once

// UTF-8 at the edge of the box file. Text is encoded straight into the writer's buffer and
// decoded strictly: malformed bytes are an error, never replaced.

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <span>

namespace arvex::utf8 {

struct Measure {
    // The number of bytes `encode` writes for the text. A lone surrogate counts as U+FFFD.
    std::size_t bytes;
    // Whether the text holds a surrogate that is not half of a pair.
    bool loneSurrogate;
};
Measure measure(QStringView text);
std::size_t encodedLength(QStringView text);
// Writes the UTF-8 form of `text` to `out`, which has room for encodedLength(text) bytes (never
// more than 3 per code unit), and returns what `measure` would.
Measure encode(QStringView text, std::uint8_t* out);
// Decodes well-formed UTF-8; anything else throws FormatError.
QString decodeStrict(std::span<const std::uint8_t> bytes);
// The number of UTF-16 code units that well-formed `bytes` decode to; malformed bytes decode to
// no more before they are refused.
std::size_t decodedUnits(std::span<const std::uint8_t> bytes);
// decodeStrict into `out`, which has room for decodedUnits(bytes) code units.
void decodeStrictInto(std::span<const std::uint8_t> bytes, char16_t* out);

}  // namespace arvex::utf8
