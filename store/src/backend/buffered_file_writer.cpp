#include "backend/buffered_file_writer.h"

#include <exception>

namespace arvex {

BufferedFileWriter::BufferedFileWriter(RandomAccessFile& file) : file_(file) {}

void BufferedFileWriter::add(std::span<const std::uint8_t> bytes) {
    if (pendingBytes_.capacity() == 0) {
        // One block of the buffer size plus the frame that fills it, as a rule.
        pendingBytes_.reserve(2 * kBufferSize);
    }
    pendingBytes_.insert(pendingBytes_.end(), bytes.begin(), bytes.end());
}

QCoro::Task<> BufferedFileWriter::flush() {
    if (pendingBytes_.empty()) {
        co_return;
    }
    // The accumulator is left empty, whether the write succeeds or not; it keeps its memory
    // for the next block.
    std::exception_ptr error;
    try {
        co_await file_.write(pendingBytes_);
    } catch (...) {
        error = std::current_exception();
    }
    pendingBytes_.clear();
    if (error) {
        std::rethrow_exception(error);
    }
}

}  // namespace arvex
