#include "arvex/format_error.h"
#include "format/crc32.h"
#include "format/utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace arvex {
namespace {

std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values) {
    return std::vector<std::uint8_t>(values.begin(), values.end());
}

TEST(Crc32Check, MatchesTheCheckValueOfTheNineDigits) {
    const std::vector<std::uint8_t> digits{'x', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'y'};
    EXPECT_EQ(Crc32::compute(digits, 1, 9), 0xCBF43926u);
    EXPECT_EQ(Crc32::compute(digits, 0, 0), 0u);
}

TEST(Utf8, RoundTripsEveryPlane) {
    const QString text = QStringLiteral("a\u00e9\u65e5\U0001F600");
    ASSERT_EQ(utf8::encodedLength(text), 1u + 2 + 3 + 4);
    std::vector<std::uint8_t> bytes(utf8::encodedLength(text));
    utf8::encode(text, bytes.data());
    EXPECT_EQ(bytes, bytesOf({0x61, 0xC3, 0xA9, 0xE6, 0x97, 0xA5, 0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(utf8::decodeStrict(bytes), text);
}

TEST(Utf8, LoneSurrogateIsEncodedAsReplacementCharacter) {
    const QString lone(QChar(0xD800));
    std::vector<std::uint8_t> bytes(utf8::encodedLength(lone));
    utf8::encode(lone, bytes.data());
    EXPECT_EQ(bytes, bytesOf({0xEF, 0xBF, 0xBD}));
}

TEST(Utf8, DecodingRefusesMalformedBytes) {
    const std::vector<std::vector<std::uint8_t>> malformed{
        bytesOf({0xFF}),                    // never a UTF-8 byte
        bytesOf({0x80}),                    // continuation without a lead
        bytesOf({0xC0, 0xAF}),              // overlong "/"
        bytesOf({0xE0, 0x80, 0xAF}),        // overlong, three bytes
        bytesOf({0xED, 0xA0, 0x80}),        // an encoded surrogate
        bytesOf({0xF4, 0x90, 0x80, 0x80}),  // beyond U+10FFFF
        bytesOf({0xE2, 0x82}),              // cut short
        bytesOf({0x61, 0xC3, 0x28}),        // bad continuation
    };
    for (const auto& bytes : malformed) {
        EXPECT_THROW(utf8::decodeStrict(bytes), FormatError) << "first byte " << int(bytes[0]);
    }
}

}  // namespace
}  // namespace arvex
