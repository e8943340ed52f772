/*
 * Appends one line per registrar request to the file named by DESKTOP_ENGINE_TRACE, and does
 * nothing when that variable is unset or empty. It throws std::runtime_error with Qt's error text
 * when the file cannot be opened or written.
 */
#include "trace.h"

#include <QFile>

#include <stdexcept>

namespace desktop::engine {

void traceRegistrarRequest(const std::string& pluginName) {
    const QByteArray path = qgetenv("DESKTOP_ENGINE_TRACE");
    if (path.isEmpty()) {
        return;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) ||
        file.write("registrar " + QByteArray::fromStdString(pluginName) + '\n') < 0) {
        throw std::runtime_error("Cannot write the engine trace: " +
                                 file.errorString().toStdString());
    }
}

}  // namespace desktop::engine
