#include "app/settings/mvp04_settings_export_page_state.h"

#include "app/settings/pin_record.h"
#include "app/shell/unawaited.h"
#include "rules/cell_text.h"
#include "rules/list_to_csv.h"
#include "rules/target_text.h"
#include "rules/text_keyed_map.h"
#include "rules/white_space.h"

#include "arvex/arvex.h"

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

namespace tavrel {
namespace {

// The preview's columns: the log keys they show, in order.
const std::vector<QString> csvHeader = {"ts",      "sales", "cogs", "labor",
                                        "expense", "gm",    "om",   "note"};

const ListToCsv listToCsv{};

}  // namespace

Mvp04SettingsExportPageState::Mvp04SettingsExportPageState(QObject* parent)
    : QObject(parent),
      pinCtrl_(new TextController(QString(), this)),
      gmCtrl_(new TextController(QStringLiteral("0.35"), this)),
      omCtrl_(new TextController(QStringLiteral("0.10"), this)) {}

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
    const std::shared_ptr<arvex::Box> prefs = arvex::Arvex().box(QStringLiteral("prefs"));
    const QString pin = trimWhiteSpace(pinCtrl_->text()).toString();
    const QPointer<Mvp04SettingsExportPageState> self(this);

    // The slow derivation comes first. The entry is then read, changed and its write started
    // without a wait in between, so a save that ran meanwhile keeps its change.
    const QString record = co_await makePinRecord(pin);
    const arvex::MapRef entry = copyTextKeyedMap(prefs->get("app"));
    entry->set("pin", record);
    co_await prefs->put("app", entry);
    if (self) {
        self->_snack(QStringLiteral("PIN を保存しました"));
    }
}

QCoro::Task<> Mvp04SettingsExportPageState::_saveTargets() {
    const double gm = parseTarget(gmCtrl_->text()).value_or(0.35);
    const double om = parseTarget(omCtrl_->text()).value_or(0.1);
    const std::shared_ptr<arvex::Box> prefs = arvex::Arvex().box(QStringLiteral("prefs"));
    const QPointer<Mvp04SettingsExportPageState> self(this);

    const arvex::MapRef entry = copyTextKeyedMap(prefs->get("app"));
    // A new map replaces the stored targets whole, dropping the home page's "fx".
    entry->set("scoreTargets", arvex::Map::make({{"gm", gm}, {"op", om}}));
    co_await prefs->put("app", entry);
    if (self) {
        self->_snack(QStringLiteral("目標値を保存しました（GM/OM）"));
    }
}

QCoro::Task<> Mvp04SettingsExportPageState::_exportCsvPreview() {
    const std::shared_ptr<arvex::Box> logs = arvex::Arvex().box(QStringLiteral("adviceLogs"));
    // Row by row: the cells of years of logs, made all at once, cost more memory than the text.
    QString csv;
    listToCsv.appendRow(csv, csvHeader);
    std::vector<QString> row(csvHeader.size());
    for (const arvex::Value& stored : logs->values()) {
        const std::vector<const arvex::Value*> fields = textKeyedFields(stored, csvHeader);
        for (std::size_t index = 0; index < fields.size(); ++index) {
            row[index] = fields[index] != nullptr ? cellText(*fields[index]) : QString();
        }
        listToCsv.appendRow(csv, row);
    }
    if (csv != csv_) {
        csv_ = std::move(csv);
        emit csvChanged();
    }
    _snack(QStringLiteral("プレビューを更新しました（画面下）"));
    co_return;
}

void Mvp04SettingsExportPageState::_snack(const QString& text) {
    emit snackBarMessage(text);
}

}  // namespace tavrel
