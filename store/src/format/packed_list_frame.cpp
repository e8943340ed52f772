/*
 * Reads a frame whose value is a byte, integer, double or boolean list, in two steps. begin checks
 * the head and keeps a copy of it; the head is the length field, key, type byte and element count.
 * The caller then reads the elements straight into elementBytes(), and passes the trailing
 * checksum to finish. finish checks the CRC over the head and then the elements, decodes the key,
 * and builds a frame that holds the list. An empty result from either step leaves the frame to the
 * usual reader.
 */
#include "format/packed_list_frame.h"

#include "format/binary_reader_impl.h"
#include "format/box_format.h"
#include "format/crc32.h"

#include <cstring>
#include <utility>

namespace arvex {

namespace {

constexpr std::size_t kLengthFieldBytes = sizeof(std::uint32_t);
constexpr std::size_t kCountBytes = sizeof(std::uint32_t);
constexpr std::size_t kChecksumBytes = sizeof(std::uint32_t);

// memcpy reads the number from any position, whatever its alignment.
std::uint32_t uint32At(std::span<const std::uint8_t> bytes, std::size_t position) {
    std::uint32_t number;
    std::memcpy(&number, bytes.data() + position, sizeof(number));
    return number;
}

// The bytes of the key that starts at `position`, or nothing when `bytes` end first or its
// type byte is none of the two: the reader then gives that frame its usual verdict.
std::optional<std::size_t> keyBytesAt(std::span<const std::uint8_t> bytes, std::size_t position) {
    if (position >= bytes.size()) {
        return std::nullopt;
    }
    switch (bytes[position]) {
        case format::kIntegerKey:
            // An integer key is its type byte followed by a u32.
            return 1 + sizeof(std::uint32_t);
        case format::kStringKey:
            if (position + 1 >= bytes.size()) {
                return std::nullopt;
            }
            // A string key is its type byte, a length byte, and that many bytes; a length byte of
            // 5 gives 7 key bytes.
            return 2 + static_cast<std::size_t>(bytes[position + 1]);
        default:
            return std::nullopt;
    }
}

}  // namespace

PackedListFrame::PackedListFrame(std::uint32_t length, std::vector<std::uint8_t> head,
                                 std::size_t keyBytes, StoredElements elements)
    : length_(length),
      head_(std::move(head)),
      keyBytes_(keyBytes),
      elements_(std::move(elements)) {}

std::optional<PackedListFrame> PackedListFrame::begin(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kLengthFieldBytes) {
        return std::nullopt;
    }
    const std::uint32_t length = uint32At(bytes, 0);
    const std::optional<std::size_t> keyBytes = keyBytesAt(bytes, kLengthFieldBytes);
    if (!keyBytes) {
        return std::nullopt;
    }
    // With an integer key, keyBytes is 5, the type byte sits at 9, and the head is 14 bytes.
    const std::size_t typeAt = kLengthFieldBytes + *keyBytes;
    const std::size_t headBytes = typeAt + 1 + kCountBytes;
    if (headBytes > bytes.size()) {
        return std::nullopt;
    }
    const std::uint8_t typeId = bytes[typeAt];
    // Only type ids 5 to 8 are taken here, the range from kByteList to kBooleanList.
    if (typeId < format::kByteList || typeId > format::kBooleanList) {
        return std::nullopt;
    }
    const std::uint32_t count = uint32At(bytes, typeAt + 1);
    // The sum is done in 64 bits so that count times element width cannot wrap. With a head of 14
    // bytes, a count of 100 and a width w, the length field must equal 14 + 100w + 4.
    const std::uint64_t frameBytes =
        headBytes + std::uint64_t{count} * StoredElements::elementBytes(typeId) + kChecksumBytes;
    if (frameBytes != length) {
        return std::nullopt;
    }
    // The head is copied because the caller's bytes need not outlive this call, and finish still
    // needs the head for the CRC and the key.
    return PackedListFrame(length, {bytes.begin(), bytes.begin() + headBytes}, *keyBytes,
                           StoredElements(typeId, count));
}

std::span<std::uint8_t> PackedListFrame::elementBytes() {
    return elements_.bytes();
}

FrameRef PackedListFrame::finish(std::uint32_t checksum, std::int64_t offset,
                                 const TypeRegistry& registry) {
    // Extending the head's CRC over the elements gives the CRC of the head and elements as one run
    // of bytes, without joining them first.
    if (Crc32::extend(Crc32::compute(head_, 0, head_.size()), elements_.bytes()) != checksum) {
        return nullptr;
    }
    const std::span<const std::uint8_t> keyBytes =
        std::span(head_).subspan(kLengthFieldBytes, keyBytes_);
    BinaryReaderImpl keyReader(keyBytes, registry);
    Key key = keyReader.readKey();
    // elements_ is moved out here, so finish is called only once.
    FrameRef frame = makeFrame(std::move(key), Value(std::move(elements_).takeList()), length_);
    frame->setOffset(offset);
    return frame;
}

}  // namespace arvex
