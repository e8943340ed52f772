/*
 * Tests StorageBackendVm on real box files through the BackendTest fixture. On load, a file is cut
 * at its first unusable frame and "Recovering corrupted box." is printed; writing then continues
 * from the cut. That holds even when another process shortens the file during the load. A frame
 * with a good checksum that fails to decode fails the load and leaves the file untouched. Batches
 * get offsets in queue order, and a batch that cannot be encoded or fully written leaves the file
 * and append position as they were. Close waits for queued writes and removes the lock file, and a
 * child process shows the lock refusing a second opener.
 */
#include "backend/storage_backend_vm.h"

#include "arvex/arvex_error.h"
#include "arvex/format_error.h"
#include "backend/frame_helper.h"
#include "support/backend_fixture.h"
#include "support/failing_calls.h"
#include "support/file_size_limit.h"
#include "support/frame_bytes.h"
#include "support/shrinking_file.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace arvex {
namespace {

using testing::BackendTest;
using testing::Bytes;
using testing::entry;
using testing::FailingCall;
using testing::FailingCalls;
using testing::FileSizeLimit;
using testing::LoadedBox;
using testing::openDescriptorsOn;
using testing::operator+;
using testing::readFileBytes;
using testing::runTask;
using testing::ShrinkingFile;
using testing::sizeOf;
using testing::writeFileBytes;

// Lists the keys in the order keystore->frames() yields them, which the failed-write test compares
// against.
std::vector<Key> keysOf(const LoadedBox& box) {
    std::vector<Key> keys;
    for (const FrameRef& frame : box.keystore->frames()) {
        keys.push_back(frame->key());
    }
    return keys;
}

class StorageBackendTest : public BackendTest {
  protected:
    // Five entries with the keys 1 to 5; their lengths are set.
    std::vector<FrameRef> fiveFrames() const {
        return {entry(1, "one"), entry(2, 2.0), entry(3, true), entry(4, "four"), entry(5, 5)};
    }

    // Closes the box and loads it again from the file, so what is checked afterwards is what the
    // file holds.
    LoadedBox reopen(LoadedBox& box) const {
        runTask(box.backend->close());
        return openAndLoad();
    }
};

struct DamageCase {
    const char* name;
    // Changes the image of the five frames, given where each frame starts.
    void (*damage)(Bytes& image, const std::vector<std::int64_t>& starts);
    std::optional<std::size_t> firstLostFrame;  // none: nothing is damaged
};

// Losing the last two bytes drops only frame index 4. A checksum fault in frame index 2 drops it
// and the two intact frames after it, since reading never goes past a bad frame.
const DamageCase kDamageCases[] = {
    {"good file", [](Bytes&, const std::vector<std::int64_t>&) {}, std::nullopt},
    {"last frame lacks its final bytes",
     [](Bytes& image, const std::vector<std::int64_t>&) { image.resize(image.size() - 2); }, 4},
    // The byte before the fourth frame is the last of the third one's checksum
    // (docs/box-format.md).
    {"bad checksum in the third of five frames",
     [](Bytes& image, const std::vector<std::int64_t>& starts) {
         // starts[3] is where the fourth frame begins, so one byte earlier is the third frame's
         // last checksum byte.
         image[static_cast<std::size_t>(starts[3] - 1)] ^= 0x01;
     },
     2},
};

TEST_F(StorageBackendTest, LoadCutsTheFileAtTheFirstBadFrameAndWritesOnThere) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        const std::vector<FrameRef> frames = fiveFrames();
        Bytes image = encode(frames);
        // starts[i] is the offset of frame i, and starts[5] is the image length. In the checksum
        // case kept is 2, so the cut is starts[2], the length of the first two frames.
        std::vector<std::int64_t> starts{0};
        for (const FrameRef& frame : frames) {
            starts.push_back(starts.back() + *frame->length());
        }
        c.damage(image, starts);
        writeFileBytes(boxFile(), image);
        const std::size_t kept = c.firstLostFrame.value_or(frames.size());
        const std::int64_t cut = starts[kept];

