#pragma once

// The floor for a put: one `write` system call per record on a plain file, no index, no flush.

#include "advice_log_records.h"
#include "record_bytes.h"

#include "arvex/type_registry.h"

#include <string>
#include <vector>

namespace tavrel::bench {

// Seconds for appending every record's key and value bytes to a new file at `path`, one
// `write` per record, each record encoded inside the timed loop as the other sides do.
double timeRawWrites(const std::string& path, const arvex::TypeRegistry& registry,
                     const std::vector<AdviceLogRecord>& records);
// The same with bytes encoded before the timed loop: the cost of the system call alone.
double timeRawWritesOfBytes(const std::string& path, const std::vector<RecordBytes>& records);

}  // namespace tavrel::bench
