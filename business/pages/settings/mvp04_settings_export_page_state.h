#pragma once

#include "pages/common/text_controller.h"
#include "pages/settings/csv_row_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tavrel {

// The state of the settings page: the PIN and the two margin targets that it writes into the
// settings entry "app" of box "prefs", and the CSV preview of box "adviceLogs". The page makes
// a fresh one each time it is opened, so the fields always start from their defaults, whatever
// is stored; the text controllers go with it.
class Mvp04SettingsExportPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextController* pinCtrl READ pinCtrl CONSTANT)
    Q_PROPERTY(TextController* gmCtrl READ gmCtrl CONSTANT)
    Q_PROPERTY(TextController* omCtrl READ omCtrl CONSTANT)
    // The CSV text of the last preview; empty until the first one. The preview shows its rows,
    // made one by one as they come into view: the whole text is made only when this is read.
    Q_PROPERTY(QString csv READ csv NOTIFY csvChanged)
    // The rows of `csv`, for the preview's list.
    Q_PROPERTY(CsvRowModel* csvRows READ csvRows CONSTANT)

  public:
    explicit Mvp04SettingsExportPageState(QObject* parent = nullptr);

    TextController* pinCtrl() const { return pinCtrl_; }
    TextController* gmCtrl() const { return gmCtrl_; }
    TextController* omCtrl() const { return omCtrl_; }
    const QString& csv() const { return csvRows_->text(); }
    CsvRowModel* csvRows() const { return csvRows_; }

    // The three buttons' handlers. Each starts its work and returns; nobody awaits it, and an
    // error goes to the toolkit's handler of uncaught errors.
    Q_INVOKABLE void savePin();
    Q_INVOKABLE void saveTargets();
    Q_INVOKABLE void exportCsvPreview();

  signals:
    void csvChanged();
    // A message for the app's snack bar; sent only while this state, and so its page, lives.
    void snackBarMessage(const QString& text);

  private:
    // Stores the record of the trimmed PIN text under "pin" of the settings entry.
    QCoro::Task<> _savePin();
    // Stores the two targets as the entry's "scoreTargets" {"gm", "op"}.
    QCoro::Task<> _saveTargets();
    // Makes the rows of `csv`, one for every advice log in key order. Nothing in it waits.
    QCoro::Task<> _exportCsvPreview();
    void _snack(const QString& text);

    TextController* pinCtrl_;
    TextController* gmCtrl_;
    TextController* omCtrl_;
    CsvRowModel* csvRows_;
};

}  // namespace tavrel