        ::testing::internal::CaptureStdout();
        LoadedBox box = openAndLoad();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  c.firstLostFrame ? "Recovering corrupted box.\n" : "");
        EXPECT_EQ(box.backend->appendPosition(), cut);
        // The file itself is truncated to the cut, so the damaged bytes are gone from disk.
        EXPECT_EQ(readFileBytes(boxFile()), Bytes(image.begin(), image.begin() + cut));
        EXPECT_EQ(box.keystore->length(), kept);

        const FrameRef next = entry("next", "after the cut");
        runTask(testing::writeFrames(*box.backend, {next}));
        // The first write after the load goes exactly at the cut, and a reload then sees kept + 1
        // frames.
        EXPECT_EQ(next->offset(), cut);
        EXPECT_EQ(readFileBytes(boxFile()), Bytes(image.begin(), image.begin() + cut) +
                                                encode({entry("next", "after the cut")}));

        LoadedBox again = reopen(box);
        EXPECT_EQ(again.keystore->length(), kept + 1);
        EXPECT_EQ(again.keystore->get("next")->offset(), cut);
        runTask(again.backend->close());
        QFile::remove(boxFile());
    }
}

// Another program may cut the box file short while it loads, since the lock binds only those
// who take it. A cut behind what the load has read leaves the box with the frames that the
// shorter file holds whole: the file is cut where they end, and writes go on from there. A cut
// into what the load has read already fails the open, since the index would hold frames that
// the file no longer does, and leaves the file as the cut left it, for the next open.
TEST_F(StorageBackendTest, FileCutShortDuringTheLoadOpensAsTheShorterFileOrFails) {
    // There are 3000 frames of 1000 bytes each, so whole frames end at multiples of 1000, and
    // cutTo / 1000 is how many the shorter file keeps. The cut to 1,500,000 keeps 1500 frames and
    // ends on a frame boundary, so no recovery is reported.
    constexpr std::int64_t kFrameBytes = 1000;
    constexpr auto kBuffer = static_cast<std::int64_t>(FrameIoHelper::kLoadBufferBytes);
    struct Case {
        const char* name;
        std::int64_t cutTo;
        bool opens;
        const char* printed;
    };
    const Case cases[] = {
        // Inside a frame that the second load of the buffer would hold whole.
        {"inside a frame behind the first buffer", 2 * kBuffer + 10, true,
         "Recovering corrupted box.\n"},
        {"between two frames behind the first buffer", 1500 * kFrameBytes, true, ""},
        {"inside the first buffer, which the load has read", kBuffer / 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FrameRef> frames;
        for (int i = 0; i < 3000; ++i) {
            frames.push_back(testing::entryOfLength(std::to_string(i).c_str(), kFrameBytes));
        }
        writeBoxFile(frames);
        const std::int64_t kept = c.cutTo / kFrameBytes;

        ::testing::internal::CaptureStdout();
        std::optional<LoadedBox> box;
        {
            // The file is cut to cutTo during the load only while this object lives.
            const ShrinkingFile shrinking(boxFile(), c.cutTo);
            if (c.opens) {
                box = openAndLoad();
            } else {
                // The failing case initializes by hand to catch the io_error and to check the file
                // was left at cutTo. A normal open afterwards then repairs the file and prints the
                // recovery message.
                auto backend = open();
                Keystore keystore(std::make_unique<ChangeNotifier>());
                try {
                    runTask(backend->initialize(registry_, keystore, false));
                    ADD_FAILURE() << "the load did not fail";
                } catch (const std::system_error& error) {
                    EXPECT_EQ(error.code(), std::errc::io_error);
                }
                EXPECT_EQ(sizeOf(readFileBytes(boxFile())), c.cutTo);
                runTask(backend->close());
                box = openAndLoad();
            }
            // Confirms the cut really happened during the load, so the test did not just load the
            // full file.
            EXPECT_TRUE(shrinking.shrunk());
        }
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  c.opens ? c.printed : "Recovering corrupted box.\n");
        EXPECT_EQ(box->keystore->length(), static_cast<std::size_t>(kept));
        EXPECT_EQ(box->backend->appendPosition(), kept * kFrameBytes);
        EXPECT_EQ(sizeOf(readFileBytes(boxFile())), kept * kFrameBytes);

        runTask(testing::writeFrames(*box->backend, {entry("next", "after the cut")}));
        LoadedBox again = reopen(*box);
        EXPECT_EQ(again.keystore->length(), static_cast<std::size_t>(kept) + 1);
        EXPECT_EQ(again.keystore->get("next")->offset(), kept * kFrameBytes);
        runTask(again.backend->close());
    }
}

