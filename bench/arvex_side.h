#pragma once

// The engine's side of the benchmarks: a new engine entry object per run, on the box
// "advicelogs" of a given directory.

#include "advice_log_records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace tavrel::bench {

inline const QString kBoxName = QStringLiteral("advicelogs");

// The box file of the benchmark box in `directory`.
QString boxFileIn(const QString& directory);

// Seconds for putting every record into the empty box in `directory`, each put awaited before
// the next.
double timeArvexPuts(const QString& directory, const std::vector<AdviceLogRecord>& records);

// Writes the benchmark box file in `directory` as the engine's writer encodes the records,
// frame after frame in the given order.
void writeBoxFile(const QString& directory, const std::vector<AdviceLogRecord>& records);

// Seconds for opening the box in `directory`: lock, file handles, reading the whole file and
// decoding every frame into the index. `expectedLength` is checked. `whileOpen` runs after the
// timed part, before the box is closed.
double timeArvexOpen(const QString& directory, std::size_t expectedLength,
                     const std::function<void()>& whileOpen = {});

// Seconds for one compaction of the box in `directory`, opened beforehand.
double timeArvexCompaction(const QString& directory);

}  // namespace tavrel::bench
