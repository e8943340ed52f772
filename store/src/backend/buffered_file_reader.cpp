/*
 * Reads a file forward through one buffer. The unconsumed bytes lie in `buffer_` between
 * `bufferOffset_` and `bufferLimit_`, and `fileOffset_` counts the bytes taken from the file since
 * `start_`. loadBytes moves the unconsumed bytes to the front and fills the rest with one read;
 * viewBytes fails when that still falls short; skipBytes drops the buffer and seeks; readInto
 * drains the buffer, then reads straight into the caller's span. Before each use of the handle, an
 * assert checks that nothing else has moved it.
 */
#include "backend/buffered_file_reader.h"

#include "arvex/arvex_error.h"

#include <algorithm>
#include <cassert>

namespace arvex {

BufferedFileReader::BufferedFileReader(RandomAccessFile& file, std::size_t bufferSize)
    : file_(file), start_(file.position()), buffer_(bufferSize) {}

std::int64_t BufferedFileReader::position() const {
    // Bytes still in the buffer are not yet consumed: 100 bytes read from the file with 30
    // unconsumed give position 70.
    return fileOffset_ - static_cast<std::int64_t>(remaining());
}

QCoro::Task<std::size_t> BufferedFileReader::loadBytes(std::size_t n) {
    const std::size_t kept = remaining();
    if (kept >= n) {
        co_return kept;
    }
    const auto unconsumed = buffer_.begin() + static_cast<std::ptrdiff_t>(bufferOffset_);
    // The buffer grows only when `n` exceeds its size. With 1 MiB and n = 2 MiB, a 2 MiB buffer
    // replaces it, holding the kept bytes at its front.
    if (buffer_.size() < n) {
        Buffer larger(n);
        std::copy(unconsumed, unconsumed + static_cast<std::ptrdiff_t>(kept), larger.begin());
        buffer_ = std::move(larger);
    } else {
        std::copy(unconsumed, unconsumed + static_cast<std::ptrdiff_t>(kept), buffer_.begin());
    }
    bufferOffset_ = 0;
    bufferLimit_ = kept;
    assert(handleInPlace());
    // A single read can return fewer bytes than asked; callers compare the returned count with
    // `n`.
    const std::size_t read = co_await file_.read(std::span(buffer_).subspan(kept));
    bufferLimit_ = kept + read;
    fileOffset_ += static_cast<std::int64_t>(read);
    co_return bufferLimit_;
}

QCoro::Task<> BufferedFileReader::require(std::size_t n) {
    if (remaining() >= n) {
        co_return;
    }
    // Kept out of the condition above: GCC 12 miscompiles a co_await inside `&&`.
    const std::size_t available = co_await loadBytes(n);
    if (available < n) {
        throw ArvexError(QStringLiteral("Could not compact box: Unexpected EOF."));
    }
}

QCoro::Task<std::span<const std::uint8_t>> BufferedFileReader::viewBytes(std::size_t n) {
    co_await require(n);
    // require has made `n` bytes available, so viewBuffered cannot return nullopt here.
    co_return *viewBuffered(n);
}

std::optional<std::span<const std::uint8_t>> BufferedFileReader::viewBuffered(std::size_t n) {
    if (remaining() < n) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> view = std::span(buffer_).subspan(bufferOffset_, n);
    bufferOffset_ += n;
    return view;
}

QCoro::Task<std::size_t> BufferedFileReader::readInto(std::span<std::uint8_t> into) {
    // After a direct read the buffer stays empty; the next load refills it from the handle's new
    // position.
    const std::size_t held = std::min(remaining(), into.size());
    const auto from = buffer_.begin() + static_cast<std::ptrdiff_t>(bufferOffset_);
    std::copy(from, from + static_cast<std::ptrdiff_t>(held), into.begin());
    bufferOffset_ += held;
    if (held == into.size()) {
        co_return held;
    }
    assert(handleInPlace());
    const std::size_t read = co_await file_.read(into.subspan(held));
    fileOffset_ += static_cast<std::int64_t>(read);
    co_return held + read;
}

std::span<const std::uint8_t> BufferedFileReader::buffered() const {
    return std::span(buffer_).subspan(bufferOffset_, remaining());
}

void BufferedFileReader::skipBytes(std::size_t n) {
    if (remaining() >= n) {
        bufferOffset_ += n;
        return;
    }
    // Bytes past the buffer are never read: the next load starts behind them.
    const auto unread = static_cast<std::int64_t>(n - remaining());
    bufferOffset_ = 0;
    bufferLimit_ = 0;
    assert(handleInPlace());
    file_.setPosition(file_.position() + unread);
    fileOffset_ += unread;
}

}  // namespace arvex
