#pragma once

// A frame whose whole value is one byte, integer, double or boolean list. A load reads such a
// frame's elements from the file straight into the list's own memory, so that a list of any
// length costs its bytes once, never a buffer of the frame's length beside them.

#include "arvex/type_registry.h"
#include "format/frame.h"
#include "format/stored_elements.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace arvex {

class PackedListFrame {
  public:
    // The most bytes in front of the elements: the length field, the longest key, the type
    // byte and the count.
    static constexpr std::size_t kMostHeadBytes = 4 + 2 + 255 + 1 + 4;

    // The frame at the start of `bytes`, with room made for its elements, when the bytes hold
    // its head and its value is a byte, integer, double or boolean list that fills the frame up
    // to its checksum; otherwise nothing, and the frame is one to read as any other. The caller
    // makes sure the frame's length lies within the file, so that a damaged length field makes
    // no room that the file cannot fill.
    static std::optional<PackedListFrame> begin(std::span<const std::uint8_t> bytes);

    // The frame's length field; the bytes in front of its elements, which `begin` took.
    std::uint32_t length() const { return length_; }
    std::size_t headBytes() const { return head_.size(); }
    // Where the elements go, as they lie in the file; then the checksum's 4 bytes follow them.
    std::span<std::uint8_t> elementBytes();

    // Once the elements are in place: the frame, carrying `offset`, or nullptr when
    // `checksum` is not that of the frame's bytes. Decoding failures inside a frame whose
    // checksum matches throw, as the reader's do.
    FrameRef finish(std::uint32_t checksum, std::int64_t offset, const TypeRegistry& registry);

  private:
    PackedListFrame(std::uint32_t length, std::vector<std::uint8_t> head, std::size_t keyBytes,
                    StoredElements elements);

    std::uint32_t length_;
    std::vector<std::uint8_t> head_;
    std::size_t keyBytes_;
    StoredElements elements_;
};

}  // namespace arvex