// This fails initialize with ArvexError, prints nothing and leaves the file as written. The append
// position stays at the image's end.
TEST_F(StorageBackendTest, DecodingErrorInAFrameWithAGoodChecksumFailsTheLoadAndCutsNothing) {
    using testing::bytesOf;
    // Key type byte 2 does not exist; the checksum matches.
    const Bytes image =
        encode({entry(1, "one")}) + testing::frame(bytesOf({2, 0, 0, 0, 0}), bytesOf({0}));
    writeFileBytes(boxFile(), image);
    auto backend = open();
    Keystore keystore(std::make_unique<ChangeNotifier>());
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(runTask(backend->initialize(registry_, keystore, false)), ArvexError);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(readFileBytes(boxFile()), image);
    EXPECT_EQ(backend->appendPosition(), sizeOf(image));
}

// The second initialize must throw logic_error before touching the missing file, and the other
// keystore must stay empty.
TEST_F(StorageBackendTest, SecondInitializeFailsBeforeAnyFileWork) {
    writeBoxFile(fiveFrames());
    LoadedBox box = openAndLoad();
    QFile::remove(boxFile());  // a second load would fail to read it
    Keystore other(std::make_unique<ChangeNotifier>());
    EXPECT_THROW(runTask(box.backend->initialize(registry_, other, false)), std::logic_error);
    EXPECT_EQ(other.length(), 0u);
}

// Offsets follow the order the batches were queued, not the order they are awaited. The second
// batch, awaited first, still starts after both entries of the first.
TEST_F(StorageBackendTest, BatchesQueuedBackToBackGetContinuingOffsets) {
    LoadedBox box = openAndLoad();
    const std::vector<FrameRef> first{entry(1, "a"), entry("two", 2)};
    const std::vector<FrameRef> second{entry(3, false)};
    auto writingFirst = testing::writeFrames(*box.backend, first);
    auto writingSecond = testing::writeFrames(*box.backend, second);
    runTask(std::move(writingSecond));
    runTask(std::move(writingFirst));

    const std::int64_t firstLength = *first[0]->length();
    EXPECT_EQ(first[0]->offset(), 0);
    EXPECT_EQ(first[1]->offset(), firstLength);
    EXPECT_EQ(second[0]->offset(), firstLength + *first[1]->length());
    const Bytes expected = encode({entry(1, "a"), entry("two", 2)}) + encode({entry(3, false)});
    EXPECT_EQ(readFileBytes(boxFile()), expected);
    EXPECT_EQ(box.backend->appendPosition(), sizeOf(expected));
}

TEST_F(StorageBackendTest, EncodingErrorWritesNothingAndTheNextBatchTakesItsPlace) {
    writeBoxFile({entry(1, "kept")});
    const Bytes before = readFileBytes(boxFile());
    LoadedBox box = openAndLoad();
    // One entry cannot be encoded, so the whole batch is refused. Even the encodable first entry
    // gets no offset, and neither the file nor the append position changes.
    const std::vector<FrameRef> refused{entry(2, "fits"), entry(std::int64_t{4294967296}, "no")};
    EXPECT_THROW(runTask(testing::writeFrames(*box.backend, refused)), ArvexError);
    EXPECT_EQ(refused[0]->offset(), -1);
    EXPECT_EQ(refused[1]->offset(), -1);
    EXPECT_EQ(box.backend->appendPosition(), sizeOf(before));
    EXPECT_EQ(readFileBytes(boxFile()), before);

    const FrameRef good = entry(3, "good");
    runTask(testing::writeFrames(*box.backend, {good}));
    // The next batch starts where the refused one would have.
    EXPECT_EQ(good->offset(), sizeOf(before));
}

