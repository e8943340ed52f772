#include "backend/storage_backend_vm.h"

#include "format/binary_writer_impl.h"
#include "io/file_system.h"

#include <iostream>
#include <stdexcept>
#include <utility>

namespace arvex {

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
    const std::int64_t cut = co_await frameHelper_.framesFromFile(boxFile_, keystore, registry);
    if (cut != -1) {
        // Everything from the first bad frame on goes, good frames behind it included.
        std::cout << "Recovering corrupted box." << std::endl;
        co_await writeRaf_->truncate(cut);
        writeRaf_->setPosition(cut);
        appendPosition_ = cut;
    }
}

QCoro::Task<> StorageBackendVm::writeFrames(std::vector<FrameRef> frames) {
    return sync_.syncWrite(
        [this, frames = std::move(frames)]() mutable { return writeBatch(std::move(frames)); });
}

QCoro::Task<> StorageBackendVm::writeBatch(std::vector<FrameRef> frames) {
    // The whole batch is encoded before any byte reaches the file.
    BinaryWriterImpl writer(registry(), std::move(spareBatchBuffer_));
    for (const FrameRef& frame : frames) {
        frame->setLength(writer.writeFrame(*frame));
    }
    try {
        co_await writeRaf_->write(writer.toBytes());
    } catch (...) {
        // The next batch overwrites whatever part of this one reached the file.
        writeRaf_->setPosition(appendPosition_);
        spareBatchBuffer_ = writer.releaseBuffer();
        throw;
    }
    spareBatchBuffer_ = writer.releaseBuffer();
    for (const FrameRef& frame : frames) {
        frame->setOffset(appendPosition_);
        appendPosition_ += *frame->length();
    }
}

QCoro::Task<> StorageBackendVm::close() {
    return sync_.syncReadWrite([this] { return _closeInternal(); });
}

QCoro::Task<> StorageBackendVm::_closeInternal() {
    co_await readRaf_->close();
    co_await writeRaf_->close();
    // Releases the lock.
    co_await lockRaf_->close();
    co_await fs::deleteFile(lockFile_);
}

const TypeRegistry& StorageBackendVm::registry() const {
    if (registry_ == nullptr) {
        throw std::logic_error("The storage back end has not been initialized.");
    }
    return *registry_;
}

}  // namespace arvex
