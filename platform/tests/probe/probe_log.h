#pragma once

#include <QByteArray>

namespace probe {

// Appends one line to the file that TAVREL_PROBE_LOG names. Throws std::runtime_error when
// the variable is missing or the file cannot be written.
void logLine(const QByteArray& line);

}  // namespace probe
