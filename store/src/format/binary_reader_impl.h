#pragma once

// Decodes a box file image: frames, keys and values. The readable window ends at the image's
// end between frames, and at the start of the checksum while a frame is decoded, so nothing of
// a frame reaches into its checksum or into the next frame. The image is either the whole file
// or the part of it that a load holds in its buffer; between frames the load can move the
// reader onto the buffer refilled (moveTo).

#include "arvex/binary_io.h"
#include "arvex/key.h"
#include "arvex/type_registry.h"
#include "arvex/value.h"
#include "format/frame.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace arvex {

class BinaryReaderImpl final : public BinaryReader {
  public:
    // Reads `bytes` in place: they must outlive the reader, or the next moveTo. Returned values
    // never share them.
    BinaryReaderImpl(std::span<const std::uint8_t> bytes, const TypeRegistry& registry);

    // The bytes that the next frame needs in the window to be read whole: its length field
    // while the window holds less, then the length that the field gives. REQUIRES: between
    // frames.
    std::size_t nextFrameBytes() const;
    // Reads on in `bytes`, which hold the file from the read position on: a buffer refilled
    // between frames. What the reader kept of the earlier bytes is dropped. REQUIRES: between
    // frames.
    void moveTo(std::span<const std::uint8_t> bytes);
    // The frame at the read position, `frameBytes` long, was read by other means: the read
    // position moves behind it, and the window is empty until the next moveTo. REQUIRES:
    // between frames.
    void movePast(std::size_t frameBytes);

    // The frame that starts at the read position, carrying `frameOffset` as its offset, or
    // nullptr when that frame is unusable (short, impossible length, bad checksum). Decoding
    // failures inside a frame whose checksum matches are thrown.
    FrameRef readFrame(std::int64_t frameOffset);
    Key readKey();
    Value read() override;

    int readByte() override;
    std::uint32_t readUint32() override;
    bool readBool() override;
    double readDouble() override;
    // Towards zero; NaN and infinities throw std::domain_error, finite values beyond the
    // int64 range saturate.
    std::int64_t readInt() override;
    // The next `byteCount` bytes, not copied.
    std::span<const std::uint8_t> viewBytes(std::size_t byteCount);
    QString readString(std::optional<std::uint32_t> byteCount = std::nullopt) override;
    ListRef readByteList();
    ListRef readIntList();
    ListRef readDoubleList();
    ListRef readBoolList();
    ListRef readStringList();
    ListRef readList();
    // A key that comes again keeps its first place and takes the later value.
    MapRef readMap();
    // An object list naming a box of the global engine; the box is not looked at.
    ArvexListRef readArvexList();

    // The read position in the file.
    std::int64_t offset() const { return static_cast<std::int64_t>(start_ + offset_); }
    std::int64_t availableBytes() const { return static_cast<std::int64_t>(limit_ - offset_); }

  private:
    // Throws std::range_error unless the window holds `count` more bytes.
    void _requireBytes(std::size_t count) const;
    // Narrows the window to the next `count` bytes.
    void _limitAvailableBytes(std::size_t count);
    void _resetLimit() { limit_ = byteCount_; }

    std::uint32_t uint32At(std::size_t position) const;
    // The count of a list or map whose elements take at least `minimumElementBytes` each:
    // a count the window cannot hold fails before anything is allocated for it.
    std::uint32_t readCount(std::size_t minimumElementBytes);
    // The elements of a list of fixed-size elements, after their count.
    std::span<const std::uint8_t> viewElements(std::size_t elementBytes);
    // A byte, integer, double or boolean list, type id `typeId`: its count, then its elements.
    ListRef readStoredElements(std::uint8_t typeId);
    template <class ReadElement>
    ListRef readListOfValues(ElementType elementType, std::size_t elementBytes,
                             ReadElement readElement);

    // A text counted by a u32, as a value: shared when short, deferred when longer.
    Value readTextValue();
    // The text of well-formed UTF-8 `bytes`, its QString made when first read; malformed bytes
    // throw FormatError now.
    static Value deferredText(std::span<const std::uint8_t> bytes);
    // Short texts counted by a u32 (map keys, names, tones) come again in record after record:
    // each is decoded once per load and then shared by its copies, which allocate nothing.
    static constexpr std::size_t kSharedTextBytes = 16;
    struct SharedText {
        std::span<const std::uint8_t> bytes;  // in buffer_
        Value text;
    };
    const Value& sharedText(std::span<const std::uint8_t> bytes);

    // Maps at one depth mostly have the keys of the map read before them (records of one
    // kind). Those keys are kept with their bytes in the image; a map whose key bytes match
    // them shares them, and its keys are neither decoded nor checked for repeats.
    struct RecentMapKeys {
        std::shared_ptr<const MapKeys> keys;
        std::vector<std::span<const std::uint8_t>> bytes;  // in buffer_, one per key
    };
    static constexpr std::size_t kRecentMapKeysDepths = 4;
    // Whether the next bytes in the window are `bytes`.
    bool nextBytesAre(std::span<const std::uint8_t> bytes) const;

    std::span<const std::uint8_t> buffer_;
    // The file position of buffer_'s first byte.
    std::size_t start_ = 0;
    std::size_t byteCount_;
    const TypeRegistry& registry_;
    // 0 <= offset_ <= limit_ <= byteCount_.
    std::size_t limit_;
    std::size_t offset_ = 0;
    // Lists and maps being read around the read position.
    std::size_t nestingDepth_ = 0;
    std::array<SharedText, 256> sharedTexts_;
    std::array<RecentMapKeys, kRecentMapKeysDepths> recentMapKeys_;
};

}  // namespace arvex
