#pragma once

// Gathers the bytes of the compaction output, so that they go out in a few large writes.

#include "io/random_access_file.h"

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace arvex {

class BufferedFileWriter {
  public:
    // A mebibyte: compaction spends less on calls, and the two buffers stay small next to the
    // index. 64,000 bytes took about 1.3 times as long.
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

    // REQUIRES: `file` outlives the writer.
    explicit BufferedFileWriter(RandomAccessFile& file);

    // Copies `bytes`; they may change or go once this returns.
    void add(std::span<const std::uint8_t> bytes);
    // True once the gathered bytes fill the buffer size: time to flush.
    bool full() const { return pendingBytes_.size() >= kBufferSize; }
    // Writes every gathered byte with one write at the handle's position; nothing when empty.
    QCoro::Task<> flush();

  private:
    RandomAccessFile& file_;
    std::vector<std::uint8_t> pendingBytes_;
};

}  // namespace arvex
