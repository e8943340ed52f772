/*
 * Carries out the box directory's file operations as blocking std::filesystem or POSIX calls. Each
 * call sits in a named lambda that captures its QString paths by value and is handed to
 * runBlocking, so it runs on the thread pool while the task awaits it. Paths reach std::filesystem
 * through their UTF-16 form. Errors come out as std::filesystem::filesystem_error, either thrown
 * by the library or built from errno.
 */
#include "io/file_system.h"

#include "io/blocking_call.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace arvex::fs {

namespace {

std::filesystem::path nativePath(const QString& path) {
    // The path is built from UTF-16 code units, leaving the conversion to the native encoding to
    // std::filesystem.
    return std::filesystem::path(path.toStdU16String());
}

[[noreturn]] void throwFileError(const char* what, const std::filesystem::path& file) {
    // Called right after the failing call, so errno still holds that call's error.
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

}  // namespace

QCoro::Task<bool> fileExists(QString path) {
    // The lambda is named before the co_await, as blocking_call.h requires.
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
        // Append mode opens without truncating, so an existing file keeps its content. The open
        // fails when the directory is missing.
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
    // std::filesystem::remove returns false without throwing when the file is already absent.
    const auto remove = [path] { std::filesystem::remove(nativePath(path)); };
    co_await runBlocking(remove);
}

QCoro::Task<> flushDirectory(QString path) {
    const auto sync = [path] {
        const std::filesystem::path directory = nativePath(path);
        // O_DIRECTORY makes the open fail on anything but a directory; O_CLOEXEC keeps the
        // descriptor out of child processes.
        const int opened = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (opened < 0) {
            throwFileError("Cannot flush directory", directory);
        }
        // Owning the descriptor here closes it even when fsync throws.
        const Descriptor descriptor(opened);
        if (::fsync(descriptor.get()) != 0) {
            throwFileError("Cannot flush directory", directory);
        }
    };
    co_await runBlocking(sync);
}

}  // namespace arvex::fs
