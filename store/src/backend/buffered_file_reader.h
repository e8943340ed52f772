#pragma once

// Reads a file forward through a buffer, so that a load decodes and compaction copies frames
// with one read per buffer load instead of one per frame. It starts at the handle's current
// position, which it takes as file position 0.

#include "io/random_access_file.h"
#include "memory/record_memory.h"

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace arvex {

class BufferedFileReader {
  public:
    // A mebibyte: compaction spends less on calls, and the two buffers stay small next to the
    // index. 64,000 bytes took about 1.3 times as long.
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

    // REQUIRES: `file` outlives the reader, and only the reader moves its position.
    explicit BufferedFileReader(RandomAccessFile& file, std::size_t bufferSize = kBufferSize);

    // Makes at least `n` bytes available when the file holds them, with at most one read;
    // returns the bytes available. A buffer shorter than `n` is replaced by one of `n` bytes.
    QCoro::Task<std::size_t> loadBytes(std::size_t n);
    // The next `n` bytes, consumed. The view is valid until the next load. Fails with
    // ArvexError when the file ends first.
    QCoro::Task<std::span<const std::uint8_t>> viewBytes(std::size_t n);
    // Consumes the next `n` bytes without reading those that are not in the buffer yet. A skip
    // past the end of the file is not an error of its own: the next view finds the end.
    void skipBytes(std::size_t n);
    // viewBytes at once, when the buffer holds the `n` bytes already: the view, and the bytes
    // are consumed. Otherwise nothing, and nothing is consumed.
    std::optional<std::span<const std::uint8_t>> viewBuffered(std::size_t n);
    // Consumes the next bytes into `into`, as many as the file holds up to its size: those the
    // buffer holds, then the rest read from the file straight into `into`, without the buffer.
    // Returns how many it took.
    QCoro::Task<std::size_t> readInto(std::span<std::uint8_t> into);
    // Every byte that the buffer holds from the position on, not consumed. The view is valid
    // until the next load.
    std::span<const std::uint8_t> buffered() const;

    // The file position of the next byte to consume.
    std::int64_t position() const;

  private:
    std::size_t remaining() const { return bufferLimit_ - bufferOffset_; }
    // Whether the handle still stands where the reader left it.
    bool handleInPlace() const { return file_.position() == start_ + fileOffset_; }
    QCoro::Task<> require(std::size_t n);

    RandomAccessFile& file_;
    const std::int64_t start_;
    // In record memory, so that a buffer grown for a long frame lies on huge pages of its own and
    // filling it takes one page fault per 2 MiB.
    using Buffer = std::vector<std::uint8_t, RecordAllocator<std::uint8_t>>;
    Buffer buffer_;
    std::size_t bufferLimit_ = 0;
    std::size_t bufferOffset_ = 0;
    std::int64_t fileOffset_ = 0;
};

}  // namespace arvex
