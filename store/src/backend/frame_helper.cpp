#include "backend/frame_helper.h"

#include "backend/buffered_file_reader.h"
#include "format/binary_reader_impl.h"
#include "format/packed_list_frame.h"
#include "index/keystore.h"
#include "io/random_access_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace arvex {

namespace {

// Inserts the frame at the reader's position, `start`; false when that frame is unusable.
bool insertFrame(BinaryReaderImpl& reader, std::int64_t start, Keystore& keystore) {
    FrameRef frame = reader.readFrame(start);
    if (frame == nullptr) {
        return false;
    }
    keystore.insert(std::move(frame), false);
    return true;
}

// The rest of a frame of one packed list, whose head the buffer holds at its position: the
// elements read straight into the list, then the checksum. nullptr when the file ends first or
// the checksum differs.
QCoro::Task<FrameRef> readPackedListFrame(BufferedFileReader& buffer, PackedListFrame& frame,
                                          std::int64_t offset, const TypeRegistry& registry) {
    buffer.skipBytes(frame.headBytes());
    const std::span<std::uint8_t> elements = frame.elementBytes();
    const std::size_t elementsRead = co_await buffer.readInto(elements);
    std::array<std::uint8_t, sizeof(std::uint32_t)> checksum{};
    const std::size_t checksumRead = co_await buffer.readInto(checksum);
    if (elementsRead < elements.size() || checksumRead < checksum.size()) {
        co_return FrameRef();
    }
    std::uint32_t stored;
    std::memcpy(&stored, checksum.data(), sizeof(stored));
    co_return frame.finish(stored, offset, registry);
}

}  // namespace

std::int64_t FrameHelper::framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                          const TypeRegistry& registry) const {
    BinaryReaderImpl reader(bytes, registry);
    while (reader.availableBytes() > 0) {
        const std::int64_t start = reader.offset();
        if (!insertFrame(reader, start, keystore)) {
            return start;
        }
    }
    return -1;
}

QCoro::Task<std::int64_t> FrameIoHelper::framesFromFile(QString path, Keystore& keystore,
                                                        const TypeRegistry& registry) const {
    const Loaded loaded = co_await loadFile(std::move(path), keystore, registry);
    co_return loaded.damaged ? loaded.goodBytes : -1;
}

QCoro::Task<FrameIoHelper::Loaded> FrameIoHelper::loadFile(QString path, Keystore& keystore,
                                                           const TypeRegistry& registry) const {
    const std::unique_ptr<RandomAccessFile> file =
        co_await RandomAccessFile::open(std::move(path), RandomAccessFile::Mode::read);
    // A damaged length field asks for at most what is left of the file, never for 4 GiB.
    const std::int64_t length = co_await file->length();
    BufferedFileReader buffer(*file, kLoadBufferBytes);
    BinaryReaderImpl reader({}, registry);
    // Set once the buffer holds fewer bytes than the next frame wants: the file has no more.
    bool fileEnded = false;
    std::optional<std::int64_t> unusable;
    for (;;) {
        // The buffer is refilled only between frames, so that each frame lies in it whole; a
        // frame longer than the buffer that holds one packed list, a large byte list say, goes
        // straight into the list's memory instead of through a buffer of its own length.
        std::size_t wanted = reader.nextFrameBytes();
        std::optional<PackedListFrame> packed;
        while (!fileEnded && static_cast<std::size_t>(reader.availableBytes()) < wanted) {
            buffer.skipBytes(static_cast<std::size_t>(reader.offset() - buffer.position()));
            const auto left =
                static_cast<std::size_t>(std::max<std::int64_t>(length - buffer.position(), 0));
            if (wanted > kLoadBufferBytes && wanted <= left) {
                co_await buffer.loadBytes(PackedListFrame::kMostHeadBytes);
                reader.moveTo(buffer.buffered());
                packed = PackedListFrame::begin(buffer.buffered());
                if (packed) {
                    break;
                }
            }
            const std::size_t held = co_await buffer.loadBytes(std::min(wanted, left));
            fileEnded = held < wanted;
            reader.moveTo(buffer.buffered());
            wanted = reader.nextFrameBytes();
        }
        const std::int64_t start = reader.offset();
        if (packed) {
            FrameRef frame = co_await readPackedListFrame(buffer, *packed, start, registry);
            if (frame == nullptr) {
                unusable = start;
                break;
            }
            keystore.insert(std::move(frame), false);
            reader.movePast(packed->length());
            reader.moveTo(buffer.buffered());
            continue;
        }
        if (reader.availableBytes() == 0) {
            break;
        }
        if (!insertFrame(reader, start, keystore)) {
            unusable = start;
            break;
        }
    }
    co_await file->close();
    co_return Loaded{unusable.value_or(reader.offset()), unusable.has_value()};
}

}  // namespace arvex
