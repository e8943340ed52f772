/*
 * Backs the settings page's three buttons: each Q_INVOKABLE handler hands a coroutine to
 * runUnawaited and returns at once. The PIN and target saves read their controllers' text before
 * their first wait, then write through the records layer and report with a snack-bar message. The
 * CSV preview only replaces the row model's rows and signals csvChanged, so the whole text is
 * rebuilt lazily on the next read of csv.
 */
#include "pages/settings/mvp04_settings_export_page_state.h"

#include "pages/common/unawaited.h"
#include "pages/settings/pin_record.h"
#include "records/advice_log_csv_rows.h"
#include "records/score_targets.h"
#include "records/settings_saves.h"
#include "rules/fixed_point.h"
#include "rules/target_text.h"
#include "rules/white_space.h"

#include <QPointer>

namespace tavrel {

// The target fields start from the default targets written with two decimals, and the state is the
// parent of every controller and of the row model.
Mvp04SettingsExportPageState::Mvp04SettingsExportPageState(QObject* parent)
    : QObject(parent),
      pinCtrl_(new TextController(QString(), this)),
      gmCtrl_(new TextController(fixedPoint(defaultScoreTargets.gm, 2), this)),
      omCtrl_(new TextController(fixedPoint(defaultScoreTargets.op, 2), this)),
      csvRows_(new CsvRowModel(this)) {}

void Mvp04SettingsExportPageState::savePin() {
    runUnawaited(_savePin());
}

void Mvp04SettingsExportPageState::saveTargets() {
    runUnawaited(_saveTargets());
}

void Mvp04SettingsExportPageState::exportCsvPreview() {
    runUnawaited(_exportCsvPreview());
}

QCoro::Task<> Mvp04SettingsExportPageState::_savePin() {
    const QString pin = trimWhiteSpace(pinCtrl_->text()).toString();
    // The page may close while the write is pending; this guard keeps the snack from going to a
    // deleted state.
    const QPointer<Mvp04SettingsExportPageState> self(this);

    // The slow derivation comes first; the entry is then read and its write started at once.
    const QString record = co_await makePinRecord(pin);
    co_await savePinRecord(record);
    if (self) {
        self->_snack(QStringLiteral("PIN を保存しました"));
    }
}

QCoro::Task<> Mvp04SettingsExportPageState::_saveTargets() {
    // A field whose text does not parse saves that target's default instead of failing the save.
    const ScoreTargets targets{parseTarget(gmCtrl_->text()).value_or(defaultScoreTargets.gm),
                               parseTarget(omCtrl_->text()).value_or(defaultScoreTargets.op)};
    const QPointer<Mvp04SettingsExportPageState> self(this);

    co_await saveScoreTargets(targets);
    if (self) {
        self->_snack(QStringLiteral("目標値を保存しました（GM/OM）"));
    }
}

QCoro::Task<> Mvp04SettingsExportPageState::_exportCsvPreview() {
    // The rows are made from the logs as the preview shows them; only their shapes are read now.
    csvRows_->setRows(AdviceLogCsvRows::ofStoredLogs());
    emit csvChanged();
    _snack(QStringLiteral("プレビューを更新しました（画面下）"));
    co_return;
}

void Mvp04SettingsExportPageState::_snack(const QString& text) {
    emit snackBarMessage(text);
}

}  // namespace tavrel
