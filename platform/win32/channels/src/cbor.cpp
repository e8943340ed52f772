/*
 * Encodes and decodes the small part of CBOR that the channel's method calls and replies use:
 * null, text strings and maps. Writer appends each item to one growing byte string. Each item
 * begins with a head byte whose top three bits hold the major type, and whose low five bits either
 * hold the argument or say how many big-endian bytes follow. Reader walks a borrowed view of the
 * bytes with a single position. It checks each head against the kind the caller asks for and
 * throws through malformed() on any mismatch or truncation, so callers must read items in the
 * order they were written.
 */
#include "cbor.h"

#include "desktop/method_codec.h"

namespace desktop::win32::cbor {
namespace {

// The major type is shifted into the top three bits of the head byte: 3 << 5 gives 0x60 for a text
// and 5 << 5 gives 0xa0 for a map.
constexpr std::uint8_t majorText = 3;
constexpr std::uint8_t majorMap = 5;
constexpr std::uint8_t nullByte = 0xf6;

[[noreturn]] void malformed() {
    throw PlatformError("malformed-message", "The bytes are no message of the channel.");
}

}  // namespace

Writer& Writer::null() {
    bytes_.push_back(static_cast<char>(nullByte));
    return *this;
}

Writer& Writer::text(std::string_view text) {
    head(majorText, text.size());
    bytes_.append(text);
    return *this;
}

Writer& Writer::map(std::size_t size) {
    head(majorMap, size);
    return *this;
}

// Picks the shortest head. Arguments under 24 fit in the head byte itself. Otherwise additional
// info 24, 25, 26 or 27 announces 1, 2, 4 or 8 following bytes. For example, a 300-byte text gets
// 0x60 | 25 = 0x79, then 0x01 0x2c.
void Writer::head(std::uint8_t major, std::uint64_t argument) {
    const auto initial = static_cast<std::uint8_t>(major << 5);
    int width = 0;
    if (argument < 24) {
        bytes_.push_back(static_cast<char>(initial | argument));
        return;
    } else if (argument <= 0xff) {
        bytes_.push_back(static_cast<char>(initial | 24));
        width = 1;
    } else if (argument <= 0xffff) {
        bytes_.push_back(static_cast<char>(initial | 25));
        width = 2;
    } else if (argument <= 0xffffffff) {
        bytes_.push_back(static_cast<char>(initial | 26));
        width = 4;
    } else {
        bytes_.push_back(static_cast<char>(initial | 27));
        width = 8;
    }
    // Writes the argument most significant byte first. For width 2 the shift starts at 8, so 300
    // emits 0x01 and then 0x2c.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
        bytes_.push_back(static_cast<char>((argument >> shift) & 0xff));
    }
}

bool Reader::nextIsNull() const {
    return position_ < bytes_.size() && static_cast<std::uint8_t>(bytes_[position_]) == nullByte;
}

void Reader::null() {
    if (!nextIsNull()) {
        malformed();
    }
    ++position_;
}

std::string Reader::text() {
    const std::uint64_t size = head(majorText);
    // Compares the size with the bytes left instead of adding it to position_, so a huge declared
    // size cannot wrap around.
    if (size > bytes_.size() - position_) {
        malformed();
    }
    std::string result(bytes_.substr(position_, static_cast<std::size_t>(size)));
    position_ += static_cast<std::size_t>(size);
    return result;
}

std::size_t Reader::map() {
    const std::uint64_t size = head(majorMap);
    // Each pair takes two bytes at least: a size beyond that is a lie.
    if (size > (bytes_.size() - position_) / 2) {
        malformed();
    }
    return static_cast<std::size_t>(size);
}

std::map<std::string, std::optional<std::string>> Reader::flatMap() {
    std::map<std::string, std::optional<std::string>> result;
    // A repeated key keeps the later value, because operator[] overwrites it.
    for (std::size_t remaining = map(); remaining > 0; --remaining) {
        std::string key = text();
        // Each value is either null or a text; any other item makes text() throw.
        if (nextIsNull()) {
            null();
            result[std::move(key)] = std::nullopt;
        } else {
            result[std::move(key)] = text();
        }
    }
    return result;
}

// Lets callers reject trailing bytes after the last item they expect.
void Reader::end() const {
    if (position_ != bytes_.size()) {
        malformed();
    }
}

// Mirrors Writer::head. Info 24..27 becomes a width of 1, 2, 4 or 8 through 1 << (info - 24), and
// info 28..31 is rejected. The head byte is consumed before the type check, so a Reader should not
// be used again after it throws.
std::uint64_t Reader::head(std::uint8_t major) {
    if (position_ >= bytes_.size()) {
        malformed();
    }
    const auto initial = static_cast<std::uint8_t>(bytes_[position_++]);
    if (initial >> 5 != major) {
        malformed();
    }
    const std::uint8_t info = initial & 0x1f;
    if (info < 24) {
        return info;
    }
    if (info > 27) {
        malformed();
    }
    const std::size_t width = std::size_t{1} << (info - 24);
    if (width > bytes_.size() - position_) {
        malformed();
    }
    std::uint64_t argument = 0;
    for (std::size_t index = 0; index < width; ++index) {
        argument = (argument << 8) | static_cast<std::uint8_t>(bytes_[position_++]);
    }
    return argument;
}

}  // namespace desktop::win32::cbor
