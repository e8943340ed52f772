#include "backend/storage_backend_vm.h"

#include "arvex/arvex_error.h"
#include "support/backend_fixture.h"
#include "support/failing_calls.h"
#include "support/named_case.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace arvex {
namespace {

using testing::BackendTest;
using testing::Bytes;
using testing::entry;
using testing::entryOfLength;
using testing::FailingCall;
using testing::FailingCalls;
using testing::LoadedBox;
using testing::openDescriptorsOn;
using testing::openDescriptorsOnReplaced;
using testing::readFileBytes;
using testing::RenameWatch;
using testing::runTask;
using testing::sizeOf;
using testing::tombstone;
using testing::writeFileBytes;

// One frame of a box file: a text value of `length` bytes in all, or a tombstone.
struct Laid {
    std::string key;
    std::size_t length = 0;  // 0: a tombstone
};

struct LayoutCase : testing::NamedCase {
    std::vector<Laid> file;  // in file order
    std::int64_t fileLength;
    std::vector<std::int64_t> compactedOffsets;  // of the current frames, in file order
    std::int64_t compactedLength;
};

class CompactionLayoutTest : public BackendTest,
                             public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CompactionLayoutTest, KeepsTheCurrentFramesInFileOrderAndWritesOnAtTheEnd) {
    const LayoutCase& layout = GetParam();
    std::vector<FrameRef> file;
    for (const Laid& laid : layout.file) {
        // Each frame's text has its own letter, so that bytes copied from the wrong place show.
        const char fill = static_cast<char>('a' + file.size());
        file.push_back(laid.length == 0 ? tombstone(laid.key.c_str())
                                        : entryOfLength(laid.key.c_str(), laid.length, fill));
    }
    const Bytes image = encode(file);
    writeFileBytes(boxFile(), image);

    // A frame is current unless a later one has its key; tombstones never are.
    Bytes expected;
    std::int64_t start = 0;
    for (std::size_t index = 0; index < file.size(); ++index) {
        bool superseded = file[index]->deleted();
        for (std::size_t later = index + 1; later < file.size(); ++later) {
            superseded = superseded || file[later]->key() == file[index]->key();
        }
        if (!superseded) {
            expected.insert(expected.end(), image.begin() + start,
                            image.begin() + start + *file[index]->length());
        }
        start += *file[index]->length();
    }
    ASSERT_EQ(sizeOf(image), layout.fileLength);
    ASSERT_EQ(sizeOf(expected), layout.compactedLength);

    LoadedBox box = openAndLoad();
    const std::vector<FrameRef> current = box.frames();
    runTask(box.backend->compact(box.framesToKeep()));
    EXPECT_FALSE(box.backend->compactionPending());
    EXPECT_FALSE(QFile::exists(outputFile()));
    EXPECT_EQ(readFileBytes(boxFile()), expected);
    EXPECT_EQ(box.backend->appendPosition(), layout.compactedLength);
    std::vector<std::int64_t> offsets;
    for (const FrameRef& frame : current) {
        offsets.push_back(frame->offset());
    }
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(offsets, layout.compactedOffsets);

    const FrameRef next = entry("next", "after compaction");
    runTask(testing::writeFrames(*box.backend, {next}));
    EXPECT_EQ(next->offset(), layout.compactedLength);

    // The renumbered offsets are those that a fresh load of the rewritten file finds.
    runTask(box.backend->close());
    LoadedBox again = openAndLoad();
    const std::vector<FrameRef> reloaded = again.frames();
    ASSERT_EQ(reloaded.size(), current.size() + 1);
    for (const FrameRef& frame : current) {
        const FrameRef loaded = again.keystore->get(frame->key());
        ASSERT_NE(loaded, nullptr) << frame->key().toString().toStdString();
        EXPECT_EQ(frame->offset(), loaded->offset()) << frame->key().toString().toStdString();
        EXPECT_EQ(frame->value(), loaded->value());
    }
    EXPECT_EQ(again.keystore->deletedEntries(), 0);
    runTask(again.backend->close());
}

