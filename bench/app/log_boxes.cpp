/*
 * Writes, opens, closes and measures the "adviceLogs" and "prefs" boxes that the app reads at
 * start. writeLogBoxes opens both boxes, writes all logs in one putAll, and stores a prefs "app"
 * map whose updatedAt is the newest log ts. It then checks the log count and closes both boxes.
 * The file helpers look only at files ending in ".arvex" directly inside a folder.
 */
#include "log_boxes.h"

#include "arvex/arvex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

namespace tavrel::bench {

namespace {

const QString kLogsBox = QStringLiteral("adviceLogs");
const QString kPrefsBox = QStringLiteral("prefs");

QFileInfoList boxFilesIn(const QString& folder) {
    // Non-recursive and files only, so box files in subfolders are ignored.
    return QDir(folder).entryInfoList({QStringLiteral("*.arvex")}, QDir::Files);
}

}  // namespace

void writeLogBoxes(const QString& folder, const std::vector<AdviceLogRecord>& records) {
    openLogBoxes(folder);
    std::vector<std::pair<arvex::Key, arvex::Value>> entries;
    entries.reserve(records.size());
    // With no records, updatedAt stays 0.
    std::int64_t newest = 0;
    for (const AdviceLogRecord& record : records) {
        entries.emplace_back(record.key, record.value);
        newest = std::max(newest, tsOf(record));
    }
    const std::shared_ptr<arvex::Box> logs = arvex::Arvex().box(kLogsBox);
    // One batched write; waitFor blocks until the box has taken every entry.
    QCoro::waitFor(logs->putAll(std::move(entries)));
    const arvex::MapRef targets = arvex::Map::make({{"gm", 0.4}, {"op", 0.12}});
    const arvex::MapRef settings = arvex::Map::make(
        {{"pin", nullptr}, {"isAdmin", false}, {"scoreTargets", targets}, {"updatedAt", newest}});
    QCoro::waitFor(arvex::Arvex().box(kPrefsBox)->put("app", settings));
    // The box length must equal the record count, e.g. 100,000 after writing 100,000 records;
    // otherwise it throws before closing.
    if (logs->length() != records.size()) {
        throw std::logic_error("the advice-log box lost logs");
    }
    closeLogBoxes();
}

void openLogBoxes(const QString& folder) {
    arvex::Arvex().init(folder);
    QCoro::waitFor(arvex::Arvex().openBox(kLogsBox));
    QCoro::waitFor(arvex::Arvex().openBox(kPrefsBox));
}

void closeLogBoxes() {
    for (const QString& name : {kLogsBox, kPrefsBox}) {
        QCoro::waitFor(arvex::Arvex().box(name)->close());
    }
}

void copyBoxFiles(const QString& from, const QString& to) {
    // mkpath also succeeds when the folder already exists. QFile::copy does not overwrite, so a
    // box file already in `to` makes the copy throw.
    if (!QDir().mkpath(to)) {
        throw std::runtime_error("cannot make " + to.toStdString());
    }
    for (const QFileInfo& file : boxFilesIn(from)) {
        const QString copy = QDir(to).filePath(file.fileName());
        if (!QFile::copy(file.filePath(), copy)) {
            throw std::runtime_error("cannot copy " + file.filePath().toStdString());
        }
    }
}

qint64 boxFilesSize(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& file : boxFilesIn(folder)) {
        total += file.size();
    }
    return total;
}

std::int64_t tsOf(const AdviceLogRecord& record) {
    return record.value.as<arvex::MapRef>()->find(arvex::Value("ts"))->as<std::int64_t>();
}

}  // namespace tavrel::bench
