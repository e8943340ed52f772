#pragma once

// The boxes that the app reads at start, as its pages leave them: "adviceLogs" with the
// benchmark's advice logs and "prefs" with the targets that the settings page stores.

#include "advice_log_records.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tavrel::bench {

// Writes both boxes into the box folder `folder` with the process's engine entry object and
// closes them again, so that another process can take their locks.
void writeLogBoxes(const QString& folder, const std::vector<AdviceLogRecord>& records);

// Opens both boxes of `folder` with the process's engine entry object, as the app does at start.
void openLogBoxes(const QString& folder);
void closeLogBoxes();

// Copies the box files of `from` into the folder `to`, which is made.
void copyBoxFiles(const QString& from, const QString& to);

// The total size of the box files in `folder`, in bytes.
qint64 boxFilesSize(const QString& folder);

// The "ts" of an advice log.
std::int64_t tsOf(const AdviceLogRecord& record);

}  // namespace tavrel::bench
