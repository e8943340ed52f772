#include "format/packed_list_frame.h"

#include "format/binary_reader_impl.h"
#include "format/box_format.h"

#include <libdeflate.h>

#include <cstring>
#include <utility>

namespace arvex {

namespace {

constexpr std::size_t kLengthFieldBytes = sizeof(std::uint32_t);
constexpr std::size_t kCountBytes = sizeof(std::uint32_t);
constexpr std::size_t kChecksumBytes = sizeof(std::uint32_t);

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
            return 1 + sizeof(std::uint32_t);
        case format::kStringKey:
            if (position + 1 >= bytes.size()) {
                return std::nullopt;
            }
            return 2 + static_cast<std::size_t>(bytes[position + 1]);
        default:
            return std::nullopt;
    }
}

std::size_t elementBytesOf(std::uint8_t typeId) {
    return typeId == format::kIntegerList || typeId == format::kDoubleList ? sizeof(double) : 1;
}

}  // namespace

PackedListFrame::PackedListFrame(std::uint32_t length, std::vector<std::uint8_t> head,
                                 std::size_t keyBytes, std::uint8_t typeId, Elements elements)
    : length_(length),
      head_(std::move(head)),
      keyBytes_(keyBytes),
      typeId_(typeId),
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
    const std::size_t typeAt = kLengthFieldBytes + *keyBytes;
    const std::size_t headBytes = typeAt + 1 + kCountBytes;
    if (headBytes > bytes.size()) {
        return std::nullopt;
    }
    const std::uint8_t typeId = bytes[typeAt];
    if (typeId < format::kByteList || typeId > format::kBooleanList) {
        return std::nullopt;
    }
    const std::uint32_t count = uint32At(bytes, typeAt + 1);
    const std::uint64_t frameBytes =
        headBytes + std::uint64_t{count} * elementBytesOf(typeId) + kChecksumBytes;
    if (frameBytes != length) {
        return std::nullopt;
    }
    Elements elements;
    switch (typeId) {
        case format::kIntegerList:
            elements = List::Integers(count);
            break;
        case format::kDoubleList:
            elements = List::Doubles(count);
            break;
        default:
            elements = List::Bytes(count);
            break;
    }
    return PackedListFrame(length, {bytes.begin(), bytes.begin() + headBytes}, *keyBytes, typeId,
                           std::move(elements));
}

std::span<std::uint8_t> PackedListFrame::elementBytes() {
    return std::visit(
        [](auto& elements) {
            return std::span(reinterpret_cast<std::uint8_t*>(elements.data()),
                             elements.size() * sizeof(elements[0]));
        },
        elements_);
}

FrameRef PackedListFrame::finish(std::uint32_t checksum, std::int64_t offset,
                                 const TypeRegistry& registry) {
    // The library's CRC-32 goes on from the running value of the bytes before.
    const std::span<std::uint8_t> elements = elementBytes();
    const std::uint32_t computed = libdeflate_crc32(libdeflate_crc32(0, head_.data(), head_.size()),
                                                    elements.data(), elements.size());
    if (computed != checksum) {
        return nullptr;
    }
    const std::span<const std::uint8_t> keyBytes =
        std::span(head_).subspan(kLengthFieldBytes, keyBytes_);
    BinaryReaderImpl keyReader(keyBytes, registry);
    Key key = keyReader.readKey();
    ListRef list;
    switch (typeId_) {
        case format::kByteList:
            list = List::ofBytes(std::get<List::Bytes>(std::move(elements_)));
            break;
        case format::kBooleanList:
            list = List::ofBooleans(std::get<List::Bytes>(std::move(elements_)));
            break;
        case format::kDoubleList:
            list = List::ofDoubles(std::get<List::Doubles>(std::move(elements_)));
            break;
        default: {
            // The elements came as float64s: each becomes its integer where it lies.
            List::Integers integers = std::get<List::Integers>(std::move(elements_));
            for (std::int64_t& element : integers) {
                double stored;
                std::memcpy(&stored, &element, sizeof(stored));
                element = BinaryReaderImpl::integerOfStored(stored);
            }
            list = List::ofIntegers(std::move(integers));
            break;
        }
    }
    FrameRef frame = makeFrame(std::move(key), Value(std::move(list)), length_);
    frame->setOffset(offset);
    return frame;
}

}  // namespace arvex
