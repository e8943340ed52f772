#include "backend/backend_manager.h"

#include "arvex/arvex_error.h"
#include "backend/box_file_names.h"
#include "backend/box_name_rule.h"
#include "backend/closing_lock_files.h"
#include "backend/failure_with_follow_up.h"
#include "io/file_system.h"

#include <exception>
#include <iostream>
#include <memory>
#include <utility>

namespace arvex {

std::unique_ptr<BackendManager> BackendManager::select() {
    return std::make_unique<BackendManager>();
}

QCoro::Task<std::unique_ptr<StorageBackendVm>> BackendManager::open(QString name,
                                                                    std::optional<QString> path) {
    checkBoxName(name);
    if (!path) {
        throw ArvexError("You need to initialize Arvex or provide a path to store the box.");
    }
    QString directory = *path;
    if (directory.endsWith(separator_)) {
        directory.chop(separator_.size());
    }
    if (!co_await fs::directoryExists(directory)) {
        co_await fs::createDirectories(directory);
    }

    // The lock comes before any box file is touched, so that a process refused here leaves
    // every file of the box as it is. On failure the handle's destructor releases it.
    const QString lockFile = directory + separator_ + name + boxfiles::kLockExtension;
    // A close of this box in this process still holds the lock; it ends by deleting the file.
    if (const std::shared_ptr<Completion> closing = closinglocks::find(lockFile)) {
        co_await *closing;
    }
    std::unique_ptr<RandomAccessFile> lockRaf;
    for (;;) {
        lockRaf = co_await RandomAccessFile::open(lockFile, RandomAccessFile::Mode::write);
        co_await lockRaf->lockExclusive();
        // A close of this box in another process may have deleted the file just locked; such
        // a lock keeps nobody out.
        if (co_await lockRaf->isStillAtItsPath()) {
            break;
        }
        co_await lockRaf->close();
    }

    std::unique_ptr<StorageBackendVm> backend;
    std::exception_ptr error;
    try {
        const QString boxFile = co_await findArvexFileAndCleanUp(name, directory);
        backend = std::make_unique<StorageBackendVm>(boxFile, lockFile, std::move(lockRaf));
        co_await backend->open();
        co_return std::move(backend);
    } catch (...) {
        error = std::current_exception();
    }
    // Deleted before the lock is released, as at close. Dropping the back end closes the
    // handles it had opened, the lock handle among them once it took it along.
    std::exception_ptr deleteFailure;
    try {
        co_await fs::deleteFile(lockFile);
    } catch (...) {
        deleteFailure = std::current_exception();
    }
    backend.reset();
    lockRaf.reset();
    if (deleteFailure) {
        rethrowWithFollowUp(error, deleteFailure, "deleting the lock file");
    }
    std::rethrow_exception(error);
}

QCoro::Task<QString> BackendManager::findArvexFileAndCleanUp(QString name, QString path) {
    const QString boxFile = path + separator_ + name + boxfiles::kBoxExtension;
    const QString output = path + separator_ + name + boxfiles::kCompactionOutputExtension;
    if (co_await fs::fileExists(boxFile)) {
        // An interrupted compaction; the box file is intact.
        if (co_await fs::fileExists(output)) {
            co_await fs::deleteFile(output);
        }
    } else if (co_await fs::fileExists(output)) {
        // The compaction was complete; only its rename was left.
        std::cout << "Restoring compacted file." << std::endl;
        co_await fs::renameReplacing(output, boxFile);
    } else {
        co_await fs::createFile(boxFile);
    }
    co_return boxFile;
}

}  // namespace arvex
