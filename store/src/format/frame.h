#pragma once

// One entry of a box, in memory and in the box file. The index, the write job and compaction
// share a frame: the back end fills in `length` and `offset` once the frame is written.

#include "arvex/key.h"
#include "arvex/value.h"
#include "memory/record_memory.h"

#include <QString>

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace arvex {

class Frame {
  public:
    Frame(Key key, Value value, std::optional<std::int64_t> length = std::nullopt,
          std::int64_t offset = -1);
    // A tombstone: the key is deleted; it carries no value.
    static Frame tombstone(Key key, std::optional<std::int64_t> length = std::nullopt);

    const Key& key() const { return key_; }
    const Value& value() const { return value_; }
    bool deleted() const { return deleted_; }

    // The frame's total number of bytes in the box file; unset until written or read.
    std::optional<std::int64_t> length() const {
        return hasLength_ ? std::optional<std::int64_t>(length_) : std::nullopt;
    }
    // REQUIRES: 0 <= length <= 4294967295, as a frame's length field holds.
    void setLength(std::int64_t length) {
        assert(length >= 0 && length <= std::int64_t{0xFFFFFFFF});
        length_ = static_cast<std::uint32_t>(length);
        hasLength_ = true;
    }
    // Position of the frame's first byte in the box file; -1 until written or read.
    std::int64_t offset() const { return offset_; }
    void setOffset(std::int64_t offset) { offset_ = offset; }

    QString toString() const;
    std::size_t hash() const;

    // Key, value, length and the tombstone flag; the offset takes no part.
    friend bool operator==(const Frame& a, const Frame& b);

  private:
    Frame(Key key, Value value, bool deleted, std::optional<std::int64_t> length,
          std::int64_t offset);

    // 48 bytes: with its share count, a frame takes a block of 64 in record memory.
    Key key_;
    Value value_;
    std::int64_t offset_;
    std::uint32_t length_ = 0;
    bool hasLength_ = false;
    bool deleted_;
};

using FrameRef = std::shared_ptr<Frame>;

// A frame and its share count in one block of record memory.
template <class... Arguments>
FrameRef makeFrame(Arguments&&... arguments) {
    return std::allocate_shared<Frame>(RecordAllocator<Frame>(),
                                       std::forward<Arguments>(arguments)...);
}

// Called once for each frame of a walk.
using FrameVisitor = std::function<void(const FrameRef&)>;

}  // namespace arvex
