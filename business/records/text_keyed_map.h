#pragma once

#include "arvex/value.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace tavrel {

// A new map with the entries of a stored record, in their stored order, so that a change to it
// leaves the box's index alone. Null gives an empty map. Throws TypeError, its message starting
// with `what` (the record's name), when the value is neither null nor a map, or when a key of
// the map is not text.
arvex::MapRef copyTextKeyedMap(const arvex::Value& stored, const char* what);

// Reads what a copy of record after record would hold under each of `names`. Records that share
// their keys, as the records of one box mostly do, are checked and matched by name once.
class TextKeyedFieldReader {
  public:
    TextKeyedFieldReader(std::vector<QString> names, const char* what);

    // By position, the stored value under each name, or nullptr for a missing key; it holds
    // until the next read. Checks and throws as copyTextKeyedMap does, without copying.
    const std::vector<const arvex::Value*>& read(const arvex::Value& stored);
    // Checks and throws as read does, without looking at the values.
    void check(const arvex::Value& stored);

  private:
    // The map that `stored` holds, its keys checked and matched; nullptr for null or no keys.
    const arvex::Map* checked(const arvex::Value& stored);
    void match(const std::shared_ptr<const arvex::MapKeys>& keys);

    std::vector<QString> names_;
    const char* what_;
    // The keys last matched (handed out by their map, so they never change), and the position
    // of each name among them, or -1.
    std::shared_ptr<const arvex::MapKeys> matchedKeys_;
    std::vector<std::ptrdiff_t> positions_;
    std::vector<const arvex::Value*> fields_;
};

}  // namespace tavrel
