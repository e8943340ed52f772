#include "io/file_image.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <utility>

namespace arvex {

namespace {

// From this size on, the image gets a mapping of its own that asks for huge pages.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

}  // namespace

FileImage::FileImage(std::size_t size) : size_(size) {
    if (size < kHugePageBytes) {
        data_ = new std::uint8_t[std::max<std::size_t>(size, 1)];
        return;
    }
    void* const memory =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // Only advice: where the kernel keeps to small pages, the image works the same.
    ::madvise(memory, size, MADV_HUGEPAGE);
    data_ = static_cast<std::uint8_t*>(memory);
    mapped_ = size;
}

FileImage::FileImage(FileImage&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

FileImage& FileImage::operator=(FileImage&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

FileImage::~FileImage() {
    release();
}

void FileImage::shrink(std::size_t size) {
    size_ = std::min(size_, size);
}

void FileImage::release() noexcept {
    if (mapped_ != 0) {
        ::munmap(data_, mapped_);
    } else {
        delete[] data_;
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

}  // namespace arvex
