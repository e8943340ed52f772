#include "rules/text_keyed_map.h"

#include <memory>
#include <stdexcept>

namespace tavrel {

arvex::MapRef copyTextKeyedMap(const arvex::Value& stored) {
    if (stored.isNull()) {
        return arvex::Map::make();
    }
    // Only the kinds go into the messages: a stored settings entry may hold the PIN record.
    if (!stored.holds<arvex::MapRef>()) {
        throw std::invalid_argument("The stored record is not a map.");
    }
    auto copy = std::make_shared<arvex::Map>();
    copy->reserve(stored.asMap()->size());
    for (const auto& [key, value] : *stored.asMap()) {
        if (!key.holds<QString>()) {
            throw std::invalid_argument("The stored record has a key that is not a text.");
        }
        copy->set(key, value);
    }
    return copy;
}

}  // namespace tavrel
