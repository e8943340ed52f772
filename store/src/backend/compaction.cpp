// Compaction: rewrites the box file with only the frames that the box still needs, copying their
// bytes in their old file order, and puts the rewritten file in the box file's place.

#include "backend/box_file_names.h"
#include "backend/buffered_file_reader.h"
#include "backend/buffered_file_writer.h"
#include "backend/failure_with_follow_up.h"
#include "backend/storage_backend_vm.h"
#include "io/file_system.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace arvex {

namespace {

QString compactionOutputOf(const QString& boxFile) {
    return boxFile.chopped(boxfiles::kBoxExtension.size()) + boxfiles::kCompactionOutputExtension;
}

// A kept frame with the place in the box file that it had when the compaction took it.
struct KeptFrame {
    // -1 while its write is outstanding: the write, queued behind the compaction, appends it.
    std::int64_t offset;
    std::int64_t length;
    FrameRef frame;
};

void placeInFileOrder(const std::vector<KeptFrame>& kept) {
    std::int64_t compacted = 0;
    for (const KeptFrame& frame : kept) {
        if (frame.offset != -1) {
            frame.frame->setOffset(compacted);
            compacted += frame.length;
        }
    }
}

// Takes every kept frame's old place and gives it its new one, in one walk over the frames,
// which lie scattered in memory: the new places are counted as if the frames came in file
// order, as they mostly do, and counted again after a sort when they did not. Only a
// compaction reads the offsets, so they may change before the rewritten file is in place.
void placeKeptFrames(const FrameSource& source, std::vector<KeptFrame>& kept) {
    std::int64_t compacted = 0;
    std::int64_t previousOffset = -1;
    bool inFileOrder = true;
    source([&](const FrameRef& frame) {
        const std::int64_t offset = frame->offset();
        const std::int64_t length = frame->length().value_or(0);
        kept.push_back({offset, length, frame});
        if (offset != -1) {
            inFileOrder = inFileOrder && offset > previousOffset;
            previousOffset = offset;
            frame->setOffset(compacted);
            compacted += length;
        }
    });
    if (!inFileOrder) {
        std::ranges::sort(kept, {}, &KeptFrame::offset);
        placeInFileOrder(kept);
    }
}

// While the old box file stays in place, its frames keep their places in it.
void restoreOffsets(const std::vector<KeptFrame>& kept) {
    for (const KeptFrame& frame : kept) {
        frame.frame->setOffset(frame.offset);
    }
}

}  // namespace

QCoro::Task<> StorageBackendVm::compact(FrameSource frames) {
    if (compactionPending_) {
        co_return;
    }
    compactionPending_ = true;
    const auto job = [this, frames = std::move(frames)] { return runCompaction(frames); };
    co_await sync_.syncReadWrite(job);
}

QCoro::Task<> StorageBackendVm::runCompaction(FrameSource source) {
    // The old file of the compaction before, closed long since, so that one old file at the
    // most stays open.
    co_await finishReleasingOldBoxFile();
    readRaf_->setPosition(0);
    BufferedFileReader reader(*readRaf_);
    const QString output = compactionOutputOf(boxFile_);
    const std::unique_ptr<RandomAccessFile> outputRaf =
        co_await RandomAccessFile::open(output, RandomAccessFile::Mode::write);
    BufferedFileWriter writer(*outputRaf);

    std::vector<KeptFrame> kept;
    std::exception_ptr error;
    try {
        placeKeptFrames(source, kept);
        for (const KeptFrame& frame : kept) {
            if (frame.offset == -1) {
                continue;
            }
            const std::int64_t gap = frame.offset - reader.position();
            if (gap < 0) {
                throw std::logic_error("Frames of the box file overlap.");
            }
            // Dead frames that the buffer does not hold yet are stepped over, never read.
            reader.skipBytes(static_cast<std::size_t>(gap));
            const auto length = static_cast<std::size_t>(frame.length);
            std::optional<std::span<const std::uint8_t>> bytes = reader.viewBuffered(length);
            if (!bytes) {
                bytes = co_await reader.viewBytes(length);
            }
            writer.add(*bytes);
            if (writer.full()) {
                co_await writer.flush();
            }
        }
        co_await writer.flush();
        // The rename below replaces the box file: the rewritten bytes must be on stable storage
        // first, or a power loss after the rename could leave a short or empty box file.
        co_await outputRaf->flush();
    } catch (...) {
        error = std::current_exception();
    }
    co_await outputRaf->close();
    if (error) {
        restoreOffsets(kept);
        // Handles and box file are untouched; only the output has to go, or on a full disk it
        // keeps the disk full.
        co_await recoverFromFailedCompaction(error, true, false);
    }

    bool renamed = false;
    // The read handle keeps the old box file open through the rename, which then only takes
    // its name: the file system frees the old file's blocks when this last handle closes.
    std::unique_ptr<RandomAccessFile> oldBoxFile = std::move(readRaf_);
    try {
        co_await writeRaf_->close();
        co_await fs::renameReplacing(output, boxFile_);
        renamed = true;
        // Makes the rename itself survive a power loss.
        co_await fs::flushDirectory(QFileInfo(boxFile_).path());
        co_await open();
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (!renamed) {
            restoreOffsets(kept);
        }
        // Dropping the handle closes it; the old file is the box file again or gone.
        oldBoxFile.reset();
        // Whichever box file is now in place, old or rewritten, later writes must land on it.
        co_await recoverFromFailedCompaction(error, !renamed, true);
    }
    // Freeing the old file's blocks is no part of the compaction that a caller waits for.
    releaseOldBoxFile(std::move(oldBoxFile));
    // Reached on success only: after a failure the flag stays set, so that later requests of
    // this open box return at once rather than rewrite the whole file again into the same full
    // disk or unwritable folder at every put. Opening the box again clears it.
    compactionPending_ = false;
}

void StorageBackendVm::releaseOldBoxFile(std::unique_ptr<RandomAccessFile> oldBoxFile) {
    // Straight onto a pool thread, not through a pass of the event loop first: the close goes
    // on whether or not anything awaits it.
    const std::shared_ptr<RandomAccessFile> file(std::move(oldBoxFile));
    oldBoxFileRelease_ = QtConcurrent::run([file] {
        try {
            file->closeAtOnce();
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    });
}

QCoro::Task<> StorageBackendVm::finishReleasingOldBoxFile() {
    if (!oldBoxFileRelease_) {
        co_return;
    }
    const QFuture<std::exception_ptr> release = *std::exchange(oldBoxFileRelease_, std::nullopt);
    const std::exception_ptr failure = co_await release;
    if (!oldBoxFileReleaseFailure_) {
        oldBoxFileReleaseFailure_ = failure;
    }
}

QCoro::Task<> StorageBackendVm::recoverFromFailedCompaction(std::exception_ptr failure,
                                                            bool deleteOutput, bool reopen) {
    std::exception_ptr followUp;
    try {
        if (deleteOutput) {
            co_await fs::deleteFile(compactionOutputOf(boxFile_));
        }
        if (reopen) {
            co_await open();
        }
    } catch (...) {
        followUp = std::current_exception();
    }
    if (followUp) {
        rethrowWithFollowUp(failure, followUp, "tidying up after the failed compaction");
    }
    std::rethrow_exception(failure);
}

}  // namespace arvex