const std::string kLongKey(30, 'z');  // its tombstone is 40 bytes long

INSTANTIATE_TEST_SUITE_P(
    Layouts, CompactionLayoutTest,
    ::testing::Values(LayoutCase{"AllFramesCurrentGiveTheSameBytes",
                                 {{"a", 30}, {"b", 40}, {"c", 50}},
                                 120,
                                 {0, 30, 70},
                                 120},
                      LayoutCase{
                          "FramesAt0And300And500Of600Bytes",
                          {{"a", 100}, {"b", 200}, {"b", 40}, {"c", 160}, {"c", 60}, {kLongKey, 0}},
                          600,
                          {0, 100, 140},
                          200},
                      LayoutCase{"FrameLongerThanTheBuffer",
                                 {{"s", 50}, {"big", 100000}, {"s", 30}},
                                 100080,
                                 {0, 100000},
                                 100030},
                      LayoutCase{"FramesAcrossBufferLoads",
                                 {{"a", 30000}, {"b", 30000}, {"a", 30000}, {"c", 30000}},
                                 120000,
                                 {0, 30000, 60000},
                                 90000},
                      LayoutCase{"DeadRunLongerThanTheBuffer",
                                 {{"a", 100}, {"b", 70000}, {"c", 70000}, {"b", 50}, {"c", 60}},
                                 140210,
                                 {0, 100, 150},
                                 210},
                      LayoutCase{"DeadRunOfSeveralBuffersFirst",
                                 {{"d", 65000}, {"d", 65000}, {"d", 65000}, {"e", 300}, {"d", 200}},
                                 195500,
                                 {0, 300},
                                 500}),
    testing::caseName);

class CompactionTest : public BackendTest {
  protected:
    void SetUp() override {
        writeBoxFile({entry("a", "first"), entry("b", "old"), entry("b", "new")});
        box_ = openAndLoad();
        before_ = readFileBytes(boxFile());
    }

    FrameSource countingSource() {
        return [this](const FrameVisitor& visit) {
            ++sourceCalls_;
            box_.framesToKeep()(visit);
        };
    }

    LoadedBox box_;
    Bytes before_;
    int sourceCalls_ = 0;
};

TEST_F(CompactionTest, SecondRequestWhileOneIsPendingReturnsAtOnce) {
    // A write ahead of them keeps the job from starting.
    const FrameRef ahead = entry("c", 3);
    ASSERT_TRUE(box_.keystore->beginTransaction({ahead}));
    auto writing = testing::writeFrames(*box_.backend, {ahead});
    auto first = box_.backend->compact(countingSource());
    auto second = box_.backend->compact(countingSource());
    EXPECT_TRUE(second.isReady());
    EXPECT_FALSE(first.isReady());
    EXPECT_TRUE(box_.backend->compactionPending());

    runTask(std::move(writing));
    box_.keystore->commitTransaction();
    runTask(std::move(first));
    EXPECT_EQ(sourceCalls_, 1);
    EXPECT_FALSE(box_.backend->compactionPending());
    EXPECT_EQ(sizeOf(readFileBytes(boxFile())), *box_.keystore->get("a")->length() +
                                                    *box_.keystore->get("b")->length() +
                                                    *box_.keystore->get("c")->length());
}

QCoro::Task<std::int64_t> offsetOnceDone(QCoro::Task<> compaction, FrameRef frame) {
    co_await std::move(compaction);
    co_return frame->offset();
}

