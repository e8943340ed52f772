#include "backend/buffered_file_writer.h"

#include <utility>

namespace arvex {

BufferedFileWriter::BufferedFileWriter(RandomAccessFile& file) : file_(file) {}

void BufferedFileWriter::add(std::span<const std::uint8_t> bytes) {
    pendingBytes_.insert(pendingBytes_.end(), bytes.begin(), bytes.end());
}

QCoro::Task<> BufferedFileWriter::flush() {
    if (pendingBytes_.empty()) {
        co_return;
    }
    const std::vector<std::uint8_t> bytes = std::exchange(pendingBytes_, {});
    co_await file_.write(bytes);
}

}  // namespace arvex
