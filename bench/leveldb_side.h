#pragma once

// LevelDB's side of the benchmarks, with its default options (block cache, Snappy).

#include "advice_log_records.h"
#include "record_bytes.h"

#include "arvex/type_registry.h"

#include <functional>
#include <string>
#include <vector>

namespace tavrel::bench {

// Seconds for one Put per record into a new database at `path`, sync off: one log write per
// Put, no flush to stable storage. Each value is encoded inside the timed loop.
double timeLevelDbPuts(const std::string& path, const arvex::TypeRegistry& registry,
                       const std::vector<AdviceLogRecord>& records);
// The same with bytes encoded before the timed loop.
double timeLevelDbPutsOfBytes(const std::string& path, const std::vector<RecordBytes>& records);

// Fills a new database at `path` with the records and compacts it, as a database that has been
// in use for a while.
void fillLevelDb(const std::string& path, const arvex::TypeRegistry& registry,
                 const std::vector<AdviceLogRecord>& records);
// The same with the records' bytes.
void fillLevelDb(const std::string& path, const std::vector<RecordBytes>& records);

// Seconds for opening the database at `path` and iterating over every record, touching each
// key and value. `expectedCount` is checked. `whileOpen` runs after the timed part, before the
// database is closed.
double timeLevelDbOpenAndScan(const std::string& path, std::size_t expectedCount,
                              const std::function<void()>& whileOpen = {});

// The same, and each record given back as the app reads it from a box: its key decoded from
// UTF-8 and its value decoded into maps and values by the engine's own reader, all of them kept
// until `whileOpen` has run.
double timeLevelDbOpenScanAndDecode(const std::string& path, const arvex::TypeRegistry& registry,
                                    std::size_t expectedCount,
                                    const std::function<void()>& whileOpen = {});

}  // namespace tavrel::bench
