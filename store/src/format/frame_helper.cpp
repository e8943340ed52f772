/*
 * Loads the frames of a box file into a keystore. readFile reads the whole file in one blocking
 * call, and framesFromFile awaits that read and passes the bytes to framesFromBytes.
 * framesFromBytes decodes frames one after another from the start and inserts each one into the
 * keystore. It returns the offset of the first frame that fails to decode, or -1 when every byte
 * decodes.
 */
#include "format/frame_helper.h"

#include "format/binary_reader_impl.h"
#include "index/keystore.h"
#include "io/blocking_call.h"

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace arvex {

namespace {

// errno is read only when this throws, so it must be called right after the failing system call,
// before anything else can change errno.
[[noreturn]] void throwFileError(const char* what, const std::filesystem::path& file) {
    throw std::filesystem::filesystem_error(what, file,
                                            std::error_code(errno, std::generic_category()));
}

// Closes the descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { ::close(descriptor_); }

    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

// Blocking: the file's content as it is on disk now.
QByteArray readWholeFile(const QString& path) {
    const std::filesystem::path file(path.toStdU16String());
    // O_CLOEXEC keeps the descriptor out of any process started by exec.
    const int opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0) {
        throwFileError("Cannot open file", file);
    }
    const Descriptor descriptor(opened);
    struct stat status;
    if (::fstat(descriptor.get(), &status) != 0) {
        throwFileError("Cannot read file", file);
    }
    // The buffer is sized from fstat and left uninitialized. The read loop fills it, and truncate
    // cuts off any part that was not filled.
    QByteArray content(static_cast<qsizetype>(status.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    // read may return fewer bytes than were asked for, so this loops until the buffer is full.
    // Bytes added after fstat are not read.
    while (filled < content.size()) {
        const ssize_t count = ::read(descriptor.get(), content.data() + filled,
                                     static_cast<std::size_t>(content.size() - filled));
        if (count < 0) {
            // A read interrupted by a signal is retried.
            if (errno == EINTR) {
                continue;
            }
            throwFileError("Cannot read file", file);
        }
        if (count == 0) {
            // The file shrank since fstat.
            break;
        }
        filled += count;
    }
    // Suppose fstat reported 100 bytes but the file now holds 60. The next read returns 0, filled
    // stays at 60, and the result is cut to 60 bytes.
    content.truncate(filled);
    return content;
}

}  // namespace

std::int64_t FrameHelper::framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                          const TypeRegistry& registry) const {
    BinaryReaderImpl reader(bytes, registry);
    while (reader.availableBytes() > 0) {
        const std::int64_t start = reader.offset();
        FrameRef frame = reader.readFrame(start);
        // Every frame before `start` is already in the keystore. The bytes from `start` on are not
        // looked at.
        if (frame == nullptr) {
            return start;
        }
        keystore.insert(std::move(frame), false);
    }
    return -1;
}

QCoro::Task<QByteArray> FrameIoHelper::readFile(QString path) const {
    return runBlocking([path = std::move(path)] { return readWholeFile(path); });
}

QCoro::Task<std::int64_t> FrameIoHelper::framesFromFile(QString path, Keystore& keystore,
                                                        const TypeRegistry& registry) const {
    // `content` stays alive in the coroutine until framesFromBytes returns, because `bytes` points
    // into it.
    const QByteArray content = co_await readFile(std::move(path));
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(content.constData()),
        static_cast<std::size_t>(content.size()));
    co_return framesFromBytes(bytes, keystore, registry);
}

}  // namespace arvex
