#pragma once

// The encoder of the box file. It turns the frames of one write batch into bytes in a single
// growable buffer, which the write job appends to the file with one write. A writer serves one
// batch and is dropped after it; it never touches a file.

#include "arvex/binary_io.h"
#include "arvex/key.h"
#include "arvex/type_registry.h"
#include "arvex/value.h"
#include "format/frame.h"
#include "format/nesting_level.h"
#include "format/utf8.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace arvex {

// Every operation appends at the write position and advances it. A key or value that the box
// file cannot hold, or that the reader would not give back as it is (beyond the rounding of
// integers, date-times and lone surrogates in text values), raises ArvexError; any failure
// leaves the batch partly encoded, so the writer must then be dropped.
class BinaryWriterImpl final : public BinaryWriter {
  public:
    // `registry` finds the adapters of values without a built-in type id; it must outlive the
    // writer.
    explicit BinaryWriterImpl(const TypeRegistry& registry);
    // The same, but the buffer's first 4096 bytes are `spare`'s memory, whatever it holds: a
    // caller that encodes batch after batch hands each writer the buffer of the one before.
    BinaryWriterImpl(const TypeRegistry& registry, std::vector<std::uint8_t> spare);

    // Appends length, key, value (none for a tombstone) and CRC-32. Returns the frame's total
    // length, which the caller stores as the frame's length.
    std::int64_t writeFrame(const Frame& frame);
    void writeKey(const Key& key);
    // The value's type byte, then its payload.
    void write(const Value& value) override;

    // Payloads only; `write` puts the type byte in front of them.
    void writeByte(std::int64_t byte) override {
        makeRoom(1);
        buffer_[offset_++] = static_cast<std::uint8_t>(byte);
    }
    void writeUint32(std::int64_t number) override {
        makeRoom(4);
        putUint32At(offset_, static_cast<std::uint32_t>(number));
        offset_ += 4;
    }
    void writeInt(std::int64_t number) override;
    void writeDouble(double number) override;
    void writeBool(bool flag) override;
    void writeString(const QString& text, bool writeByteCount = true) override;
    // REQUIRES for the typed lists: every element is of the list's element type (no null).
    void writeByteList(const List& list);
    void writeIntList(const List& list);
    void writeDoubleList(const List& list);
    void writeBoolList(const List& list);
    void writeStringList(const List& list);
    void writeList(const List& list);
    // Throws ArvexError for a text key with a lone surrogate, and for two keys that would be
    // read back as one, at any depth.
    void writeMap(const Map& map);
    // The count of the list's elements and its box name; the keys are not written. Throws
    // what the list's element lookup throws, and ArvexError for a box name of more than 255
    // characters or with a character code above 255.
    void writeArvexList(const ArvexListImpl& list);

    // The bytes written so far: a view into the buffer, valid until the next write.
    std::span<const std::uint8_t> toBytes() const;
    // The buffer's current length.
    std::size_t capacity() const { return buffer_.size(); }
    // The bytes written so far, to keep: a copy while the buffer never grew, so that it stays
    // for releaseBuffer; otherwise the grown buffer itself, cut to the bytes, and the writer
    // must not be used afterwards.
    std::vector<std::uint8_t> takeBytes();
    // Gives up the buffer for a later writer, when it never grew; else an empty one. The writer
    // must not be used afterwards.
    std::vector<std::uint8_t> releaseBuffer();

  private:
    // Grows the buffer unless `byteCount` more bytes fit.
    void makeRoom(std::size_t byteCount) {
        if (buffer_.size() - offset_ < byteCount) {
            _increaseBufferSize(byteCount);
        }
    }
    void _increaseBufferSize(std::size_t byteCount);
    // Picks the list's type id from its element type and writes it with the payload.
    void _writeList(const List& list);
    // A map's key as a value; refuses a text key with a lone surrogate.
    void writeMapKey(const Value& key);
    // Throws ArvexError when `level` lies beyond the deepest that the reader reads.
    static void refuseTooDeep(const NestingLevel& level);
    void writeWithAdapter(const Value& value);
    // A count or byte count as u32.
    void writeCount(std::size_t count);
    // The count of `bytes` as u32, then the bytes.
    void writeCountedBytes(std::span<const std::uint8_t> bytes);
    // The UTF-8 form of `text`, `byteCount` bytes, with no count in front.
    void writeUtf8(QStringView text, std::size_t byteCount);
    // The UTF-8 form of `text`, after its byte count as u32 when `counted`; returns its measure.
    utf8::Measure writeText(QStringView text, bool counted);
    // Store at the write position and advance it; room must have been made.
    void putRaw(const void* bytes, std::size_t byteCount) {
        // An empty list may have no memory to copy from, not even zero bytes.
        if (byteCount != 0) {
            std::memcpy(buffer_.data() + offset_, bytes, byteCount);
            offset_ += byteCount;
        }
    }
    void putDouble(double number) { putRaw(&number, sizeof number); }
    void putUint32At(std::size_t position, std::uint32_t number) {
        for (int i = 0; i < 4; ++i) {
            buffer_[position + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(number >> (8 * i));
        }
    }

    const TypeRegistry& registry_;
    std::vector<std::uint8_t> buffer_;
    std::size_t offset_ = 0;
    // Lists and maps being written around the write position.
    std::size_t nestingDepth_ = 0;
};

}  // namespace arvex
