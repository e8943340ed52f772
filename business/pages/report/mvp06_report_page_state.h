#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tavrel {

// The state of the report page, a placeholder: each of its actions is busy for a moment and then
// announces that it is not implemented. The page makes one each time it is opened; it goes with
// the page.
class Mvp06ReportPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // True while an action runs; the page's buttons are disabled meanwhile, so that no second
    // action can start.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

  public:
    explicit Mvp06ReportPageState(QObject* parent = nullptr);

    bool busy() const { return busy_; }

    // A button's action, given its label: starts `_fake`, which nobody awaits.
    Q_INVOKABLE void fake(const QString& label);

  signals:
    void busyChanged();
    // A message for the app's snack bar; sent only while this state, and so its page, lives.
    void snackBarMessage(const QString& text);

  private:
    // Busy for 600 ms, then idle with the message "<label>: not implemented (stub).". When the
    // state is gone by then, it ends without a word.
    QCoro::Task<> _fake(QString label);
    void setBusy(bool busy);

    bool busy_ = false;
};

}  // namespace tavrel