TEST_F(CompactionTest, FrameNotYetWrittenIsSkippedAndAppendedAfterTheJob) {
    auto compaction = box_.backend->compact(box_.framesToKeep());
    // A put during the job: the index has the frame before its write is queued.
    const FrameRef unwritten = entry("c", "during");
    ASSERT_TRUE(box_.keystore->beginTransaction({unwritten}));
    auto writing = testing::writeFrames(*box_.backend, {unwritten});

    EXPECT_EQ(runTask(offsetOnceDone(std::move(compaction), unwritten)), -1);
    runTask(std::move(writing));
    box_.keystore->commitTransaction();
    const std::int64_t compacted =
        *box_.keystore->get("a")->length() + *box_.keystore->get("b")->length();
    EXPECT_EQ(unwritten->offset(), compacted);
    EXPECT_EQ(box_.backend->appendPosition(), compacted + *unwritten->length());
    EXPECT_EQ(sizeOf(readFileBytes(boxFile())), box_.backend->appendPosition());
}

TEST_F(CompactionTest, FrameReachingPastTheEndFailsAndLeavesTheBoxFileAlone) {
    const std::vector<FrameRef> current = box_.frames();
    std::vector<std::int64_t> offsets;
    for (const FrameRef& frame : current) {
        offsets.push_back(frame->offset());
    }
    // The last frame as if it ended 10 bytes beyond the file.
    const FrameRef last = box_.keystore->get("b");
    ASSERT_EQ(last->offset() + *last->length(), sizeOf(before_));
    const auto beyond =
        std::make_shared<Frame>(Key("b"), last->value(), *last->length() + 10, last->offset());
    const FrameSource source = [this, beyond](const FrameVisitor& visit) {
        ++sourceCalls_;
        visit(box_.keystore->get("a"));
        visit(beyond);
    };
    try {
        runTask(box_.backend->compact(source));
        FAIL() << "compacted past the end of the file";
    } catch (const ArvexError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Could not compact box: Unexpected EOF."));
    }
    EXPECT_EQ(readFileBytes(boxFile()), before_);
    EXPECT_FALSE(QFile::exists(outputFile()));
    EXPECT_TRUE(box_.backend->compactionPending());
    for (std::size_t index = 0; index < current.size(); ++index) {
        EXPECT_EQ(current[index]->offset(), offsets[index]);
    }

    // Later requests are dropped; writes go on at the old end.
    runTask(box_.backend->compact(source));
    EXPECT_EQ(sourceCalls_, 1);
    const FrameRef next = entry("d", 4);
    runTask(testing::writeFrames(*box_.backend, {next}));
    EXPECT_EQ(next->offset(), sizeOf(before_));
}

