/*
 * Appends one line to the file that TAVREL_PROBE_LOG names, opening the file anew for each line.
 */
#include "probe_log.h"

#include <QFile>

#include <stdexcept>

namespace probe {

void logLine(const QByteArray& line) {
    const QByteArray path = qgetenv("TAVREL_PROBE_LOG");
    // qgetenv gives an empty array for an unset variable, so this check also covers that case.
    if (path.isEmpty()) {
        throw std::runtime_error("TAVREL_PROBE_LOG names no file.");
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line + '\n') < 0) {
        throw std::runtime_error("Cannot write the probe log: " + file.errorString().toStdString());
    }
}

}  // namespace probe
