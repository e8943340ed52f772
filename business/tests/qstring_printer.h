#pragma once

#include <QString>

#include <ostream>

// Lets GoogleTest show texts in failure messages instead of UTF-16 byte dumps.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
