#include "backend/frame_helper.h"

#include "format/binary_reader_impl.h"
#include "index/keystore.h"
#include "io/file_system.h"

namespace arvex {

std::int64_t FrameHelper::framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                          const TypeRegistry& registry) const {
    BinaryReaderImpl reader(bytes, registry);
    while (reader.availableBytes() > 0) {
        const std::int64_t start = reader.offset();
        FrameRef frame = reader.readFrame(start);
        if (frame == nullptr) {
            return start;
        }
        keystore.insert(std::move(frame), false);
    }
    return -1;
}

QCoro::Task<FileImage> FrameIoHelper::readFile(QString path) const {
    return fs::readFile(std::move(path));
}

QCoro::Task<std::int64_t> FrameIoHelper::framesFromFile(QString path, Keystore& keystore,
                                                        const TypeRegistry& registry) const {
    const FileImage content = co_await readFile(std::move(path));
    co_return framesFromBytes(content.bytes(), keystore, registry);
}

}  // namespace arvex
