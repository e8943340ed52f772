#include "pages/settings/mvp04_settings_export_page_state.h"

#include "pages/common/large_text.h"
#include "pages/common/unawaited.h"
#include "pages/settings/pin_record.h"
#include "records/advice_log.h"
#include "records/app_boxes.h"
#include "records/settings_entry.h"
#include "rules/fixed_point.h"
#include "rules/list_to_csv.h"
#include "rules/target_text.h"
#include "rules/white_space.h"

#include <QPointer>

#include <memory>

namespace tavrel {
namespace {

const ListToCsv listToCsv{};

}  // namespace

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
    const std::shared_ptr<arvex::Box> prefs = prefsBox();
    const QString pin = trimWhiteSpace(pinCtrl_->text()).toString();
    const QPointer<Mvp04SettingsExportPageState> self(this);

    // The slow derivation comes first. The entry is then read, changed and its write started
    // without a wait in between, so a save that ran meanwhile keeps its change.
    const QString record = co_await makePinRecord(pin);
    co_await prefs->put(settingsEntryKey,
                        settingsEntryWithPin(prefs->get(settingsEntryKey), record));
    if (self) {
        self->_snack(QStringLiteral("PIN を保存しました"));
    }
}

QCoro::Task<> Mvp04SettingsExportPageState::_saveTargets() {
    const ScoreTargets targets{parseTarget(gmCtrl_->text()).value_or(defaultScoreTargets.gm),
                               parseTarget(omCtrl_->text()).value_or(defaultScoreTargets.op)};
    const std::shared_ptr<arvex::Box> prefs = prefsBox();
    const QPointer<Mvp04SettingsExportPageState> self(this);

    co_await prefs->put(settingsEntryKey,
                        settingsEntryWithTargets(prefs->get(settingsEntryKey), targets));
    if (self) {
        self->_snack(QStringLiteral("目標値を保存しました（GM/OM）"));
    }
}

QCoro::Task<> Mvp04SettingsExportPageState::_exportCsvPreview() {
    const std::shared_ptr<arvex::Box> logs = adviceLogsBox();
    // Row by row: the cells of years of logs, made all at once, cost more memory than the text.
    QString csv;
    listToCsv.appendRow(csv, adviceLogCsvColumns());
    AdviceLogCsvReader reader;
    const std::size_t count = logs->length();
    std::size_t written = 0;
    for (const arvex::Value& stored : logs->values()) {
        const qsizetype before = csv.size();
        listToCsv.appendRow(csv, reader.read(stored));
        if (++written == 1) {
            // Room for every row at a quarter more than the first, so that the text of many
            // logs is not copied again each time it outgrows its memory.
            const auto rowLength = static_cast<double>(csv.size() - before);
            reserveLargeText(
                csv, csv.size() +
                         static_cast<qsizetype>(rowLength * 1.25 * static_cast<double>(count - 1)));
        }
    }
    csvRows_->setText(csv);
    emit csvChanged();
    _snack(QStringLiteral("プレビューを更新しました（画面下）"));
    co_return;
}

void Mvp04SettingsExportPageState::_snack(const QString& text) {
    emit snackBarMessage(text);
}

}  // namespace tavrel