// FileSizeLimit lets five bytes of the batch reach the file before the write fails with
// file_too_large. The backend cuts those bytes off again, keeps the append position and leaves
// both offsets at -1. The next batch therefore lands where the failed one began, and a reload sees
// keys 1, 2 and 5.
TEST_F(StorageBackendTest, FailedWriteLeavesThePositionAndTheNextBatchOverwritesItsPart) {
    writeBoxFile({entry(1, "kept"), entry(2, "kept too")});
    const Bytes before = readFileBytes(boxFile());
    LoadedBox box = openAndLoad();

    const std::vector<FrameRef> failing{entry(3, "does not fit"), entry(4, "nor this")};
    {
        // Five bytes of the batch fit, then the write fails.
        const FileSizeLimit limit(sizeOf(before) + 5);
        ASSERT_TRUE(limit.ok());
        try {
            runTask(testing::writeFrames(*box.backend, failing));
            FAIL() << "the write did not fail";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::file_too_large);
        }
    }
    EXPECT_EQ(failing[0]->offset(), -1);
    EXPECT_EQ(failing[1]->offset(), -1);
    EXPECT_EQ(box.backend->appendPosition(), sizeOf(before));
    // The part of the batch that reached the file is cut off again.
    ASSERT_EQ(readFileBytes(boxFile()), before);

    const FrameRef good = entry(5, "written where the failed batch began");
    runTask(testing::writeFrames(*box.backend, {good}));
    EXPECT_EQ(good->offset(), sizeOf(before));
    EXPECT_EQ(readFileBytes(boxFile()),
              before + encode({entry(5, "written where the failed batch began")}));

    LoadedBox again = reopen(box);
    EXPECT_EQ(keysOf(again), (std::vector<Key>{1, 2, 5}));
    runTask(again.backend->close());
}

TEST_F(StorageBackendTest, DeeplyNestedFrameFailsTheLoadAndCutsNothing) {
    writeBoxFile({entry("kept", 1)});
    // One frame with a good checksum whose value is a one-element list in a list, 100,000 deep.
    const Bytes level = testing::bytesOf({10}) + testing::u32(1);
    Bytes value;
    for (int i = 0; i < 100'000; ++i) {
        value.insert(value.end(), level.begin(), level.end());
    }
    // The last byte completes the innermost list.
    value.push_back(0);
    const Bytes image =
        readFileBytes(boxFile()) + testing::frame(testing::stringKey("deep"), value);
    writeFileBytes(boxFile(), image);

    // Built by hand because openAndLoad would throw. The load must fail with FormatError and leave
    // the deep frame in the file.
    LoadedBox box{open(), std::make_unique<Keystore>(std::make_unique<ChangeNotifier>())};
    EXPECT_THROW(runTask(box.backend->initialize(registry_, *box.keystore, false)), FormatError);
    EXPECT_EQ(readFileBytes(boxFile()), image);
    runTask(box.backend->close());
}

// The lock file exists while a box is open, is deleted on close and is made again by the next
// open, which still reads the data written before.
TEST_F(StorageBackendTest, CloseDeletesTheLockFileAndTheBoxOpensAgain) {
    LoadedBox box = openAndLoad();
    runTask(testing::writeFrames(*box.backend, {entry("k", "v")}));
    EXPECT_TRUE(QFile::exists(lockFile()));
    runTask(box.backend->close());
    EXPECT_FALSE(QFile::exists(lockFile()));

    LoadedBox again = openAndLoad();
    EXPECT_TRUE(QFile::exists(lockFile()));
    EXPECT_EQ(again.keystore->get("k")->value(), Value("v"));
    runTask(again.backend->close());
}

