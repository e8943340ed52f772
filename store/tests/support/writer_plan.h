#pragma once

// What the box writer program writes, which the killed-writer tests hold the reopened box
// against: numbered batches of puts over a fixed set of keys.

#include "arvex/key.h"
#include "arvex/value.h"

#include <vector>

namespace arvex::testing {

// Batch b puts `batchSize` of the `keys` keys, each with a value that names its batch, and then
// compacts the box when `compactEachBatch` is set.
struct WriterPlan {
    int keys;
    int batchSize;
    bool compactEachBatch;
};

// The keys of batch `batch`, by number.
std::vector<int> keysOfBatch(const WriterPlan& plan, int batch);
Key keyNamed(int key);
// The value that batch `batch` stores under key `key`.
Value writtenValue(int batch, int key);

}  // namespace arvex::testing
