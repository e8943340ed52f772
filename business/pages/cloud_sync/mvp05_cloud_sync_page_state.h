#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace tavrel {

// The state of the cloud-sync page: how many advice logs the local box holds. The page makes
// one each time it is opened, and the count is read then, once; it is not refreshed while the
// page is shown. REQUIRES: the box "adviceLogs" is open, else the engine's error.
class Mvp05CloudSyncPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 recordCount READ recordCount CONSTANT)

  public:
    explicit Mvp05CloudSyncPageState(QObject* parent = nullptr);

    qint64 recordCount() const { return recordCount_; }

  private:
    qint64 recordCount_ = 0;
};

}  // namespace tavrel
