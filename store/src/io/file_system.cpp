#include "io/file_system.h"

#include "io/blocking_call.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace arvex::fs {

namespace {

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

[[noreturn]] void throwFileError(const char* what, const std::filesystem::path& file) {
    throw std::filesystem::filesystem_error(what, file,
                                            std::error_code(errno, std::generic_category()));
}

// Closes the descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { ::close(descriptor_); }

    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

// Blocking: the file's content as it is on disk now, mapped for reading. The mapping outlives
// the descriptor.
FileImage mapWholeFile(const QString& path) {
    const std::filesystem::path file = nativePath(path);
    const int opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0) {
        throwFileError("Cannot open file", file);
    }
    const Descriptor descriptor(opened);
    struct stat status;
    if (::fstat(descriptor.get(), &status) != 0) {
        throwFileError("Cannot read file", file);
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    // A mapping of no bytes is refused.
    if (size == 0) {
        return FileImage();
    }
    void* const mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor.get(), 0);
    if (mapping == MAP_FAILED) {
        throwFileError("Cannot read file", file);
    }
    return FileImage(mapping, size);
}

}  // namespace

QCoro::Task<FileImage> readFile(QString path) {
    // The pool's futures copy their results; an image is only moved.
    const auto map = [path] { return std::make_shared<FileImage>(mapWholeFile(path)); };
    const std::shared_ptr<FileImage> image = co_await runBlocking(map);
    co_return std::move(*image);
}

QCoro::Task<bool> fileExists(QString path) {
    const auto check = [path] { return std::filesystem::is_regular_file(nativePath(path)); };
    co_return co_await runBlocking(check);
}

QCoro::Task<bool> directoryExists(QString path) {
    const auto check = [path] { return std::filesystem::is_directory(nativePath(path)); };
    co_return co_await runBlocking(check);
}

QCoro::Task<> createDirectories(QString path) {
    const auto create = [path] { std::filesystem::create_directories(nativePath(path)); };
    co_await runBlocking(create);
}

QCoro::Task<> createFile(QString path) {
    const auto create = [path] {
        const std::filesystem::path file = nativePath(path);
        std::ofstream stream(file, std::ios::binary | std::ios::app);
        if (!stream) {
            throwFileError("Cannot create file", file);
        }
    };
    co_await runBlocking(create);
}

QCoro::Task<> renameReplacing(QString from, QString to) {
    const auto rename = [from, to] { std::filesystem::rename(nativePath(from), nativePath(to)); };
    co_await runBlocking(rename);
}

QCoro::Task<> deleteFile(QString path) {
    const auto remove = [path] { std::filesystem::remove(nativePath(path)); };
    co_await runBlocking(remove);
}

QCoro::Task<> flushDirectory(QString path) {
    const auto sync = [path] {
        const std::filesystem::path directory = nativePath(path);
        const int opened = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (opened < 0) {
            throwFileError("Cannot flush directory", directory);
        }
        const Descriptor descriptor(opened);
        if (::fsync(descriptor.get()) != 0) {
            throwFileError("Cannot flush directory", directory);
        }
    };
    co_await runBlocking(sync);
}

}  // namespace arvex::fs
