#pragma once

// SQLite's side of the benchmarks: one table of key and value, in WAL mode with
// synchronous=OFF.

#include "advice_log_records.h"

#include "arvex/type_registry.h"

#include <string>
#include <vector>

namespace tavrel::bench {

// Seconds for one INSERT per record into a new database at `path`, each its own transaction:
// one WAL append per commit, no flush to stable storage. Each value is encoded inside the
// timed loop.
double timeSqlitePuts(const std::string& path, const arvex::TypeRegistry& registry,
                      const std::vector<AdviceLogRecord>& records);

// Fills a new database at `path` with the records in one transaction and checkpoints it.
void fillSqlite(const std::string& path, const arvex::TypeRegistry& registry,
                const std::vector<AdviceLogRecord>& records);

// Seconds for opening the database at `path` and stepping through SELECT * of the table,
// touching each key and value. `expectedCount` is checked.
double timeSqliteOpenAndSelect(const std::string& path, std::size_t expectedCount);

}  // namespace tavrel::bench