// FailingCalls makes removing the lock file fail. Close throws filesystem_error with io_error but
// still closes both files. The leftover, unlocked lock file does not stop the next open, whose
// close then deletes it.
TEST_F(StorageBackendTest, CloseThatFailsAStepReportsItAndStillReleasesTheLock) {
    LoadedBox box = openAndLoad();
    {
        const FailingCalls deletion(FailingCall::remove, lockFile());
        try {
            runTask(box.backend->close());
            FAIL() << "the close succeeded";
        } catch (const std::filesystem::filesystem_error& error) {
            EXPECT_EQ(error.code(), std::errc::io_error) << error.what();
        }
        ASSERT_TRUE(deletion.failed());
    }
    EXPECT_EQ(openDescriptorsOn(boxFile()), 0);
    EXPECT_EQ(openDescriptorsOn(lockFile()), 0);

    // The lock file stays behind, unlocked.
    ASSERT_TRUE(QFile::exists(lockFile()));
    LoadedBox again = openAndLoad();
    runTask(again.backend->close());
    EXPECT_FALSE(QFile::exists(lockFile()));
}

TEST_F(StorageBackendTest, CloseWaitsForTheWritesQueuedBeforeIt) {
    LoadedBox box = openAndLoad();
    std::vector<QCoro::Task<>> writes;
    Bytes written;
    // Twenty writes are queued without awaiting any; the expected bytes are built in the same
    // order.
    for (int key = 0; key < 20; ++key) {
        writes.push_back(testing::writeFrames(*box.backend, {entry(key, "v")}));
        written = written + encode({entry(key, "v")});
    }
    runTask(box.backend->close());
    EXPECT_FALSE(QFile::exists(lockFile()));
    // Every write had ended, on open handles, before the close began.
    for (QCoro::Task<>& write : writes) {
        EXPECT_TRUE(write.isReady());
        runTask(std::move(write));
    }
    EXPECT_EQ(readFileBytes(boxFile()), written);
}

// Has a child process, the box opener program, open the box in `directory` and expects the lock
// to refuse it.
void expectChildRefused(const QString& directory) {
    // waitForFinished(-1) waits with no time limit. The child must exit with 0 and report its
    // refusal with the numeric code of operation_would_block.
    QProcess child;
    child.start(QStringLiteral(BOX_OPENER_PROGRAM), {directory});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    const int wouldBlock = std::make_error_code(std::errc::operation_would_block).value();
    EXPECT_TRUE(output.contains(QStringLiteral("child refused: %1\n").arg(wouldBlock)))
        << output.toStdString();
}

TEST_F(StorageBackendTest, SecondProcessIsRefusedWhileTheBoxIsOpen) {
    writeBoxFile(fiveFrames());
    LoadedBox box = openAndLoad();
    writeFileBytes(outputFile(), encode({entry(9, "an output")}));
    const Bytes boxBytes = readFileBytes(boxFile());
    const Bytes outputBytes = readFileBytes(outputFile());

    // The child must leave the box and output files byte for byte as they were, and afterwards the
    // parent can still write.
    expectChildRefused(directory());

    EXPECT_TRUE(QFile::exists(lockFile()));
    EXPECT_EQ(readFileBytes(boxFile()), boxBytes);
    EXPECT_EQ(readFileBytes(outputFile()), outputBytes);
    runTask(testing::writeFrames(*box.backend, {entry(6, "still mine")}));
    runTask(box.backend->close());
}

TEST_F(StorageBackendTest, OpenRightAfterAnUnawaitedCloseKeepsTheLock) {
    std::unique_ptr<StorageBackendVm> backend = open();
    // Each round starts a close without awaiting it, opens a new backend, then finishes the close.
    // The old close must not take away the lock the new backend holds; the lock file after each
    // round and the child refusal at the end check this.
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QCoro::Task<> closing = backend->close();
        std::unique_ptr<StorageBackendVm> next = open();
        runTask(std::move(closing));
        backend = std::move(next);
        ASSERT_TRUE(QFile::exists(lockFile()));
    }
    expectChildRefused(directory());
    runTask(backend->close());
}

}  // namespace
}  // namespace arvex
