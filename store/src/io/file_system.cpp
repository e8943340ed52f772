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
    return std::filesystem::path(path.toStdU16String());
}

}  // namespace

QCoro::Task<bool> fileExists(QString path) {
    co_return co_await runBlocking(
        [path] { return std::filesystem::is_regular_file(nativePath(path)); });
}

QCoro::Task<bool> directoryExists(QString path) {
    co_return co_await runBlocking(
        [path] { return std::filesystem::is_directory(nativePath(path)); });
}

QCoro::Task<> createDirectories(QString path) {
    co_await runBlocking([path] { std::filesystem::create_directories(nativePath(path)); });
}

QCoro::Task<> createFile(QString path) {
    co_await runBlocking([path] {
        const std::filesystem::path file = nativePath(path);
        std::ofstream stream(file, std::ios::binary | std::ios::app);
        if (!stream) {
            throw std::filesystem::filesystem_error(
                "Cannot create file", file, std::error_code(errno, std::generic_category()));
        }
    });
}

QCoro::Task<> renameReplacing(QString from, QString to) {
    co_await runBlocking(
        [from, to] { std::filesystem::rename(nativePath(from), nativePath(to)); });
}

QCoro::Task<> deleteFile(QString path) {
    co_await runBlocking([path] { std::filesystem::remove(nativePath(path)); });
}

QCoro::Task<> flushDirectory(QString path) {
    co_await runBlocking([path] {
        const std::filesystem::path directory = nativePath(path);
        const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0 || ::fsync(descriptor) != 0) {
            const std::error_code error(errno, std::generic_category());
            if (descriptor >= 0) {
                ::close(descriptor);
            }
            throw std::filesystem::filesystem_error("Cannot flush directory", directory, error);
        }
        ::close(descriptor);
    });
}

}  // namespace arvex::fs
