/*
 * Tests `BackendManager::select()->open(name, directory)`, which prepares the directory, takes the
 * box's lock file, settles a leftover compaction output, and returns a backend. Most tests then
 * load the box through the `BackendTest` fixture's `openAndLoad` to check the appended position
 * and the key index. The rest cover how the lock is handled: a lock held by another open is
 * refused without touching any file, and a failure after the lock is taken releases it and deletes
 * the lock file, or, if the deletion also fails, still reports the first error.
 */
#include "backend/backend_manager.h"

#include "arvex/arvex_error.h"
#include "support/backend_fixture.h"
#include "support/failing_calls.h"
#include "support/file_fixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace arvex {
namespace {

using testing::BackendTest;
using testing::Bytes;
using testing::entry;
using testing::FailingCall;
using testing::FailingCalls;
using testing::readFileBytes;
using testing::runTask;
using testing::tombstone;
using testing::writeFileBytes;

// Adds shared frames and their expected index to the backend fixture.
class BackendManagerTest : public BackendTest {
  protected:
    // Two entries, "a" replaced once: the loaded index must say so.
    std::vector<FrameRef> someFrames() const {
        // The second frame for "a" replaces the first, so loading keeps 2.5 and counts one deleted
        // entry.
        return {entry("a", 1), entry("b", "text"), entry("a", 2.5)};
    }

    // Checks that a box loaded from `someFrames()` holds two keys with the latest values and one
    // replaced entry.
    static void expectHoldsSomeFrames(const testing::LoadedBox& box) {
        ASSERT_EQ(box.keystore->length(), 2u);
        EXPECT_EQ(box.keystore->get("a")->value(), Value(2.5));
        EXPECT_EQ(box.keystore->get("b")->value(), Value("text"));
        EXPECT_EQ(box.keystore->deletedEntries(), 1);
    }
};

// Only one trailing separator is removed, so "//" leaves one in the joined path, and the backend
// reports that path as given.
TEST_F(BackendManagerTest, DropsOneTrailingSeparatorFromTheDirectory) {
    const struct {
        const char* suffix;
        const char* joinedDirectory;  // what stands before the separator and the file name
    } cases[] = {{"", ""}, {"/", ""}, {"//", "/"}};
    // Each case reopens the same box in the same directory; the close at the end of the loop
    // releases the lock for the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        const QString base = directory() + QStringLiteral("/boxes");
        auto backend = runTask(BackendManager::select()->open(QStringLiteral("prefs"),
                                                              base + QString::fromUtf8(c.suffix)));
        // For "//" this gives `boxes/` followed by `/prefs.arvex`, with two separators side by
        // side.
        const QString start = base + QString::fromUtf8(c.joinedDirectory);
        EXPECT_EQ(backend->boxFile(), start + QStringLiteral("/prefs.arvex"));
        EXPECT_EQ(backend->lockFile(), start + QStringLiteral("/prefs.lock"));
        // The file is always checked at the single-separator path; the path with two separators
        // names the same file.
        EXPECT_TRUE(QFile::exists(base + QStringLiteral("/prefs.arvex")));
        runTask(backend->close());
    }
}

// A directory two levels deep that does not exist yet is created before the files.
TEST_F(BackendManagerTest, CreatesAMissingDirectoryWithItsParent) {
    const QString nested = directory() + QStringLiteral("/one/two");
    auto backend = runTask(BackendManager::select()->open(QStringLiteral("box"), nested));
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_TRUE(QFile::exists(nested + QStringLiteral("/box.arvex")));
    EXPECT_TRUE(QFile::exists(nested + QStringLiteral("/box.lock")));
    runTask(backend->close());
}

// With neither a box file nor a compaction output, the open makes an empty box file and loads an
// empty index.
TEST_F(BackendManagerTest, WithoutFilesCreatesAnEmptyBoxFile) {
    const testing::LoadedBox box = openAndLoad();
    EXPECT_EQ(readFileBytes(boxFile()), Bytes{});
    // Appending starts at offset 0 of the empty file.
    EXPECT_EQ(box.backend->appendPosition(), 0);
    EXPECT_EQ(box.keystore->length(), 0u);
    EXPECT_TRUE(QFile::exists(lockFile()));
    EXPECT_FALSE(QFile::exists(outputFile()));
}

// When both files exist, the box file is kept as it is and the compaction output is discarded.
TEST_F(BackendManagerTest, BoxFileBesideACompactionOutputWinsAndTheOutputIsDeleted) {
    writeBoxFile(someFrames());
    const Bytes before = readFileBytes(boxFile());
    // The output holds different frames, so an index built from it would show up below.
    writeFileBytes(outputFile(), encode({entry("other", 0)}));

    const testing::LoadedBox box = openAndLoad();
    EXPECT_FALSE(QFile::exists(outputFile()));
    EXPECT_EQ(readFileBytes(boxFile()), before);
    // Appending resumes at the end of the existing box file.
    EXPECT_EQ(box.backend->appendPosition(), static_cast<std::int64_t>(before.size()));
    expectHoldsSomeFrames(box);
}

// With only a compaction output present, it becomes the box file byte for byte, and a notice is
// printed.
TEST_F(BackendManagerTest, ALoneCompactionOutputIsPromotedToTheBoxFile) {
    writeFileBytes(outputFile(), encode(someFrames()));
    const Bytes output = readFileBytes(outputFile());

    ::testing::internal::CaptureStdout();
    const testing::LoadedBox box = openAndLoad();
    // The notice goes to standard output, which is captured around the open.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Restoring compacted file.\n");
    EXPECT_FALSE(QFile::exists(outputFile()));
    EXPECT_EQ(readFileBytes(boxFile()), output);
    expectHoldsSomeFrames(box);
}

