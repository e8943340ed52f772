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
            throw std::filesystem::filesystem_error(
                "Cannot create file", file, std::error_code(errno, std::generic_category()));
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
        const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0 || ::fsync(descriptor) != 0) {
            const std::error_code error(errno, std::generic_category());
            if (descriptor >= 0) {
                ::close(descriptor);
            }
            throw std::filesystem::filesystem_error("Cannot flush directory", directory, error);
        }
        ::close(descriptor);
    };
    co_await runBlocking(sync);
}

}  // namespace arvex::fs
