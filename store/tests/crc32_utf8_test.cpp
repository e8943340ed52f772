#include "arvex/format_error.h"
#include "format/crc32.h"
#include "format/utf8.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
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

// The CRC as defined, one bit at a time.
std::uint32_t bitwiseCrc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> patternBytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 167 + 13 + (i >> 11));
    }
    return bytes;
}

// The CRC folds in many bytes per step; every length and offset must give what the definition
// gives one bit at a time.
TEST(Crc32Check, EveryLengthAndOffsetMatchesTheBitwiseDefinition) {
    const std::vector<std::uint8_t> bytes = patternBytes(100);
    for (std::size_t offset = 0; offset < 4; ++offset) {
        for (std::size_t length = 0; offset + length <= bytes.size(); ++length) {
            ASSERT_EQ(Crc32::compute(bytes, offset, length),
                      bitwiseCrc32(std::span(bytes).subspan(offset, length)))
                << "offset " << offset << ", length " << length;
        }
    }
}

// Long runs take the wide folding steps, each with a head and a tail of single bytes around
// them; a frame can start at any byte of the image.
TEST(Crc32Check, LongRunsAtOddOffsetsMatchTheBitwiseDefinition) {
    const std::vector<std::uint8_t> bytes = patternBytes(70'000);
    const std::size_t lengths[] = {127, 128,  129,  255,  256,  257,
                                   396, 1023, 1024, 1025, 4099, 65'541};
    for (const std::size_t offset : {0u, 1u, 7u, 13u, 31u}) {
        for (const std::size_t length : lengths) {
            ASSERT_EQ(Crc32::compute(bytes, offset, length),
                      bitwiseCrc32(std::span(bytes).subspan(offset, length)))
                << "offset " << offset << ", length " << length;
        }
    }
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

// Runs of ASCII go four code units or eight bytes at a time. The cases put other text before,
// inside and right after such blocks, and runs of every length around the block sizes.
TEST(Utf8, TextAroundAsciiBlocksRoundTripsAndMatchesQt) {
    const QString pieces[] = {
        QStringLiteral("a"),
        QStringLiteral("abc"),
        QStringLiteral("abcd"),
        QStringLiteral("abcde"),
        QStringLiteral("abcdefg"),
        QStringLiteral("abcdefgh"),
        QStringLiteral("abcdefghi"),
        QStringLiteral("0123456789abcdef_"),
        QStringLiteral("\u00e9"),
        QStringLiteral("\u65e5\u672c\u8a9e"),
        QStringLiteral("\U0001F600"),
        QStringLiteral("\u007f\u0080"),
        QStringLiteral("\u07ff\u0800\uffff"),
    };
    for (const QString& first : pieces) {
        for (const QString& second : pieces) {
            const QString text = first + second + first;
            SCOPED_TRACE(text.toStdString());
            const QByteArray reference = text.toUtf8();
            ASSERT_EQ(utf8::encodedLength(text), static_cast<std::size_t>(reference.size()));
            std::vector<std::uint8_t> bytes(utf8::encodedLength(text));
            utf8::encode(text, bytes.data());
            EXPECT_EQ(bytes, std::vector<std::uint8_t>(reference.begin(), reference.end()));
            const QString decoded = utf8::decodeStrict(bytes);
            EXPECT_EQ(decoded, text);
            EXPECT_EQ(decoded.size(), text.size());
        }
    }
}

TEST(Utf8, LoneSurrogatesAmongOtherUnitsBecomeReplacementCharacters) {
    struct Case {
        QString text;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<std::uint8_t> replacement{0xEF, 0xBF, 0xBD};
    const auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    const std::vector<std::uint8_t> ascii{'a', 'b', 'c', 'd', 'e'};
    const std::vector<std::uint8_t> grin{0xF0, 0x9F, 0x98, 0x80};
    const std::vector<std::uint8_t> nichi{0xE6, 0x97, 0xA5};
    const Case cases[] = {
        {QStringLiteral("abcde") + QChar(0xDC00), join({ascii, replacement})},
        {QString(QChar(0xDBFF)) + QStringLiteral("abcde"), join({replacement, ascii})},
        // A high surrogate before a pair: the first stands alone, the next two make U+1F600.
        {QString(QChar(0xD83D)) + QStringLiteral("\U0001F600"), join({replacement, grin})},
        // Alone among three-byte characters, which are encoded as a run.
        {QStringLiteral("\u65e5") + QChar(0xDC00) + QStringLiteral("\u65e5"),
         join({nichi, replacement, nichi})},
        // A low surrogate first, then a high one at the end: both alone.
        {QString(QChar(0xDE00)) + QStringLiteral("abcde") + QChar(0xD83D),
         join({replacement, ascii, replacement})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        ASSERT_EQ(utf8::encodedLength(c.text), c.bytes.size());
        std::vector<std::uint8_t> bytes(c.bytes.size());
        const utf8::Measure encoded = utf8::encode(c.text, bytes.data());
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(encoded.bytes, c.bytes.size());
        EXPECT_TRUE(encoded.loneSurrogate);
    }
}

TEST(Utf8, MeasureAndEncodeFindSurrogatesThatAreNoHalfOfAPair) {
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const struct {
        QString text;
        bool loneSurrogate;
    } cases[] = {
        {QStringLiteral("plain ascii"), false},
        {QStringLiteral("\u00e9\u65e5"), false},
        {QStringLiteral("a\U0001F600b\U0001F600"), false},
        {QString(high), true},
        {QString(low), true},
        {QStringLiteral("ascii then ") + high, true},
        {QString(low) + high, true},
        {QString(high) + high + low, true},
        {QStringLiteral("\U0001F600") + low, true},
    };
    for (const auto& c : cases) {
        const utf8::Measure measure = utf8::measure(c.text);
        EXPECT_EQ(measure.loneSurrogate, c.loneSurrogate) << c.text.toStdString();
        EXPECT_EQ(measure.bytes, utf8::encodedLength(c.text));
        // Encoding finds the same as it goes.
        std::vector<std::uint8_t> bytes(measure.bytes);
        const utf8::Measure encoded = utf8::encode(c.text, bytes.data());
        EXPECT_EQ(encoded.loneSurrogate, c.loneSurrogate) << c.text.toStdString();
        EXPECT_EQ(encoded.bytes, measure.bytes);
    }
}

// Malformed bytes behind, inside or right after a block of eight ASCII bytes are refused too.
TEST(Utf8, DecodingRefusesMalformedBytesAfterAsciiRuns) {
    const std::vector<std::uint8_t> bad[] = {
        bytesOf({0xFF}),
        bytesOf({0x80}),
        bytesOf({0xE6, 0x97}),
        bytesOf({0xC0, 0xAF}),
        bytesOf({0xED, 0xA0, 0x80}),
        bytesOf({0xF0, 0x9F, 0x98}),
    };
    for (const std::size_t asciiBefore : {0u, 3u, 7u, 8u, 9u, 16u}) {
        for (const auto& malformed : bad) {
            std::vector<std::uint8_t> bytes(asciiBefore, 'x');
            bytes.insert(bytes.end(), malformed.begin(), malformed.end());
            // ASCII after the fault must not hide it.
            bytes.insert(bytes.end(), 8, 'y');
            EXPECT_THROW(utf8::decodeStrict(bytes), FormatError)
                << asciiBefore << " ASCII bytes, then " << int(malformed[0]);
        }
    }
}

// Runs of three-byte sequences go two at a time through eight-byte blocks. The cases start
// such runs at every offset of a block, end them on every byte of one, and put the edges of the
// three-byte range (U+0800, U+D7FF, U+E000, U+FFFF) first, last and alone.
TEST(Utf8, ThreeByteRunsAtEveryBlockOffsetDecodeAsQtDoes) {
    const QString runs[] = {
        QStringLiteral("\u65e5"),
        QStringLiteral("\u65e5\u672c"),
        QStringLiteral("\u58f2\u4e0a\u304c\u4f38\u3073"),
        QStringLiteral("\u0800\u58f2\u4e0a\ud7ff\ue000\u3001\uffff"),
        QStringLiteral("\uffff\u0800"),
    };
    const QString ends[] = {QString(), QStringLiteral("x"), QStringLiteral("\u00e9"),
                            QStringLiteral("\U0001F600"), QStringLiteral("\u3002")};
    for (int asciiBefore = 0; asciiBefore <= 8; ++asciiBefore) {
        for (const QString& run : runs) {
            for (const QString& end : ends) {
                const QString text = QString(asciiBefore, QLatin1Char('a')) + run + end + run;
                SCOPED_TRACE(text.toStdString());
                const QByteArray utf8 = text.toUtf8();
                const std::vector<std::uint8_t> bytes(utf8.begin(), utf8.end());
                const QString decoded = utf8::decodeStrict(bytes);
                EXPECT_EQ(decoded, text);
                EXPECT_EQ(decoded.size(), text.size());
            }
        }
    }
}

// A fault inside a run of three-byte sequences is refused at the byte where it shows, whichever
// block and pair it falls in: the text before it decodes and the text after it cannot hide it.
TEST(Utf8, FaultsInsideThreeByteRunsAreRefusedWhereTheyShow) {
    struct Fault {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t shownAt;  // within `bytes`
    };
    const Fault faults[] = {
        {"overlong", bytesOf({0xE0, 0x80, 0xAF}), 0},
        {"overlong just below U+0800", bytesOf({0xE0, 0x9F, 0xBF}), 0},
        {"surrogate", bytesOf({0xED, 0xA0, 0x80}), 0},
        {"last surrogate", bytesOf({0xED, 0xBF, 0xBF}), 0},
        {"ASCII as second byte", bytesOf({0xE6, 0x41, 0xA5}), 1},
        {"ASCII as third byte", bytesOf({0xE6, 0x97, 0x41}), 2},
        {"lead as third byte", bytesOf({0xE6, 0x97, 0xE6}), 2},
        {"continuation as lead", bytesOf({0x97, 0x97, 0xA5}), 0},
    };
    const std::vector<std::uint8_t> cjk{0xE6, 0x97, 0xA5};  // U+65E5
    for (const Fault& fault : faults) {
        for (std::size_t asciiBefore = 0; asciiBefore < 3; ++asciiBefore) {
            for (std::size_t cjkBefore = 0; cjkBefore < 5; ++cjkBefore) {
                std::vector<std::uint8_t> bytes(asciiBefore, 'x');
                for (std::size_t k = 0; k < cjkBefore; ++k) {
                    bytes.insert(bytes.end(), cjk.begin(), cjk.end());
                }
                const std::size_t shownAt = bytes.size() + fault.shownAt;
                bytes.insert(bytes.end(), fault.bytes.begin(), fault.bytes.end());
                for (int k = 0; k < 3; ++k) {
                    bytes.insert(bytes.end(), cjk.begin(), cjk.end());
                }
                SCOPED_TRACE(::testing::Message() << fault.name << " after " << asciiBefore
                                                  << " ASCII and " << cjkBefore << " CJK");
                try {
                    utf8::decodeStrict(bytes);
                    ADD_FAILURE() << "nothing was thrown";
                } catch (const FormatError& error) {
                    EXPECT_EQ(std::string(error.what()),
                              "Invalid UTF-8 byte at position " + std::to_string(shownAt));
                }
            }
        }
    }
}

}  // namespace
}  // namespace arvex
