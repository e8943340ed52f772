#pragma once

// The whole content of a box file while the box loads, mapped read-only from the file: its pages
// are those of the operating system's file cache, so a load neither copies the file nor touches
// fresh memory for it. Nothing decoded from it may point into it, since it is unmapped when the
// image goes. The file must keep its length while it is mapped, which the box's lock ensures.

#include <cstddef>
#include <cstdint>
#include <span>

namespace arvex {

class FileImage {
  public:
    // The image of an empty file: no mapping, since there is nothing to map.
    FileImage() = default;
    // Takes over `size` bytes mapped at `mapping`, and unmaps them when it goes.
    FileImage(const void* mapping, std::size_t size);
    FileImage(FileImage&& other) noexcept;
    FileImage& operator=(FileImage&& other) noexcept;
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;
    ~FileImage();

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    std::size_t size() const { return size_; }

  private:
    void release() noexcept;

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace arvex
