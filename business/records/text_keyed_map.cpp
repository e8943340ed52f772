/*
 * Checks that a stored record is null or a map whose keys are all text. It then either copies the
 * record entry by entry or, through TextKeyedFieldReader, points at chosen fields in place. The
 * reader caches the key list it last matched and each name's position in it. A record that hands
 * out the same key list skips both the key check and the name search.
 */
#include "records/text_keyed_map.h"

#include "records/type_error.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace tavrel {

namespace {

// Only the kinds go into the messages: a stored settings entry may hold the PIN record.
const arvex::Map* mapOrNull(const arvex::Value& stored, const char* what) {
    // Null means no record; callers treat it as an empty one.
    if (stored.isNull()) {
        return nullptr;
    }
    if (!stored.holds<arvex::MapRef>()) {
        throw TypeError(std::string(what) + " is neither a map nor null.");
    }
    return stored.asMap().get();
}

void requireTextKeys(const arvex::Map& record, const char* what) {
    for (const auto& [key, value] : record) {
        if (!key.holds<QString>()) {
            throw TypeError(std::string(what) + " has a key that is not text.");
        }
    }
}

const arvex::Map* textKeyedRecord(const arvex::Value& stored, const char* what) {
    const arvex::Map* record = mapOrNull(stored, what);
    if (record != nullptr) {
        requireTextKeys(*record, what);
    }
    return record;
}

}  // namespace

arvex::MapRef copyTextKeyedMap(const arvex::Value& stored, const char* what) {
    const arvex::Map* record = textKeyedRecord(stored, what);
    auto copy = std::make_shared<arvex::Map>();
    if (record != nullptr) {
        // One allocation for all entries, since the copy gets exactly the record's size.
        copy->reserve(record->size());
        for (const auto& [key, value] : *record) {
            copy->set(key, value);
        }
    }
    return copy;
}

TextKeyedFieldReader::TextKeyedFieldReader(std::vector<QString> names, const char* what)
    : names_(std::move(names)), what_(what), fields_(names_.size()) {}

const std::vector<const arvex::Value*>& TextKeyedFieldReader::read(const arvex::Value& stored) {
    // Cleared first, so a null or empty record, or a throw below, leaves no pointer into the
    // previous record.
    std::fill(fields_.begin(), fields_.end(), nullptr);
    const arvex::Map* record = checked(stored);
    if (record == nullptr) {
        return fields_;
    }
    for (std::size_t index = 0; index < names_.size(); ++index) {
        if (positions_[index] >= 0) {
            fields_[index] = &record->valueAt(static_cast<std::size_t>(positions_[index]));
        }
    }
    return fields_;
}

void TextKeyedFieldReader::check(const arvex::Value& stored) {
    checked(stored);
}

const arvex::Map* TextKeyedFieldReader::checked(const arvex::Value& stored) {
    const arvex::Map* record = mapOrNull(stored, what_);
    // An empty map returns before its keys are compared, so it never replaces the cached match.
    if (record == nullptr || record->empty()) {
        return nullptr;
    }
    // Compares the key lists by pointer: a record sharing the last matched list reuses positions_
    // without checking its keys again.
    if (record->keys() != matchedKeys_) {
        // Runs before match, so a key that is not text throws while the old match stays in place.
        requireTextKeys(*record, what_);
        match(record->keys());
    }
    return record;
}

void TextKeyedFieldReader::match(const std::shared_ptr<const arvex::MapKeys>& keys) {
    // Every name starts as missing; each key is compared with the names in order and stops at the
    // first equal one.
    positions_.assign(names_.size(), -1);
    for (std::size_t position = 0; position < keys->size(); ++position) {
        // asString is only reached after requireTextKeys has accepted every key.
        const QString& text = (*keys)[position].asString();
        for (std::size_t index = 0; index < names_.size(); ++index) {
            if (text == names_[index]) {
                positions_[index] = static_cast<std::ptrdiff_t>(position);
                break;
            }
        }
    }
    matchedKeys_ = keys;
}

}  // namespace tavrel
