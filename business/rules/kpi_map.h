#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace tavrel {

// Figures by key, in insertion order. Looking up a key that is not there is a programming
// error, so `at` throws instead of inventing a value.
class KpiMap {
  public:
    using Entry = std::pair<QString, double>;

    // Replaces the value of an existing key in its place, or appends the key.
    void set(const QString& key, double value);

    // Throws std::out_of_range when the key is missing.
    double at(QStringView key) const;

    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

}  // namespace tavrel
