#pragma once

// Whole-file operations of the box directory, each run off the event loop and awaited on it.
// Failures are the platform's own errors (std::filesystem::filesystem_error).

#include <QString>

#include <qcoro/qcorotask.h>

namespace arvex::fs {

QCoro::Task<bool> fileExists(QString path);
QCoro::Task<bool> directoryExists(QString path);
// Creates the directory together with every missing parent.
QCoro::Task<> createDirectories(QString path);
// Creates an empty file; its directory must exist.
QCoro::Task<> createFile(QString path);
// Renames `from` to `to`, replacing `to`.
QCoro::Task<> renameReplacing(QString from, QString to);
QCoro::Task<> deleteFile(QString path);
// Puts the directory's entries (a rename, a new file) on stable storage, where the platform
// has such an operation.
QCoro::Task<> flushDirectory(QString path);

}  // namespace arvex::fs
