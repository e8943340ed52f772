/*
 * Checks that a stored value is either null or a map whose keys are all text, then either copies
 * its entries into a new map or picks out the values under given names. Both public functions run
 * the same check first, so they throw the same TypeError for the same bad value before they read
 * any entry.
 */
#include "rules/text_keyed_map.h"

#include "rules/type_error.h"

#include <memory>
#include <string>

namespace tavrel {

namespace {

// Only the kinds go into the messages: a stored settings entry may hold the PIN record.
const arvex::Map* textKeyedRecord(const arvex::Value& stored, const char* what) {
    // Null counts as an empty record, so callers get an empty copy or a vector of nullptr fields
    // rather than an error.
    if (stored.isNull()) {
        return nullptr;
    }
    if (!stored.holds<arvex::MapRef>()) {
        throw TypeError(std::string(what) + " is neither a map nor null.");
    }
    // Every key is checked before any entry is used, so a non-text key throws even when it sits
    // after the entries a caller wants.
    for (const auto& [key, value] : *stored.asMap()) {
        if (!key.holds<QString>()) {
            throw TypeError(std::string(what) + " has a key that is not text.");
        }
    }
    return stored.asMap().get();
}

}  // namespace

arvex::MapRef copyTextKeyedMap(const arvex::Value& stored, const char* what) {
    const arvex::Map* record = textKeyedRecord(stored, what);
    auto copy = std::make_shared<arvex::Map>();
    if (record != nullptr) {
        copy->reserve(record->size());
        // Entries are set one by one in stored order, so the copy keeps the record's order.
        for (const auto& [key, value] : *record) {
            copy->set(key, value);
        }
    }
    return copy;
}

std::vector<const arvex::Value*> textKeyedFields(const arvex::Value& stored,
                                                 const std::vector<QString>& names,
                                                 const char* what) {
    // Each slot starts as nullptr and stays so unless a key equals its name; if `names` holds the
    // same name twice, only the first of those slots is filled, because of the break below.
    std::vector<const arvex::Value*> fields(names.size(), nullptr);
    const arvex::Map* record = textKeyedRecord(stored, what);
    if (record == nullptr) {
        return fields;
    }
    for (const auto& [key, value] : *record) {
        // Only text keys reach this point, since textKeyedRecord has already thrown for any other
        // kind.
        const QString& text = key.asString();
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (text == names[index]) {
                // The pointer refers to the entry inside the stored map, so it is only good while
                // `stored` still holds that map.
                fields[index] = &value;
                break;
            }
        }
    }
    return fields;
}

}  // namespace tavrel
