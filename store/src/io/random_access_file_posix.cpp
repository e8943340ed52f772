/*
 * Implements RandomAccessFile on POSIX descriptors. open, length, truncate, flush, lockExclusive,
 * isStillAtItsPath and close each wrap their system call in a lambda and await it through
 * runBlocking. read and write go through runQuick instead, so they run on the calling thread
 * before the task yields to the loop's next pass. Every failure becomes a std::system_error that
 * fail builds from errno and the file's path. Reads and writes use pread and pwrite at position_,
 * which leaves the descriptor's own offset alone, so the object's position is the one that counts.
 */
#include "io/random_access_file.h"

#include "io/blocking_call.h"
#include "io/quick_call.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace arvex {

namespace {

// Reads errno when called, so it must follow the failing call before anything else can overwrite
// errno; open saves and restores errno around its cleanup close for this reason.
[[noreturn]] void fail(const char* operation, const QString& path) {
    throw std::system_error(errno, std::generic_category(),
                            std::string(operation) + " " + path.toStdString());
}

// Append sets no O_APPEND: writes go through pwrite at position_, and open sets that to the file's
// length, so the end is found once, at open.
int flagsFor(RandomAccessFile::Mode mode) {
    switch (mode) {
        case RandomAccessFile::Mode::read:
            return O_RDONLY;
        case RandomAccessFile::Mode::append:
            return O_WRONLY | O_CREAT;
        case RandomAccessFile::Mode::write:
            return O_WRONLY | O_CREAT | O_TRUNC;
    }
    // Reached only for a value outside the enumeration.
    return O_RDONLY;
}

void closeDescriptor(int descriptor, const QString& path) {
    if (::close(descriptor) != 0) {
        fail("Cannot close", path);
    }
}

}  // namespace

RandomAccessFile::RandomAccessFile(QString path, int descriptor, std::int64_t position)
    : path_(std::move(path)), descriptor_(descriptor), position_(position) {}

// close and closeAtOnce leave -1 here, so this close runs only for a handle that was never closed.
RandomAccessFile::~RandomAccessFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

QCoro::Task<std::unique_ptr<RandomAccessFile>> RandomAccessFile::open(QString path, Mode mode) {
    // Captures path and mode by copy, so the call owns what it uses while it runs off the loop.
    const auto openFile = [path, mode] {
        const int opened =
            ::open(QFile::encodeName(path).constData(), flagsFor(mode) | O_CLOEXEC, 0644);
        if (opened < 0) {
            fail("Cannot open", path);
        }
        struct stat status {};
        // Only append needs the length, as its starting position. If fstat fails, the new
        // descriptor is closed first, and errno is restored so that fail reports the fstat error
        // rather than one from close.
        if (mode == Mode::append && ::fstat(opened, &status) != 0) {
            const int error = errno;
            ::close(opened);
            errno = error;
            fail("Cannot read the length of", path);
        }
        // Read and write modes start at 0; write has just cut the file to zero length anyway.
        return std::pair<int, std::int64_t>{opened, mode == Mode::append ? status.st_size : 0};
    };
    const std::pair<int, std::int64_t> opened = co_await runBlocking(openFile);
    co_return std::unique_ptr<RandomAccessFile>(
        new RandomAccessFile(path, opened.first, opened.second));
}

QCoro::Task<std::int64_t> RandomAccessFile::length() {
    // Captures the descriptor and path by value, as the other off-loop calls below do, so the call
    // reads no field of the object while it runs.
    const auto lengthOf = [descriptor = descriptor_, path = path_] {
        struct stat status {};
        if (::fstat(descriptor, &status) != 0) {
            fail("Cannot read the length of", path);
        }
        return static_cast<std::int64_t>(status.st_size);
    };
    co_return co_await runBlocking(lengthOf);
}

QCoro::Task<> RandomAccessFile::truncate(std::int64_t length) {
    const auto truncateTo = [descriptor = descriptor_, path = path_, length] {
        if (::ftruncate(descriptor, length) != 0) {
            fail("Cannot truncate", path);
        }
    };
    co_await runBlocking(truncateTo);
}

// Reads and writes hand runQuick's task straight back: no frame of their own per call. The
// position moves inside the call, once it has succeeded.
QCoro::Task<std::size_t> RandomAccessFile::read(std::span<std::uint8_t> into) {
    // Loops because pread may return fewer bytes than asked. EINTR retries, and 0 means end of
    // file, which ends the read short. Example: 100 bytes asked with 60 left gives 60, then 0, so
    // done is 60 and position_ moves by 60.
    const auto readAt = [this, into] {
        std::size_t done = 0;
        while (done < into.size()) {
            const ssize_t got = ::pread(descriptor_, into.data() + done, into.size() - done,
                                        position_ + static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                // fail throws before position_ changes, so bytes read before an error leave the
                // position where it was.
                fail("Cannot read", path_);
            }
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        position_ += static_cast<std::int64_t>(done);
        return done;
    };
    return runQuick(readAt);
}

QCoro::Task<> RandomAccessFile::write(std::span<const std::uint8_t> bytes) {
    return runQuick([this, bytes] { writeAtOnce(bytes); });
}

void RandomAccessFile::writeAtOnce(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    // pwrite may put fewer bytes than asked, so it repeats at position_ + done until every byte is
    // written.
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done,
                                     position_ + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            fail("Cannot write", path_);
        }
        done += static_cast<std::size_t>(put);
    }
    position_ += static_cast<std::int64_t>(bytes.size());
}

QCoro::Task<> RandomAccessFile::flush() {
    const auto sync = [descriptor = descriptor_, path = path_] {
        if (::fsync(descriptor) != 0) {
            fail("Cannot flush", path);
        }
    };
    co_await runBlocking(sync);
}

QCoro::Task<> RandomAccessFile::lockExclusive() {
    // flock belongs to this open file, so a second open of the lock file is refused even
    // within one process, and closing the handle releases it.
    const auto lock = [descriptor = descriptor_, path = path_] {
        // With LOCK_NB a lock held elsewhere fails with an error at once instead of blocking the
        // calling thread.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            fail("Cannot lock", path);
        }
    };
    co_await runBlocking(lock);
}

QCoro::Task<bool> RandomAccessFile::isStillAtItsPath() {
    const auto compare = [descriptor = descriptor_, path = path_] {
        struct stat open {};
        if (::fstat(descriptor, &open) != 0) {
            fail("Cannot read the status of", path);
        }
        struct stat atPath {};
        if (::stat(QFile::encodeName(path).constData(), &atPath) != 0) {
            // A missing path means the file was deleted, which is an answer rather than a failure.
            if (errno == ENOENT) {
                return false;
            }
            fail("Cannot read the status of", path);
        }
        // Device and inode identify the file: a new file moved onto the path has a different
        // inode, so the answer is false.
        return open.st_dev == atPath.st_dev && open.st_ino == atPath.st_ino;
    };
    co_return co_await runBlocking(compare);
}

QCoro::Task<> RandomAccessFile::close() {
    // The descriptor is taken before the await, so isOpen turns false at once and the destructor
    // cannot close it again, even if this close fails.
    const int descriptor = std::exchange(descriptor_, -1);
    const auto closeIt = [descriptor, path = path_] { closeDescriptor(descriptor, path); };
    co_await runBlocking(closeIt);
}

void RandomAccessFile::closeAtOnce() {
    closeDescriptor(std::exchange(descriptor_, -1), path_);
}

}  // namespace arvex
