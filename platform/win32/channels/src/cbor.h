#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace desktop::win32::cbor {

// Writes the CBOR items that method calls use.
class Writer {
  public:
    Writer& null();
    Writer& text(std::string_view text);
    // Starts a map of `size` pairs; the caller then writes each key and its value.
    Writer& map(std::size_t size);

    const std::string& bytes() const { return bytes_; }

  private:
    void head(std::uint8_t major, std::uint64_t argument);

    std::string bytes_;
};

// Reads them back. Every read throws PlatformError "malformed-message" when the next item is
// not of the kind asked for, or the bytes end inside it.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool nextIsNull() const;
    void null();
    std::string text();
    std::size_t map();
    // A map whose values are texts or null (std::nullopt).
    std::map<std::string, std::optional<std::string>> flatMap();
    // Throws unless every byte has been read.
    void end() const;

  private:
    std::uint64_t head(std::uint8_t major);

    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace desktop::win32::cbor
