#pragma once

// Decides where a box's files lie, creates the box directory, takes the box's lock, tidies
// what an interrupted compaction left, and opens the back end.

#include "backend/storage_backend_vm.h"

#include <QDir>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace arvex {

class BackendManager {
  public:
    static std::unique_ptr<BackendManager> select();

    // `name` is lower-case; a name that checkBoxName refuses fails with its ArvexError before
    // anything else. `path` is the box directory, none when the engine is not initialised.
    QCoro::Task<std::unique_ptr<StorageBackendVm>> open(QString name, std::optional<QString> path);
    // The box file to load: the box file, the promoted compaction output, or a new empty file.
    QCoro::Task<QString> findArvexFileAndCleanUp(QString name, QString path);

  private:
    QString separator_{QDir::separator()};
};

}  // namespace arvex
