#pragma once

// A record's value in the engine's own encoding (type byte and payload), for the stores that
// keep opaque bytes: every side persists the same bytes per record.

#include "advice_log_records.h"

#include "arvex/type_registry.h"

#include <string>

namespace tavrel::bench {

std::string valueBytes(const arvex::TypeRegistry& registry, const arvex::Value& value);
std::string keyBytes(const arvex::Key& key);

}  // namespace tavrel::bench
