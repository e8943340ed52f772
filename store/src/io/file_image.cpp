/*
 * Owns a read-only mapping and unmaps it once. A move hands over the pointer and size and leaves
 * the source empty. Move assignment releases the target's own mapping first, and the destructor
 * releases whatever is still held.
 */
#include "io/file_image.h"

#include <sys/mman.h>

#include <utility>

namespace arvex {

FileImage::FileImage(const void* mapping, std::size_t size)
    : data_(static_cast<const std::uint8_t*>(mapping)), size_(size) {}

FileImage::FileImage(FileImage&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

FileImage& FileImage::operator=(FileImage&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

FileImage::~FileImage() {
    release();
}

void FileImage::release() noexcept {
    if (data_ != nullptr) {
        // munmap takes no const pointer; the pages were mapped for reading only.
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
    }
    // Clearing after the unmap makes any later release a no-op.
    data_ = nullptr;
    size_ = 0;
}

}  // namespace arvex