// The rename takes only the old box file's name while the read handle keeps the file: the file
// system frees its blocks when that handle closes, which nobody waits for.
TEST_F(CompactionTest, OldBoxFileStaysOpenThroughTheRenameAndIsClosedAfterwards) {
    int openAtTheRename = -1;
    {
        const RenameWatch watch(boxFile(), [&] { openAtTheRename = openDescriptorsOn(boxFile()); });
        runTask(box_.backend->compact(box_.framesToKeep()));
    }
    // The read handle alone: the append handle is closed, so no write can reach the old file.
    EXPECT_EQ(openAtTheRename, 1);
    EXPECT_LT(sizeOf(readFileBytes(boxFile())), sizeOf(before_));
    EXPECT_EQ(openDescriptorsOn(boxFile()), 2);
    // Closed without anything else happening, neither another task nor a pass of the loop.
    const QDeadlineTimer deadline(30'000);
    while (openDescriptorsOnReplaced(boxFile()) != 0 && !deadline.hasExpired()) {
        QThread::msleep(1);
    }
    EXPECT_EQ(openDescriptorsOnReplaced(boxFile()), 0);

    runTask(box_.backend->close());
    EXPECT_EQ(openDescriptorsOn(boxFile()), 0);
}

// The close of the old box file fails after the compaction has ended: the box file is the
// rewritten one, so later compactions go on, and the box's close reports the failure.
TEST_F(CompactionTest, FailedCloseOfTheReplacedFileFailsOnlyTheBoxsClose) {
    const QString canonicalBoxFile = QFileInfo(boxFile()).canonicalFilePath();
    {
        const FailingCalls closing(FailingCall::closeReplaced, canonicalBoxFile);
        runTask(box_.backend->compact(box_.framesToKeep()));
        const QDeadlineTimer deadline(30'000);
        while (!closing.failed() && !deadline.hasExpired()) {
            QThread::msleep(1);
        }
        ASSERT_TRUE(closing.failed());
    }
    int renames = 0;
    {
        const RenameWatch watch(boxFile(), [&] { ++renames; });
        runTask(box_.backend->compact(box_.framesToKeep()));
    }
    EXPECT_EQ(renames, 1);
    const FrameRef next = entry("d", 4);
    runTask(testing::writeFrames(*box_.backend, {next}));

    try {
        runTask(box_.backend->close());
        FAIL() << "the close succeeded";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::io_error) << error.what();
    }
    EXPECT_EQ(openDescriptorsOn(boxFile()), 0);
    EXPECT_EQ(openDescriptorsOnReplaced(boxFile()), 0);
    EXPECT_FALSE(QFile::exists(lockFile()));
}

// The output of a compaction that failed could not be deleted either: the failure is still the
// engine's own, and says what else went wrong.
TEST_F(CompactionTest, FailureWhoseOutputCannotBeDeletedKeepsItsKind) {
    const FrameRef last = box_.keystore->get("b");
    const auto beyond =
        std::make_shared<Frame>(Key("b"), last->value(), *last->length() + 10, last->offset());
    const FrameSource source = [beyond](const FrameVisitor& visit) { visit(beyond); };
    const FailingCalls deletion(FailingCall::remove, outputFile());
    try {
        runTask(box_.backend->compact(source));
        FAIL() << "compacted past the end of the file";
    } catch (const ArvexError& error) {
        EXPECT_TRUE(error.message().startsWith(
            "Could not compact box: Unexpected EOF.; tidying up after the failed compaction "
            "failed too: "))
            << error.what();
    }
    EXPECT_TRUE(deletion.failed());
    EXPECT_EQ(readFileBytes(boxFile()), before_);
}

TEST_F(CompactionTest, OutputLeftBeforeTheRenameIsDeletedAtTheNextOpen) {
    runTask(box_.backend->compact(box_.framesToKeep()));
    runTask(box_.backend->close());
    // As if the program had stopped after the output was complete, before the rename.
    const Bytes compacted = readFileBytes(boxFile());
    ASSERT_LT(compacted.size(), before_.size());
    writeFileBytes(boxFile(), before_);
    writeFileBytes(outputFile(), compacted);

    const LoadedBox reopened = openAndLoad();
    EXPECT_FALSE(QFile::exists(outputFile()));
    EXPECT_EQ(readFileBytes(boxFile()), before_);
    // The old file's superseded frame is counted again.
    EXPECT_EQ(reopened.keystore->deletedEntries(), 1);
    EXPECT_EQ(reopened.keystore->get("b")->value(), Value("new"));
}

struct FailedStepCase : testing::NamedCase {
    FailingCall call;
    // Whether the rewritten file is in place when the step fails.
    bool renamed;
};

class CompactionStepFailureTest : public CompactionTest,
                                  public ::testing::WithParamInterface<FailedStepCase> {};

TEST_P(CompactionStepFailureTest, LaterWritesLandOnTheBoxFileInPlace) {
    const FailedStepCase& step = GetParam();
    const std::int64_t oldOffsetOfB = box_.keystore->get("b")->offset();
    Bytes compacted;
    {
        const FailingCalls failing(step.call, boxFile());
        EXPECT_THROW(runTask(box_.backend->compact(countingSource())), std::system_error);
        ASSERT_TRUE(failing.failed());
    }
    if (step.renamed) {
        compacted = readFileBytes(boxFile());
        ASSERT_LT(compacted.size(), before_.size());
        // The frames carry their places in the rewritten file.
        EXPECT_EQ(box_.keystore->get("a")->offset(), 0);
        EXPECT_EQ(box_.keystore->get("b")->offset(), *box_.keystore->get("a")->length());
    } else {
        compacted = before_;
        EXPECT_EQ(readFileBytes(boxFile()), before_);
        // ... or their places in the old one.
        EXPECT_EQ(box_.keystore->get("a")->offset(), 0);
        EXPECT_EQ(box_.keystore->get("b")->offset(), oldOffsetOfB);
    }
    EXPECT_FALSE(QFile::exists(outputFile()));
    EXPECT_EQ(box_.backend->appendPosition(), sizeOf(compacted));
    EXPECT_TRUE(box_.backend->compactionPending());

    const FrameRef next = entry("d", 4);
    runTask(testing::writeFrames(*box_.backend, {next}));
    EXPECT_EQ(next->offset(), sizeOf(compacted));
    runTask(box_.backend->compact(countingSource()));
    EXPECT_EQ(sourceCalls_, 1);

    runTask(box_.backend->close());
    const LoadedBox reopened = openAndLoad();
    EXPECT_EQ(reopened.keystore->get("a")->value(), Value("first"));
    EXPECT_EQ(reopened.keystore->get("b")->value(), Value("new"));
    EXPECT_EQ(reopened.keystore->get("d")->value(), Value(4));
    runTask(reopened.backend->close());
}

INSTANTIATE_TEST_SUITE_P(Steps, CompactionStepFailureTest,
                         ::testing::Values(FailedStepCase{"Rename", FailingCall::rename, false},
                                           FailedStepCase{"DirectoryFlushAfterTheRename",
                                                          FailingCall::directoryFlush, true},
                                           FailedStepCase{"ReopeningTheRewrittenFile",
                                                          FailingCall::open, true}),
                         testing::caseName);

// A step of the compaction fails, and then so does the reopen of the box file meant to mend it.
struct DoubleFailureCase : testing::NamedCase {
    FailingCall step;
    // Opens of the box file that succeed before one fails: 0 fails the read handle, 1 the
    // append handle.
    int opensThatSucceed;
};

class CloseAfterADoubleFailureTest : public CompactionTest,
                                     public ::testing::WithParamInterface<DoubleFailureCase> {};

TEST_P(CloseAfterADoubleFailureTest, ReleasesWhatTheBackEndHoldsAndTheBoxOpensAgain) {
    const DoubleFailureCase& failure = GetParam();
    {
        const FailingCalls step(failure.step, boxFile());
        const FailingCalls reopen(FailingCall::open, boxFile(), failure.opensThatSucceed);
        try {
            runTask(box_.backend->compact(countingSource()));
            FAIL() << "the compaction succeeded";
        } catch (const std::system_error& error) {
            // The step's own failure comes first.
            EXPECT_EQ(error.code(), std::errc::io_error) << error.what();
        }
        ASSERT_TRUE(step.failed());
        ASSERT_TRUE(reopen.failed());
    }
    EXPECT_EQ(openDescriptorsOn(boxFile()), failure.opensThatSucceed);

    EXPECT_NO_THROW(runTask(box_.backend->close()));
    EXPECT_FALSE(QFile::exists(lockFile()));
    EXPECT_EQ(openDescriptorsOn(boxFile()), 0);

    const LoadedBox reopened = openAndLoad();
    EXPECT_EQ(reopened.keystore->get("a")->value(), Value("first"));
    EXPECT_EQ(reopened.keystore->get("b")->value(), Value("new"));
    runTask(reopened.backend->close());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CloseAfterADoubleFailureTest,
    ::testing::Values(DoubleFailureCase{"RenameThenTheReadHandle", FailingCall::rename, 0},
                      DoubleFailureCase{"RenameThenTheAppendHandle", FailingCall::rename, 1},
                      DoubleFailureCase{"DirectoryFlushThenTheReadHandle",
                                        FailingCall::directoryFlush, 0}),
    testing::caseName);

}  // namespace
}  // namespace arvex