// With no directory, the open fails with an `ArvexError` and no path is built.
TEST_F(BackendManagerTest, RefusesToOpenWhenTheEngineHasNoDirectory) {
    try {
        runTask(BackendManager::select()->open(QStringLiteral("box"), std::nullopt));
        FAIL() << "opened a box without a directory";
    } catch (const ArvexError& error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("You need to initialize Arvex or provide a path to store the box."));
    }
}

// A second open while the first backend holds the lock must fail before any file is changed, even
// the leftover output.
TEST_F(BackendManagerTest, RefusedLockFailsWithThePlatformErrorAndTouchesNoFile) {
    writeBoxFile(someFrames());
    const testing::LoadedBox holder = openAndLoad();
    // What a compaction of the holder might have on disk at this moment.
    writeFileBytes(outputFile(), encode({tombstone("a")}));
    const Bytes box = readFileBytes(boxFile());
    const Bytes output = readFileBytes(outputFile());

    // flock belongs to one open file, so a second open in this process is refused like
    // another process would be.
    try {
        // The lock is requested without waiting, so the held lock is refused at once instead of
        // blocking.
        open();
        FAIL() << "took a lock that is held";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::operation_would_block);
    }
    // The refused open does not delete the lock file, which belongs to the holder.
    EXPECT_TRUE(QFile::exists(lockFile()));
    EXPECT_EQ(readFileBytes(boxFile()), box);
    EXPECT_EQ(readFileBytes(outputFile()), output);

    // The holder still writes.
    runTask(testing::writeFrames(*holder.backend, {entry("c", true)}));
    // The holder's append position still matches the file size after the refused open.
    EXPECT_EQ(holder.backend->appendPosition(),
              static_cast<std::int64_t>(readFileBytes(boxFile()).size()));
}

// The lock is taken, then creating the box file fails; the open must release the lock and delete
// the lock file before rethrowing.
TEST_F(BackendManagerTest, FailureAfterTheLockReleasesItAndDeletesTheLockFile) {
    // A directory where the box file belongs: it cannot be created.
    ASSERT_TRUE(QDir(directory()).mkdir(QStringLiteral("box.arvex")));
    // A second name for the lock file shows whether its lock is still held once the file
    // itself is gone.
    writeFileBytes(lockFile(), Bytes{});
    // A hard link keeps the lock file's inode reachable after the lock file's name is deleted.
    const QString probe = pathOf(QStringLiteral("probe"));
    ASSERT_EQ(
        ::link(QFile::encodeName(lockFile()).constData(), QFile::encodeName(probe).constData()), 0);

    // The failure comes from the file system step that creates the box file, reported as
    // `std::filesystem::filesystem_error`.
    EXPECT_THROW(open(), std::filesystem::filesystem_error);
    EXPECT_FALSE(QFile::exists(lockFile()));
    // Taking the exclusive lock through the link succeeds only because the failed open released
    // its lock on the shared inode.
    auto probeHandle = runTask(RandomAccessFile::open(probe, RandomAccessFile::Mode::write));
    runTask(probeHandle->lockExclusive());
    runTask(probeHandle->close());

    // With the blocking directory gone, a normal open works again.
    ASSERT_TRUE(QDir(directory()).rmdir(QStringLiteral("box.arvex")));
    auto backend = open();
    runTask(backend->close());
}

// When deleting the lock file also fails, the original error is rethrown with its code and path
// kept and a note added to its text.
TEST_F(BackendManagerTest, LockFileThatCannotBeDeletedAfterAFailedOpenKeepsTheFirstError) {
    ASSERT_TRUE(QDir(directory()).mkdir(QStringLiteral("box.arvex")));
    // A first failing open records the code and path of the undisturbed error for comparison.
    std::error_code firstError;
    std::filesystem::path firstPath;
    try {
        open();
        FAIL() << "the open succeeded";
    } catch (const std::filesystem::filesystem_error& error) {
        firstError = error.code();
        firstPath = error.path1();
    }
    {
        // While this object exists, removing the lock file is made to fail.
        const FailingCalls deletion(FailingCall::remove, lockFile());
        try {
            open();
            FAIL() << "the open succeeded";
        } catch (const std::filesystem::filesystem_error& error) {
            // The code and path match the first attempt, so the deletion failure did not replace
            // the error.
            EXPECT_EQ(error.code(), firstError) << error.what();
            EXPECT_EQ(error.path1(), firstPath) << error.what();
            EXPECT_NE(std::string(error.what()).find("deleting the lock file failed too"),
                      std::string::npos)
                << error.what();
        }
        // Confirms the injected failure really happened, so the note above was not produced some
        // other way.
        ASSERT_TRUE(deletion.failed());
    }
    // The lock file stays behind, unlocked.
    EXPECT_EQ(testing::openDescriptorsOn(lockFile()), 0);
    // The lock file is left on disk, but no descriptor is open on it, so it is not locked and the
    // next open can take it.
    ASSERT_TRUE(QFile::exists(lockFile()));
    ASSERT_TRUE(QDir(directory()).rmdir(QStringLiteral("box.arvex")));
    auto backend = open();
    runTask(backend->close());
}

}  // namespace
}  // namespace arvex
