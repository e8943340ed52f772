#include "support/writer_plan.h"

#include <QString>

#include <algorithm>

namespace arvex::testing {

std::vector<int> keysOfBatch(const WriterPlan& plan, int batch) {
    // Consecutive batches overlap, so that keys are rewritten and compactions have work.
    std::vector<int> keys;
    for (int index = 0; index < plan.batchSize; ++index) {
        keys.push_back((batch * 7 + index) % plan.keys);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

Key keyNamed(int key) {
    return Key(QStringLiteral("key-%1").arg(key));
}

Value writtenValue(int batch, int key) {
    // Texts of varied length, some of them not ASCII, so that frames differ in size.
    const QString text(20 + (batch * 13 + key) % 90, QChar(u'あ' + batch % 40));
    return Value(Map::make({{"batch", batch}, {"key", key}, {"text", text}}));
}

}  // namespace arvex::testing
