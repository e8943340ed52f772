/*
 * Tests RandomAccessFile's open modes, handle position, reads, writes, truncation, platform error
 * codes and exclusive locking. Each test works on files in a fixture-owned temporary directory,
 * and every asynchronous call is driven to completion with runTask.
 */
#include "io/random_access_file.h"

#include "support/file_fixtures.h"
#include "support/run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <system_error>

namespace arvex {
namespace {

using testing::readFileBytes;
using testing::runTask;
using testing::textBytes;
using testing::writeFileBytes;
using Mode = RandomAccessFile::Mode;

class RandomAccessFileTest : public ::testing::Test {
  protected:
    // Resolves a name inside the temporary directory, so every file the tests create is deleted
    // along with that directory.
    QString pathOf(const char* name) const { return directory_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir directory_;
};

struct WritingModeCase {
    const char* name;
    Mode mode;
    std::optional<const char*> before;  // none: the file does not exist
    // Expected handle position right after open: the old content's length for append, 0 otherwise.
    std::int64_t positionAtOpen;
    const char* after;  // the file once "de" is written at the open position
};

TEST_F(RandomAccessFileTest, WritingModesCreateKeepOrCutTheFile) {
    const WritingModeCase cases[] = {
        {"append keeps content, starts at its end", Mode::append, "abc", 3, "abcde"},
        {"append creates a missing file", Mode::append, std::nullopt, 0, "de"},
        {"write cuts the content", Mode::write, "abc", 0, "de"},
        {"write creates a missing file", Mode::write, std::nullopt, 0, "de"},
    };
    for (const WritingModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pathOf("file");
        // All cases share one path, so any file left by the previous case is removed first to give
        // each case its own starting state.
        QFile::remove(path);
        if (c.before) {
            writeFileBytes(path, textBytes(*c.before));
        }
        auto file = runTask(RandomAccessFile::open(path, c.mode));
        EXPECT_EQ(file->position(), c.positionAtOpen);
        runTask(file->write(textBytes("de")));
        EXPECT_EQ(file->position(), c.positionAtOpen + 2);
        // The write happens at the end of the content, so the length matches the new position: for
        // "abc" appended, 3 + 2 = 5.
        EXPECT_EQ(runTask(file->length()), c.positionAtOpen + 2);
        runTask(file->close());
        EXPECT_EQ(readFileBytes(path), textBytes(c.after));
    }
}

// Append mode does not force writes to the end. Truncating to 4 leaves "abcd"; writing "XYZW" at
// position 1 overwrites "bcd" and extends the file to 5 bytes, giving "aXYZW".
TEST_F(RandomAccessFileTest, WritesLandAtTheHandlesPositionAndTruncateCuts) {
    const QString path = pathOf("file");
    writeFileBytes(path, textBytes("abcdef"));
    auto file = runTask(RandomAccessFile::open(path, Mode::append));
    runTask(file->truncate(4));
    file->setPosition(1);
    runTask(file->write(textBytes("XYZW")));
    runTask(file->close());
    EXPECT_EQ(readFileBytes(path), textBytes("aXYZW"));
}

TEST_F(RandomAccessFileTest, ReadsForwardAndReturnsFewerBytesAtTheEnd) {
    const QString path = pathOf("file");
    writeFileBytes(path, textBytes("abc"));
    auto file = runTask(RandomAccessFile::open(path, Mode::read));
    testing::Bytes buffer(2);
    EXPECT_EQ(runTask(file->read(buffer)), 2u);
    EXPECT_EQ(buffer, textBytes("ab"));
    // Only one byte is left, so only buffer[0] is overwritten and buffer[1] still holds 'b'.
    EXPECT_EQ(runTask(file->read(buffer)), 1u);
    EXPECT_EQ(buffer[0], 'c');
    EXPECT_EQ(file->position(), 3);
    // At the end of the file a read returns 0 instead of failing.
    EXPECT_EQ(runTask(file->read(buffer)), 0u);
    runTask(file->close());
}

TEST_F(RandomAccessFileTest, OpeningAMissingFileForReadingFailsWithThePlatformError) {
    try {
        runTask(RandomAccessFile::open(pathOf("missing"), Mode::read));
        FAIL() << "opened a missing file";
    } catch (const std::system_error& error) {
        // The error code is compared against the portable condition, so the platform's own value
        // for a missing file matches.
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

TEST_F(RandomAccessFileTest, LockIsRefusedAtOnceToASecondHandleUntilTheFirstCloses) {
    const QString path = pathOf("box.lock");
    auto first = runTask(RandomAccessFile::open(path, Mode::write));
    runTask(first->lockExclusive());
    auto second = runTask(RandomAccessFile::open(path, Mode::write));
    try {
        // The second handle gets operation_would_block at once instead of waiting for the lock.
        runTask(second->lockExclusive());
        FAIL() << "a second handle took the lock";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::operation_would_block);
    }
    runTask(first->close());
    // Closing the first handle releases its lock, so the same second handle can now take it.
    runTask(second->lockExclusive());
    runTask(second->close());
}

}  // namespace
}  // namespace arvex
