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
    static constexpr std::size_t kBufferSize = 64000;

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
