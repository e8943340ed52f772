/*
 * Keeps the figures in a vector searched from the front, which preserves insertion order for
 * entries().
 */
#include "rules/kpi_map.h"

#include <algorithm>
#include <stdexcept>

namespace tavrel {

void KpiMap::set(const QString& key, double value) {
    // An existing key is changed where it is, so it keeps its first position.
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.first == key; });
    if (found != entries_.end()) {
        found->second = value;
    } else {
        entries_.emplace_back(key, value);
    }
}

double KpiMap::at(QStringView key) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.first == key; });
    if (found == entries_.end()) {
        // Example: at("x") on a map without it throws with the message KpiMap has no key "x".
        throw std::out_of_range("KpiMap has no key \"" + key.toString().toStdString() + "\"");
    }
    return found->second;
}

}  // namespace tavrel
