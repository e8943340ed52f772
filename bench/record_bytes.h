#pragma once

// A record's value in the engine's own encoding (type byte and payload), for the stores that
// keep opaque bytes: every side persists the same bytes per record.

#include "advice_log_records.h"

#include "arvex/type_registry.h"

#include <string>
#include <vector>

namespace tavrel::bench {

std::string valueBytes(const arvex::TypeRegistry& registry, const arvex::Value& value);
std::string keyBytes(const arvex::Key& key);

// A record's key and value bytes, encoded ahead of a timed loop.
struct RecordBytes {
    std::string key;
    std::string value;
};

std::vector<RecordBytes> encodeRecords(const arvex::TypeRegistry& registry,
                                       const std::vector<AdviceLogRecord>& records);

}  // namespace tavrel::bench
