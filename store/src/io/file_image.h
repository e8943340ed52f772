#pragma once

// The whole content of a file, held in memory while a box loads. A large image lies in memory
// that the kernel may back with 2 MiB pages: filling it then takes a few hundred page faults
// instead of one per 4 KiB, and those faults cost more than the copy itself.

#include <cstddef>
#include <cstdint>
#include <span>

namespace arvex {

class FileImage {
  public:
    // `size` bytes of uninitialised memory; throws std::bad_alloc when there is none.
    explicit FileImage(std::size_t size);
    FileImage(FileImage&& other) noexcept;
    FileImage& operator=(FileImage&& other) noexcept;
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;
    ~FileImage();

    std::span<std::uint8_t> bytes() { return {data_, size_}; }
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    std::size_t size() const { return size_; }
    // Drops the bytes past `size`, as when the file was shorter than expected.
    void shrink(std::size_t size);

  private:
    void release() noexcept;

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    // The length of the memory mapping, or 0 when the bytes come from the heap.
    std::size_t mapped_ = 0;
};

}  // namespace arvex
