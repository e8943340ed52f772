#pragma once

// A file handle whose every operation is awaited on the event loop and returns to it before
// the awaiting task goes on. Reads and writes, which only copy bytes to or from the operating
// system's file cache, run on the loop's thread; every other operation runs off it. Reads and
// writes happen at the handle's own position, which only this object moves.

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace arvex {

class RandomAccessFile {
  public:
    enum class Mode {
        read,    // reading, from the start
        append,  // writing only; created when missing, content kept, position at the end
        write,   // writing only; created when missing, cut to zero length
    };

    // Fails with the platform's error (std::system_error) when the file cannot be opened.
    static QCoro::Task<std::unique_ptr<RandomAccessFile>> open(QString path, Mode mode);

    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;
    // Releases a handle that was never closed, as when an open fails half-way.
    ~RandomAccessFile();

    const QString& path() const { return path_; }
    // False once close has been called, whether or not it succeeded.
    bool isOpen() const { return descriptor_ >= 0; }
    std::int64_t position() const { return position_; }
    void setPosition(std::int64_t position) { position_ = position; }

    QCoro::Task<std::int64_t> length();
    QCoro::Task<> truncate(std::int64_t length);
    // Reads up to `into.size()` bytes; fewer only at the end of the file. REQUIRES: `into` and
    // the handle stay alive until the task completes.
    QCoro::Task<std::size_t> read(std::span<std::uint8_t> into);
    // Writes all of `bytes` with one request. REQUIRES: `bytes` and the handle stay alive until
    // the task completes. On failure the position is unchanged.
    QCoro::Task<> write(std::span<const std::uint8_t> bytes);
    // The same write, done before it returns, for a caller that goes back to the loop itself
    // (NextLoopPass) before it goes on: it saves the task around the call.
    void writeAtOnce(std::span<const std::uint8_t> bytes);
    // Asks the operating system to put the file's content on stable storage.
    QCoro::Task<> flush();
    // An exclusive lock over the whole file, refused at once while another holder has one.
    QCoro::Task<> lockExclusive();
    // Whether the file at this handle's path is still the open file, not deleted or replaced.
    QCoro::Task<bool> isStillAtItsPath();
    QCoro::Task<> close();
    // The same close, done before it returns, for a caller that is off the event loop already.
    void closeAtOnce();

  private:
    RandomAccessFile(QString path, int descriptor, std::int64_t position);

    QString path_;
    int descriptor_;
    std::int64_t position_;
};

}  // namespace arvex
