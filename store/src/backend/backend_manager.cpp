#include "backend/backend_manager.h"

#include "arvex/arvex_error.h"
#include "backend/box_file_names.h"
#include "io/file_system.h"

#include <exception>
#include <iostream>
#include <utility>

namespace arvex {

std::unique_ptr<BackendManager> BackendManager::select() {
    return std::make_unique<BackendManager>();
}

QCoro::Task<std::unique_ptr<StorageBackendVm>> BackendManager::open(QString name,
                                                                    std::optional<QString> path) {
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
    std::unique_ptr<RandomAccessFile> lockRaf =
        co_await RandomAccessFile::open(lockFile, RandomAccessFile::Mode::write);
    co_await lockRaf->lockExclusive();

    std::exception_ptr error;
    try {
        const QString boxFile = co_await findArvexFileAndCleanUp(name, directory);
        auto backend = std::make_unique<StorageBackendVm>(boxFile, lockFile, std::move(lockRaf));
        co_await backend->open();
        co_return std::move(backend);
    } catch (...) {
        // Leaving the try block destroyed the back end and with it the handles it had opened.
        error = std::current_exception();
    }
    // Releases the lock unless the back end took the handle along.
    lockRaf.reset();
    co_await fs::deleteFile(lockFile);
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
