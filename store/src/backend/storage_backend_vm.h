#pragma once

// The file back end of one open box: the box file with a read and an append handle, the lock
// file whose lock it holds while the box is open, and the order of its file tasks.

#include "arvex/type_registry.h"
#include "backend/frame_helper.h"
#include "backend/read_write_sync.h"
#include "format/frame.h"
#include "io/completion.h"
#include "io/random_access_file.h"

#include <QFuture>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace arvex {

class Keystore;

// Visits the frames that a compaction keeps, in any order; called once, when its job starts.
using FrameSource = std::function<void(const FrameVisitor&)>;

// A write batch ready for the box file: its frames, each with its length, and their bytes.
struct EncodedBatch {
    std::vector<FrameRef> frames;
    std::vector<std::uint8_t> bytes;
};

class StorageBackendVm {
  public:
    StorageBackendVm(QString boxFile, QString lockFile, std::unique_ptr<RandomAccessFile> lockRaf);

    // Opens the read and append handles on the box file; appendPosition becomes its length.
    QCoro::Task<> open();
    // Loads the box file into `keystore` and cuts a damaged tail. Called once.
    // REQUIRES: `registry` and `keystore` outlive this back end.
    QCoro::Task<> initialize(const TypeRegistry& registry, Keystore& keystore, bool lazy);
    // Encodes a batch at once, so that a key or value that the box file cannot hold, or that
    // would not read back as it is, fails with ArvexError before anything changes. Each frame
    // gets its length. REQUIRES: initialize has been called.
    EncodedBatch encode(std::vector<FrameRef> frames);
    // Appends the batch with one write, after every task queued before it; on success each
    // frame carries its offset.
    QCoro::Task<> writeFrames(EncodedBatch batch);
    // Rewrites the box file with only the frames that `frames` gives; a request while one is
    // pending completes at once. The replaced box file is closed after the job, unawaited.
    QCoro::Task<> compact(FrameSource frames);
    // Closes the handles after every queued task, the replaced box file's among them, deletes
    // the lock file, releases the lock.
    // A step that fails does not stop the ones after it; the first failure is passed on.
    QCoro::Task<> close();

    // A box file can always be rewritten; boxes still ask, as they would a back end without one.
    bool supportsCompaction() const { return true; }
    bool compactionPending() const { return compactionPending_; }
    std::int64_t appendPosition() const { return appendPosition_; }
    const QString& boxFile() const { return boxFile_; }
    const QString& lockFile() const { return lockFile_; }

  private:
    // Cuts the box file back to appendPosition after a failed write, so that a batch is all or
    // nothing across a restart too, then passes the write's error on.
    QCoro::Task<> cutOffFailedBatch(std::exception_ptr failure);
    QCoro::Task<> runCompaction(FrameSource frames);
    // After a failed compaction step: deletes the compaction output when it did not replace the
    // box file, reopens the box-file handles when they were closed, then passes `failure` on.
    QCoro::Task<> recoverFromFailedCompaction(std::exception_ptr failure, bool deleteOutput,
                                              bool reopen);
    // Closes the box file that a compaction replaced, without waiting for the close: the file
    // system frees its blocks then. Called once the rewritten file is in place.
    void releaseOldBoxFile(std::unique_ptr<RandomAccessFile> oldBoxFile);
    // Waits for that close, if one is under way or done, and keeps its failure for the box's
    // close to report: the file is gone from the box by then, and a compaction that found the
    // failure would fail a put whose value is written.
    QCoro::Task<> finishReleasingOldBoxFile();
    // _closeInternal, with `closed` completed when it ends, however it ends.
    QCoro::Task<> closeAnnounced(std::shared_ptr<Completion> closed);
    QCoro::Task<> _closeInternal();
    // The registry set by initialize; writing before it is a programming error.
    const TypeRegistry& registry() const;

    QString boxFile_;
    QString lockFile_;
    FrameIoHelper frameHelper_;
    ReadWriteSync sync_;
    std::unique_ptr<RandomAccessFile> readRaf_;
    std::unique_ptr<RandomAccessFile> writeRaf_;
    std::unique_ptr<RandomAccessFile> lockRaf_;
    std::int64_t appendPosition_ = 0;
    const TypeRegistry* registry_ = nullptr;
    bool compactionPending_ = false;
    // The close of the box file that the last compaction replaced, awaited by the next
    // compaction and by close.
    std::optional<QFuture<std::exception_ptr>> oldBoxFileRelease_;
    // The first failure of such a close, which the box's close reports.
    std::exception_ptr oldBoxFileReleaseFailure_;
    // The encoding buffer, used by one batch after another; a batch takes a copy of its bytes
    // unless it outgrew the buffer.
    std::vector<std::uint8_t> spareBatchBuffer_;
};

}  // namespace arvex
