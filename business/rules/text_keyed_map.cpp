#include "rules/text_keyed_map.h"

#include <memory>
#include <stdexcept>

namespace tavrel {

namespace {

// Only the kinds go into the messages: a stored settings entry may hold the PIN record.
const arvex::Map* textKeyedRecord(const arvex::Value& stored) {
    if (stored.isNull()) {
        return nullptr;
    }
    if (!stored.holds<arvex::MapRef>()) {
        throw std::invalid_argument("The stored record is not a map.");
    }
    for (const auto& [key, value] : *stored.asMap()) {
        if (!key.holds<QString>()) {
            throw std::invalid_argument("The stored record has a key that is not a text.");
        }
    }
    return stored.asMap().get();
}

}  // namespace

arvex::MapRef copyTextKeyedMap(const arvex::Value& stored) {
    const arvex::Map* record = textKeyedRecord(stored);
    auto copy = std::make_shared<arvex::Map>();
    if (record != nullptr) {
        copy->reserve(record->size());
        for (const auto& [key, value] : *record) {
            copy->set(key, value);
        }
    }
    return copy;
}

std::vector<const arvex::Value*> textKeyedFields(const arvex::Value& stored,
                                                 const std::vector<QString>& names) {
    std::vector<const arvex::Value*> fields(names.size(), nullptr);
    const arvex::Map* record = textKeyedRecord(stored);
    if (record == nullptr) {
        return fields;
    }
    for (const auto& [key, value] : *record) {
        const QString& text = key.asString();
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (text == names[index]) {
                fields[index] = &value;
                break;
            }
        }
    }
    return fields;
}

}  // namespace tavrel
