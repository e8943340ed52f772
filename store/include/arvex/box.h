#pragma once

// A named, persistent map from keys to values. Reads are answered at once from the box's
// index; a write changes the index before its task is returned and completes once the value
// is in the box file. Every operation of a closed box fails with ArvexError
// "Box has already been closed.", except close itself.

#include "arvex/key.h"
#include "arvex/value.h"
#include "arvex/values_view.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace arvex {

class Box {
  public:
    virtual ~Box() = default;

    // The lower-cased name the box was opened under.
    virtual const QString& name() const = 0;

    // Stores `value` under `key`. A key or value that the box file cannot hold, or that it
    // would not give back after a restart, fails the task with ArvexError before anything
    // changes: integer keys lie between 0 and 4294967295, text keys and the text keys of maps
    // hold no lone surrogate, text keys take at most 255 bytes of UTF-8, date-times lie within
    // 8,640,000,000,000,000 milliseconds of the epoch, and general lists and maps nest at most
    // 256 deep. Integers come back as their nearest float64 allows, date-times to the
    // millisecond, and a lone surrogate in a text value as U+FFFD.
    virtual QCoro::Task<> put(Key key, Value value) = 0;
    // Stores every entry in one write, in the given order. A key given twice keeps its first
    // place and takes its last value, as in a map. A value outside the box's value type, or an
    // entry that put would refuse, fails the task before anything changes.
    virtual QCoro::Task<> putAll(std::vector<std::pair<Key, Value>> entries) = 0;

    // The value under `key`; null when the key is absent.
    virtual Value get(const Key& key) const = 0;
    // All values in key order, read from the index when iterated.
    virtual ValuesView values() const = 0;
    // The number of keys.
    virtual std::size_t length() const = 0;

    // Rewrites the box file with only the current entries.
    virtual QCoro::Task<> compact() = 0;
    // Closes the box after its pending writes; closing twice is harmless.
    virtual QCoro::Task<> close() = 0;
};

}  // namespace arvex
