#include "format/utf8.h"

#include "arvex/format_error.h"

#include <bit>
#include <cstring>
#include <string>

namespace arvex::utf8 {

namespace {

static_assert(std::endian::native == std::endian::little,
              "blocks of code units and bytes are read in memory order");

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool isSurrogate(char16_t unit) {
    return (unit & 0xF800) == 0xD800;
}

// Whether the four code units from `units` are all ASCII.
bool asciiUnits(const char16_t* units) {
    std::uint64_t block;
    std::memcpy(&block, units, sizeof block);
    return (block & 0xFF80'FF80'FF80'FF80u) == 0;
}

std::uint64_t load64(const std::uint8_t* bytes) {
    std::uint64_t block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

// Whether the eight bytes from `bytes` are all ASCII.
bool asciiBytes(const std::uint8_t* bytes) {
    return (load64(bytes) & 0x8080'8080'8080'8080u) == 0;
}

// Lead and continuation bytes of two three-byte sequences in the low six bytes of a block:
// 1110xxxx 10xxxxxx 10xxxxxx, twice.
constexpr std::uint64_t kTwoThreeByteMask = 0x0000'C0C0'F0C0'C0F0u;
constexpr std::uint64_t kTwoThreeBytePattern = 0x0000'8080'E080'80E0u;

// The code point of the three-byte sequence in the low three bytes of `block`, whose lead and
// continuation bits have been checked.
char32_t threeByteCodePoint(std::uint64_t block) {
    return static_cast<char32_t>(((block & 0x0F) << 12) | ((block >> 2) & 0x0FC0) |
                                 ((block >> 16) & 0x3F));
}

// Whether a three-byte sequence's code point is one that it may encode: not overlong, not a
// surrogate.
bool threeByteCodePointAllowed(char32_t c) {
    return c >= 0x800 && (c & 0xF800) != 0xD800;
}

// The code point at `i`, advancing `i` past it; lone surrogates become U+FFFD.
char32_t nextCodePoint(QStringView text, qsizetype& i) {
    const char16_t unit = text[i++].unicode();
    if (isHighSurrogate(unit) && i < text.size() && isLowSurrogate(text[i].unicode())) {
        const char16_t low = text[i++].unicode();
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    }
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
        return kReplacement;
    }
    return unit;
}

[[noreturn]] void malformed(std::size_t position) {
    throw FormatError("Invalid UTF-8 byte at position " + std::to_string(position));
}

}  // namespace

Measure measure(QStringView text) {
    const char16_t* const units = text.utf16();
    const auto size = static_cast<std::size_t>(text.size());
    // Most texts, keys above all, are short and ASCII: one byte per unit.
    std::size_t ascii = 0;
    while (ascii < size && units[ascii] < 0x80) {
        ++ascii;
    }
    if (ascii == size) {
        return {size, false};
    }
    // Every unit as if it stood alone: 1, 2 or 3 bytes; a surrogate alone is U+FFFD, 3 bytes.
    std::size_t length = ascii;
    std::size_t surrogates = 0;
    for (std::size_t i = ascii; i < size; ++i) {
        const char16_t unit = units[i];
        length +=
            1 + static_cast<std::size_t>(unit >= 0x80) + static_cast<std::size_t>(unit >= 0x800);
        surrogates += static_cast<std::size_t>(isSurrogate(unit));
    }
    if (surrogates == 0) {
        return {length, false};
    }
    // A high surrogate followed by a low one is one code point of 4 bytes, not 3 + 3.
    std::size_t pairs = 0;
    for (std::size_t i = ascii; i + 1 < size; ++i) {
        if (isHighSurrogate(units[i]) && isLowSurrogate(units[i + 1])) {
            ++pairs;
            ++i;
        }
    }
    return {length - 2 * pairs, surrogates != 2 * pairs};
}

std::size_t encodedLength(QStringView text) {
    return measure(text).bytes;
}

Measure encode(QStringView text, std::uint8_t* out) {
    const char16_t* const units = text.utf16();
    const qsizetype size = text.size();
    std::uint8_t* const start = out;
    bool loneSurrogate = false;
    for (qsizetype i = 0; i < size;) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            for (; size - i >= 4 && asciiUnits(units + i); i += 4, out += 4) {
                for (int k = 0; k < 4; ++k) {
                    out[k] = static_cast<std::uint8_t>(units[i + k]);
                }
            }
            for (; i < size && units[i] < 0x80; ++i) {
                *out++ = static_cast<std::uint8_t>(units[i]);
            }
            continue;
        }
        // Runs of three-byte characters (most CJK text) need no pairing of surrogates.
        if (unit >= 0x800 && !isSurrogate(unit)) {
            for (; i < size && units[i] >= 0x800 && !isSurrogate(units[i]); ++i, out += 3) {
                const char16_t c = units[i];
                out[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
                out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
                out[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
            }
            continue;
        }
        const char32_t c = nextCodePoint(text, i);
        if (c < 0x800) {
            *out++ = static_cast<std::uint8_t>(0xC0 | (c >> 6));
            *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Past the run above, only U+FFFD in place of a lone surrogate lands here.
            loneSurrogate = true;
            *out++ = static_cast<std::uint8_t>(0xE0 | (c >> 12));
            *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<std::uint8_t>(0xF0 | (c >> 18));
            *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        }
    }
    return {static_cast<std::size_t>(out - start), loneSurrogate};
}

QString decodeStrict(std::span<const std::uint8_t> bytes) {
    // Sized exactly: a text of the index lives as long as its box, and three bytes of Japanese
    // are one code unit.
    QString text(static_cast<qsizetype>(decodedUnits(bytes)), Qt::Uninitialized);
    decodeStrictInto(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

// The number of UTF-16 code units that well-formed `bytes` decode to: one per byte that is not
// a continuation byte, and a second one for each four-byte sequence. Malformed bytes decode to
// no more units than this before the decoder refuses them.
std::size_t decodedUnits(std::span<const std::uint8_t> bytes) {
    std::size_t units = 0;
    for (const std::uint8_t byte : bytes) {
        units += static_cast<std::size_t>((byte & 0xC0) != 0x80) +
                 static_cast<std::size_t>(byte >= 0xF0);
    }
    return units;
}

void decodeStrictInto(std::span<const std::uint8_t> bytes, char16_t* out) {
    const std::uint8_t* const in = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = in[i];
        if (lead < 0x80) {
            for (; size - i >= 8 && asciiBytes(in + i); i += 8, out += 8) {
                for (int k = 0; k < 8; ++k) {
                    out[k] = in[i + k];
                }
            }
            for (; i < size && in[i] < 0x80; ++i) {
                *out++ = in[i];
            }
            continue;
        }
        // Most CJK text: two three-byte sequences at a time, their bit patterns tested as one
        // word and their code points together. Anything else, faults included, is left to the
        // sequence-by-sequence decoding below.
        if ((lead & 0xF0) == 0xE0 && size - i >= 8) {
            const std::size_t start = i;
            for (; size - i >= 8; i += 6, out += 2) {
                const std::uint64_t block = load64(in + i);
                if ((block & kTwoThreeByteMask) != kTwoThreeBytePattern) {
                    break;
                }
                const char32_t first = threeByteCodePoint(block);
                const char32_t second = threeByteCodePoint(block >> 24);
                if (!threeByteCodePointAllowed(first) || !threeByteCodePointAllowed(second)) {
                    break;
                }
                out[0] = static_cast<char16_t>(first);
                out[1] = static_cast<char16_t>(second);
            }
            if (i != start) {
                continue;
            }
        }
        // Lead byte: sequence length and the smallest code point it may encode (no overlongs).
        std::size_t count;
        char32_t c, minimum;
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 2, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 3, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 4, c = lead & 0x07, minimum = 0x10000;
        } else {
            malformed(i);
        }
        if (size - i < count) {
            malformed(i);
        }
        for (std::size_t k = 1; k < count; ++k) {
            const std::uint8_t continuation = in[i + k];
            if ((continuation & 0xC0) != 0x80) {
                malformed(i + k);
            }
            c = (c << 6) | (continuation & 0x3F);
        }
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            malformed(i);
        }
        if (c >= 0x10000) {
            *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(c);
        }
        i += count;
    }
}

}  // namespace arvex::utf8
