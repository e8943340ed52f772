#include "backend/storage_backend_vm.h"

#include "backend/closing_lock_files.h"
#include "backend/failure_with_follow_up.h"
#include "format/binary_writer_impl.h"
#include "io/file_system.h"
#include "io/next_loop_pass.h"

#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace arvex {

namespace {

// A compaction that failed to reopen the box file leaves its handles closed.
QCoro::Task<> closeIfOpen(RandomAccessFile* handle) {
    if (handle != nullptr && handle->isOpen()) {
        co_await handle->close();
    }
}

// Awaits `step`; its failure becomes `firstFailure` unless an earlier one is there already.
QCoro::Task<> awaitKeepingFirstFailure(QCoro::Task<> step, std::exception_ptr& firstFailure) {
    try {
        co_await std::move(step);
    } catch (...) {
        if (!firstFailure) {
            firstFailure = std::current_exception();
        }
    }
}

}  // namespace

StorageBackendVm::StorageBackendVm(QString boxFile, QString lockFile,
                                   std::unique_ptr<RandomAccessFile> lockRaf)
    : boxFile_(std::move(boxFile)), lockFile_(std::move(lockFile)), lockRaf_(std::move(lockRaf)) {}

QCoro::Task<> StorageBackendVm::open() {
    readRaf_ = co_await RandomAccessFile::open(boxFile_, RandomAccessFile::Mode::read);
    writeRaf_ = co_await RandomAccessFile::open(boxFile_, RandomAccessFile::Mode::append);
    appendPosition_ = co_await writeRaf_->length();
}

QCoro::Task<> StorageBackendVm::initialize(const TypeRegistry& registry, Keystore& keystore,
                                           bool /*lazy*/) {
    if (registry_ != nullptr) {
        throw std::logic_error("The storage back end has already been initialized.");
    }
    registry_ = &registry;
    const FrameIoHelper::Loaded loaded =
        co_await frameHelper_.loadFile(boxFile_, keystore, registry);
    // Another program may have cut the file during the load, which the lock does not stop: the
    // index must hold only frames that the file still holds, and writes go on behind them.
    if (co_await writeRaf_->length() < loaded.goodBytes) {
        throw std::system_error(std::make_error_code(std::errc::io_error),
                                "Cannot load " + boxFile_.toStdString() +
                                    ": it became shorter than what was read of it");
    }
    if (loaded.damaged) {
        // Everything from the first bad frame on goes, good frames behind it included.
        std::cout << "Recovering corrupted box." << std::endl;
    }
    if (loaded.damaged || loaded.goodBytes != appendPosition_) {
        co_await writeRaf_->truncate(loaded.goodBytes);
        writeRaf_->setPosition(loaded.goodBytes);
        appendPosition_ = loaded.goodBytes;
    }
}

EncodedBatch StorageBackendVm::encode(std::vector<FrameRef> frames) {
    BinaryWriterImpl writer(registry(), std::move(spareBatchBuffer_));
    try {
        for (const FrameRef& frame : frames) {
            frame->setLength(writer.writeFrame(*frame));
        }
    } catch (...) {
        spareBatchBuffer_ = writer.releaseBuffer();
        throw;
    }
    EncodedBatch batch{std::move(frames), writer.takeBytes()};
    spareBatchBuffer_ = writer.releaseBuffer();
    return batch;
}

// One coroutine for the whole job, its turn in its own frame: a put pays for no task around the
// write and none inside it.
QCoro::Task<> StorageBackendVm::writeFrames(EncodedBatch batch) {
    // Taken before the first suspension, so that batches reach the file in call order.
    const ReadWriteSync::WriteTurn turn = sync_.takeWriteTurn();
    co_await turn;
    std::exception_ptr failure;
    try {
        writeRaf_->writeAtOnce(batch.bytes);
    } catch (...) {
        failure = std::current_exception();
    }
    // Back to the event loop before the batch commits or rolls back, as any awaited file call.
    co_await NextLoopPass{};
    if (failure) {
        co_await cutOffFailedBatch(failure);
    }
    for (const FrameRef& frame : batch.frames) {
        frame->setOffset(appendPosition_);
        appendPosition_ += *frame->length();
    }
}

QCoro::Task<> StorageBackendVm::cutOffFailedBatch(std::exception_ptr failure) {
    // Complete frames of the failed batch left in the file would be loaded at the next open.
    writeRaf_->setPosition(appendPosition_);
    std::exception_ptr cutFailure;
    try {
        co_await writeRaf_->truncate(appendPosition_);
    } catch (...) {
        cutFailure = std::current_exception();
    }
    if (cutFailure) {
        rethrowWithFollowUp(
            failure, cutFailure,
            "cutting the box file back to " + std::to_string(appendPosition_) + " bytes");
    }
    std::rethrow_exception(failure);
}

QCoro::Task<> StorageBackendVm::close() {
    auto closed = std::make_shared<Completion>();
    closinglocks::add(lockFile_, closed);
    return sync_.syncReadWrite([this, closed] { return closeAnnounced(closed); });
}

QCoro::Task<> StorageBackendVm::closeAnnounced(std::shared_ptr<Completion> closed) {
    std::exception_ptr failure;
    try {
        co_await _closeInternal();
    } catch (...) {
        failure = std::current_exception();
    }
    closinglocks::remove(lockFile_, closed);
    closed->complete();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> StorageBackendVm::_closeInternal() {
    // Every step runs whatever failed before it: a close that stopped half-way would keep the
    // lock until the process ends.
    std::exception_ptr firstFailure;
    co_await finishReleasingOldBoxFile();
    firstFailure = std::exchange(oldBoxFileReleaseFailure_, nullptr);
    co_await awaitKeepingFirstFailure(closeIfOpen(readRaf_.get()), firstFailure);
    co_await awaitKeepingFirstFailure(closeIfOpen(writeRaf_.get()), firstFailure);
    // Deleted while the lock is held: an open of this box that locks the file after its release
    // would otherwise find its lock file gone.
    co_await awaitKeepingFirstFailure(fs::deleteFile(lockFile_), firstFailure);
    co_await awaitKeepingFirstFailure(closeIfOpen(lockRaf_.get()), firstFailure);
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

const TypeRegistry& StorageBackendVm::registry() const {
    if (registry_ == nullptr) {
        throw std::logic_error("The storage back end has not been initialized.");
    }
    return *registry_;
}

}  // namespace arvex
